/*
 * Draws a selectable payment method as one button with its text laid out in child labels. The
 * checked state drives everything: a toggle goes through showChoice, which restyles the labels and
 * asks for a repaint, and paintEvent then draws ground, border and mark by hand. Colours are
 * looked up from the current theme on each pass, so showing the tile or changing the palette
 * brings it up to date.
 */
#include "app/features/trades/presentation/deal_account/deal_method_tile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

namespace {
constexpr int kCircle = 22;     // the choice mark at the end
constexpr int kPad = 14;
}  // namespace

DealMethodTile::DealMethodTile(const QString& name, const QString& feeLine, Fee fee, QWidget* parent)
    : LaidOutButton(parent), fee_(fee) {
    setCheckable(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPad, 10, kPad, 10);
    row->setSpacing(12);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    AppTextStyle ns;
    ns.size = 14.5;
    name_ = new WrappingAppText(name, ns, this);
    name_->setMaxLines(3);
    // The label lies on top of the button; without this it could take the press meant for the
    // tile.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(name_);
    // Both conditions must hold for the line to exist. Otherwise feeLine_ stays null, which
    // feeText() passes on to its callers.
    if (fee != Fee::none && !feeLine.isEmpty()) {
        AppTextStyle fs;
        fs.size = 12;
        feeLine_ = new WrappingAppText(feeLine, fs, this);
        feeLine_->setMaxLines(3);
        feeLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
        feeLine_->setFallbackColor(AppText::ColorRole::textMuted);
        col->addWidget(feeLine_);
    }
    row->addLayout(col, 1);
    row->addSpacing(kCircle);  // the circle is painted here
    // This text is not drawn, since paintEvent paints only shapes and the mark; it gives the
    // button its spoken name.
    setText(feeLine_ ? name + QLatin1Char('\n') + feeLine : name);
    connect(this, &QAbstractButton::toggled, this, [this] { showChoice(); });
    showChoice();
}

// Changes a copy of the label's current style, so size and other settings survive and only weight
// or colour moves.
void DealMethodTile::showChoice() {
    const AppPalette& pal = AppTheme::of(this).palette;
    AppTextStyle ns = name_->style();
    ns.weight = isChecked() ? 700 : 400;
    name_->setStyle(ns);
    // A gateway's cut in the look's amber, read on the tile's ground; the rest in muted grey.
    if (feeLine_ && fee_ == Fee::gateway) {
        AppTextStyle fs = feeLine_->style();
        fs.color = readableOn(QColor::fromRgba(pal.warning), QColor::fromRgba(pal.surface), pal);
        feeLine_->setStyle(fs);
    }
    update();
}

void DealMethodTile::changeEvent(QEvent* event) {
    // Another look (light or dark) gives the fee line its colour again.
    if (event->type() == QEvent::PaletteChange) showChoice();
    LaidOutButton::changeEvent(event);
}

void DealMethodTile::showEvent(QShowEvent* event) {
    showChoice();  // in the look of the page it stands on
    LaidOutButton::showEvent(event);
}

void DealMethodTile::paintEvent(QPaintEvent*) {
    const AppPalette& pal = AppTheme::of(this).palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-pixel border falls on whole pixels and is not cut
    // off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    QColor fill = QColor::fromRgba(pal.surface);
    // Chosen wins over hovered: a checked tile keeps its gold tint under the pointer.
    if (isChecked()) fill = withOpacity(BrandColors::gold, 0.10);
    else if (underMouse()) fill = QColor::fromRgba(pal.surfaceElevated);
    p.fillPath(shape, fill);
    QPen pen(isChecked() ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(pal.border));
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
    // The circle at the reading end.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Matches the space left free in the constructor. At a width of 300 the mark starts at 300 -
    // 14 - 22 = 264; right to left it starts at 14.
    const qreal x = rtl ? kPad : width() - kPad - kCircle;
    const QRectF mark(x, (height() - kCircle) / 2.0, kCircle, kCircle);
    if (isChecked()) symbols::paint(p, u"check_circle", mark, goldInk(pal));
    else symbols::paint(p, u"radio_button_unchecked", mark, QColor::fromRgba(pal.textMuted));
}
