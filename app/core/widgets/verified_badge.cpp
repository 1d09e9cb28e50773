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
constexpr qreal kPadX = 6, kPadY = 1, kIcon = 13, kGap = 3;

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
    const qreal textW = iconOnly_ ? 0 : kGap + fm.horizontalAdvance(label());
    return {qCeil(2 * kPadX + kIcon + textW), qCeil(2 * kPadY + qMax(fm.height(), kIcon))};
}

QRectF VerifiedBadge::iconRect() const {
    return MirroredGeometry(layoutDirection(), rect()).rect(QRectF(kPadX, (height() - kIcon) / 2, kIcon, kIcon));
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
    const qreal x = kPadX + kIcon + kGap;
    p.drawText(geo.rect(QRectF(x, 0, width() - x - kPadX + 1, height())), label(), opt);
}
