/*
 * Lifts a chat message over a dimmed page, offers two pockets or a link to the notebook along with
 * a list of actions, and reports one answer. The session holds the result, the shared state tracks
 * the pointer and the hovered pocket, and the overlay lays out, paints and takes taps. The overlay
 * gives the state its pocket boxes and a change callback, and the session gives it the close
 * callback. A drag therefore runs from the session through the state to the overlay's animation,
 * while a tap runs from the overlay through the state's close callback to the session. Both end in
 * LedgerPocketsSession::close, which takes the first answer and drops later ones.
 */
#include "app/features/ledger/presentation/widgets/ledger_pockets_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"

namespace {
// The thread's bubble: its body text and padding.
constexpr int kLiftedTextPx = 14;
constexpr int kLiftedPadX = 10;
constexpr int kLiftedPadY = 7;

QColor ledgerPocketsAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}
// An action without words of its own here is shown as "More".
QString ledgerPocketsActionLabel(const QString& action) {
    if (action == QLatin1String("reply")) return tr2(QStringLiteral(u"ردّ"), QStringLiteral("Reply"));
    if (action == QLatin1String("copy")) return tr2(QStringLiteral(u"نسخ"), QStringLiteral("Copy"));
    if (action == QLatin1String("forward")) return tr2(QStringLiteral(u"إعادة توجيه"), QStringLiteral("Forward"));
    return tr2(QStringLiteral(u"خيارات أخرى"), QStringLiteral("More"));
}
}  // namespace

std::shared_ptr<LedgerPocketsSession> LedgerPocketsSession::show(QWidget* context, LedgerPocketsRequest request) {
    QWidget* window = context ? context->window() : nullptr;
    // The suggested pocket is read before the next line moves the request into the overlay.
    auto state = std::make_shared<LedgerPocketsState>(request.suggested);
    auto* overlay = new LedgerPocketsOverlay(window, std::move(request), state);
    // Over the thread's own pane, as a sheet stands: on the wide window the conversation list
    // beside it stays as it is, and the actions span the page, not the window.
    if (window) overlay->setGeometry(contentPaneRect(context));
    overlay->show();
    overlay->raise();
    return attach(overlay);
}

std::shared_ptr<LedgerPocketsSession> LedgerPocketsSession::attach(LedgerPocketsOverlay* overlay) {
    auto s = std::shared_ptr<LedgerPocketsSession>(new LedgerPocketsSession);
    s->overlay_ = overlay;
    // The overlay's state is the session's.
    s->state_ = overlay->state();
    // The session holds the state and the state holds this callback, so a strong pointer in it
    // would form a cycle and keep both alive until close ran. Whoever started the session has to
    // keep it for as long as the answer matters.
    std::weak_ptr<LedgerPocketsSession> weak = s;
    s->state_->close = [weak](std::optional<LedgerPocketResult> r) {
        if (auto self = weak.lock()) self->close(std::move(r));
    };
    // The session completes with nothing when its overlay goes without an answer.
    QObject::connect(overlay, &QObject::destroyed, [weak] {
        if (auto self = weak.lock()) self->close(std::nullopt);
    });
    return s;
}

void LedgerPocketsSession::close(std::optional<LedgerPocketResult> result) {
    // The first answer wins. Deleting the overlay below fires its destroyed signal, which calls
    // close again with nothing; this return keeps that call from replacing the answer.
    if (result_.isSet()) return;
    result_.set(std::move(result));
    state_->dispose();
    // The overlay lives on until the event loop deletes it, and tapAt tests this callback, so
    // clearing it makes late taps do nothing.
    state_->close = nullptr;
    if (overlay_) overlay_->deleteLater();
}

void LedgerPocketsSession::move(const QPointF& global) {
    if (isOpen()) state_->moveTo(global);
}

