/*
 * Draws a small radial reaction picker for one reel and turns presses on it into a reaction. Mouse
 * and touch input is converted to area coordinates and passed to the pointer methods, which follow
 * one pointer at a time, preview the section under it and hand the previewed code to choose() on
 * release. That starts a coroutine on the shared reaction controller. The controller's listener
 * and the reaction types provider both lead back to refresh(), which recomputes the offered codes,
 * the selection and the count, then asks for a repaint. Painting reads those fields and the expand
 * animation.
 */
#include "app/features/reels/presentation/viewer/reaction_wheel.h"

#include <QEasingCurve>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QTouchEvent>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/platform/platform_providers.h"

namespace {

constexpr qreal kWheelPi = std::numbers::pi;
// At full size the area is 60 * 1.25 = 75 units across, which leaves space for the animation's
// brief overshoot.
constexpr int kWheelBox = 100;  // room for the enlarged wheel around the 60-unit area
constexpr int kCountGap = 4;
constexpr int kCountHeight = 16;
const QColor kWheelGold(0xD4, 0xAF, 0x37);
const QColor kWheelRed(0xE5, 0x39, 0x35);

}  // namespace

// Each section holds its direction twice, as a unit vector and as an angle in radians, both with y
// pointing down: {0, -1} and -pi/2 are straight up. The two must agree, and the codes must match
// those in reactionWheelHit and the icon table of paintReactionMark.
const std::vector<ReactionWheelSection>& reactionWheelSections() {
    static const std::vector<ReactionWheelSection> sections{
        {QStringLiteral("HELPFUL"), {0, -1}, -kWheelPi / 2, QColor(0xF2, 0xC9, 0x4C), QStringLiteral("\U0001F44D")},
        {QStringLiteral("WILL_TRY"), {1, 0}, 0, QColor(0x8E, 0xC9, 0xF5), QStringLiteral("\U0001F680")},
        {QStringLiteral("SAVED_ME_MONEY"), {0, 1}, kWheelPi / 2, QColor(0x8D, 0xE0, 0xB5), QStringLiteral("\U0001F4B0")},
        {QStringLiteral("BUSINESS_USEFUL"), {-1, 0}, kWheelPi, QColor(0xC3, 0xA6, 0xF0), QStringLiteral("\U0001F4BC")},
    };
    return sections;
}

QSet<QString> reactionWheelOffered(const std::vector<ReactionType>& types) {
    // Like is offered even when `types` is empty, so the heart works without the server's list. A
    // server type that has no section here is left out.
    QSet<QString> out{kReactionLike};
    for (const auto& s : reactionWheelSections())
        if (std::any_of(types.begin(), types.end(), [&](const ReactionType& t) { return t.code == s.code; })) out.insert(s.code);
    return out;
}

// Takes a point in the 60-unit area, whose centre is (30, 30). Within 16 units of the centre it is
// Like; from there to 42 the larger of the two offsets picks the section. The limit lies beyond
// the drawn radius of 30, so a finger may slide a little outside. For example, (60, 30) gives dx =
// 30, dy = 0 and WILL_TRY, while (30, 10) gives dy = -20 and HELPFUL. An exact diagonal counts as
// vertical.
std::optional<QString> reactionWheelHit(QPointF point, const QSet<QString>& offered) {
    const qreal dx = point.x() - 30, dy = point.y() - 30;
    const qreal d = std::hypot(dx, dy);
    std::optional<QString> code;
    if (d > 42) return std::nullopt;
    if (d < 16) code = kReactionLike;
    else if (std::abs(dx) > std::abs(dy)) code = dx > 0 ? QStringLiteral("WILL_TRY") : QStringLiteral("BUSINESS_USEFUL");
    else code = dy > 0 ? QStringLiteral("SAVED_ME_MONEY") : QStringLiteral("HELPFUL");
    // A section that is not offered yields nothing rather than a neighbour, so releasing over its
    // gap chooses no reaction.
    if (!offered.contains(*code)) return std::nullopt;
    return code;
}

