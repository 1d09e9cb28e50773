#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

#include "app/features/vault/data/vault_repository.h"
#include "app/features/vault/data/vault_view_prefs.h"
#include "app/features/vault/domain/vault_order.h"

// What a folder page holds and does, apart from widgets: loads numbered so that only the
// newest lands, walks between folders, paging, selection and the paper actions.
class VaultFolderState : public QObject {
    Q_OBJECT
public:
    VaultFolderState(std::shared_ptr<VaultRepository> repo, std::shared_ptr<VaultViewPrefs> prefs, QString folderId,
                     std::optional<VaultFolder> routeFolder, QObject* parent = nullptr);

    const QString& folderId() const { return folderId_; }
    const std::optional<VaultTree>& tree() const { return tree_; }
    const std::optional<std::vector<VaultItem>>& papers() const { return papers_; }
    std::exception_ptr lastError() const { return lastError_; }
    const QStringList& selection() const { return selection_; }
    VaultSort sort() const { return sort_; }
    VaultViewMode view() const { return view_.value_or(VaultViewMode::list); }
    bool hasMore() const { return nextBefore_ || nextOffset_; }
    bool loadingMore() const { return loadingMore_; }
    int loadCounter() const { return loadCounter_; }

    std::optional<VaultFolder> folder() const;
    std::vector<VaultItem> picked() const;
    std::vector<VaultFolder> subfolders() const;
    std::vector<VaultFolder> path() const;
    bool allPickedPinned() const;

    QCoro::Task<> open(QString id);
    QCoro::Task<> load();
    QCoro::Task<> more();
    // True when there was a parent to go to; false means leave the page.
    bool up();
    void toggle(const QString& paperId);
    void select(const QString& paperId);
    void clearSelection();
    // Stores the choice; a changed sort reloads.
    void setOrder(std::optional<VaultViewMode> mode, std::optional<VaultSort> sort);
    void replacePaper(const VaultItem& item);
    // After arranging: the stored sort (else the current one), then a reload.
    QCoro::Task<> rereadSort();

    // The actions throw the repository's error; the selection then stays.
    QCoro::Task<> moveTo(QStringList ids, std::optional<QString> target);
    QCoro::Task<> pinSelected();
    // Returns the ids sent to the trash.
    QCoro::Task<QStringList> deleteSelected();
    QCoro::Task<> newSubfolder(QString name, std::optional<QString> icon);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<VaultRepository> repo_;
    std::shared_ptr<VaultViewPrefs> prefs_;
    QString routeFolderId_;
    std::optional<VaultFolder> routeFolder_;
    QString folderId_;
    std::optional<VaultTree> tree_;
    std::optional<std::vector<VaultItem>> papers_;
    std::optional<QString> nextBefore_;
    std::optional<int> nextOffset_;
    std::exception_ptr lastError_;
    QStringList selection_;
    VaultSort sort_ = VaultSort::newest;
    std::optional<VaultViewMode> view_;
    bool loadingMore_ = false;
    int loadCounter_ = 0;
};
