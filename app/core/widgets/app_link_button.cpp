#include "app/core/widgets/app_link_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"

namespace {
constexpr qreal kPadX = 8, kPadY = 4, kIcon = 18, kIconGap = 4;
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
    qreal w = fm.horizontalAdvance(text()) + 2 * kPadX;
    if (!trailing_.isNull()) w += kIconGap + kIcon;
    const qreal h = qMax(fm.height(), trailing_.isNull() ? 0.0 : kIcon) + 2 * kPadY;
    return {qCeil(w), qCeil(h)};
}

void AppLinkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = style_.colorOr(QColor::fromRgba(BrandColors::gold));
    if (isDown() || underMouse()) {
        QPainterPath bg;
        bg.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(bg, withOpacity(color, isDown() ? 0.16 : 0.08));
    }
    const QFont f = style_.font(text());
    const QFontMetricsF fm(f);
    const qreal textW = fm.horizontalAdvance(text());
    const MirroredGeometry geo(layoutDirection(), rect());
    p.setFont(f);
    p.setPen(color);
    const QRectF textBox = geo.rect(QRectF(kPadX, 0, textW + 1, height()));
    QTextOption opt(Qt::AlignCenter);
    opt.setTextDirection(layoutDirection());
    p.drawText(textBox, text(), opt);
    if (!trailing_.isNull()) {
        const QRectF iconBox = geo.rect(QRectF(kPadX + textW + kIconGap, (height() - kIcon) / 2.0, kIcon, kIcon));
        paintTintedIcon(p, trailing_, iconBox, color);
    }
}
