// The message list's view: scrolling, the top strip, presses, swipes to reply and the
// context menu.
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/core/widgets/painted_list_access.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/user_content.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_time_labels.h"
#include "app/features/chat/presentation/thread/chat_message_list_look.h"

// ---- view -------------------------------------------------------------------------------

ChatMessageListView::ChatMessageListView(QWidget* parent)
    : QListView(parent), model_(new ChatMessageListModel(this)), delegate_(new ChatMessageDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    // Messages are what people wrote, in whatever language and form they chose.
    markUserContent(this);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Rows differ in height; with uniform sizes the view would take one row's height for all of
    // them.
    setUniformItemSizes(false);
    // Rows are laid out 200 at a time with the event loop running in between, so a long thread
    // does not block the window, but the scroll range can still grow after the first batch.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
    // By Tab (never by a click, which leaves the composer its keyboard): arrows move between
    // messages, the menu key opens a message's actions as a long press does.
    setAccessibleName(tr2(QStringLiteral("الرسائل"), QStringLiteral("Messages")));
    // The callback answers whether it acted: false for a row without a message, such as a
    // separator, and for a message still being sent.
    PaintedListAccess::attach(this, {{}, {}, {}, [this](const QModelIndex& i) {
                                         const ChatMessage* m = model_->messageAt(i.row());
                                         if (!m || m->pending) return false;
                                         Q_EMIT actionsRequested(i.row());
                                         return true;
                                     }});
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPressMs);
    // Runs only if the pointer stayed within the move tolerance. longPressed_ is set before the
    // message is checked, so letting go after a long hold on a pending message does not count as a
    // tap either. With liftTest_ set and accepting the row, the press becomes a lift that later
    // moves and the release report on; otherwise the actions open.
    connect(&longPress_, &QTimer::timeout, this, [this] {
        if (pressRow_ < 0 || pressMoved_) return;
        longPressed_ = true;
        const ChatMessage* m = model_->messageAt(pressRow_);
        if (!m || m->pending) return;
        if (liftTest_ && liftTest_(pressRow_)) {
            lifting_ = true;
            Q_EMIT liftStarted(pressRow_, bubbleRectGlobal(pressRow_));
            return;
        }
        Q_EMIT actionsRequested(pressRow_);
    });
    // The strip above the messages, once the list knows its container.
    QPointer<ChatMessageListView> self(this);
    // The callback may come after the view is gone, hence the QPointer, and the topStrip_ check
    // keeps a second call from building a second strip. Without a factory, or when it returns
    // null, the list simply has no strip.
    di::ProviderScope::whenAttached(this, [self](di::ProviderContainer& container) {
        if (!self || self->topStrip_) return;
        const ChatThreadTopStripFactory factory = container.read(chatThreadTopStripFactoryProvider);
        if (!factory) return;
        self->topStrip_ = factory(container, *self->model_, self);
        if (!self->topStrip_) return;
        connect(self->topStrip_, &ChatThreadTopStrip::wantedHeightChanged, self, [self] {
            if (self) self->placeTopStrip();
        });
        self->placeTopStrip();
    });
}

// Reserves the strip's height as a top viewport margin, so the messages start below it instead of
// being covered. The strip itself is placed in the view's own coordinates, inside the frame. A
// wanted height of 0 removes the margin and hides the strip.
void ChatMessageListView::placeTopStrip() {
    const int h = topStrip_ ? topStrip_->wantedHeight() : 0;
    setViewportMargins(0, h, 0, 0);
    if (!topStrip_) return;
    topStrip_->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), h);
    topStrip_->setVisible(h > 0);
    topStrip_->raise();
}

// The delegate's layout is relative to the row, so the bubble is moved by the row's corner and
// then mapped to the screen: a bubble at (10, 4) in a row at (0, 300) lies at (10, 304) in the
// viewport. An invalid row, an empty row rectangle or a row without a message gives a null
// rectangle.
QRectF ChatMessageListView::bubbleRectGlobal(int row) const {
    const QModelIndex idx = model_->index(row);
    const QRect rowRect = visualRect(idx);
    if (!idx.isValid() || rowRect.isEmpty() || !model_->messageAt(row)) return {};
    const ChatBubbleLayout L = delegate_->layoutFor(*model_, row, rowRect.width(), layoutDirection(), font());
    const QRectF local = L.bubble.translated(rowRect.topLeft());
    return QRectF(viewport()->mapToGlobal(local.topLeft().toPoint()), local.size());
}

