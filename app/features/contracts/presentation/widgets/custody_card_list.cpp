/*
 * Shows custody rows as painted cards in a list view, with no widget per row. The model holds the
 * rows and one enabled flag shared by the buttons; the delegate reads both directly, picks a
 * height by row kind, paints, and turns mouse releases into signals carrying the row number.
 * Painting and hit testing both take the button's place from buttonRect(), so what is drawn is
 * what can be clicked. Positions are worked out in left-to-right terms and mirrored through
 * MirroredGeometry just before use.
 */
#include "app/features/contracts/presentation/widgets/custody_card_list.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/features/contracts/domain/custody_copy.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// The gap belongs to the row: a line row is 68 + 10 = 78 high and its card fills the top 68. Code
// that needs the card must take the gap off the row rectangle first. Movement rows have no card
// and no gap.
constexpr int kCustodyCardGap = 10;
constexpr int kCustodyLineHeight = 68;
constexpr int kCustodyHandoffHeight = 76;
constexpr int kCustodyMovementHeight = 40;
const QColor kCustodyGold = QColor::fromRgba(0xFFD4B074);


// All sizes but the chip's corner radius are shares of the box. A 28px square box gives a card
// 17.92 wide and 24.64 high, with a cut of about 5.7. The cut stays at the right in both reading
// directions.
QPainterPath custodySimPath(const QRectF& box) {
    // A card standing upright with its top-right corner cut, and its chip.
    const QRectF card = box.adjusted(box.width() * 0.18, box.height() * 0.06, -box.width() * 0.18, -box.height() * 0.06);
    const qreal cut = card.width() * 0.32;
    QPainterPath path;
    path.moveTo(card.topLeft());
    path.lineTo(card.right() - cut, card.top());
    path.lineTo(card.right(), card.top() + cut);
    path.lineTo(card.bottomRight());
    path.lineTo(card.bottomLeft());
    path.closeSubpath();
    const QRectF chip(card.center().x() - card.width() * 0.25, card.center().y() - card.height() * 0.05, card.width() * 0.5,
                      card.height() * 0.32);
    path.addRoundedRect(chip, 1.5, 1.5);
    return path;
}

