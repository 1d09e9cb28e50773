/*
 * Builds a button out of child widgets, an optional icon beside a column of wrapped texts, and
 * paints the rounded box behind them itself. The children let the mouse through, so the whole row
 * acts as one button. The constructor also sets the button's own text, which paintEvent never
 * draws, from the same title and lines.
 */
#include "app/core/widgets/choice_row_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

namespace {
AppText* rowText(const QString& text, qreal size, int weight, AppText::ColorRole role) {
    AppTextStyle st;
    st.size = size;
    st.weight = weight;
    auto* t = new WrappingAppText(text, st);
    t->setMaxLines(6);
    t->setFallbackColor(role);
    // A press or hover over the words goes to the button beneath, as it does over the icon.
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}
}  // namespace

ChoiceRowButton::ChoiceRowButton(const QString& title, const QStringList& lines, QStringView icon, QWidget* parent)
    : LaidOutButton(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    if (!icon.isEmpty()) {
        auto* mark = new AppIconView(symbols::icon(icon), 22, [](const QWidget* w) { return QColor::fromRgba(AppTheme::of(w).palette.textSecondary); });
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(mark, 0, Qt::AlignTop);
    }
    auto* col = new QVBoxLayout;
    col->setSpacing(3);
    title_ = rowText(title, 15, 700, AppText::ColorRole::textPrimary);
    col->addWidget(title_);
    for (const QString& line : lines)
        if (!line.isEmpty()) col->addWidget(rowText(line, 13, 400, AppText::ColorRole::textSecondary));
    row->addLayout(col, 1);
    QStringList all{title};
    for (const QString& line : lines)
        if (!line.isEmpty()) all << line;
    // Empty lines are left out here as in the column, so the text and the visible rows match: a
    // title with "A", "" and "B" gives three lines.
    setText(all.join(QLatin1Char('\n')));
}

void ChoiceRowButton::paintEvent(QPaintEvent*) {
    const AppPalette& pal = AppTheme::of(this).palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, a one-pixel border covers whole pixels: a 100-wide row runs
    // from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 14, 14);
    QColor fill = QColor::fromRgba(pal.surface);
    // Pressed or checked wins over hover, so a chosen row keeps its gold tint under the mouse.
    if (isDown() || isChecked()) fill = withOpacity(BrandColors::gold, 0.14);
    else if (underMouse()) fill = QColor::fromRgba(pal.surfaceElevated);
    p.fillPath(shape, fill);
    QPen pen(hasFocus() || isChecked() ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(pal.border));
    // Focus and checked share the gold border; only the width tells them apart.
    pen.setWidthF(hasFocus() ? 2.0 : 1.0);
    p.setPen(pen);
    p.drawPath(shape);
}
