/*
 * One routine, arrange, serves both measuring and placing: heightForWidth runs it without touching
 * the items, setGeometry runs it to move them. Sharing the wrapping rule keeps the reported height
 * in step with the rows drawn.
 */
#include "app/core/widgets/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) { setContentsMargins(0, 0, 0, 0); }

// The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

// Large enough for the widest and the tallest item alone, since rows can wrap down to one item
// each.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& outer, bool apply) const {
    // The margins keep the rows off the holder's edges, as a box layout's do.
    const QMargins m = contentsMargins();
    const QRect rect = outer.marginsRemoved(m);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // An item wider than the row gets the row, not more.
        const QSize hint = item->sizeHint().boundedTo(QSize(std::max(rect.width(), 1), QWIDGETSIZE_MAX));
        // x > 0 keeps a row's first item from wrapping. In a width of 100 with gap 8, three items
        // 40 wide start at 0 and 48, and the third wraps because 96 + 40 exceeds 100.
        if (x > 0 && x + hint.width() > rect.width()) {
            x = 0;
            y += lineHeight + gap_;
            lineHeight = 0;
        }
        if (apply) {
            // QRect::right() is the last pixel inside, hence the + 1 to reach the edge.
            const int left = rtl ? rect.right() + 1 - x - hint.width() : rect.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + gap_;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.top() + m.bottom();
}