void custodyPaintGlyph(QPainter& p, CustodyGlyph glyph, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the box, 2px at 28 and 4px at 56, and stays at 1.5px for boxes under
    // 21 wide so that small glyphs remain visible.
    p.setPen(QPen(colour, std::max<qreal>(1.5, box.width() / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (glyph == CustodyGlyph::box) {
        const QRectF b = box.adjusted(box.width() * 0.12, box.height() * 0.22, -box.width() * 0.12, -box.height() * 0.12);
        p.drawRect(b);
        p.drawLine(QPointF(b.left() - box.width() * 0.04, b.top()), QPointF(b.right() + box.width() * 0.04, b.top()));
        p.drawLine(QPointF(b.left(), b.top() - box.height() * 0.1), QPointF(b.right(), b.top() - box.height() * 0.1));
        p.drawLine(QPointF(b.center().x() - b.width() * 0.15, b.top() + b.height() * 0.3),
                   QPointF(b.center().x() + b.width() * 0.15, b.top() + b.height() * 0.3));
    } else {
        // For the alert the card gives up a fifth of the width on the right, making room for the
        // round mark at the lower right, which is painted over it.
        p.drawPath(custodySimPath(glyph == CustodyGlyph::simAlert ? box.adjusted(0, 0, -box.width() * 0.2, 0) : box));
        if (glyph == CustodyGlyph::simAlert) {
            const QRectF mark(box.right() - box.width() * 0.34, box.bottom() - box.height() * 0.4, box.width() * 0.34, box.height() * 0.34);
            p.setBrush(colour);
            p.drawEllipse(mark);
            p.setPen(QPen(Qt::white, std::max<qreal>(1.2, box.width() / 18), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(mark.center().x(), mark.top() + mark.height() * 0.25), QPointF(mark.center().x(), mark.top() + mark.height() * 0.58));
            // With a round cap, a single point becomes the dot of the exclamation mark.
            p.drawPoint(QPointF(mark.center().x(), mark.top() + mark.height() * 0.76));
        }
    }
    p.restore();
}

int custodyRowHeight(CustodyCardRow::Kind kind) {
    switch (kind) {
    case CustodyCardRow::Kind::line: return kCustodyLineHeight + kCustodyCardGap;
    case CustodyCardRow::Kind::handoff: return kCustodyHandoffHeight + kCustodyCardGap;
    case CustodyCardRow::Kind::movement: return kCustodyMovementHeight;
    }
    // Reached only by a value outside the enum, which gets the smallest height.
    return kCustodyMovementHeight;
}

// Measuring and painting both go through this font; if they differed, the label would no longer
// match the width worked out for its pill.
QFont custodyButtonFont(QFont base) {
    base.setPixelSize(13);
    base.setWeight(QFont::DemiBold);
    return base;
}

qreal custodyButtonWidth(const QString& label, const QFont& font) {
    // Adds 14px of room on each side of the label, so a 90px label makes a 118px button.
    return QFontMetricsF(custodyButtonFont(font)).horizontalAdvance(label) + 28;
}

}  // namespace

QIcon custodyGlyphIcon(CustodyGlyph glyph) {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    custodyPaintGlyph(p, glyph, QRectF(4, 4, 56, 56), Qt::black);
    // Painting must end before the pixmap is handed to the icon, as a pixmap should not be copied
    // while a painter is active on it.
    p.end();
    return QIcon(pm);
}

void CustodyCardModel::setRows(std::vector<CustodyCardRow> rows) {
    // The rows are swapped inside a reset, so attached views drop their old indexes and sizes
    // instead of reading rows that no longer exist.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void CustodyCardModel::setButtonsEnabled(bool enabled) {
    if (buttonsEnabled_ == enabled) return;
    buttonsEnabled_ = enabled;
    // The flag is drawn in the rows, so they are announced as changed to be repainted. An empty
    // model has no valid index to announce.
    if (!rows_.empty()) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

// A flat list: a row has no children, so a valid parent gives 0.
int CustodyCardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant CustodyCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CustodyCardRow& r = at(index.row());
    if (role == Qt::DisplayRole) return r.title;
    if (role == Qt::AccessibleTextRole) return r.subtitle.isEmpty() ? r.title : r.title + QLatin1Char('\n') + r.subtitle;
    if (role == kSubtitleRole) return r.subtitle;
    if (role == kKeyRole) return r.key;
    return {};
}

QString CustodyCardDelegate::buttonLabel() { return CustodyCopy::receiveConfirmCta(); }

// Takes the whole row and removes the gap itself, so pass option.rect and not the card. For a row
// 400 wide and 86 high at the origin, with a 90px label, the button is 118 wide from x = 268, 14
// short of the card's end, and 34 high from y = 21. The result is already mirrored, and rounded
// outwards to whole pixels.
QRect CustodyCardDelegate::buttonRect(const QRect& row, Qt::LayoutDirection direction, const QString& label, const QFont& font) {
    const QRectF card = QRectF(row).adjusted(0, 0, 0, -kCustodyCardGap);
    const MirroredGeometry g(direction, card);
    const qreal w = custodyButtonWidth(label, font);
    return g.rect(QRectF(card.right() - 14 - w, card.center().y() - 17, w, 34)).toAlignedRect();
}

QSize CustodyCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CustodyCardModel*>(index.model());
    const int h = model ? custodyRowHeight(model->at(index.row()).kind) : kCustodyMovementHeight;
    return {option.rect.width(), h};
}

// Movement rows are painted and returned early. The two card kinds share one frame: each draws its
// own end item, narrows `left` and `right` around it, and the title and subtitle then use the
// width that remains.
void CustodyCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CustodyCardModel*>(index.model());
    if (!model) return;
    const CustodyCardRow& row = model->at(index.row());
    const AppPalette& palette = AppTheme::of(option.widget).palette;
    const QColor primary = QColor::fromRgba(palette.textPrimary);
    const QColor secondary = QColor::fromRgba(palette.textSecondary);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (row.kind == CustodyCardRow::Kind::movement) {
        const QRectF r(option.rect);
        const MirroredGeometry g(option.direction, r);
        // A clock face as the history mark.
        const QRectF clock = g.rect(QRectF(r.left() + 4, r.center().y() - 9, 18, 18));
        p->setPen(QPen(secondary, 1.6));
        p->drawEllipse(clock);
        p->drawLine(clock.center(), QPointF(clock.center().x(), clock.top() + 4));
        p->drawLine(clock.center(), QPointF(clock.center().x() + 4, clock.center().y()));
        // "type → state": the arrow is the icon set's, pointing along the reading direction.
        const QString arrow = QStringLiteral(" → ");
        const qsizetype cut = row.title.indexOf(arrow);
        // A title without the arrow is painted as one line over the full width.
        if (cut < 0) {
            contract_ui::paintCardText(p, g, QRectF(r.left() + 32, r.top(), r.width() - 36, r.height()), row.title, 14, 500, primary);
        } else {
            const QString from = row.title.left(cut), to = row.title.mid(cut + arrow.size());
            QFont f = p->font();
            f.setPixelSize(14);
            f.setWeight(QFont::Medium);
            // The extra pixel keeps a fitting text from being elided by rounding, and the cap at
            // half the room leaves space for the state. In a row 336 wide, a 60px type gets 61,
            // the arrow starts at 32 + 61 + 4 = 97, and the state runs from 117 to 332. A 200px
            // type is cut at 150.
            const qreal fromWidth = std::min(QFontMetricsF(f).horizontalAdvance(from) + 1, (r.width() - 36) / 2);
            qreal x = r.left() + 32;
            contract_ui::paintCardText(p, g, QRectF(x, r.top(), fromWidth, r.height()), from, 14, 500, primary);
            x += fromWidth + 4;
            // Mirroring moves the icon's box but does not turn the picture, so the icon itself is
            // chosen by direction.
            symbols::paint(*p, g.isRightToLeft() ? u"arrow_back" : u"arrow_forward", g.rect(QRectF(x, r.center().y() - 8, 16, 16)), secondary);
            x += 20;
            // In a very narrow row the start can pass the end; the width then stays at 0 instead
            // of going negative.
            contract_ui::paintCardText(p, g, QRectF(x, r.top(), std::max<qreal>(0, r.right() - 4 - x), r.height()), to, 14, 500, primary);
        }
        p->restore();
        return;
    }
    const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -kCustodyCardGap);
    QPainterPath path;
    // Half a pixel inwards puts the 1px border on whole pixels and inside the card.
    path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p->fillPath(path, QColor::fromRgba(palette.surface));
    p->setPen(QPen(QColor::fromRgba(palette.border), 1));
    p->drawPath(path);
    const MirroredGeometry g(option.direction, card);
    // Both edges stay in left-to-right terms, also in a right-to-left layout; `g` mirrors the
    // boxes made from them.
    qreal left = card.left() + 16;
    qreal right = card.right() - 14;
    if (row.kind == CustodyCardRow::Kind::line) {
        custodyPaintGlyph(*p, CustodyGlyph::simCard, g.rect(QRectF(left, card.center().y() - 14, 28, 28)), kCustodyGold);
        // 28 for the glyph and 12 of space before the text.
        left += 40;
        // The chevron points to the end side.
        const QRectF chevron = g.rect(QRectF(right - 12, card.center().y() - 7, 8, 14));
        p->setPen(QPen(secondary, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const bool rtl = option.direction == Qt::RightToLeft;
        // Only the chevron's box was mirrored, so the tip's side is picked here by direction.
        const qreal tipX = rtl ? chevron.left() : chevron.right();
        const qreal backX = rtl ? chevron.right() : chevron.left();
        p->drawPolyline(QPolygonF{QPointF(backX, chevron.top()), QPointF(tipX, chevron.center().y()), QPointF(backX, chevron.bottom())});
        // The chevron starts 12 before `right`, so the text ends another 12 before it.
        right -= 24;
    } else {
        const QFont buttonFont = custodyButtonFont(option.font);
        // Already mirrored by buttonRect(), so it must not go through `g` a second time.
        const QRectF button = buttonRect(option.rect, option.direction, buttonLabel(), option.font);
        QPainterPath pill;
        pill.addRoundedRect(button, 17, 17);
        QColor fill = kCustodyGold;
        if (!model->buttonsEnabled()) fill.setAlphaF(0.35);
        p->fillPath(pill, fill);
        p->setFont(buttonFont);
        p->setPen(model->buttonsEnabled() ? QColor::fromRgba(0xFF1A1408) : secondary);
        p->drawText(button, Qt::AlignCenter, buttonLabel());
        // Keeps the text 8px clear of the button. In a card 400 wide with a 118px button, `right`
        // goes from 386 to 260 and the button starts at 268.
        right -= custodyButtonWidth(buttonLabel(), option.font) + 8;
    }
    const qreal width = right - left;
    // Title and subtitle take 12 to 34 and 36 to 56 from the card's top, which fits both card
    // heights, 68 and 76.
    contract_ui::paintCardText(p, g, QRectF(left, card.top() + 12, width, 22), row.title, 15, 700, primary);
    contract_ui::paintCardText(p, g, QRectF(left, card.top() + 36, width, 20), row.subtitle, 13, 400, secondary);
    p->restore();
}

// Acts on release of the left button only; other event types go to the base class. A line row
// answers anywhere in its row, a hand-off row only on its button and only while buttons are
// enabled, and a movement row never. Returning true marks the event as handled.
bool CustodyCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* cards = qobject_cast<const CustodyCardModel*>(model);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!cards || mouse->button() != Qt::LeftButton) return false;
    const CustodyCardRow& row = cards->at(index.row());
    if (row.kind == CustodyCardRow::Kind::line) {
        Q_EMIT cardClicked(index.row());
        return true;
    }
    if (row.kind == CustodyCardRow::Kind::handoff && cards->buttonsEnabled() &&
        buttonRect(option.rect, option.direction, buttonLabel(), option.font).contains(mouse->position().toPoint())) {
        Q_EMIT buttonClicked(index.row());
        return true;
    }
    return false;
}

CustodyCardList::CustodyCardList(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // A view does not take ownership of its model or delegate, so both are made children of the
    // list and are deleted with it.
    model_ = new CustodyCardModel(this);
    delegate_ = new CustodyCardDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
}
