/*
 * Lays labels out in as few rows as fit them whole, so a narrow width adds rows before it cuts
 * text. Both the height query and the placement take their rows from the same split, which keeps
 * the reported height in step with what is drawn. Sizes are read afresh from the non-empty items
 * on each call, with nothing cached.
 */
#include "app/features/workspaces/presentation/widgets/workspace_strip_layout.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

WorkspaceStripLayout::WorkspaceStripLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {}

// The layout owns its items, and takeAt hands each one over, so they are deleted here; the loop
// ends when takeAt returns null.
WorkspaceStripLayout::~WorkspaceStripLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

QLayoutItem* WorkspaceStripLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

// Hidden widgets report their item as empty, so they take neither a place nor a gap.
QList<QLayoutItem*> WorkspaceStripLayout::shown() const {
    QList<QLayoutItem*> out;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) out.append(item);
    return out;
}

int WorkspaceStripLayout::rowHeight() const {
    int h = 0;
    for (QLayoutItem* item : shown()) h = std::max(h, item->sizeHint().height());
    return h;
}

std::vector<int> WorkspaceStripLayout::rowsFor(int innerWidth) const {
    const QList<QLayoutItem*> items = shown();
    const int n = int(items.size());
    if (n == 0) return {};
    std::vector<int> widths;
    for (QLayoutItem* item : items) widths.push_back(item->sizeHint().width());
    // The fewest rows of nearly equal counts in which every row's labels fit whole.
    for (int rows = 1; rows < n; ++rows) {
        std::vector<int> counts(rows, n / rows);
        // The first rows take the remainder: 5 items in 2 rows give 3 and 2.
        for (int i = 0; i < n % rows; ++i) ++counts[i];
        bool fits = true;
        int from = 0;
        for (int count : counts) {
            const int need = std::accumulate(widths.begin() + from, widths.begin() + from + count, 0) + gap_ * (count - 1);
            fits = fits && need <= innerWidth;
            from += count;
        }
        if (fits) return counts;
    }
    // One per row is the last resort and isn't checked for fit; a label wider than the band is
    // squeezed to it.
    return std::vector<int>(n, 1);
}

int WorkspaceStripLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int rows = int(rowsFor(width - m.left() - m.right()).size());
    // With nothing shown, even the margins are dropped.
    if (rows == 0) return 0;
    return m.top() + m.bottom() + rows * rowHeight() + (rows - 1) * gap_;
}

QSize WorkspaceStripLayout::sizeHint() const {
    // One row of every label whole.
    const QMargins m = contentsMargins();
    int w = 0;
    const QList<QLayoutItem*> items = shown();
    for (QLayoutItem* item : items) w += item->sizeHint().width();
    w += gap_ * std::max(0, int(items.size()) - 1);
    return {w + m.left() + m.right(), rowHeight() + m.top() + m.bottom()};
}

// Wide enough for the widest label alone, since rows can shrink to one item; the height covers a
// single row.
QSize WorkspaceStripLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    int w = 0;
    for (QLayoutItem* item : shown()) w = std::max(w, item->sizeHint().width());
    return {w + m.left() + m.right(), rowHeight() + m.top() + m.bottom()};
}

void WorkspaceStripLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect band = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> items = shown();
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    const int height = rowHeight();
    int from = 0;
    int y = band.y();
    for (int count : rowsFor(band.width())) {
        const int free = band.width() - gap_ * (count - 1);
        int widest = 0, natural = 0;
        for (int i = from; i < from + count; ++i) {
            widest = std::max(widest, items[i]->sizeHint().width());
            natural += items[i]->sizeHint().width();
        }
        // Equal widths while the widest label fits so; else each its own and a like share of the rest.
        const bool equal = widest * count <= free;
        // With 200 free and labels of 120 and 40, equal halves would cut the first, so each gains
        // 20: 140 and 60.
        const int share = equal ? 0 : std::max(0, free - natural) / count;
        int x = 0;
        for (int i = from; i < from + count; ++i) {
            int w = equal ? free / count : items[i]->sizeHint().width() + share;
            // Takes up what integer division leaves: a band of 101 with gap 8 and three items
            // gives 28, 28 and 29.
            if (i == from + count - 1) w = band.width() - x;  // the row ends at the band's end
            // QRect::right() is left + width - 1, hence the + 1 when mirroring from the right
            // edge.
            const int left = rtl ? band.right() + 1 - x - w : band.x() + x;
            items[i]->setGeometry(QRect(left, y, w, height));
            x += w + gap_;
        }
        from += count;
        y += height + gap_;
    }
}
