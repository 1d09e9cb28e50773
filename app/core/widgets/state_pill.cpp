#include "app/core/widgets/state_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"

namespace {
constexpr qreal kPillPadX = 12, kPillPadY = 6, kPillIcon = 12, kPillGap = 4;

AppTextStyle pillStyle() {
    AppTextStyle s;
    s.size = 10;
    s.weight = 700;
    s.letterSpacing = 0.8;
    return s;
}
}  // namespace

StatePill::StatePill(const QString& label, const QColor& color, const QIcon& icon, QWidget* parent)
    : QWidget(parent), label_(label), color_(color), icon_(icon) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StatePill::setLabel(const QString& label) {
    label_ = label;
    updateGeometry();
    update();
}

QSize StatePill::sizeHint() const {
    const QFontMetricsF fm(pillStyle().font(shownLabel()));
    const qreal lead = icon_.isNull() ? 0 : kPillIcon + kPillGap;
    return {qCeil(2 * kPillPadX + lead + fm.horizontalAdvance(shownLabel())), qCeil(2 * kPillPadY + qMax(fm.height(), kPillIcon))};
}

QSize StatePill::minimumSizeHint() const {
    return {qCeil(2 * kPillPadX + (icon_.isNull() ? 0 : kPillIcon + kPillGap) + 12), sizeHint().height()};
}

QRectF StatePill::iconRect() const {
    if (icon_.isNull()) return {};
    const MirroredGeometry geo(layoutDirection(), rect());
    return geo.rect(QRectF(kPillPadX, (height() - kPillIcon) / 2.0, kPillIcon, kPillIcon));
}

QRectF StatePill::labelRect() const {
    const qreal lead = icon_.isNull() ? 0 : kPillIcon + kPillGap;
    const MirroredGeometry geo(layoutDirection(), rect());
    return geo.rect(QRectF(kPillPadX + lead, kPillPadY, qMax<qreal>(0, width() - 2 * kPillPadX - lead), height() - 2 * kPillPadY));
}

void StatePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(shape, withOpacity(color_, 0.18));
    QPen pen(withOpacity(color_, 0.45));
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
    if (!icon_.isNull()) paintTintedIcon(p, icon_, iconRect(), color_);
    const QString text = shownLabel();
    const QFont f = pillStyle().font(text);
    const QFontMetricsF fm(f);
    const QRectF lr = labelRect();
    p.setFont(f);
    // The label reads on its own tint whatever the caller's tone.
    p.setPen(readableOnTint(color_, 0.18, AppTheme::of(this).palette));
    QTextOption opt(Qt::AlignVCenter | MirroredGeometry(layoutDirection(), rect()).horizontal(Qt::AlignLeading));
    opt.setTextDirection(layoutDirection());
    opt.setWrapMode(QTextOption::NoWrap);
    p.drawText(lr, fm.elidedText(text, Qt::ElideRight, lr.width()), opt);
}
