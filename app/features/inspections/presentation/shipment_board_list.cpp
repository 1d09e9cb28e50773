/*
 * Lists shipment requests open for quotes as painted cards in a single list view, without a widget
 * per row. The model holds the records, and the delegate measures and paints them from the same
 * line builder, so height and text agree. A quote is started by a mouse release on the painted
 * button or through the real button laid over it; both end in the callback given to the list. The
 * button's rectangle comes from one shared function, so painting and hit testing match.
 */
#include "app/features/inspections/presentation/shipment_board_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/core/money/display_formats.h"

namespace insp {

namespace {

// Row metrics in pixels, shared by sizeHint(), paint() and buttonRect(); a change to one alters
// all three together.
constexpr int kBoardPad = 14;
constexpr int kBoardLine = 22;
constexpr int kBoardButton = 40;
constexpr int kBoardGap = 12;

struct BoardLine {
    QString text;
    QColor color;
    bool bold = false;
};

// Gives one to three lines: the distance line is there even when the distance is unknown, the
// other two only if their values are set. A distance of 12.34 is shown as 12.3 km.
std::vector<BoardLine> boardLinesOf(const ShipmentRequest& r) {
    std::vector<BoardLine> out;
    QString distance = tr2(QStringLiteral("المسافة غير محدّدة"), QStringLiteral("Distance not set"));
    if (r.distanceKm) {
        const QString d = QString::number(*r.distanceKm, 'f', 1);
        distance = tr2(QStringLiteral("المسافة ") + d + QStringLiteral(" كم"), d + QStringLiteral(" km"));
    }
    out.push_back({distance, QColor(0xEE, 0xEE, 0xF2), true});
    if (r.waitingMinutes)
        out.push_back({tr2(QStringLiteral("انتظار المندوب %1 دقيقة"), QStringLiteral("Courier waits %1 min")).arg(*r.waitingMinutes), QColor(0xE5, 0x9B, 0x47)});
    if (r.declaredValueMinor)
        out.push_back({tr2(QStringLiteral("قيمة السلعة المعلنة "), QStringLiteral("Declared value ")) + moneyRun(inspMoney(r.declaredValueMinor, r.currency)),
                       QColor(0x9A, 0x9A, 0xA3)});
    return out;
}

}  // namespace

QString shipmentQuoteLabel(const ShipmentRequest& r) {
    return r.alreadyOffered ? tr2(QStringLiteral("عرضتَ سعرًا — عدّله"), QStringLiteral("You quoted — edit it"))
                            : tr2(QStringLiteral("أرسل عرضك"), QStringLiteral("Send your quote"));
}

// The key changes with the state: request 7 has "shippingOffer_7" before a quote and
// "shippingRequote_7" after it. A key taken before the rows were refreshed may thus match no row.
QString shipmentQuoteKey(const ShipmentRequest& r) {
    return (r.alreadyOffered ? QStringLiteral("shippingRequote_") : QStringLiteral("shippingOffer_")) + r.id;
}

// The swap must stay between the two reset calls, which tell the view to drop its old indexes and
// sizes.
void ShipmentBoardModel::setRows(std::vector<ShipmentRequest> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A flat list: a valid parent is a row, and rows have no children.
int ShipmentBoardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ShipmentBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const ShipmentRequest& r = rows_[size_t(index.row())];
    // A screen reader gets the same lines that are painted, joined into one text.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QStringList parts;
        for (const BoardLine& l : boardLinesOf(r)) parts << l.text;
        return parts.join(QStringLiteral(" · "));
    }
    if (role == Qt::UserRole) return shipmentQuoteKey(r);
    return {};
}

// Expects the whole row's rectangle, not the card's, and takes off the margins itself. The + 1 is
// needed because QRect::bottom() is the last pixel inside: in a row 110 high the card ends at 103,
// the button covers 50 to 89, and 14 pixels remain below it.
QRect ShipmentBoardDelegate::buttonRect(const QRect& rect) {
    const QRect card = rect.adjusted(16, kBoardGap / 2, -16, -kBoardGap / 2);
    return QRect(card.left() + kBoardPad, card.bottom() - kBoardPad - kBoardButton + 1, card.width() - 2 * kBoardPad, kBoardButton);
}

// The 8 is the space between the last line and the button. One line gives 12 + 28 + 22 + 8 + 40 =
// 110, three lines give 154. The cast needs the list's own model directly, without a proxy in
// between.
QSize ShipmentBoardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const ShipmentBoardModel*>(index.model());
    const int lines = int(boardLinesOf(model->rows()[size_t(index.row())]).size());
    return QSize(option.rect.width(), kBoardGap + 2 * kBoardPad + lines * kBoardLine + 8 + kBoardButton);
}

void ShipmentBoardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const ShipmentBoardModel*>(index.model());
    const ShipmentRequest& r = model->rows()[size_t(index.row())];
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(16, kBoardGap / 2, -16, -kBoardGap / 2);
    QPainterPath shape;
    // Inset by half a pixel so that the one-pixel outline falls on whole pixels and is not
    // blurred.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // Not yet quoted: gold; quoted: the ordinary grey.
    p->setPen(QPen(r.alreadyOffered ? QColor(0x3A, 0x41, 0x50) : QColor(0xD4, 0xB0, 0x74), 1));
    p->drawPath(shape);
    const bool rtl = option.direction == Qt::RightToLeft || !RuntimeLocalizations::isEnglish();
    int y = card.top() + kBoardPad;
    QFont base = option.font;
    for (const BoardLine& l : boardLinesOf(r)) {
        QFont f = base;
        f.setBold(l.bold);
        p->setFont(f);
        p->setPen(l.color);
        const QRect line(card.left() + kBoardPad, y, card.width() - 2 * kBoardPad, kBoardLine);
        // AlignAbsolute stops Qt from mirroring the side already chosen through rtl. Text that is
        // too wide is elided, as each line has just one fixed height.
        p->drawText(line, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, p->fontMetrics().elidedText(l.text, Qt::ElideRight, line.width()));
        y += kBoardLine;
    }
    const QRect button = buttonRect(option.rect);
    QPainterPath b;
    b.addRoundedRect(QRectF(button), 10, 10);
    QFont bf = base;
    bf.setBold(true);
    p->setFont(bf);
    if (r.alreadyOffered) {
        p->setPen(QPen(QColor(0x8A, 0x93, 0xA5), 1));
        p->drawPath(b);
        p->setPen(QColor(0xEE, 0xEE, 0xF2));
        p->drawText(button, Qt::AlignCenter, shipmentQuoteLabel(r));
    } else {
        p->fillPath(b, QColor(0xD4, 0xB0, 0x74));
        p->setPen(QColor(0x0B, 0x0F, 0x16));
        p->drawText(button, Qt::AlignCenter, shipmentQuoteLabel(r));
    }
    p->restore();
}

ShipmentBoardList::ShipmentBoardList(std::function<void(const ShipmentRequest&)> onQuote, QWidget* parent)
    : QListView(parent), model_(new ShipmentBoardModel(this)), onQuote_(std::move(onQuote)) {
    setObjectName(QStringLiteral("shipmentBoardList"));
    setAccessibleName(tr2(QStringLiteral("الشحنات"), QStringLiteral("Shipments")));
    setModel(model_);
    setItemDelegate(new ShipmentBoardDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows differ in height with their number of lines, so the view must ask for each size.
    setUniformItemSizes(false);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The painted quote button gets a real one over it, for the keyboard and a screen reader.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            const ShipmentRequest& r = model_->rows()[size_t(index.row())];
            return std::vector<PaintedAction>{{shipmentQuoteKey(r), shipmentQuoteLabel(r), ShipmentBoardDelegate::buttonRect(rowRect), true}};
        },
        [this](const QModelIndex&, const QString& key) { tap(key); });
}

void ShipmentBoardList::setRows(std::vector<ShipmentRequest> rows) { model_->setRows(std::move(rows)); }

// Finds the row by its current key and tells whether one matched; the result is true even when no
// callback was given.
bool ShipmentBoardList::tap(const QString& key) {
    for (const ShipmentRequest& r : model_->rows())
        if (shipmentQuoteKey(r) == key) {
            if (onQuote_) onQuote_(r);
            return true;
        }
    return false;
}

void ShipmentBoardList::mouseReleaseEvent(QMouseEvent* e) {
    // The event position and visualRect() are both in viewport coordinates, so they compare
    // directly even when the list is scrolled.
    const QModelIndex index = indexAt(e->position().toPoint());
    if (index.isValid() && e->button() == Qt::LeftButton && ShipmentBoardDelegate::buttonRect(visualRect(index)).contains(e->position().toPoint())) {
        // A copy, so the record stays valid if the callback replaces the model's rows.
        const ShipmentRequest r = model_->rows()[size_t(index.row())];
        if (onQuote_) onQuote_(r);
        e->accept();
        return;
    }
    QListView::mouseReleaseEvent(e);
}

}  // namespace insp
