#include "app/features/reels/live/presentation/studio_row_list.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "app/core/widgets/app_symbols.h"

namespace {
// The studio is dark in every window; a styled list's own palette would paint black.
const QColor kStudioRowText(0xF2, 0xF0, 0xF5);
constexpr int kStudioRowHeight = 80;
constexpr int kStudioButton = 36;

// The buttons sit at the row's end, the last one outermost.
QRect studioButtonRect(const QRect& row, int button, int count, bool rtl) {
    const int fromEnd = count - 1 - button;
    const int offset = 12 + fromEnd * (kStudioButton + 4);
    const int top = row.top() + (row.height() - kStudioButton) / 2;
    return rtl ? QRect(row.left() + offset, top, kStudioButton, kStudioButton)
               : QRect(row.right() - offset - kStudioButton + 1, top, kStudioButton, kStudioButton);
}
}  // namespace

namespace {

class StudioRowDelegate : public QStyledItemDelegate {
public:
    StudioRowDelegate(const std::vector<StudioRow>* rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return fullWidthRowSize(parent(), kStudioRowHeight); }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.row() >= int(rows_->size())) return;
        const StudioRow& row = (*rows_)[std::size_t(index.row())];
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect r = option.rect;
        if (option.state & QStyle::State_MouseOver) p->fillRect(r, QColor(255, 255, 255, 10));
        const QRectF lead(rtl ? r.right() - 16 - 40 : r.left() + 16, r.top() + 8, 40, 64);
        if (row.leadTile) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(217, 180, 90, 38));
            p->drawRoundedRect(lead, 6, 6);
            symbols::paint(*p, row.lead, lead.adjusted(10, 22, -10, -22), kStudioRowText);
        } else {
            symbols::paint(*p, row.lead, lead.adjusted(9, 21, -9, -21), kStudioRowText);
        }
        const int count = int(row.buttons.size());
        for (int i = 0; i < count; ++i)
            symbols::paint(*p, row.buttons[std::size_t(i)].icon, QRectF(studioButtonRect(r, i, count, rtl)).adjusted(7, 7, -7, -7),
                           kStudioRowText);
        const int buttonsWidth = 12 + count * (kStudioButton + 4);
        const qreal start = rtl ? r.left() + buttonsWidth : lead.right() + 12;
        const qreal end = rtl ? lead.left() - 12 : r.right() - buttonsWidth;
        // Absolute: the painter flips a plain right alignment in a right-to-left widget.
        const Qt::Alignment side = rtl ? (Qt::AlignRight | Qt::AlignAbsolute) : (Qt::AlignLeft | Qt::AlignAbsolute);
        QFont f = option.font;
        f.setPixelSize(14);
        f.setBold(true);
        const QFontMetricsF fm(f);
        QFont small = option.font;
        small.setPixelSize(12);
        const QFontMetricsF sm(small);
        const qreal textHeight = fm.height() + (row.subtitle.isEmpty() ? 0 : 2 + sm.height());
        const qreal top = r.top() + (r.height() - textHeight) / 2;
        p->setFont(f);
        p->setPen(kStudioRowText);
        // Each line's box reaches 2px past its font's height both ways: Arabic drawn in a fallback
        // font stands lower than the Latin font's metrics, and the box clips it.
        p->drawText(QRectF(start, top - 2, end - start, fm.height() + 4), side | Qt::AlignVCenter,
                    fm.elidedText(row.title, Qt::ElideRight, end - start));
        if (!row.subtitle.isEmpty()) {
            p->setFont(small);
            p->setPen(QColor(0x9A, 0x97, 0xA3));
            p->drawText(QRectF(start, top + fm.height(), end - start, sm.height() + 4), side | Qt::AlignVCenter,
                        sm.elidedText(row.subtitle, Qt::ElideRight, end - start));
        }
        p->setPen(QColor(255, 255, 255, 24));
        p->drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
        p->restore();
    }

private:
    const std::vector<StudioRow>* rows_;
};

}  // namespace

StudioRowList::StudioRowList(QWidget* parent)
    : QListView(parent), model_(new Model([](const StudioRow& r) { return r.title; }, [](const StudioRow& r) { return r.key; }, this)) {
    setModel(model_);
    setItemDelegate(new StudioRowDelegate(&model_->items, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);  // rows follow the width
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
}

void StudioRowList::setRows(std::vector<StudioRow> rows) { model_->reset(std::move(rows)); }
const std::vector<StudioRow>& StudioRowList::rows() const { return model_->items; }

int StudioRowList::rowOf(const QString& id) const {
    for (std::size_t i = 0; i < model_->items.size(); ++i)
        if (model_->items[i].id == id) return int(i);
    return -1;
}

QRect StudioRowList::buttonRect(int row, int button) const {
    if (row < 0 || row >= int(model_->items.size())) return {};
    const int count = int(model_->items[std::size_t(row)].buttons.size());
    if (button < 0 || button >= count) return {};
    return studioButtonRect(visualRect(model_->index(row)), button, count, layoutDirection() == Qt::RightToLeft);
}

bool StudioRowList::press(const QString& id, const QString& buttonKey) {
    const int row = rowOf(id);
    if (row < 0) return false;
    const auto& buttons = model_->items[std::size_t(row)].buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].key == buttonKey) {
            Q_EMIT buttonPressed(id, buttonKey, viewport()->mapToGlobal(buttonRect(row, int(i)).bottomLeft()));
            return true;
        }
    return false;
}

void StudioRowList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const StudioRow& row = model_->items[std::size_t(index.row())];
        for (int i = 0; i < int(row.buttons.size()); ++i)
            if (buttonRect(index.row(), i).contains(at)) {
                const StudioRow copy = row;  // the press may reset the rows
                press(copy.id, copy.buttons[std::size_t(i)].key);
                break;
            }
    }
    QListView::mouseReleaseEvent(event);
}

bool StudioRowList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const StudioRow& row = model_->items[std::size_t(index.row())];
            for (int i = 0; i < int(row.buttons.size()); ++i)
                if (buttonRect(index.row(), i).contains(help->pos()) && !row.buttons[std::size_t(i)].tip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), row.buttons[std::size_t(i)].tip, viewport());
                    return true;
                }
        }
        QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}
