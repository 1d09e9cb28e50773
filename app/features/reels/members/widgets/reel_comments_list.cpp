/*
 * Turns the comment threads of a state into flat list rows and paints them with one delegate. A
 * new state enters through the view's setState, the model rebuilds its rows from it, and the
 * delegate measures and draws each row. One function, layoutOf, places the parts of a comment for
 * measuring, painting and hit tests alike, so a tap lands on what is drawn. Mouse taps and the
 * keyboard controls over the rows both leave through onHit as a row number and a kind of hit;
 * scrolling near the end leaves through onNearEnd.
 */
#include "app/features/reels/members/widgets/reel_comments_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"

namespace {

constexpr int kCommentsPad = 16;
constexpr int kCommentsReplyIndent = 44;
// Kept free at the trailing side of each comment row, so the text does not run under the heart.
constexpr int kCommentsLikeColumn = 40;

QFont commentsFont(int px, bool bold) {
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

}  // namespace

// Rows hold indexes into state.threads, not copies, so they are valid only beside the state they
// were built from. An expanded thread with two replies loaded and more to come gives comment,
// toggle, reply 0, reply 1, repliesMore; collapsed, it gives comment and toggle.
std::vector<CommentRow> commentRowsOf(const ReelCommentsState& state) {
    std::vector<CommentRow> rows;
    for (int i = 0; i < int(state.threads.size()); ++i) {
        const CommentThread& t = state.threads[std::size_t(i)];
        rows.push_back({CommentRowKind::comment, i, -1});
        if (t.comment.replyCount > 0 || !t.replies.empty()) rows.push_back({CommentRowKind::toggle, i, -1});
        if (!t.expanded) continue;
        for (int j = 0; j < int(t.replies.size()); ++j) rows.push_back({CommentRowKind::reply, i, j});
        // The spinner takes the place of "View more replies" while replies load, so that row
        // cannot be pressed again meanwhile.
        if (t.repliesStatus == RepliesStatus::loading) rows.push_back({CommentRowKind::repliesSpinner, i, -1});
        else if (t.repliesHasMore) rows.push_back({CommentRowKind::repliesMore, i, -1});
    }
    // The footer belongs to no thread, hence the -1; threadAt returns null for it.
    if (state.loadingMore) rows.push_back({CommentRowKind::footerSpinner, -1, -1});
    return rows;
}

QString commentAuthorName(const ReelComment& comment) {
    const QString n = comment.author.displayName.trimmed();
    return n.isEmpty() ? tr2(QStringLiteral("من الفرسان"), QStringLiteral("A Knight")) : n;
}

// A comment's first words, as a reader hears them beside its actions.
QString commentOpening(const ReelComment& comment) {
    constexpr qsizetype kWords = 40;
    const QString text = a11y::spoken(comment.text);
    if (text.size() <= kWords) return text;
    // The search runs backwards from index 40, so the cut falls between words and leaves at most
    // 40 characters before the ellipsis. With no space in that stretch, or only one at index 0,
    // the text is cut hard at 40.
    const qsizetype cut = text.lastIndexOf(QLatin1Char(' '), kWords);
    return text.left(cut > 0 ? cut : kWords) + QStringLiteral("…");
}

QString commentRepliesToggleText(const CommentThread& t) {
    if (t.expanded) return tr2(QStringLiteral("إخفاء الردود"), QStringLiteral("Hide replies"));
    // The number is the comment's own replyCount, not how many replies are loaded so far.
    return tr2(QStringLiteral("عرض ") + QString::number(t.comment.replyCount) + QStringLiteral(" رد"),
               QStringLiteral("View ") + QString::number(t.comment.replyCount) + QStringLiteral(" replies"));
}

// ---- model -------------------------------------------------------------------------------

void ReelCommentsModel::setState(const ReelCommentsState& state) {
    // Both members change inside one reset, the state first, because the rows index into it.
    // Pointers handed out earlier by threadAt and commentAt point into the old state and must not
    // be kept across this call.
    beginResetModel();
    state_ = state;
    rows_ = commentRowsOf(state_);
    endResetModel();
}

// Null for a row out of range and for the footer spinner; toggle and reply rows give the thread
// they belong to.
const CommentThread* ReelCommentsModel::threadAt(int i) const {
    if (i < 0 || i >= int(rows_.size()) || rows_[std::size_t(i)].thread < 0) return nullptr;
    return &state_.threads[std::size_t(rows_[std::size_t(i)].thread)];
}

// Null for toggle, spinner and "View more replies" rows, which have a thread but no comment of
// their own. Callers use that to tell whether a row has actions.
const ReelComment* ReelCommentsModel::commentAt(int i) const {
    const CommentThread* t = threadAt(i);
    if (!t) return nullptr;
    const CommentRow& r = rows_[std::size_t(i)];
    if (r.kind == CommentRowKind::comment) return &t->comment;
    if (r.kind == CommentRowKind::reply) return &t->replies[std::size_t(r.reply)];
    return nullptr;
}

QVariant ReelCommentsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == PinKeyRole) {
        const ReelComment* c = commentAt(index.row());
        return c && c->isPinned ? QVariant(QStringLiteral("reelCommentPinned_") + c->id) : QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (const ReelComment* c = commentAt(index.row())) {
            const QString line = commentAuthorName(*c) + QStringLiteral(": ") + c->text;
            // The pin mark is read out before the comment, as it stands before the name.
            if (role == Qt::AccessibleTextRole && c->isPinned) return tr2(QStringLiteral("مثبّت"), QStringLiteral("Pinned")) + QStringLiteral(" · ") + line;
            return line;
        }
        // A toggle row has a thread in every case, so threadAt can be dereferenced here.
        if (rows_[std::size_t(index.row())].kind == CommentRowKind::toggle) return commentRepliesToggleText(*threadAt(index.row()));
    }
    return {};
}

