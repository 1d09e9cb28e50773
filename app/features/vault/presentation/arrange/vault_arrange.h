#pragma once

// The user's own order of one folder's subfolders and papers (or of the top-level folders).

#include <QAbstractListModel>
#include <QListView>
#include <QObject>
#include <QStyledItemDelegate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/data/vault_repository.h"
#include "app/features/vault/presentation/arrange/vault_row_paint.h"

class GoldCtaButton;
class QStackedLayout;
class QTimer;
class VaultFullPage;
class VaultThumbCache;
class VaultViewPrefs;
namespace di {
class ProviderContainer;
}

// Papers read for arranging stop after the page that reaches this many.
inline constexpr int kVaultArrangePaperLimit = 500;

// Where a dragged row lands: a gap past its own place counts one less.
int vaultArrangeDropIndex(int oldIndex, int gapIndex);

class VaultArrangeState : public QObject {
    Q_OBJECT
public:
    VaultArrangeState(std::shared_ptr<VaultRepository> repo, std::shared_ptr<VaultViewPrefs> prefs,
                      std::shared_ptr<VaultChanged> changes, std::optional<QString> folderId, QObject* parent = nullptr);

    const std::optional<QString>& folderId() const { return folderId_; }
    const std::optional<std::vector<VaultFolder>>& folders() const { return folders_; }
    const std::optional<std::vector<VaultItem>>& papers() const { return papers_; }
    std::exception_ptr loadError() const { return loadError_; }
    bool loaded() const { return folders_ && papers_; }
    bool foldersMoved() const { return foldersMoved_; }
    bool papersMoved() const { return papersMoved_; }
    bool saving() const { return saving_; }
    bool canSave() const { return loaded() && (foldersMoved_ || papersMoved_) && !saving_; }

    QCoro::Task<> load();
    // Out-of-range indices change nothing; any real move, even back, counts as a change.
    void moveFolder(int from, int to);
    void moveItem(int from, int to);
    // Sends what moved. False when a save was already running; a failed step rethrows
    // its error with the moves and flags kept.
    QCoro::Task<bool> save();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<VaultRepository> repo_;
    std::shared_ptr<VaultViewPrefs> prefs_;
    std::shared_ptr<VaultChanged> changes_;
    std::optional<QString> folderId_;
    std::optional<std::vector<VaultFolder>> folders_;
    std::optional<std::vector<VaultItem>> papers_;
    std::exception_ptr loadError_;
    bool foldersMoved_ = false;
    bool papersMoved_ = false;
    bool saving_ = false;
};

// The rows of the arrange page: the hint, the two headings and the two movable lists.
class VaultArrangeModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { hint, heading, folder, paper, end };
    struct Row {
        Kind kind = Kind::hint;
        int index = -1;     // into the folders or the papers
        int count = 0;      // the size of that list
        QString text;
    };
    enum Role { KeyRole = Qt::UserRole + 1 };

    explicit VaultArrangeModel(const VaultArrangeState* state, QObject* parent = nullptr);
    void rebuild();
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const Row& rowAt(int row) const { return rows_[size_t(row)]; }
    const VaultArrangeState* state() const { return state_; }

private:
    const VaultArrangeState* state_;
    std::vector<Row> rows_;
};

class VaultArrangeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    VaultArrangeDelegate(const VaultArrangeModel* model, std::shared_ptr<VaultThumbCache> thumbs, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    enum class Part { none, up, down, handle, body };
    // What a point of a movable row hits, mirrored for right-to-left.
    static Part partAt(const QRect& row, const QPoint& pos, Qt::LayoutDirection dir);
    static QRect partRect(const QRect& row, Part part, Qt::LayoutDirection dir);

    VaultThumbPainter thumbs;

private:
    const VaultArrangeModel* model_;
};

// The list: arrows move a row by one; the handle drags at once, a press and hold anywhere
// else on the row too. A row moves only within its own list.
class VaultArrangeView : public QListView {
    Q_OBJECT
public:
    VaultArrangeView(VaultArrangeState* state, std::shared_ptr<VaultThumbCache> thumbs, QWidget* parent = nullptr);
    VaultArrangeModel* arrangeModel() const { return model_; }
    // The row of the model that a drop at `pos` would take in the dragged row's list: the
    // gap index, before applying `vaultArrangeDropIndex`.
    int gapAt(VaultArrangeModel::Kind kind, const QPoint& pos) const;
    // A finished drag of the row `from` of that list into the gap `gap`.
    void dropInto(VaultArrangeModel::Kind kind, int from, int gap);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void startRowDrag(int modelRow);
    VaultArrangeState* state_;
    VaultArrangeModel* model_;
    VaultArrangeDelegate* delegate_;
    QTimer* holdTimer_;
    int pressRow_ = -1;
    QPoint pressPos_;
};

// The page itself: the title, the list or its empty, loading and error states, and
// "Save order". Ends its page with true after a save.
class VaultArrangeScreen : public QWidget {
    Q_OBJECT
public:
    VaultArrangeScreen(di::ProviderContainer& container, QString name, std::optional<QString> folderId,
                       VaultFullPage* page, QWidget* parent = nullptr);
    VaultArrangeState* state() const { return state_; }
    VaultArrangeView* view() const { return view_; }
    QCoro::Task<> save();

private:
    void rebuild();
    VaultFullPage* page_;
    VaultArrangeState* state_;
    class VaultStateStack* body_;
    VaultArrangeView* view_;
    GoldCtaButton* saveButton_;
};

// Opens the arrange page over the window; true only after a successful save.
QCoro::Task<bool> openVaultArrange(QWidget* context, di::ProviderContainer* container, QString name,
                                   std::optional<QString> folderId = std::nullopt);
