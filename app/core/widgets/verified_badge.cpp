#include "app/core/widgets/verified_badge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"

namespace {
constexpr qreal kBadgePadX = 6, kBadgePadY = 1, kBadgeIcon = 13, kBadgeGap = 3;

AppTextStyle badgeStyle() {
    AppTextStyle s;
    s.size = 10;
    s.weight = 800;
    s.color = QColor::fromRgba(BrandColors::gold);
    return s;
}
}  // namespace

VerifiedBadge::VerifiedBadge(bool iconOnly, QWidget* parent) : QWidget(parent), iconOnly_(iconOnly) {
    setObjectName(QStringLiteral("verifiedBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QString VerifiedBadge::label() const { return iconOnly_ ? QString() : tr2(QStringLiteral("موثّق"), QStringLiteral("Verified")); }

QSize VerifiedBadge::sizeHint() const {
    const QFontMetricsF fm(badgeStyle().font(label()));
    const qreal textW = iconOnly_ ? 0 : kBadgeGap + fm.horizontalAdvance(label());
    return {qCeil(2 * kBadgePadX + kBadgeIcon + textW), qCeil(2 * kBadgePadY + qMax(fm.height(), kBadgeIcon))};
}

QRectF VerifiedBadge::iconRect() const {
    return MirroredGeometry(layoutDirection(), rect()).rect(QRectF(kBadgePadX, (height() - kBadgeIcon) / 2, kBadgeIcon, kBadgeIcon));
}

void VerifiedBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    const QColor gold = QColor::fromRgba(BrandColors::gold);
    p.fillPath(shape, withOpacity(gold, 0.12));
    paintTintedIcon(p, appIcon(AppIcon::verified), iconRect(), gold);
    if (iconOnly_) return;
    const MirroredGeometry geo(layoutDirection(), rect());
    const QFont f = badgeStyle().font(label());
    p.setFont(f);
    p.setPen(gold);
    QTextOption opt(Qt::AlignCenter);
    opt.setTextDirection(layoutDirection());
    const qreal x = kBadgePadX + kBadgeIcon + kBadgeGap;
    p.drawText(geo.rect(QRectF(x, 0, width() - x - kBadgePadX + 1, height())), label(), opt);
}