namespace {
// The result points into `types` and is valid only while that vector is unchanged.
const ReactionType* wheelTypeFor(const std::vector<ReactionType>& types, const QString& code) {
    for (const auto& t : types)
        if (t.code == code) return &t;
    return nullptr;
}
QString wheelLabelFor(const std::vector<ReactionType>& types, const QString& code) {
    const ReactionType* t = wheelTypeFor(types, code);
    // Falls back to the raw code, so the accessible name is not empty when the type list lacks the
    // code.
    return t ? t->localizedLabel(RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar")) : code;
}
}  // namespace

QString reactionWheelEmoji(const std::vector<ReactionType>& types, const QString& code) {
    if (const ReactionType* t = wheelTypeFor(types, code); t && !t->emoji.isEmpty()) return t->emoji;
    for (const auto& s : reactionWheelSections())
        if (s.code == code) return s.fallbackEmoji;
    // Reached for a code with neither a server emoji nor a section; callers get an empty string.
    return QString();
}

ReactionWheelControl::ReactionWheelControl(di::ProviderContainer& container, FeedReel reel, QWidget* parent)
    : QWidget(parent), reel_(std::move(reel)), container_(container) {
    setObjectName(QStringLiteral("reaction_mini_wheel"));
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    controller_ = container_.read(reelReactionControllerProvider.notifier);
    haptics_ = container_.read(platform::hapticsProvider);
    expand_ = new QVariantAnimation(this);
    expand_->setStartValue(0.0);
    expand_->setEndValue(1.0);
    expand_->setDuration(110);
    connect(expand_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The handle is kept because the destructor needs it to remove this listener.
    listener_ = controller_->addListener([this](const auto&, const auto&) { refresh(); });
    di::bindTo<di::AsyncValue<std::vector<ReactionType>>>(bindings_, container_, reactionTypesProvider, [this](const auto& v) {
        // Without retried_, a fetch that keeps failing would invalidate the provider again on each
        // error. The timer takes `this` as its context, so the call is dropped if the control is
        // destroyed first.
        if (v.hasError() && !retried_) {
            // One new fetch per control, after the current frame.
            retried_ = true;
            QTimer::singleShot(0, this, [this] { container_.invalidate(reactionTypesProvider); });
        }
        // With no data the list is emptied, which leaves Like as the one offered reaction.
        types_ = v.hasData() ? *v.data() : std::vector<ReactionType>{};
        refresh();
    });
    refresh();
}

// The listener captures `this`; left registered, the controller could call into a destroyed
// control.
ReactionWheelControl::~ReactionWheelControl() { controller_->removeListener(listener_); }

QSize ReactionWheelControl::sizeHint() const { return {kWheelBox, kWheelBox + kCountGap + kCountHeight}; }

// The offset is (100 - 60) / 2 = 20 on both axes. Subtracting it from a widget position gives the
// area point that reactionWheelHit expects, so the box centre (50, 50) becomes (30, 30).
QPointF ReactionWheelControl::areaOrigin() const { return {(kWheelBox - kArea) / 2.0, (kWheelBox - kArea) / 2.0}; }

void ReactionWheelControl::refresh() {
    offered_ = reactionWheelOffered(types_);
    const auto& state = controller_->state();
    selected_ = reel_reactions::selectedCodeIn(state, reel_.id, reel_.myReactions);
    // With nothing selected the number shown is the like count; otherwise it is the count of the
    // selected reaction.
    if (!selected_) {
        count_ = reel_reactions::countFor(state, reel_.id, kReactionLike, reel_.likeCount());
        setAccessibleName(tr2(QStringLiteral("إعجاب"), QStringLiteral("Like")));
    } else {
        // Stays 0 when the reel carries no count for the selected code.
        qint64 reelCount = 0;
        for (const auto& [code, n] : reel_.reactionCounts)
            if (code == *selected_) reelCount = n;
        count_ = reel_reactions::countFor(state, reel_.id, *selected_, reelCount);
        setAccessibleName(*selected_ == kReactionLike ? tr2(QStringLiteral("إلغاء الإعجاب"), QStringLiteral("Unlike"))
                                                      : wheelLabelFor(types_, *selected_));
        // A selection can arrive while a pointer is still down; ending the press keeps no stale
        // pointer or preview behind.
        if (activePointer_) endPress();
    }
    update();
}

void ReactionWheelControl::pointerDown(int pointerId, QPointF areaPoint) {
    // The first pointer owns the wheel until its press ends, so a second finger cannot take over
    // the preview.
    if (collapsed() || activePointer_) return;
    activePointer_ = pointerId;
    expand_->setDirection(QAbstractAnimation::Forward);
    // OutBack runs slightly past 1 before settling, so the wheel briefly grows beyond its 1.25
    // scale.
    expand_->setEasingCurve(QEasingCurve::OutBack);
    expand_->start();
    // The preview is set on the press itself, so a tap without any movement still chooses what
    // lies under it.
    previewed_ = reactionWheelHit(areaPoint, offered_);
    update();
}

void ReactionWheelControl::pointerMove(int pointerId, QPointF areaPoint) {
    if (activePointer_ != pointerId) return;
    const auto hit = reactionWheelHit(areaPoint, offered_);
    if (hit == previewed_) return;
    previewed_ = hit;
    update();
}

void ReactionWheelControl::pointerUp(int pointerId) {
    if (activePointer_ != pointerId) return;
    // Copied first because endPress() clears previewed_. The release position is not used: the
    // last previewed section counts.
    const auto code = previewed_;
    endPress();
    if (code) choose(*code);
}

void ReactionWheelControl::pointerCancel(int pointerId) {
    if (activePointer_ == pointerId) endPress();
}

void ReactionWheelControl::endPress() {
    activePointer_.reset();
    previewed_.reset();
    expand_->setDirection(QAbstractAnimation::Backward);
    expand_->setEasingCurve(QEasingCurve::InCubic);
    // A running animation turns round from its current time, so a release 50 ms into the 110 ms
    // opening closes in 50 ms. A finished one has to be started again, and runs backward from its
    // end.
    if (expand_->state() != QAbstractAnimation::Running) expand_->start();
    update();
}

void ReactionWheelControl::settle() {
    // Moves to the end of the current direction, 110 ms when opening and 0 when closing, before
    // stop(), which would otherwise freeze the wheel at a size in between.
    if (expand_->state() == QAbstractAnimation::Running) expand_->setCurrentTime(expand_->direction() == QAbstractAnimation::Forward ? expand_->duration() : 0);
    expand_->stop();
    update();
}

void ReactionWheelControl::tapCollapsed() {
    // Sends the code that is already selected through the same path as a new choice.
    if (selected_) choose(*selected_);
}

void ReactionWheelControl::choose(const QString& code) {
    if (haptics_) haptics_->selectionClick();
    runSelect(QPointer<ReactionWheelControl>(this), controller_, reel_, code);
}

// Static, with copies of all it needs in the coroutine's frame, so the request can finish after
// the control is gone. `self` is then null and the failure message is skipped.
QCoro::Task<> ReactionWheelControl::runSelect(QPointer<ReactionWheelControl> self, std::shared_ptr<ReelReactionController> controller,
                                              FeedReel reel, QString code) {
    try {
        auto task = controller->selectReaction(reel.id, code, reel.myReactions, reel.reactionCounts);
        co_await std::move(task);
    } catch (...) {
        if (self)
            showAppSnack(self, tr2(QStringLiteral("تعذّر تحديث التفاعل. حاول مرة أخرى."),
                                   QStringLiteral("Couldn't update your reaction. Please try again.")));
    }
}

// ---- input -------------------------------------------------------------------------------

void ReactionWheelControl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (collapsed()) return;  // the collapsed button acts on release
    // The mouse is pointer 0; touch ids are shifted up by one so that the two cannot collide.
    pointerDown(0, e->position() - areaOrigin());
}

void ReactionWheelControl::mouseMoveEvent(QMouseEvent* e) { pointerMove(0, e->position() - areaOrigin()); }

void ReactionWheelControl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A press that is still active goes to pointerUp() below; this branch serves the collapsed
    // button.
    if (!activePointer_ && collapsed()) {
        const QPointF c(kWheelBox / 2.0, kWheelBox / 2.0);
        // The radius of 22 matches the 44-unit circle drawn by paintCollapsed(), so releasing in a
        // corner of the box does nothing.
        if (QLineF(c, e->position()).length() <= 22) tapCollapsed();
        return;
    }
    pointerUp(0);
}

