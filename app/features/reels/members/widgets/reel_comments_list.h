#pragma once

// The comment list of the comments sheet: one model of flat rows (comments, replies, the
// replies toggle, "View more replies", spinners) built from the controller's state, and one
// painted delegate that also answers which control a point hits. Rows keep no state.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

#include "app/features/reels/members/controllers/reel_comments_controller.h"
#include "app/features/reels/members/widgets/member_look.h"

enum class CommentRowKind { comment, reply, toggle, repliesSpinner, repliesMore, footerSpinner };

struct CommentRow {
    CommentRowKind kind = CommentRowKind::comment;
    int thread = -1;
    int reply = -1;
};

// The rows of a state, in display order.
std::vector<CommentRow> commentRowsOf(const ReelCommentsState& state);
// "A Knight" / "من الفرسان" for a blank name.
QString commentAuthorName(const ReelComment& comment);
// "View 3 replies" / "عرض 3 رد", or "Hide replies".
QString commentRepliesToggleText(const CommentThread& thread);

class ReelCommentsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // A pinned comment's mark key, "reelCommentPinned_" + the comment id (none when not pinned).
    static constexpr int PinKeyRole = Qt::UserRole + 1;
    using QAbstractListModel::QAbstractListModel;
    void setState(const ReelCommentsState& state);
    const ReelCommentsState& state() const { return state_; }
    const CommentRow& row(int i) const { return rows_[std::size_t(i)]; }
    // The comment of a comment or reply row.
    const ReelComment* commentAt(int i) const;
    const CommentThread* threadAt(int i) const;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ReelCommentsState state_;
    std::vector<CommentRow> rows_;
};

enum class CommentHit { none, reply, more, like, toggle, loadMore };

class ReelCommentsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ReelCommentsDelegate(const ReelCommentsModel* model, std::shared_ptr<ImageCache> images, std::function<QDateTime()> now,
                         QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    CommentHit hitAt(int row, const QRect& rect, const QPoint& point, Qt::LayoutDirection direction) const;
    // Where a comment or reply row paints its reply word, its "more" dots and its heart; all
    // empty for other rows.
    struct ActionRects {
        QRect reply, more, like;
    };
    ActionRects actionRectsOf(int row, const QRect& rect, Qt::LayoutDirection direction) const;
    std::function<void()> repaint;

private:
    struct Layout {
        QRectF avatar, name, time, pin, text, replyWord, more, like;
        qreal height = 0;
    };
    Layout layoutOf(const ReelComment& c, bool isReply, const QRectF& rect, Qt::LayoutDirection direction) const;
    // A row's height, measured once per text and width: every change of the list lays out all rows.
    struct MeasuredHeight {
        QString text;
        int height = 0;
    };
    mutable QHash<QString, MeasuredHeight> heights_;
    const ReelCommentsModel* model_;
    mutable MemberPictures pictures_;
    std::function<QDateTime()> now_;
};

class ReelCommentsView : public QListView {
    Q_OBJECT
public:
    ReelCommentsView(std::shared_ptr<ImageCache> images, std::function<QDateTime()> now, QWidget* parent = nullptr);
    ReelCommentsModel* commentsModel() const { return model_; }
    ReelCommentsDelegate* commentsDelegate() const { return delegate_; }
    // Keeps the scroll position across the new rows.
    void setState(const ReelCommentsState& state);
    std::function<void(int row, CommentHit hit)> onHit;
    // Within 320 pixels of the end.
    std::function<void()> onNearEnd;
    // The control at a point of a row, for tests and the mouse.
    CommentHit hitAt(const QPoint& point) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void checkNearEnd();
    ReelCommentsModel* model_;
    ReelCommentsDelegate* delegate_;
};
