/*
 * Measures and paints the check box by hand so that its label can wrap. sizeHint and
 * minimumSizeHint choose a width and ask heightForWidth, which takes the taller of indicator and
 * wrapped text. textRect and paintEvent rely on the same lead column, padding and text flags as
 * the measuring, so the drawn lines match the reserved height.
 */
#include "app/core/widgets/wrapping_check_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int kGap = 8;
constexpr int kPadY = 4;
// The narrowest a text column gets before the page, not the check box, has to give way.
constexpr int kMinTextWidth = 120;
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignTop;
}  // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

int WrappingCheckBox::indicatorWidth() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
}

// The 100000 tall rectangle lets wrapping alone decide the height. The width is held at 1 or more
// because a very narrow layout can leave nothing beside the lead.
int WrappingCheckBox::textHeight(int textWidth) const {
    if (text().isEmpty()) return 0;
    return fontMetrics().boundingRect(QRect(0, 0, qMax(1, textWidth), 100000), kTextFlags, text()).height();
}

QSize WrappingCheckBox::sizeHint() const {
    const int lead = indicatorWidth() + kGap;
    const int natural = fontMetrics().horizontalAdvance(text()) + 2;
    return {lead + natural, heightForWidth(lead + natural)};
}

// With a 16 pixel indicator the lead is 24, so a 300 pixel label asks for 24 + 120 = 144 wide,
// while a 50 pixel label asks for 24 + 52 = 76.
QSize WrappingCheckBox::minimumSizeHint() const {
    const int lead = indicatorWidth() + kGap;
    const int w = lead + qMin(kMinTextWidth, fontMetrics().horizontalAdvance(text()) + 2);
    return {w, heightForWidth(w)};
}

int WrappingCheckBox::heightForWidth(int width) const {
    const int lead = indicatorWidth() + kGap;
    return qMax(style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this), textHeight(width - lead)) + 2 * kPadY;
}

QRect WrappingCheckBox::textRect() const {
    const int lead = indicatorWidth() + kGap;
    const QRect r(lead, kPadY, qMax(1, width() - lead), qMax(1, height() - 2 * kPadY));
    return QStyle::visualRect(layoutDirection(), rect(), r);
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int iw = indicatorWidth();
    const int ih = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    // The box sits beside the first line of the text.
    const int firstLine = fontMetrics().height();
    // For a 20 pixel line and a 16 pixel indicator the top is 4 + 2 = 6; an indicator taller than
    // the line stays at the top padding.
    const QRect box(0, kPadY + qMax(0, (firstLine - ih) / 2), iw, ih);
    opt.rect = QStyle::visualRect(layoutDirection(), rect(), box);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, opt);
    const QRect tr = textRect();
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(tr, kTextFlags | int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft)), text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = tr.adjusted(-2, -2, 2, 2) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