// ---- delegate ----------------------------------------------------------------------------

ReelCommentsDelegate::ReelCommentsDelegate(const ReelCommentsModel* model, std::shared_ptr<ImageCache> images,
                                           std::function<QDateTime()> now, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), pictures_(std::move(images), [this] {
          // Tested when a picture arrives, not now: the view sets repaint only after the delegate
          // is built.
          if (repaint) repaint();
      }),
      now_(std::move(now)) {}

// Positions are worked out as if reading left to right, then each rectangle passes through g.rect,
// which mirrors it for the other direction. In a row 360 wide a top-level comment has its avatar
// at 16 and its text from 62 to 304, so 242 wide; a reply's smaller avatar starts at 60 and its
// text at 98, 206 wide.
ReelCommentsDelegate::Layout ReelCommentsDelegate::layoutOf(const ReelComment& c, bool isReply, const QRectF& rect,
                                                            Qt::LayoutDirection direction) const {
    const MirroredGeometry g(direction, rect);
    Layout l;
    const qreal start = rect.left() + kCommentsPad + (isReply ? kCommentsReplyIndent : 0);
    const qreal size = isReply ? 28 : 36;
    const qreal top = rect.top() + 10;
    l.avatar = g.rect(QRectF(start, top, size, size));
    const qreal textStart = start + size + 10;
    const qreal textEnd = rect.right() - kCommentsPad - kCommentsLikeColumn;
    // The floor of 40 keeps a usable wrapping width in a very narrow row, where the subtraction
    // could go to zero or below.
    const qreal textWidth = std::max<qreal>(40, textEnd - textStart);
    qreal x = textStart;
    if (c.isPinned) {
        const QFontMetricsF fm(commentsFont(11, true));
        // The glyph's 14 pixels, a gap of 3 and the word. The 14 must match the size given to
        // paintWithText in paint.
        const qreal w = 14 + 3 + fm.horizontalAdvance(tr2(QStringLiteral("مثبّت"), QStringLiteral("Pinned")));
        l.pin = g.rect(QRectF(x, top, w, 18));
        x += w + 8;
    }
    const QFontMetricsF nameFm(commentsFont(13, true));
    const QFontMetricsF timeFm(commentsFont(12, false));
    const QString ago = commentTimeAgo(c.createdAt, now_ ? now_() : QDateTime::currentDateTime(), RuntimeLocalizations::isEnglish());
    const qreal timeW = ago.isEmpty() ? 0 : timeFm.horizontalAdvance(ago) + 2;
    // The name takes its natural width or what the pin and the time leave over, whichever is
    // smaller, and at least 20. Paint elides it to this width, so a long name shortens rather than
    // pushing the time away.
    const qreal nameW = std::min(nameFm.horizontalAdvance(commentAuthorName(c)) + 2, std::max<qreal>(20, textStart + textWidth - x - timeW - 8));
    l.name = g.rect(QRectF(x, top, nameW, 18));
    if (timeW > 0) l.time = g.rect(QRectF(x + nameW + 8, top, timeW, 18));
    const QFontMetricsF bodyFm(commentsFont(14, false));
    // The height of 1e6 leaves wrapping bound by width alone. Font, width and wrap flag must stay
    // the same as where paint draws the text, or the last lines would be clipped or leave a gap.
    const QRectF measured = bodyFm.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, c.text);
    // An empty text still takes one line.
    const qreal textH = std::max<qreal>(bodyFm.height(), std::ceil(measured.height()));
    l.text = g.rect(QRectF(textStart, top + 22, textWidth, textH));
    const qreal actionsTop = top + 22 + textH + 4;
    const QFontMetricsF replyFm(commentsFont(12, true));
    const qreal replyW = replyFm.horizontalAdvance(tr2(QStringLiteral("رد"), QStringLiteral("Reply"))) + 8;
    l.replyWord = g.rect(QRectF(textStart - 4, actionsTop, replyW, 24));
    l.more = g.rect(QRectF(textStart - 4 + replyW + 8, actionsTop, 24, 24));
    l.like = g.rect(QRectF(rect.right() - kCommentsPad - kCommentsLikeColumn, top, kCommentsLikeColumn, 38));
    // The sum is 68 plus the text height: 10 above, 22 for the name line, 4 of gap, 24 for the
    // actions and 8 below. It depends only on the text, the row's width and whether it is a reply,
    // which is what lets sizeHint cache it without regard to the pin, likes or time.
    l.height = (actionsTop + 24 + 8) - rect.top();
    return l;
}

