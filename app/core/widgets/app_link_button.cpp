/*
 * Paints a text link with a soft highlight and an optional icon after the text. sizeHint() and
 * paintEvent() measure the same text with the same font and paddings, so a change to one must be
 * made in the other. Setters that can alter the size call updateGeometry() so the layout reads the
 * new hint, and update() to repaint.
 */
#include "app/core/widgets/app_link_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"

namespace {
constexpr qreal kLinkPadX = 8, kLinkPadY = 4, kLinkIcon = 18, kLinkIconGap = 4;
}

AppLinkButton::AppLinkButton(const QString& text, const AppTextStyle& style, QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void AppLinkButton::setTextStyle(const AppTextStyle& style) {
    style_ = style;
    updateGeometry();
    update();
}

void AppLinkButton::setTrailingIcon(const QIcon& icon) {
    trailing_ = icon;
    updateGeometry();
    update();
}

QSize AppLinkButton::sizeHint() const {
    const QFontMetricsF fm(style_.font(text()));
    // A text 50 wide asks for 50 + 16 = 66, or 88 with the icon and its gap.
    qreal w = fm.horizontalAdvance(text()) + 2 * kLinkPadX;
    if (!trailing_.isNull()) w += kLinkIconGap + kLinkIcon;
    // The taller of text and icon decides: a 17-high font gives 25 alone and 26 beside an icon.
    const qreal h = qMax(fm.height(), trailing_.isNull() ? 0.0 : kLinkIcon) + 2 * kLinkPadY;
    return {qCeil(w), qCeil(h)};
}

void AppLinkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = style_.colorOr(QColor::fromRgba(BrandColors::gold));
    if (isDown() || underMouse()) {
        QPainterPath bg;
        bg.addRoundedRect(QRectF(rect()), 8, 8);
        // The highlight is the text's own colour, twice as strong when pressed as when only
        // hovered.
        p.fillPath(bg, withOpacity(color, isDown() ? 0.16 : 0.08));
    }
    const QFont f = style_.font(text());
    const QFontMetricsF fm(f);
    const qreal textW = fm.horizontalAdvance(text());
    const MirroredGeometry geo(layoutDirection(), rect());
    p.setFont(f);
    p.setPen(color);
    // Laid out from the left padding and then mirrored, so any spare width falls after the content
    // in either direction.
    const QRectF textBox = geo.rect(QRectF(kLinkPadX, 0, textW + 1, height()));
    QTextOption opt(Qt::AlignCenter);
    opt.setTextDirection(layoutDirection());
    // One line: the box is the measured width, and a shaped Arabic phrase can come out a hair
    // wider, which would wrap its last word out of sight ("ليس بعد" showed as "ليس").
    opt.setWrapMode(QTextOption::NoWrap);
    p.drawText(textBox, text(), opt);
    if (!trailing_.isNull()) {
        // For a text 50 wide the icon starts at 8 + 50 + 4 = 62 and ends at 80, leaving the 8 of
        // end padding in the hinted 88.
        const QRectF iconBox = geo.rect(QRectF(kLinkPadX + textW + kLinkIconGap, (height() - kLinkIcon) / 2.0, kLinkIcon, kLinkIcon));
        paintTintedIcon(p, trailing_, iconBox, color);
    }
}