void LedgerPocketsSession::release(const QPointF& global) {
    if (!isOpen()) return;
    // The release point is fed in as a last move, since it may differ from the last point
    // reported; the hover tested next then belongs to where the pointer was let go.
    state_->moveTo(global);
    // Letting go outside both pockets gives no answer here, so the choice can still be made by a
    // tap on the overlay.
    if (!state_->hovered()) {
        state_->settle();
        return;
    }
    if (state_->close) state_->close(LedgerPocketResult{state_->hovered(), std::nullopt});
}

void LedgerPocketsSession::dismiss() {
    if (isOpen() && state_->close) state_->close(std::nullopt);
}

LedgerPocketsOverlay::LedgerPocketsOverlay(QWidget* parent, LedgerPocketsRequest request, std::shared_ptr<LedgerPocketsState> state)
    : QWidget(parent), request_(std::move(request)), state_(std::move(state)) {
    setObjectName(QStringLiteral("ledgerPocketsBarrier"));
    actions_ = ledgerPocketActions(request_.copyOffered, request_.forwardOffered);
    // The state is shared with the session and may outlive this widget, so its callbacks hold a
    // guarded pointer: once the overlay is gone the boxes come back empty and changes are ignored.
    QPointer<LedgerPocketsOverlay> self(this);
    state_->mineBox = [self] { return self ? self->mineBox() : QRectF(); };
    state_->theirsBox = [self] { return self ? self->theirsBox() : QRectF(); };
    state_->changed = [self] {
        if (self) self->animateLook();
    };
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(160);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toReal();
        update();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    relayout();
}