// A thread that fits without scrolling has a maximum of 0 and counts as being at the bottom.
// Otherwise the remaining distance decides: maximum 1000 and value 940 leave 60 px to compare with
// kNearBottomPx.
bool ChatMessageListView::isNearBottom() const {
    const QScrollBar* bar = verticalScrollBar();
    if (!bar || bar->maximum() <= 0) return true;
    return bar->maximum() - bar->value() <= kNearBottomPx;
}

// Waits for the next turn of the event loop, so changes made in the current one are in place, and
// runs the layout before reading the maximum, which depends on it.
void ChatMessageListView::scrollToBottomSoon() {
    QPointer<ChatMessageListView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->doItemsLayout();
        self->verticalScrollBar()->setValue(self->verticalScrollBar()->maximum());
    });
}

// Takes viewport coordinates. rowOut may be null; it receives -1 when no row lies there, and the
// row even when the hit itself is of kind none.
ChatRowHit ChatMessageListView::hitAt(const QPoint& pos, int* rowOut) const {
    const QModelIndex idx = indexAt(pos);
    if (rowOut) *rowOut = idx.isValid() ? idx.row() : -1;
    if (!idx.isValid()) return {};
    return delegate_->hitTest(*model_, idx.row(), visualRect(idx), pos, layoutDirection(), font());
}

// Starts a left-button gesture that mouseMoveEvent and mouseReleaseEvent carry on. All flags are
// reset here because the release does not clear each of them; longPressed_, for one, lasts until
// the next press.
void ChatMessageListView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QListView::mousePressEvent(e);
        return;
    }
    pressPos_ = e->position().toPoint();
    const QModelIndex idx = indexAt(pressPos_);
    pressRow_ = idx.isValid() ? idx.row() : -1;
    pressMoved_ = false;
    longPressed_ = false;
    lifting_ = false;
    swiping_ = false;
    swipeOffset_ = 0;
    if (pressRow_ >= 0 && model_->messageAt(pressRow_)) longPress_.start();
    // A sent attachment with its server copy can be dragged out as a file.
    dragAttachment_ = -1;
    dragGesture_.cancel();
    if (pressRow_ >= 0) {
        const ChatMessage* m = model_->messageAt(pressRow_);
        const ChatRowHit hit = hitAt(pressPos_);
        // The index is checked against the attachments before it is used, and the message must be
        // neither pending nor failed.
        if (m && !m->pending && !m->failed && hit.kind == ChatRowHit::Kind::attachment && hit.attachmentIndex >= 0 &&
            hit.attachmentIndex < int(m->attachments.size()) && m->attachments[std::size_t(hit.attachmentIndex)].isReady()) {
            // The clock is started once and keeps running; the gesture gets its time in
            // microseconds, from nanoseconds divided by 1000.
            if (!dragClock_.isValid()) dragClock_.start();
            dragAttachment_ = hit.attachmentIndex;
            dragGesture_.press(e->position(), e->button(), e->buttons(), dragClock_.nsecsElapsed() / 1000);
        }
    }
    e->accept();
}

// The gestures are tried in a fixed order: a running lift takes every move, then an attachment
// drag may take over, and only then can a swipe begin or go on.
void ChatMessageListView::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || pressRow_ < 0) {
        QListView::mouseMoveEvent(e);
        return;
    }
    if (lifting_) {
        Q_EMIT liftMoved(e->globalPosition());
        e->accept();
        return;
    }
    if (dragAttachment_ >= 0 && dragGesture_.move(e->position(), e->buttons(), dragClock_.nsecsElapsed() / 1000, false)) {
        // The drag takes the pointer over: no swipe, tap or long press follows.
        longPress_.stop();
        if (swiping_) endSwipe(false);
        // Row and index are copied and the members cleared before the signal, so mouse events
        // handled while a slot runs find no press in progress.
        const int row = pressRow_, index = std::exchange(dragAttachment_, -1);
        pressRow_ = -1;
        // Set false as the drag begins; a left-button release seen by this view sets it true.
        dragReleased_ = false;
        Q_EMIT attachmentDragRequested(row, index);
        e->accept();
        return;
    }
    const QPoint d = e->position().toPoint() - pressPos_;
    // A shift of (4, 3) adds up to 7 and counts as movement, (3, 3) does not. The flag stays set
    // for the whole press, so returning to the start does not make it a tap again.
    if (d.manhattanLength() > 6) {
        pressMoved_ = true;
        longPress_.stop();
    }
    const ChatMessage* m = model_->messageAt(pressRow_);
    const bool canSwipe = m && !m->pending && !m->failed;
    const int sign = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    // Needs more than 8 px sideways and more sideways than vertical travel: (10, 4) starts a
    // swipe, (10, 12) does not. Once started, it goes on whatever the vertical travel.
    if (!swiping_ && canSwipe && std::abs(d.x()) > 8 && std::abs(d.x()) > std::abs(d.y())) swiping_ = true;
    if (swiping_) {
        // The sign makes the offset positive towards the reading direction: in a right-to-left
        // layout a move of -40 gives 40, in a left-to-right one it is clamped to 0.
        const int offset = std::clamp(sign * d.x(), 0, ChatMessageDelegate::kSwipeMax);
        if (offset != swipeOffset_) {
            swipeOffset_ = offset;
            delegate_->setSwipe(pressRow_, offset);
            viewport()->update();
        }
    }
    e->accept();
}