QSize ReelCommentsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The option may carry no width yet; 360 stands in until the row has one.
    const int width = option.rect.width() > 0 ? option.rect.width() : 360;
    const CommentRow& r = model_->row(index.row());
    switch (r.kind) {
    case CommentRowKind::comment:
    case CommentRowKind::reply: {
        const ReelComment* c = model_->commentAt(index.row());
        const bool reply = r.kind == CommentRowKind::reply;
        // The same comment can be measured at several widths, so the width is part of the key, as
        // is the comment's place as a reply or a thread's head, because the indent narrows the
        // text.
        const QString key = c->id + (reply ? QStringLiteral("|r|") : QStringLiteral("|t|")) + QString::number(width);
        auto it = heights_.find(key);
        // The text is compared as well, so an edited comment under the same id is measured again.
        if (it == heights_.end() || it->text != c->text) {
            const int h = int(std::ceil(layoutOf(*c, reply, QRectF(0, 0, width, 0), option.direction).height));
            it = heights_.insert(key, MeasuredHeight{c->text, h});
        }
        return {width, it->height};
    }
    case CommentRowKind::toggle:
    case CommentRowKind::repliesMore:
        return {width, 30};
    case CommentRowKind::repliesSpinner:
    case CommentRowKind::footerSpinner:
        return {width, 44};
    }
    return {width, 0};
}

