/*
 * Paints a gold stadium-shaped button by hand, with a label and an optional icon before it.
 * sizeHint() adds up padding, icon and measured label, and iconRect() and paintEvent() both go
 * back to that width to find where the content starts in a wider button. Positions are computed
 * from the left and then passed through MirroredGeometry, so right-to-left layouts need no
 * arithmetic of their own.
 */
#include "app/core/widgets/app_filled_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"

namespace {
constexpr qreal kFilledPadStart = 16, kFilledPadEnd = 24, kFilledIcon = 18, kFilledGap = 8, kFilledHeight = 40;
// Measuring and painting share this font; if they differed, the label would no longer fit the
// width sizeHint() reserves.
QFont labelFont(const QString& text) {
    AppTextStyle s;
    s.size = 14;
    s.weight = 600;
    return s.font(text);
}
}  // namespace

AppFilledButton::AppFilledButton(const QIcon& icon, const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setIcon(icon);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize AppFilledButton::sizeHint() const {
    // With an icon the label starts at 16 + 18 + 8 = 42, without one at 24. A label 60 wide thus
    // asks for 126 or 108.
    const qreal lead = icon().isNull() ? kFilledPadEnd : kFilledPadStart + kFilledIcon + kFilledGap;
    return {qCeil(lead + QFontMetricsF(labelFont(text())).horizontalAdvance(text()) + kFilledPadEnd), qCeil(kFilledHeight)};
}

QRectF AppFilledButton::iconRect() const {
    if (icon().isNull()) return {};
    const qreal contentW = sizeHint().width();
    // Must stay the same sum as in paintEvent(), which relies on it for the label. At width 200
    // and content 126 the start is 37, so the icon begins at 53; a button narrower than its
    // content starts at 0.
    const qreal start = qMax<qreal>(0, (width() - contentW) / 2);
    return MirroredGeometry(layoutDirection(), rect()).rect(QRectF(start + kFilledPadStart, (height() - kFilledIcon) / 2, kFilledIcon, kFilledIcon));
}

void AppFilledButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(shape, QColor::fromRgba(BrandColors::gold));
    // Pressed wins over hovered: black at alpha 31 instead of 15, laid over the gold.
    if (isDown() || underMouse()) p.fillPath(shape, QColor(0, 0, 0, isDown() ? 31 : 15));
    const QColor ink = QColor::fromRgba(BrandColors::onGold);
    const MirroredGeometry geo(layoutDirection(), rect());
    const qreal contentW = sizeHint().width();
    const qreal start = qMax<qreal>(0, (width() - contentW) / 2);
    qreal x = start + kFilledPadEnd;
    if (!icon().isNull()) {
        paintTintedIcon(p, icon(), iconRect(), ink);
        x = start + kFilledPadStart + kFilledIcon + kFilledGap;
    }
    p.setFont(labelFont(text()));
    p.setPen(ink);
    QTextOption opt(Qt::AlignCenter);
    opt.setTextDirection(layoutDirection());
    // The extra 1 gives the label a pixel of slack over its measured width when the button has its
    // hinted size.
    p.drawText(geo.rect(QRectF(x, 0, width() - x - kFilledPadEnd + 1, height())), text(), opt);
}
