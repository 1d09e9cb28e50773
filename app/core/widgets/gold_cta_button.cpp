/*
 * Paints the gold button by hand and gives ordinary push buttons a matching look through style
 * sheets. In GoldCtaButton the action and the loading flag decide everything else: each change to
 * them goes through refresh, which derives shadow, opacity, cursor, focus policy and spinner timer
 * from both. Showing the button or changing its palette runs refresh again, since visibility and
 * theme mode also count. A click goes through runAction, which does nothing without an action.
 */
#include "app/core/widgets/gold_cta_button.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/still_motion.h"

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/box_shadow.h"

namespace {
constexpr qreal kCtaRadius = 20, kCtaPadY = 18, kCtaPadX = 20, kCtaSpinner = 16;

AppTextStyle labelStyle() {
    AppTextStyle s;
    s.size = 15;
    s.weight = 900;
    s.letterSpacing = 0.3;
    s.color = QColor::fromRgba(BrandColors::onGold);
    return s;
}
}  // namespace

GoldCtaButton::GoldCtaButton(const QString& label, std::function<void()> action, bool loading, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)), loading_(loading) {
    setText(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    effect_ = new BoxShadowEffect(this);
    setGraphicsEffect(effect_);
    spin_ = new QTimer(this);
    spin_->setInterval(16);
    // 8 degrees each 16 ms makes a full turn in 45 ticks, about 0.7 seconds.
    connect(spin_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 8) % 360;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &GoldCtaButton::runAction);
    // Comes last because refresh uses both effect_ and spin_, which must exist by then.
    refresh();
}

void GoldCtaButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    refresh();
}

void GoldCtaButton::setLoading(bool loading) {
    // An unchanged value returns early, so repeated calls neither restart the timer nor repaint.
    if (loading_ == loading) return;
    loading_ = loading;
    refresh();
}

qreal GoldCtaButton::drawOpacity() const { return (!action_ && !loading_) ? 0.5 : 1.0; }

void GoldCtaButton::runAction() {
    if (!action_) return;
    const auto action = action_;  // the action may replace ours
    // Calling the copy keeps the running function alive even if it calls setAction, which would
    // destroy the one held in action_.
    action();
}

void GoldCtaButton::refresh() {
    // The theme mode is read anew on each call, as the second shadow is stronger outside the light
    // mode.
    const bool light = AppTheme::modeOf(this) == AppThemeMode::light;
    effect_->setShadows({{withOpacity(BrandColors::gold, 0.30), QPointF(0, 8), 20, -3},
                         {QColor::fromRgba(light ? 0x1A000000 : 0x66000000), QPointF(0, 5), 14, -4}},
                        kCtaRadius);
    effect_->setOpacity(drawOpacity());
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
    setProperty("inactive", !action_);  // shown dimmed: Tab passes it until it can act
    // The timer runs only while there is a spinner to see. A button set to loading while hidden
    // starts turning when showEvent calls refresh.
    if (loading_ && isVisible() && !still_motion::on()) spin_->start();
    else spin_->stop();
    update();
}

// Compares the label's unscaled width with the room between the paddings. At a width of 240 the
// room is 200, so a label 250 wide is scaled by 0.8. An empty label or a button with no room keeps
// 1.0, which avoids a zero or negative factor, and 0.05 is the floor.
qreal GoldCtaButton::labelScale() const {
    const qreal natural = QFontMetricsF(labelStyle().font(text())).horizontalAdvance(text());
    const qreal room = width() - 2 * kCtaPadX;
    return (natural <= room || natural <= 0 || room <= 0) ? 1.0 : qMax<qreal>(0.05, room / natural);
}

QSize GoldCtaButton::sizeHint() const {
    const QFontMetricsF fm(labelStyle().font(text()));
    return {qCeil(fm.horizontalAdvance(text()) + 2 * kCtaPadX), qCeil(fm.height() + 2 * kCtaPadY)};
}

// Narrower than the label on purpose, as the label can shrink: 2 × 20 + 16 = 56 wide, just enough
// for the spinner between the paddings.
QSize GoldCtaButton::minimumSizeHint() const { return {qCeil(2 * kCtaPadX + kCtaSpinner), sizeHint().height()}; }

void GoldCtaButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 pixel border on whole pixels, so it stays sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kCtaRadius, kCtaRadius);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor::fromRgba(0xFFD4B074));
    g.setColorAt(0.45, QColor::fromRgba(BrandColors::gold));
    g.setColorAt(1, QColor::fromRgba(0xFF8E6E2F));
    p.fillPath(shape, g);
    // A translucent black veil darkens the gradient, about 12% when pressed and 6% when hovered;
    // without an action the button does not respond.
    if (action_ && (isDown() || underMouse())) p.fillPath(shape, QColor(0, 0, 0, isDown() ? 31 : 15));
    QPen border(QColor::fromRgba(0xFF8E6E2F));
    border.setWidthF(1.0);
    p.setPen(border);
    p.drawPath(shape);

    const QColor ink = QColor::fromRgba(BrandColors::onGold);
    if (loading_) {
        QPen pen(ink, 2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        // The arc's box is 1 pixel smaller on each side, leaving room for half of the 2 pixel pen
        // within the 16 pixel square.
        const QRectF spin(width() / 2.0 - kCtaSpinner / 2 + 1, height() / 2.0 - kCtaSpinner / 2 + 1, kCtaSpinner - 2, kCtaSpinner - 2);
        // drawArc counts in sixteenths of a degree, anticlockwise when positive. The negated angle
        // therefore turns the spinner clockwise, and a span of 270 leaves a quarter open.
        p.drawArc(spin, -angle_ * 16, 270 * 16);
        return;
    }
    const AppTextStyle s = labelStyle();
    // The same factor labelScale reports, so the label fits on the one line that NoWrap forces.
    p.setFont(s.font(text(), labelScale()));
    p.setPen(ink);
    QTextOption opt(Qt::AlignCenter);
    opt.setTextDirection(layoutDirection());
    opt.setWrapMode(QTextOption::NoWrap);
    p.drawText(QRectF(rect()), text(), opt);
}

void GoldCtaButton::changeEvent(QEvent* event) {
    // A palette change can come with a new theme mode, on which the shadow depends.
    if (event->type() == QEvent::PaletteChange) refresh();
    QAbstractButton::changeEvent(event);
}

void GoldCtaButton::showEvent(QShowEvent*) { refresh(); }
// Stops the ticks while nothing is visible; showEvent starts them again if still loading.
void GoldCtaButton::hideEvent(QHideEvent*) { spin_->stop(); }

void styleAsGoldButton(QPushButton* button) {
    if (!button) return;
    button->setCursor(Qt::PointingHandCursor);
    // A main action, as a GoldCtaButton is: a message shown meanwhile stands clear of it.
    button->setProperty(kKeepsClearOfMessages, true);
    // The sheet covers the normal, hover and disabled looks, so the style switches between them
    // without code here. Only the ink colour is filled in, from the same constant the painted
    // button uses.
    button->setStyleSheet(QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #D4B074, stop:0.45 #AF8B3A,"
                                         " stop:1 #8E6E2F); color: %1; border: 1px solid #8E6E2F; border-radius: 12px; font-weight: 800;"
                                         " padding: 0 16px; }"
                                         "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #C9A66B, stop:0.45 #A48233,"
                                         " stop:1 #85672B); }"
                                         "QPushButton:disabled { background: #5A5246; color: #2A2620; border-color: #5A5246; }")
                              .arg(QColor::fromRgba(BrandColors::onGold).name()));
}

void styleAsGoldOutlineButton(QPushButton* button) {
    if (!button) return;
    button->setCursor(Qt::PointingHandCursor);
    // The hover fill is the outline's own gold at low opacity, so the ground behind stays visible.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: #D4B074; border: 1px solid #D4B074; border-radius: 12px;"
                                         " font-weight: 700; padding: 0 16px; }"
                                         "QPushButton:hover { background: rgba(212, 176, 116, 26); }"
                                         "QPushButton:disabled { color: #8A93A5; border-color: #3A4150; }"));
}
