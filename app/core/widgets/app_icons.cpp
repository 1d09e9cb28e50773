/*
 * Finds the shared icons by name and recolours any QIcon by way of an offscreen image.
 * paintTintedIcon() has tintedIconPixmap() render at the target's pixel density, then draws the
 * result into the logical box.
 */
#include "app/core/widgets/app_icons.h"

#include <QPainter>
#include <QtMath>

#include "app/core/widgets/app_symbols.h"

namespace {
// The shared components' icons, by their names in the program's icon set.
QStringView appIconName(AppIcon kind) {
    switch (kind) {
        case AppIcon::verified: return u"verified";
        case AppIcon::verifiedUser: return u"verified_user";
        case AppIcon::badge: return u"badge";
        case AppIcon::expandMore: return u"expand_more";
        case AppIcon::refresh: return u"refresh";
        case AppIcon::errorOutline: return u"error_outline";
        case AppIcon::info: return u"info";
        case AppIcon::wallet: return u"account_balance_wallet";
        case AppIcon::lock: return u"lock";
        case AppIcon::inbox: return u"inbox";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return u"help_outline";
}
}  // namespace

QIcon appIcon(AppIcon kind) { return symbols::icon(appIconName(kind)); }

QPixmap tintedIconPixmap(const QIcon& icon, qreal px, const QColor& color, qreal dpr) {
    // Device pixels, rounded up: 18 at a ratio of 1.5 gives 27. The minimum of 1 keeps the image
    // valid for a zero size.
    const int side = qMax(1, qCeil(px * dpr));
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        icon.paint(&p, QRect(0, 0, side, side));
        // SourceIn keeps the fill only where the icon has already been drawn, scaled by its alpha.
        // This needs the transparent background and the icon painted first.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(img.rect(), color);
    }
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& box, const QColor& color) {
    if (icon.isNull()) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = tintedIconPixmap(icon, box.width(), color, dpr);
    // The source rectangle is in the pixmap's own pixels, so 27 of them land on an 18-wide box.
    painter.drawPixmap(box, pm, QRectF(0, 0, pm.width(), pm.height()));
}