// Pictures are requested from here, so only rows that are actually painted ask for their avatar.
// The painter is shared by the rows, hence the save and restore around the opacity, fonts and pens
// set below.
void ReelCommentsDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF rect = option.rect;
    const MirroredGeometry g(option.direction, rect);
    const CommentRow& r = model_->row(index.row());
    const Qt::Alignment startAlign = g.horizontal(Qt::AlignLeading) | Qt::AlignVCenter;
    if (r.kind == CommentRowKind::comment || r.kind == CommentRowKind::reply) {
        const ReelComment& c = *model_->commentAt(index.row());
        const Layout l = layoutOf(c, r.kind == CommentRowKind::reply, rect, option.direction);
        // A comment still being sent is drawn faded as a whole. Its actions are held back
        // elsewhere: the controls are not live and the sheet ignores its hits.
        if (c.pending) p->setOpacity(0.6);
        member_look::paintAvatar(*p, l.avatar, commentAuthorName(c), pictures_.get(c.author.avatarUrl));
        if (c.isPinned) {
            p->setFont(commentsFont(11, true));
            p->setPen(member_look::kGold);
            symbols::paintWithText(*p, u"push_pin", tr2(QStringLiteral("مثبّت"), QStringLiteral("Pinned")), l.pin, 14, option.direction);
        }
        p->setFont(commentsFont(13, true));
        p->setPen(member_look::kText);
        p->drawText(l.name, startAlign, QFontMetricsF(p->font()).elidedText(commentAuthorName(c), Qt::ElideRight, l.name.width()));
        const QString ago = commentTimeAgo(c.createdAt, now_ ? now_() : QDateTime::currentDateTime(), RuntimeLocalizations::isEnglish());
        // The same test decides in layoutOf whether l.time gets a rectangle at all.
        if (!ago.isEmpty()) {
            p->setFont(commentsFont(12, false));
            p->setPen(member_look::kMuted);
            p->drawText(l.time, startAlign, ago);
        }
        p->setFont(commentsFont(14, false));
        p->setPen(member_look::kText);
        p->drawText(l.text, g.horizontal(Qt::AlignLeading) | Qt::AlignTop | Qt::TextWordWrap, c.text);
        p->setFont(commentsFont(12, true));
        p->setPen(member_look::kMuted);
        p->drawText(l.replyWord, Qt::AlignCenter, tr2(QStringLiteral("رد"), QStringLiteral("Reply")));
        symbols::paint(*p, u"more_horiz", l.more.adjusted(3, 3, -3, -3), member_look::kMuted);
        // The 20-pixel heart is centred in the 40-pixel like column, with the count in the 16
        // pixels below it. The whole column, 38 high, takes the tap.
        const QRectF heart(l.like.center().x() - 10, l.like.top(), 20, 20);
        symbols::paint(*p, c.likedByMe ? u"favorite" : u"favorite_border", heart, c.likedByMe ? member_look::kRed : member_look::kMuted);
        if (c.likeCount >= 1) {
            p->setFont(commentsFont(11, false));
            p->setPen(member_look::kMuted);
            p->drawText(QRectF(l.like.left(), l.like.top() + 20, l.like.width(), 16), Qt::AlignCenter, reelCompactCount(c.likeCount));
        }
    } else if (r.kind == CommentRowKind::toggle || r.kind == CommentRowKind::repliesMore) {
        // 16 + 46 = 62, the same start as the text of a top-level comment (16 + 36 + 10), so the
        // toggle lines up under it.
        const qreal start = rect.left() + kCommentsPad + 46;
        const QString text = r.kind == CommentRowKind::toggle ? commentRepliesToggleText(*model_->threadAt(index.row()))
                                                              : tr2(QStringLiteral("عرض المزيد من الردود"), QStringLiteral("View more replies"));
        qreal x = start;
        if (r.kind == CommentRowKind::toggle) {
            p->setPen(QPen(member_look::kMuted, 1));
            const QRectF rule = g.rect(QRectF(x, rect.center().y(), 24, 0));
            // Drawn between the mirrored rectangle's edges, so the short rule leads the text in
            // both directions.
            p->drawLine(QPointF(rule.left(), rule.top()), QPointF(rule.right(), rule.top()));
            // 24 for the rule and 8 of gap.
            x += 32;
        }
        p->setFont(commentsFont(12, true));
        p->setPen(member_look::kMuted);
        p->drawText(g.rect(QRectF(x, rect.top(), rect.right() - x - kCommentsPad, rect.height())), startAlign, text);
    } else {
        p->setPen(QPen(member_look::kGold, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, so this is three quarters of a circle.
        p->drawArc(QRectF(rect.center().x() - 10, rect.center().y() - 10, 20, 20), 0, 270 * 16);
    }
    p->restore();
}

// The point and the rectangle must be in the same coordinates; the view passes both in its
// viewport's. Toggle and "View more replies" answer over their whole row, while a comment answers
// only on its like column, reply word and dots. The range is checked first because model_->row
// does not check it.
CommentHit ReelCommentsDelegate::hitAt(int row, const QRect& rect, const QPoint& point, Qt::LayoutDirection direction) const {
    if (row < 0 || row >= model_->rowCount()) return CommentHit::none;
    const CommentRow& r = model_->row(row);
    if (r.kind == CommentRowKind::toggle) return CommentHit::toggle;
    if (r.kind == CommentRowKind::repliesMore) return CommentHit::loadMore;
    if (r.kind != CommentRowKind::comment && r.kind != CommentRowKind::reply) return CommentHit::none;
    const Layout l = layoutOf(*model_->commentAt(row), r.kind == CommentRowKind::reply, rect, direction);
    if (l.like.contains(point)) return CommentHit::like;
    if (l.replyWord.contains(point)) return CommentHit::reply;
    if (l.more.contains(point)) return CommentHit::more;
    return CommentHit::none;
}

ReelCommentsDelegate::ActionRects ReelCommentsDelegate::actionRectsOf(int row, const QRect& rect, Qt::LayoutDirection direction) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    const CommentRow& r = model_->row(row);
    if (r.kind != CommentRowKind::comment && r.kind != CommentRowKind::reply) return {};
    const Layout l = layoutOf(*model_->commentAt(row), r.kind == CommentRowKind::reply, rect, direction);
    // toAlignedRect rounds outwards, so each control covers all of its painted mark.
    return {l.replyWord.toAlignedRect(), l.more.toAlignedRect(), l.like.toAlignedRect()};
}