// The state and the delegate's offset are cleared before the signal, so a slot finds the bubble
// back in its place. The row is read from pressRow_, which callers that fire must therefore clear
// only afterwards.
void ChatMessageListView::endSwipe(bool fire) {
    const int row = pressRow_;
    swiping_ = false;
    swipeOffset_ = 0;
    delegate_->setSwipe(-1, 0);
    viewport()->update();
    if (fire) Q_EMIT replyRequested(row);
}

void ChatMessageListView::mouseReleaseEvent(QMouseEvent* e) {
    longPress_.stop();
    dragGesture_.release();
    dragAttachment_ = -1;
    if (e->button() == Qt::LeftButton) dragReleased_ = true;
    if (e->button() != Qt::LeftButton || pressRow_ < 0) {
        QListView::mouseReleaseEvent(e);
        return;
    }
    // Must come before the longPressed_ check below: a lift sets that flag too, and its release
    // would otherwise go unreported.
    if (lifting_) {
        lifting_ = false;
        pressRow_ = -1;
        Q_EMIT liftReleased(e->globalPosition());
        return;
    }
    if (swiping_) {
        // The threshold is compared before endSwipe runs and sets swipeOffset_ to 0.
        endSwipe(swipeOffset_ >= ChatMessageDelegate::kSwipeFire);
        pressRow_ = -1;
        return;
    }
    if (longPressed_ || pressMoved_) {
        pressRow_ = -1;
        return;
    }
    int row = -1;
    // Row and hit come from the release point, not from where the press began.
    const ChatRowHit hit = hitAt(e->position().toPoint(), &row);
    pressRow_ = -1;
    if (row < 0) return;
    const ChatMessage* m = model_->messageAt(row);
    // The row that loads older messages has no message, so it has to be served before the null
    // check that follows.
    switch (hit.kind) {
    case ChatRowHit::Kind::loadOlder:
        Q_EMIT loadOlderRequested();
        return;
    case ChatRowHit::Kind::none:
        return;
    default:
        break;
    }
    if (!m || m->pending) return;
    // On a failed message any hit part leads to the same signal, so its links and attachments do
    // not open.
    if (m->failed) {
        Q_EMIT failedBubbleActivated(row);
        return;
    }
    switch (hit.kind) {
    case ChatRowHit::Kind::link:
        Q_EMIT linkActivated(hit.link);
        break;
    case ChatRowHit::Kind::reel:
        Q_EMIT reelActivated(hit.reelId);
        break;
    case ChatRowHit::Kind::ledgerWord:
        if (hit.word) Q_EMIT ledgerWordActivated(row, *hit.word);
        break;
    case ChatRowHit::Kind::reaction:
        if (model_->reactionsEnabled()) Q_EMIT reactionActivated(row, hit.emoji);
        break;
    case ChatRowHit::Kind::attachment:
        Q_EMIT attachmentActivated(row, hit.attachmentIndex);
        break;
    case ChatRowHit::Kind::special:
        Q_EMIT specialActivated(row);
        break;
    default:
        break;
    }
}

// Gives the same signal as a long press but does not ask liftTest_. On a pending message, or a row
// without one, nothing opens.
void ChatMessageListView::contextMenuEvent(QContextMenuEvent* e) {
    const QModelIndex idx = indexAt(e->pos());
    if (!idx.isValid()) return;
    const ChatMessage* m = model_->messageAt(idx.row());
    if (m && !m->pending) Q_EMIT actionsRequested(idx.row());
    e->accept();
}

void ChatMessageListView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    if (topStrip_) placeTopStrip();
    // Bubble layouts are made for a given row width, so what the delegate has cached is dropped
    // when the width changes; a change of height alone keeps it.
    if (viewport()->width() != lastWidth_) {
        lastWidth_ = viewport()->width();
        delegate_->clearCaches();
    }
}
