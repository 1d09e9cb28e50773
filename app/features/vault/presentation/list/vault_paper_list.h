#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

#include "app/features/vault/domain/vault_order.h"

class VaultThumbCache;

// One painted row of a vault list: a time heading, a line of folder tiles (two), a
// line of paper tiles (three) or one paper row.
struct VaultListRow {
    enum class Kind { heading, folders, papers };
    Kind kind = Kind::papers;
    QString label;
    std::vector<int> indices;  // into the folders or the papers
};

// Builds the rows: folders two to a line, then (with a "Papers" heading when both exist)
// the papers grouped under time headings for the time sorts.
std::vector<VaultListRow> vaultListRows(const std::vector<VaultFolder>& folders, const std::vector<VaultItem>& papers,
                                        VaultViewMode view, VaultSort sort, bool timeHeaders, const QDateTime& now,
                                        bool arabic);

// The paper ids a drag carries: the whole selection when the paper is selected, else it alone.
QStringList vaultDragIds(const QString& paperId, const QStringList& selectionInOrder);

class VaultPaperListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1 };
    explicit VaultPaperListModel(QObject* parent = nullptr);

    void setContent(std::vector<VaultFolder> folders, std::vector<VaultItem> papers, VaultViewMode view, VaultSort sort,
                    bool timeHeaders, QSet<QString> selected);
    // Replaces one paper in place (a new thumbnail), keeping the rows.
    void replacePaper(const VaultItem& item);
    void setHighlightedFolder(const QString& id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const VaultListRow& rowAt(int row) const { return rows_[size_t(row)]; }
    const std::vector<VaultFolder>& folders() const { return folders_; }
    const std::vector<VaultItem>& papers() const { return papers_; }
    VaultViewMode view() const { return view_; }
    const QSet<QString>& selected() const { return selected_; }
    const QString& highlightedFolder() const { return highlighted_; }

private:
    std::vector<VaultFolder> folders_;
    std::vector<VaultItem> papers_;
    std::vector<VaultListRow> rows_;
    VaultViewMode view_ = VaultViewMode::list;
    QSet<QString> selected_;
    QString highlighted_;
};

class VaultPaperDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    VaultPaperDelegate(const VaultPaperListModel* model, std::shared_ptr<VaultThumbCache> thumbs, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Called when a thumbnail arrived and the view should repaint.
    std::function<void()> onThumbReady;

private:
    void paintFolder(QPainter* p, const QRectF& r, const VaultFolder& f, bool highlighted) const;
    void paintPaperRow(QPainter* p, const QRectF& r, const VaultItem& i, bool selected, bool selecting) const;
    void paintPaperTile(QPainter* p, const QRectF& r, const VaultItem& i, bool selected, bool selecting) const;
    void paintThumb(QPainter* p, const QRectF& r, const VaultItem& i) const;
    const VaultPaperListModel* model_;
    std::shared_ptr<VaultThumbCache> thumbs_;
    mutable QSet<QString> asked_;
};

// The list view of a vault page: taps, press-and-hold drags of papers, and drops of papers
// onto folder tiles.
class VaultPaperListView : public QListView {
    Q_OBJECT
public:
    explicit VaultPaperListView(QWidget* parent = nullptr);
    VaultPaperListModel* paperModel() const { return model_; }
    void setThumbs(std::shared_ptr<VaultThumbCache> thumbs);

    // What lies under a point: a folder index, a paper index, or neither (-1).
    struct Hit {
        int folder = -1;
        int paper = -1;
    };
    Hit hitAt(const QPoint& pos) const;
    QRect paperRect(int paperIndex) const;
    // The tile of the current row the arrows are on (0 from the reading start), and its place.
    int currentPart() const { return part_; }
    QRect partRect(const QModelIndex& index, int part) const;

    std::function<void(const VaultFolder&)> onFolderTap;
    std::function<void(const VaultFolder&)> onFolderMenu;
    std::function<void(const VaultItem&)> onPaperTap;
    std::function<void(const VaultItem&)> onDragStart;  // none: papers cannot be dragged
    std::function<void(const QStringList& ids, const QString& folderId)> onDropOnFolder;
    std::function<void()> onNearEnd;
    std::function<QStringList()> selectionInOrder;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void startPaperDrag(int paperIndex);
    VaultPaperListModel* model_;
    VaultPaperDelegate* delegate_ = nullptr;
    QTimer* holdTimer_;
    QPoint pressPos_;
    Hit pressHit_;
    bool dragged_ = false;
    int part_ = 0;
};

inline constexpr const char* kVaultDragMime = "application/x-vault-paper-ids";