// ---- view --------------------------------------------------------------------------------

ReelCommentsView::ReelCommentsView(std::shared_ptr<ImageCache> images, std::function<QDateTime()> now, QWidget* parent)
    : QListView(parent), model_(new ReelCommentsModel(this)), delegate_(new ReelCommentsDelegate(model_, std::move(images), std::move(now), this)) {
    setObjectName(QStringLiteral("reelCommentsList"));
    setAccessibleName(tr2(QStringLiteral("التعليقات"), QStringLiteral("Comments")));
    setModel(model_);
    setItemDelegate(delegate_);
    // A list view paints in its viewport, so that is the widget to update when an avatar has
    // loaded.
    delegate_->repaint = [this] { viewport()->update(); };
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setBatchSize(60);
    setMouseTracking(true);
    setViewportMargins(0, 8, 0, 8);
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkNearEnd(); });
    // The painted reply word, dots and heart as real controls for the keyboard and a reader;
    // the mouse still lands on the painted row.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            std::vector<PaintedAction> out;
            const ReelComment* c = model_->commentAt(index.row());
            // Rows without a comment get no such controls; their toggles are reached through
            // hitAt.
            if (!c) return out;
            const auto rects = delegate_->actionRectsOf(index.row(), rowRect, layoutDirection());
            const bool live = !c->pending;
            // Each named by the comment it acts on, its author and first words: a list of hearts
            // all read "Like" cannot be told apart, nor two comments by one person.
            const QString who = commentAuthorName(*c) + QStringLiteral(": ") + commentOpening(*c);
            out.push_back({QStringLiteral("reelCommentReply_") + c->id, tr2(QStringLiteral("الرد على ") + who, QStringLiteral("Reply to ") + who),
                           rects.reply, live});
            out.push_back({QStringLiteral("reelCommentMore_") + c->id,
                           tr2(QStringLiteral("خيارات تعليق ") + who, QStringLiteral("Options for the comment of ") + who), rects.more, live});
            out.push_back({QStringLiteral("reelCommentLike_") + c->id,
                           c->likedByMe ? tr2(QStringLiteral("إلغاء الإعجاب بتعليق ") + who, QStringLiteral("Unlike the comment of ") + who)
                                        : tr2(QStringLiteral("إعجاب بتعليق ") + who, QStringLiteral("Like the comment of ") + who),
                           rects.like, live});
            return out;
        },
        [this](const QModelIndex& index, const QString& key) {
            if (!onHit) return;
            // The prefixes must match the keys built above. A key with neither of the first two
            // counts as a like, so a fourth action would need its own test here.
            const CommentHit hit = key.startsWith(QLatin1String("reelCommentReply_")) ? CommentHit::reply
                                   : key.startsWith(QLatin1String("reelCommentMore_")) ? CommentHit::more
                                                                                       : CommentHit::like;
            onHit(index.row(), hit);
        });
}

void ReelCommentsView::setState(const ReelCommentsState& state) {
    // Read before the model is reset, which can move the scroll bar.
    const int keep = verticalScrollBar()->value();
    // A first long page lays out in batches, so its first rows show at once; later changes
    // lay out whole, so the position is kept.
    setLayoutMode(model_->rowCount() == 0 ? QListView::Batched : QListView::SinglePass);
    model_->setState(state);
    // Lays out at once instead of waiting for the event loop, so the scroll bar has its new range
    // when the old position is put back. If the list became shorter, setValue clamps to the new
    // end.
    doItemsLayout();
    verticalScrollBar()->setValue(keep);
}

CommentHit ReelCommentsView::hitAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return CommentHit::none;
    return delegate_->hitAt(index.row(), visualRect(index), point, layoutDirection());
}

// The base class handles the release first. Only the left button counts, and a release on plain
// text or an avatar gives none and is dropped.
void ReelCommentsView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) return;
    const CommentHit hit = hitAt(at);
    if (hit != CommentHit::none && onHit) onHit(index.row(), hit);
}

void ReelCommentsView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Resizing can bring the end within reach without any scrolling.
    checkNearEnd();
}

void ReelCommentsView::checkNearEnd() {
    const QScrollBar* bar = verticalScrollBar();
    // A list that fits without scrolling has a maximum of 0 and does not ask. With a maximum of
    // 1000 it asks from 680 on, again at each scroll step there, so the receiver must expect
    // repeated calls.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - 320 && onNearEnd) onNearEnd();
}
