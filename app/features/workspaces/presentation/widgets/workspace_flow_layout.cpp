/*
 * Places widgets in rows that wrap at the available width, mirrored for right-to-left parents. One
 * routine both measures and places, so the reported height and the real positions cannot drift
 * apart.
 */
#include "app/features/workspaces/presentation/widgets/workspace_flow_layout.h"

#include <QWidget>

WorkspaceFlowLayout::WorkspaceFlowLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WorkspaceFlowLayout::~WorkspaceFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// Returns null past the end, which is what stops the destructor's loop; the caller owns the item
// it gets.
QLayoutItem* WorkspaceFlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

QSize WorkspaceFlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

void WorkspaceFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WorkspaceFlowLayout::arrange(const QRect& rect, bool apply) const {
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        // With width 100, gap 8 and items 40 wide, the third would start at 96 and end at 136, so
        // it wraps. The x > 0 test keeps an oversized item from leaving an empty row above it.
        if (x > 0 && x + hint.width() > rect.width()) {
            x = 0;
            y += lineHeight + gap_;
            lineHeight = 0;
        }
        if (apply) {
            // QRect::right() is one less than the true edge, hence the + 1: in a rect from 0 to
            // 100, the first 40-wide item starts at 60.
            const int left = rtl ? rect.right() + 1 - x - hint.width() : rect.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + gap_;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}
