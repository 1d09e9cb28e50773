#pragma once

#include <QWidget>

#include <exception>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/vault/domain/vault_records.h"

class QHBoxLayout;
class QLineEdit;
class QStackedLayout;
class QTimer;
class QVBoxLayout;
class VaultHidingFab;
class VaultPaperListView;
class VaultStateStack;

// The vault's home: smart folders, folders and recent papers.
class VaultScreen : public QWidget {
    Q_OBJECT
public:
    explicit VaultScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    QCoro::Task<> load();
    const std::optional<VaultHome>& home() const { return home_; }
    // The search over the whole vault: runs 350 ms after the last change of the field.
    QCoro::Task<> search();
    const std::optional<std::vector<VaultItem>>& results() const { return results_; }
    QLineEdit* searchField() const { return searchField_; }
    VaultHidingFab* addButton() const { return fab_; }

private:
    void rebuild();
    void rebuildPinned();
    void searchChanged();
    void openPaper(const VaultItem& i);
    void openFolder(const VaultFolder& f);
    QCoro::Task<> folderMenu(VaultFolder f);
    QCoro::Task<> newFolder();
    QCoro::Task<> arrange();
    void showMenu(QWidget* anchor);
    void openTrash();

    di::ProviderContainer* container_;
    std::optional<VaultHome> home_;
    std::exception_ptr error_;
    int loadCounter_ = 0;
    int searchCounter_ = 0;
    std::optional<std::vector<VaultItem>> results_;  // none while the field is blank
    QLineEdit* searchField_;
    QTimer* searchTimer_;
    QWidget* homeHead_;
    QWidget* pinnedHost_;
    QHBoxLayout* pinnedRow_;
    VaultHidingFab* fab_;
    QStackedLayout* pages_;
    QWidget* homePage_;
    VaultStateStack* body_;
    QWidget* content_;
    QVBoxLayout* smartRow_;
    VaultPaperListView* list_;
    di::Bindings bindings_{this};
};

// A smart folder (photos, PDFs, sent, opened, pinned, ending soon).
class VaultSmartScreen : public QWidget {
    Q_OBJECT
public:
    VaultSmartScreen(di::ProviderContainer& container, VaultKind kind, QWidget* parent = nullptr);
    QCoro::Task<> load();

private:
    void rebuild();
    di::ProviderContainer* container_;
    VaultKind kind_;
    std::optional<std::vector<VaultItem>> items_;
    std::exception_ptr error_;
    int loadCounter_ = 0;
    bool grid_ = false;
    VaultStateStack* body_;
    VaultPaperListView* list_;
    di::Bindings bindings_{this};
};

// The trash: restore or erase; not behind the lock gate itself (opened from the home).
class VaultTrashScreen : public QWidget {
    Q_OBJECT
public:
    // `onBack` leaves the page (the home shows it over itself, behind its lock gate).
    VaultTrashScreen(di::ProviderContainer& container, std::function<void()> onBack, QWidget* parent = nullptr);
    QCoro::Task<> load();
    QCoro::Task<> restore(QStringList ids);
    QCoro::Task<> erase(std::optional<QStringList> ids);
    const std::optional<std::vector<VaultItem>>& items() const { return items_; }

private:
    void rebuild();
    di::ProviderContainer* container_;
    std::optional<std::vector<VaultItem>> items_;
    qint64 usedBytes_ = 0;
    std::exception_ptr error_;
    QStringList selection_;
    class VaultAppBar* bar_;
    class QPushButton* emptyButton_;
    VaultStateStack* body_;
    QWidget* listHost_;
    VaultPaperListView* list_;
    class QLabel* note_;
    QWidget* selectionBar_;
    di::Bindings bindings_{this};
};

