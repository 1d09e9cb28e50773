/*
 * Declares the folder page as a widget that draws from a VaultFolderState and reaches its services
 * through a provider container. Its coroutine members run user actions that wait for a prompt or
 * the repository.
 */
#pragma once

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/vault/domain/vault_records.h"

class QHBoxLayout;
class QStackedLayout;
class QPushButton;
class VaultAppBar;
class VaultFolderState;
class VaultPaperListView;
class VaultStateStack;

// One folder: path, order bar, subfolders and papers, selection and its actions.
class VaultFolderScreen : public QWidget {
    Q_OBJECT
public:
    VaultFolderScreen(di::ProviderContainer& container, QString folderId, std::optional<VaultFolder> routeFolder,
                      QWidget* parent = nullptr);
    // Both pointers belong to the screen and become invalid with it.
    VaultFolderState* state() const { return state_; }
    VaultPaperListView* list() const { return list_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Runs on each changed signal from state_, so actions need only update the state.
    void rebuild();
    void up();
    void openPaper(const VaultItem& item);
    void menu();
    QCoro::Task<> moveTo(QStringList ids, std::optional<QString> target);
    QCoro::Task<> pinSelected();
    QCoro::Task<> deleteSelected();
    QCoro::Task<> moveSelected();
    QCoro::Task<> newSubfolder();
    QCoro::Task<> runMenu(QString action);
    QCoro::Task<> chooseSort();
    QCoro::Task<> arrange();
    QCoro::Task<> subfolderMenu(VaultFolder folder);

    // Not owned; the container must outlive the screen, as handlers read from it long after
    // construction.
    di::ProviderContainer* container_;
    VaultFolderState* state_;
    VaultAppBar* bar_;
    QPushButton* menuButton_;
    QWidget* pathBar_;
    QHBoxLayout* pathRow_;
    QPushButton* sortButton_;
    QPushButton* viewToggle_;
    VaultStateStack* body_;
    VaultPaperListView* list_;
    QPushButton* addButton_;
    QWidget* selectionBar_;
    QHBoxLayout* selectionRow_;
    di::Bindings bindings_{this};
};