// Blends each pocket from the look it has now, not from 0 or 1, so a pointer that leaves halfway
// causes no jump: with mine at 0.4 and the hover moving to theirs, mine runs from 0.4 to 0 while
// theirs runs from 0 to 1.
void LedgerPocketsOverlay::animateLook() {
    const auto hovered = state_->hovered();
    const qreal mineTo = hovered == LedgerPocket::mine ? 1.0 : 0.0;
    const qreal theirsTo = hovered == LedgerPocket::theirs ? 1.0 : 0.0;
    // The earlier run has to stop first, or two animations would write the same two looks in turn.
    if (lookAnim_) lookAnim_->stop();
    const qreal mineFrom = mineLook_, theirsFrom = theirsLook_;
    auto* a = new QVariantAnimation(this);
    lookAnim_ = a;
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(kLookMs);
    connect(a, &QVariantAnimation::valueChanged, this, [this, mineFrom, theirsFrom, mineTo, theirsTo](const QVariant& v) {
        const qreal t = v.toReal();
        mineLook_ = mineFrom + (mineTo - mineFrom) * t;
        theirsLook_ = theirsFrom + (theirsTo - theirsFrom) * t;
        update();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void LedgerPocketsOverlay::setInsets(qreal top, qreal bottom) {
    topInset_ = top;
    bottomInset_ = bottom;
    relayout();
}

void LedgerPocketsOverlay::resizeEvent(QResizeEvent*) { relayout(); }

// Jumps to the end of the fade and of the look change. A stopped animation leaves the values of
// its last step, so the final ones are set by hand after the stop.
void LedgerPocketsOverlay::showAtOnce() {
    for (QVariantAnimation* a : findChildren<QVariantAnimation*>()) a->stop();
    opacity_ = 1;
    mineLook_ = state_->hovered() == LedgerPocket::mine ? 1 : 0;
    theirsLook_ = state_->hovered() == LedgerPocket::theirs ? 1 : 0;
    update();
}

void LedgerPocketsOverlay::relayout() {
    std::optional<QRectF> anchor;
    // The request gives the anchor in global coordinates, while the layout works in the overlay's
    // own. It is mapped anew at each layout, because a resize can come with a new position.
    if (request_.anchor) anchor = QRectF(mapFromGlobal(request_.anchor->topLeft().toPoint()), request_.anchor->size());
    layout_ = ledgerPocketsLayout({QSizeF(size()), topInset_, bottomInset_}, anchor, request_.mode, int(actions_.size()),
                                  request_.isOwn);
    update();
}

// Answers in global coordinates, the same that the session's move and release hand to the state. A
// pocket without a box stays an empty rectangle.
QRectF LedgerPocketsOverlay::mineBox() const {
    if (layout_.mine.isEmpty()) return {};
    return QRectF(mapToGlobal(layout_.mine.topLeft().toPoint()), layout_.mine.size());
}
QRectF LedgerPocketsOverlay::theirsBox() const {
    if (layout_.theirs.isEmpty()) return {};
    return QRectF(mapToGlobal(layout_.theirs.topLeft().toPoint()), layout_.theirs.size());
}

QString LedgerPocketsOverlay::liftedText() const {
    // Written text goes before the image label, and text made of blanks alone counts as none.
    const QString t = request_.text.value_or(QString()).trimmed();
    if (t.isEmpty() && request_.isImage) return tr2(QStringLiteral(u"صورة التحويل"), QStringLiteral("Transfer screenshot"));
    return t;
}

void LedgerPocketsOverlay::tapAt(const QPointF& local) {
    // The callback is cleared when the session ends, so a tap during the wait for deletion stops
    // here.
    if (!state_->close) return;
    if (layout_.actions.contains(local)) {
        // Rows are 50 high and start 10 below the top, which must match the drawing in paintEvent:
        // a tap 75 below the top gives (75 - 10) / 50 = 1.3, so index 1, the second action. In the
        // top padding the negative fraction truncates to 0, the first action.
        const int i = int((local.y() - layout_.actions.top() - 10) / 50);
        if (i >= 0 && i < actions_.size()) state_->close(LedgerPocketResult{std::nullopt, actions_[i]});
        // A tap on the sheet that meets no row leaves the overlay open, unlike a tap on the dimmed
        // page.
        return;
    }
    if (request_.mode == LedgerPocketsMode::pockets) {
        if (layout_.mine.contains(local)) return state_->close(LedgerPocketResult{LedgerPocket::mine, std::nullopt});
        if (layout_.theirs.contains(local)) return state_->close(LedgerPocketResult{LedgerPocket::theirs, std::nullopt});
    }
    // The whole band answers, not just the pill that paintEvent draws in it.
    if (request_.mode == LedgerPocketsMode::recorded && layout_.band.contains(local))
        return state_->close(LedgerPocketResult{std::nullopt, QStringLiteral("notebook")});
    state_->close(std::nullopt);
}

void LedgerPocketsOverlay::mouseReleaseEvent(QMouseEvent* event) { tapAt(event->position()); }

void LedgerPocketsOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
    if (request_.mode == LedgerPocketsMode::pockets) {
        const auto pocket = [&](const QRectF& r, LedgerPocket which, QStringView icon, const QString& label, const QColor& c) {
            // 0 at rest, 1 hovered; in between while the look changes.
            const qreal look = which == LedgerPocket::mine ? mineLook_ : theirsLook_;
            const bool suggested = state_->suggested() == which;
            p.setPen(Qt::NoPen);
            // An opaque ground goes under the tint, which is just 0.16 strong at rest and would
            // let the dimmed page show through.
            p.setBrush(ChatAppColors::background());
            p.drawRoundedRect(r, 16, 16);
            p.setBrush(ledgerPocketsAlpha(c, 0.16 + 0.84 * look));
            // The suggested pocket is marked at rest by its wider border. Under the pointer both
            // borders reach 2.5, so the suggested one keeps its width and the other grows from
            // 1.5.
            const qreal rest = suggested ? 2.5 : 1.5;
            p.setPen(QPen(c, rest + (2.5 - rest) * look));
            p.drawRoundedRect(r, 16, 16);
            // The text colour does not blend; it turns white at the halfway point, where the fill
            // has reached 0.16 + 0.84 * 0.5 = 0.58.
            const bool hovered = look >= 0.5;
            QFont f = font();
            f.setPixelSize(20);
            f.setWeight(QFont::Black);
            p.setFont(f);
            p.setPen(hovered ? QColor(Qt::white) : readableOnTint(c, 0.16, ChatAppColors::palette()));
            symbols::paintWithText(p, icon, label, r, 24, layoutDirection());
        };
        pocket(layout_.theirs, LedgerPocket::theirs, u"call_made", tr2(QStringLiteral(u"له"), QStringLiteral("Theirs")),
               ChatAppColors::negative());
        pocket(layout_.mine, LedgerPocket::mine, u"call_received", tr2(QStringLiteral(u"لي"), QStringLiteral("Mine")),
               ChatAppColors::positive());
    } else if (request_.mode == LedgerPocketsMode::recorded) {
        QFont f = font();
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        const QString label = tr2(QStringLiteral(u"في الدفتر · افتحه"), QStringLiteral("In the notebook · open it"));
        const qreal w = QFontMetricsF(f).horizontalAdvance(label) + 32 + 26;
        const bool endSide = request_.isOwn;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Own messages belong to the reading end: the right side in a left-to-right layout and the
        // left side in a right-to-left one, which is what the inequality gives.
        const bool right = endSide != rtl;
        const QRectF pill(right ? layout_.band.right() - w : layout_.band.left(), layout_.band.top(), w, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(ChatAppColors::surfaceElevated());
        p.drawRoundedRect(pill, 24, 24);
        p.setPen(ChatAppColors::textPrimary());
        symbols::paintWithText(p, u"menu_book", label, pill, 20, layoutDirection());
    }
    // The lifted message, in the thread bubble's size and padding: lifted from its place, it
    // wraps where the thread wrapped it (larger type and padding wrapped a line that fitted
    // there, and the anchor's height cut the new line off).
    QRectF bubble = layout_.bubble;
    QFont tf = font();
    tf.setPixelSize(kLiftedTextPx);
    const QString text = liftedText();
    // The box is far taller than needed, so that the measured height is that of the full text
    // wrapped at the bubble's inner width.
    const QRectF textBox =
        QFontMetricsF(tf).boundingRect(QRectF(0, 0, bubble.width() - 2 * kLiftedPadX, 1e4), Qt::TextWordWrap, text);
    // The bubble shrinks to its text but does not grow past the layout's height: 34 of text needs
    // 34 + 14 = 48, and a layout height of 40 would keep it at 40.
    bubble.setHeight(std::min(bubble.height(), textBox.height() + 2 * kLiftedPadY));
    // With an anchor the bubble stays where the layout put it; without one it moves to the
    // sender's side, 12 from the edge.
    if (!request_.anchor) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const bool right = request_.isOwn != rtl;
        bubble.moveLeft(right ? width() - 12 - bubble.width() : 12);
    }
    p.setBrush(request_.isOwn ? ChatAppColors::accentMuted() : ChatAppColors::surfaceElevated());
    p.setPen(QPen(QColor(255, 255, 255, 178), 1.5));
    p.drawRoundedRect(bubble, 16, 16);
    p.setPen(ChatAppColors::textPrimary());
    p.setFont(tf);
    p.drawText(bubble.adjusted(kLiftedPadX, kLiftedPadY, -kLiftedPadX, -kLiftedPadY), Qt::TextWordWrap | Qt::AlignLeading, text);
    // The actions.
    QPainterPath sheet;
    // The shape reaches 18 below its box, as much as the corner radius, so the lower rounded
    // corners fall outside the box and just the upper ones show within it.
    sheet.addRoundedRect(layout_.actions.adjusted(0, 0, 0, 18), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(ChatAppColors::surface());
    p.drawPath(sheet);
    QFont af = font();
    af.setPixelSize(15);
    p.setFont(af);
    p.setPen(ChatAppColors::textPrimary());
    for (int i = 0; i < actions_.size(); ++i) {
        // The offset of 10 and the step of 50 are the ones tapAt divides by; a change in one place
        // alone would make taps choose a different action from the one drawn.
        const QRectF row(layout_.actions.left() + 20, layout_.actions.top() + 10 + 50 * i, layout_.actions.width() - 40, 50);
        p.drawText(row, Qt::AlignVCenter | Qt::AlignLeading, ledgerPocketsActionLabel(actions_[i]));
    }
}
