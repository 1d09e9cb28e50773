/*
 * Lays chips out in rows that wrap. One walk over the items, arrange, answers both questions Qt
 * asks: heightForWidth runs it without placing anything to learn the height, and setGeometry runs
 * it again to place the chips, so both agree for the same width. The layout owns its items until
 * takeAt hands one out.
 */
#include "app/features/reels/members/widgets/reel_chip_wrap.h"

#include <QStyle>
#include <QWidget>

ReelChipWrapLayout::ReelChipWrapLayout(int gap, QWidget* parent) : QLayout(parent), gap_(gap) { setContentsMargins(0, 0, 0, 0); }

ReelChipWrapLayout::~ReelChipWrapLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ReelChipWrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ReelChipWrapLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_.at(index) : nullptr; }

QLayoutItem* ReelChipWrapLayout::takeAt(int index) { return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr; }

int ReelChipWrapLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// The hint is a single unwrapped row; heightForWidth gives the wrapped height.
QSize ReelChipWrapLayout::sizeHint() const {
    int w = 0, h = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        w += (w ? gap_ : 0) + s.width();
        h = std::max(h, s.height());
    }
    return {w, h};
}

QSize ReelChipWrapLayout::minimumSize() const {
    QSize m;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) m = m.expandedTo(item->minimumSize());
    return m;
}

void ReelChipWrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ReelChipWrapLayout::arrange(const QRect& rect, bool apply) const {
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0, y = 0, line = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        // The x > 0 test keeps a row's first chip where it is, so a full-width chip leaves no
        // blank row above it. At width 100 and gap 8, chips 40 wide start at 0 and 48; a third
        // would end at 136, so it wraps.
        if (x > 0 && x + s.width() > rect.width()) {
            x = 0;
            y += line + gap_;
            line = 0;
        }
        if (apply) {
            // QRect::right() is left + width - 1, hence the + 1.
            const int left = rtl ? rect.right() + 1 - x - s.width() : rect.left() + x;
            item->setGeometry(QRect(QPoint(left, rect.top() + y), s));
        }
        x += s.width() + gap_;
        line = std::max(line, s.height());
    }
    return y + line;
}
