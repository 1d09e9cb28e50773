#pragma once

// Choosing papers of the vault to send into a chat.

#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "app/features/vault/domain/vault_records.h"

class GoldCtaButton;
class QHBoxLayout;
class QLineEdit;
class QStackedLayout;
class VaultFullPage;
class VaultPaperListView;
namespace di {
class ProviderContainer;
}

class VaultPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 350;
    VaultPickerScreen(di::ProviderContainer& container, VaultFullPage* page, QWidget* parent = nullptr);

    QCoro::Task<> loadItems();
    QCoro::Task<> loadFolders();
    // None is "All".
    void chooseFolder(std::optional<QString> folderId);
    void toggle(const VaultItem& item);
    // Runs the add flow for the current folder; the papers it adds come back selected.
    void add();
    void send();

    const std::vector<VaultFolder>& folders() const { return folders_; }
    const std::optional<std::vector<VaultItem>>& items() const { return items_; }
    const std::optional<QString>& currentFolder() const { return currentFolder_; }
    // In the order chosen.
    const std::vector<VaultItem>& picked() const { return picked_; }
    QLineEdit* search() const { return search_; }
    VaultPaperListView* list() const { return list_; }

    // Receives the chosen papers; without one the page closes with them unsaid.
    std::function<void(std::vector<VaultItem>)> onSend;

private:
    void rebuild();
    void rebuildChips();
    QCoro::Task<> afterAdd(QStringList known);
    di::ProviderContainer* container_;
    VaultFullPage* page_;
    std::vector<VaultFolder> folders_;
    std::optional<std::vector<VaultItem>> items_;
    std::exception_ptr error_;
    std::optional<QString> currentFolder_;
    std::vector<VaultItem> picked_;
    QLineEdit* search_;
    QTimer searchTimer_;
    QHBoxLayout* chips_;
    QStackedLayout* body_;
    QWidget* spinner_;
    QWidget* errorHost_;
    QWidget* empty_;
    class QLabel* emptyText_;
    QWidget* emptyAdd_;
    VaultPaperListView* list_;
    GoldCtaButton* sendButton_;
};

// The picker over the window behind the vault lock: the chosen papers, none when the user
// went back.
QCoro::Task<std::optional<std::vector<VaultItem>>> pickFromVault(QWidget* context, di::ProviderContainer* container);
