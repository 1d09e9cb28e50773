#pragma once

// Saving several drafts at once: one row each with an editable name, one folder for all,
// saved one after another with per-row failures and a retry.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/data/vault_repository.h"
#include "app/features/vault/presentation/add/vault_drafts.h"

enum class VaultRowState { waiting, saving, saved, failed };

// The screen's state apart from widgets.
class VaultBatchSave {
public:
    struct Row {
        VaultDraft draft;
        int index = 0;
        QString name;
        VaultRowState state = VaultRowState::waiting;
    };
    VaultBatchSave(std::vector<VaultDraft> drafts, std::optional<QString> folderId);

    std::vector<Row>& rows() { return rows_; }
    const std::vector<Row>& rows() const { return rows_; }
    std::optional<QString> folderId;
    bool saving() const { return saving_; }
    int savedCount() const { return saved_; }
    int left() const;
    int failedCount() const;
    // Takes a row off the list; true when none is left.
    bool remove(int index);

    QString title() const;
    QString buttonLabel() const;
    QString progressLabel() const;
    QString doneMessage() const;

    // Saves the rows left whose name is not blank, in order. `shown` tells whether the screen
    // is still there; `changed` runs after each row changes. True when everything is saved.
    QCoro::Task<bool> saveAll(std::shared_ptr<VaultRepository> repo, std::function<bool()> shown,
                              std::function<void()> changed, std::function<void()> bump);

private:
    std::vector<Row> rows_;
    bool saving_ = false;
    int saved_ = 0;
};

// Pushes the screen; true when at least one paper was saved.
QCoro::Task<bool> showVaultBatchSave(QWidget* context, std::vector<VaultDraft> drafts,
                                     std::optional<QString> folderId);
// The screen's body over a page (null for the screenshot tool).
QWidget* buildVaultBatchSaveScreen(class VaultFullPage* page, di::ProviderContainer& container,
                                   std::shared_ptr<VaultBatchSave> model);