bool ReactionWheelControl::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* t = static_cast<QTouchEvent*>(e);
            // One event can carry several fingers in different states, so each point is routed by
            // its own state.
            for (const auto& p : t->points()) {
                const int id = p.id() + 1;  // 0 is the mouse
                const QPointF at = p.position() - areaOrigin();
                if (e->type() == QEvent::TouchCancel) pointerCancel(id);
                else if (p.state() == QEventPoint::Pressed) pointerDown(id, at);
                else if (p.state() == QEventPoint::Updated) pointerMove(id, at);
                else if (p.state() == QEventPoint::Released) pointerUp(id);
            }
            e->accept();
            return true;
        }
        default: return QWidget::event(e);
    }
}

// ---- drawing -----------------------------------------------------------------------------

namespace {

void paintWheelWedge(QPainter& p, const QRectF& square, const QColor& color, qreal angle) {
    // The angle is negated to turn it anticlockwise, then moved back by half of the 88-degree
    // sweep. For HELPFUL, -pi/2 becomes 90 - 44 = 46, and the arc runs from 46 to 134 degrees,
    // centred on straight up.
    const qreal startDeg = -(angle * 180 / kWheelPi) - 44;  // Qt angles run anticlockwise
    QPainterPath slice;
    slice.moveTo(square.center());
    slice.arcTo(square, startDeg, 88);
    slice.closeSubpath();
    QColor glow = color;
    glow.setAlphaF(0.55 * 0.5);  // a soft halo stands in for the blur
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // Scales the slice by 1.15 about the square's own centre. A plain scale would work from the
    // wheel's centre and push the halo outward.
    p.drawPath(QTransform().translate(square.center().x(), square.center().y()).scale(1.15, 1.15).translate(-square.center().x(),
                                                                                                          -square.center().y())
                   .map(slice));
    QColor fill = color;
    fill.setAlphaF(0.42);
    p.setBrush(fill);
    p.drawPath(slice);
    QColor line = color;
    line.setAlphaF(0.95);
    p.setPen(QPen(line, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(slice);
}

// A section's mark: the server's emoji as text; the fallback as its icon from the icon set,
// which every desktop has (text fonts often lack the pictographs).
void paintReactionMark(QPainter& p, const std::vector<ReactionType>& types, const QString& code, const QRectF& box, qreal px,
                       const QFont& base) {
    static const QHash<QString, QString> icons{{QStringLiteral("HELPFUL"), QStringLiteral("thumb_up")},
                                               {QStringLiteral("WILL_TRY"), QStringLiteral("rocket_launch")},
                                               {QStringLiteral("SAVED_ME_MONEY"), QStringLiteral("savings")},
                                               {QStringLiteral("BUSINESS_USEFUL"), QStringLiteral("business_center")}};
    const QString emoji = reactionWheelEmoji(types, code);
    const ReactionType* t = wheelTypeFor(types, code);
    const bool fallback = !t || t->emoji.isEmpty();
    // The icon is used when the server gave no emoji and the icon set really has the symbol;
    // failing that, the emoji text is drawn.
    if (fallback && icons.contains(code) && symbols::has(icons.value(code))) {
        symbols::paint(p, icons.value(code), QRectF(box.center().x() - px / 2, box.center().y() - px / 2, px, px), Qt::white);
        return;
    }
    QFont f = base;
    // Qt requires a pixel size above zero, hence the minimum of 1. A size such as 13.2 is cut to
    // 13.
    f.setPixelSize(std::max(1, int(px)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, emoji);
}

void paintWheelCount(QPainter& p, const QRectF& box, qint64 count, const QFont& base) {
    QFont f = base;
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 140));
    // The dark copy, one unit lower, has to come first to act as a shadow under the white digits.
    p.drawText(box.translated(0, 1), Qt::AlignCenter, reelCompactCount(count));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, reelCompactCount(count));
}

}  // namespace

void ReactionWheelControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (collapsed()) paintCollapsed(p);
    else paintWheel(p);
    // Drawn in both states, in the strip from y = 104 to 120 below the wheel's box.
    paintWheelCount(p, QRectF(0, kWheelBox + kCountGap, width(), kCountHeight), count_, font());
}

void ReactionWheelControl::paintWheel(QPainter& p) {
    const qreal t = expand_->currentValue().toReal();
    const QPointF c(kWheelBox / 2.0, kWheelBox / 2.0);
    p.save();
    // With the origin at the centre, the scale grows the wheel evenly and a section's place is
    // just its direction times a distance. The scale affects drawing alone: reactionWheelHit keeps
    // to unscaled units.
    p.translate(c);
    p.scale(1 + 0.25 * t, 1 + 0.25 * t);
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    p.setBrush(QColor(0, 0, 0, 77));
    p.drawEllipse(QPointF(0, 0), kArea / 2.0, kArea / 2.0);
    for (const auto& s : reactionWheelSections()) {
        // The others keep their places, so a section that is not offered leaves a gap and the
        // fixed directions of the hit test stay true.
        if (!offered_.contains(s.code)) continue;
        const bool on = previewed_ == s.code;
        const qreal side = on ? 30 : 22;
        // The previewed section grows and moves outward: WILL_TRY goes from a 22-unit square
        // centred at x = 18 to a 30-unit one at x = 25.
        const qreal reach = 18 + (on ? 7 : 0);
        const QPointF mid = s.direction * reach;
        const QRectF square(mid.x() - side / 2, mid.y() - side / 2, side, side);
        if (on) paintWheelWedge(p, square, s.color, s.angle);
        // The mark sits 8% of the side further out than the square's centre, 2.4 units for a side
        // of 30, towards the wide part of the wedge.
        paintReactionMark(p, types_, s.code, square.translated(s.direction * side * 0.08), side * 0.6, font());
    }
    // The heart is painted after the sections because they overlap: an idle section's square
    // starts 18 - 11 = 7 units from the centre, inside the heart's radius of 12.
    const bool likeOn = previewed_ == kReactionLike;
    const qreal side = likeOn ? 32 : 24;
    const QRectF heart(-side / 2, -side / 2, side, side);
    if (likeOn) {
        p.setPen(QPen(kWheelRed, 1.5));
        p.setBrush(Qt::white);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        p.setBrush(QColor(0, 0, 0, 140));
    }
    p.drawEllipse(heart);
    const qreal glyph = side * 0.62;
    symbols::paint(p, likeOn ? QStringLiteral("favorite") : QStringLiteral("favorite_border"),
                   QRectF(-glyph / 2, -glyph / 2, glyph, glyph), likeOn ? kWheelRed : QColor(Qt::white));
    p.restore();
}

// Needs a value in selected_, which is dereferenced below without a test.
void ReactionWheelControl::paintCollapsed(QPainter& p) {
    const QPointF c(kWheelBox / 2.0, kWheelBox / 2.0);
    const QRectF button(c.x() - 22, c.y() - 22, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(button.translated(0, 2));
    QColor fill = kWheelGold;
    fill.setAlphaF(0.28);
    p.setPen(QPen(kWheelGold, 1.5));
    p.setBrush(fill);
    p.drawEllipse(button);
    if (*selected_ == kReactionLike) {
        // The inset of 10 on each side leaves a 24-unit heart inside the 44-unit button.
        symbols::paint(p, QStringLiteral("favorite"), button.adjusted(10, 10, -10, -10), kWheelRed);
        return;
    }
    paintReactionMark(p, types_, *selected_, button, 22, font());
}
