#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;

// The shared components' icons, from the program's icon set (app_symbols.h); any QIcon works where a
// component takes an icon.
enum class AppIcon { verified, verifiedUser, badge, expandMore, refresh, errorOutline, info, wallet, lock, inbox };

QIcon appIcon(AppIcon kind);
// `icon` drawn at `px` logical pixels in one colour (its alpha kept, its colours replaced).
QPixmap tintedIconPixmap(const QIcon& icon, qreal px, const QColor& color, qreal devicePixelRatio);
// Paints `icon` tinted into the square `box`.
void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& box, const QColor& color);
