/*
 * Paints the task cards and the three delivery chips by hand and makes the cards usable by mouse,
 * keyboard and screen reader. taskCardTexts chooses a card's words and taskCardGeometry places
 * them left to right; the delegate paints from both, and cardHeight measures with the same pair,
 * so size and drawing agree. The chips follow the same plan: chipBoxes lays them out for measuring
 * and for painting, on a card and in the standalone widget alike. Mirroring for right-to-left
 * happens only at painting. The list view fixes its own height to the sum of its cards and is
 * measured again whenever its tasks or its width change.
 */
#include "app/features/agents/field/field_agent_views.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/agents/field/field_agent_copy.h"

namespace field_agent {

namespace {

// Deep enough for white text on it.
const QColor kFieldAgentTeal = fillUnder(QColor(0x14, 0x9E, 0x8E), Qt::white);
const QColor kFieldAgentGold(0xD4, 0xB0, 0x74);
constexpr int kChipIcon = 14;
constexpr int kChipGap = 6;
constexpr int kCardPad = 14;
constexpr int kCardGap = 10;

// The application's own face at a size, measured and painted alike.
QFont fieldAgentFont(int px, int weight = QFont::Normal) { return appFont(px, weight); }

QString chipText(int i) {
    switch (i) {
    case 0: return FieldAgentCopy::stateAgentAcknowledged();
    case 1: return FieldAgentCopy::stateWaitingCustomerReceived();
    default: return FieldAgentCopy::stateLineActivationReady();
    }
}

// The index order must match chipText: 0 agent, 1 customer, 2 activation. A new chip needs both
// functions and the loops that count to 3.
bool chipOn(const FreeLineDeliveryState& s, int i) { return i == 0 ? s.fieldAgentAcknowledged : i == 1 ? s.customerReceived : s.lineActivationReady; }

// The chips' boxes from the left of a row of `width`, wrapping; mirrored by the caller.
std::vector<QRect> chipBoxes(int width) {
    // Must be the font paintDeliveryChips sets, or the boxes would not fit the text drawn in them.
    const QFontMetricsF fm(fieldAgentFont(12, QFont::DemiBold));
    const int h = int(std::ceil(fm.height())) + 10;
    std::vector<QRect> out;
    int x = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        // A few pixels of slack: the painter's measure may round the other way.
        const int text = int(std::ceil(fm.horizontalAdvance(chipText(i)))) + 4;
        // 8 before the icon, 14 for it, 6 between, the text, 10 after: a text of 100 gives a chip
        // of 138. A chip wider than the row is cut to the row's width and its text is elided when
        // painted.
        const int w = std::min(width, 8 + kChipIcon + 6 + text + 10);
        // With three chips of 138 in a width of 332, the second starts at 144 and fits, the third
        // would run from 288 to 426 and wraps. The x > 0 test keeps a full-width first chip from
        // leaving an empty row above it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += h + kChipGap;
        }
        out.emplace_back(x, y, w, h);
        x += w + kChipGap;
    }
    return out;
}

QRect mirroredIn(const QRect& r, const QRect& box, bool rtl) {
    if (!rtl) return r;
    QRect m = r;
    // QRect's right() is the last pixel inside. In a box of 0 to 359 an icon at 14 to 31 moves to
    // 328, ends at 345 and keeps its margin of 14.
    m.moveLeft(box.left() + box.right() - r.right());
    return m;
}

void paintLineText(QPainter& p, const QRect& r, const QString& text, bool rtl) {
    // Measured with the painter's current font, so callers set the font before calling.
    const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, r.width());
    // AlignAbsolute stops Qt from swapping left and right by the painter's own layout direction;
    // the side has already been chosen from rtl.
    p.drawText(r, int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter), shown);
}

// Where everything of one card sits, left to right; mirrored when painted right to left.
struct TaskCardGeometry {
    QRect card, packageIcon, reference, chevron, holder, status, chips, placeIcon, place, expires;
    int height = 0;
};

// Walks down the card with y as the top of the next row. With a head of 20, lines of 16, chips of
// 30 and neither status nor expiry, the holder sits at 40, the chips at 64 and the place at 102;
// the card ends at 132 and the row at 142.
TaskCardGeometry taskCardGeometry(const FreeLineFieldAgentTask& task, const TaskCardTexts& texts, int width) {
    TaskCardGeometry g;
    const int inner = std::max(40, width - 2 * kCardPad);
    const int left = kCardPad;
    int y = kCardPad;
    const int head = std::max(20, QFontMetrics(fieldAgentFont(14, QFont::Bold)).height());
    g.packageIcon = QRect(left, y + (head - 18) / 2, 18, 18);
    // 26 is the icon's 18 and a gap of 8, taken off at both ends. At width 360 the text runs from
    // 40 to 320 and the chevron starts at 328.
    g.reference = QRect(left + 26, y, inner - 52, head);
    g.chevron = QRect(left + inner - 18, y + (head - 18) / 2, 18, 18);
    y += head + 6;
    const int line = QFontMetrics(fieldAgentFont(13)).height();
    g.holder = QRect(left, y, inner, line);
    y += line + 4;
    // A row without text takes no space, and its rectangle stays null, which is how paint() knows
    // to skip it.
    if (!texts.status.isEmpty()) {
        g.status = QRect(left, y, inner, line);
        y += line + 4;
    }
    y += 4;
    const int chips = deliveryChipsHeight(task.deliveryState, inner);
    g.chips = QRect(left, y, inner, chips);
    y += chips + 8;
    g.placeIcon = QRect(left, y + (line - 16) / 2, 16, 16);
    g.place = QRect(left + 22, y, inner - 22, line);
    y += line + 4;
    if (!texts.expires.isEmpty()) {
        g.expires = QRect(left, y, inner, line);
        y += line + 4;
    }
    // The last row already added 4 below itself, so this brings the bottom padding to kCardPad.
    y += kCardPad - 4;
    g.card = QRect(0, 0, width, y);
    // The gap between cards belongs to the row's height but not to the card's rectangle, so it is
    // left unpainted.
    g.height = y + kCardGap;
    return g;
}

class TaskCardDelegate : public QStyledItemDelegate {
public:
    explicit TaskCardDelegate(TaskListView* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The width comes from the viewport because the height depends on it: a narrower list can
        // wrap the chips into more rows.
        const int width = list_->viewport()->width();
        return {width, list_->cardHeight(index.row(), width)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.row() >= int(list_->tasks().size())) return;
        const FreeLineFieldAgentTask& task = list_->tasks()[size_t(index.row())];
        const TaskCardTexts texts = taskCardTexts(task);
        const bool rtl = option.direction == Qt::RightToLeft;
        TaskCardGeometry g = taskCardGeometry(task, texts, option.rect.width());
        const QPoint at = option.rect.topLeft();
        // Geometry starts at the origin, so a rectangle is first mirrored inside the card and then
        // moved to the row. The other order would mirror around the wrong edge.
        const auto place = [&](const QRect& r) { return mirroredIn(r, g.card, rtl).translated(at); };
        const AppPalette& look = AppTheme::of(list_).palette;
        const QColor text = QColor::fromRgba(look.textPrimary);
        const QColor muted = QColor::fromRgba(look.textSecondary);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel inwards puts the one-pixel border on whole pixels and inside the card.
        shape.addRoundedRect(QRectF(g.card.translated(at)).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p->fillPath(shape, QColor::fromRgba(look.surface));
        const bool chosen = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        p->setPen(chosen ? QPen(kFieldAgentGold, 2) : QPen(QColor::fromRgba(look.border), 1));
        p->drawPath(shape);

        symbols::paint(*p, u"inventory_2", place(g.packageIcon), kFieldAgentGold);
        p->setFont(fieldAgentFont(14, QFont::Bold));
        p->setPen(text);
        paintLineText(*p, place(g.reference), texts.reference, rtl);
        // Mirroring moves the box but does not turn the glyph, so the arrow is chosen by direction
        // as well.
        symbols::paint(*p, rtl ? u"chevron_left" : u"chevron_right", place(g.chevron), muted);
        p->setFont(fieldAgentFont(13));
        p->setPen(muted);
        paintLineText(*p, place(g.holder), texts.holder, rtl);
        if (!g.status.isNull()) paintLineText(*p, place(g.status), texts.status, rtl);
        // Only moved, not mirrored: paintDeliveryChips mirrors each chip inside this box itself,
        // and doing both would apply the direction twice.
        paintDeliveryChips(*p, task.deliveryState, g.chips.translated(at), rtl, muted);
        const QColor placeInk = texts.placeAvailable ? text : muted;
        symbols::paint(*p, texts.placeAvailable ? u"place" : u"location_off", place(g.placeIcon), texts.placeAvailable ? kFieldAgentGold : muted);
        p->setFont(fieldAgentFont(13));
        p->setPen(placeInk);
        paintLineText(*p, place(g.place), texts.place, rtl);
        if (!g.expires.isNull()) {
            p->setPen(muted);
            paintLineText(*p, place(g.expires), texts.expires, rtl);
        }
        p->restore();
    }

private:
    TaskListView* list_;
};

}  // namespace

// The state plays no part, since a chip has the same size on or off. The boxes run downwards, so
// the last one's bottom is the total height; its + 1 turns QRect's last pixel into a height.
int deliveryChipsHeight(const FreeLineDeliveryState&, int width) {
    const std::vector<QRect> boxes = chipBoxes(std::max(1, width));
    return boxes.back().bottom() + 1;
}

void paintDeliveryChips(QPainter& p, const FreeLineDeliveryState& state, const QRect& box, bool rtl, const QColor& muted) {
    const std::vector<QRect> boxes = chipBoxes(box.width());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(fieldAgentFont(12, QFont::DemiBold));
    for (int i = 0; i < 3; ++i) {
        // Moved into the box first, then mirrored, because the box is given in the painter's
        // coordinates here.
        const QRect r = mirroredIn(boxes[size_t(i)].translated(box.topLeft()), box, rtl);
        const bool on = chipOn(state, i);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2.0, r.height() / 2.0);
        if (on) {
            p.fillPath(pill, kFieldAgentTeal);
        } else {
            p.setPen(QPen(muted, 1));
            p.drawPath(pill);
        }
        const QColor ink = on ? QColor(Qt::white) : muted;
        const QRect icon(rtl ? r.right() - 8 - kChipIcon : r.left() + 8, r.top() + (r.height() - kChipIcon) / 2, kChipIcon, kChipIcon);
        symbols::paint(p, on ? u"check_circle" : u"radio_button_unchecked", icon, ink);
        // The width left for the text is the chip's less 38, the same 8, 14, 6 and 10 that
        // chipBoxes added. Change one and the other must follow.
        const QRect label = rtl ? QRect(r.left() + 10, r.top(), r.width() - 24 - kChipIcon, r.height())
                                : QRect(r.left() + 14 + kChipIcon, r.top(), r.width() - 24 - kChipIcon, r.height());
        p.setPen(ink);
        paintLineText(p, label, chipText(i), rtl);
    }
    p.restore();
}

TaskCardTexts taskCardTexts(const FreeLineFieldAgentTask& task) {
    TaskCardTexts t;
    // The id keeps its order inside an Arabic line.
    t.reference = FieldAgentCopy::referenceLabel() + QStringLiteral(": ") + bidi::ltr(task.shortReference());
    t.holder = FieldAgentCopy::holderTypeLabelFor(task.holderType);
    if (!task.status.isEmpty()) t.status = FieldAgentCopy::statusLabel() + QStringLiteral(": ") + FieldAgentCopy::stage(task.status);
    t.placeAvailable = task.deliveryLocationAvailable;
    // The flag decides first, so a preview is ignored when no place is available. An available
    // place without a label shows the general location title instead.
    if (task.deliveryLocationAvailable)
        t.place = task.locationPreview && task.locationPreview->addressLabel ? *task.locationPreview->addressLabel : FieldAgentCopy::deliveryLocationTitle();
    else
        t.place = FieldAgentCopy::locationUnavailable();
    if (task.expiresAt) t.expires = FieldAgentCopy::expiresAtLabel() + QStringLiteral(": ") + *task.expiresAt;
    return t;
}

TaskListView::TaskListView(QWidget* parent) : QListView(parent) {
    model_ = new VectorListModel<FreeLineFieldAgentTask>(
        [](const FreeLineFieldAgentTask& t) {
            // The spoken text is joined from the same texts the delegate paints, so what is heard
            // and what is seen stay alike.
            const TaskCardTexts texts = taskCardTexts(t);
            return QStringList{texts.reference, texts.holder, texts.status, texts.place, texts.expires}.join(QStringLiteral(". "));
        },
        [](const FreeLineFieldAgentTask& t) { return QStringLiteral("fieldTask_") + t.reservationId; }, this);
    setModel(model_);
    setItemDelegate(new TaskCardDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is as tall as its cards, so it needs no bar of its own, and none can take width
    // from the cards.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cards differ in height with their optional rows and wrapped chips, so the view must ask for
    // each one's size.
    setUniformItemSizes(false);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) {
        // The row is checked against the current tasks before it is used as an index, here and in
        // the other two ways to open a card.
        if (i.row() < int(tasks().size())) Q_EMIT taskOpened(tasks()[size_t(i.row())].reservationId);
    });
    setAccessibleName(tr2(QStringLiteral("المهام"), QStringLiteral("Tasks")));
    PaintedListAccess::attach(this, {{}, {}, [this](const QModelIndex& i) {
                                         if (i.row() < int(tasks().size())) Q_EMIT taskOpened(tasks()[size_t(i.row())].reservationId);
                                     }});
}

void TaskListView::setTasks(std::vector<FreeLineFieldAgentTask> tasks) {
    // The new tasks go in first, because fitHeight sums the cards of the tasks held at that
    // moment.
    model_->reset(std::move(tasks));
    fitHeight();
}

int TaskListView::cardHeight(int row, int width) const {
    // An index outside the tasks has no height, so a caller asking with a stale row gets 0.
    if (row < 0 || row >= int(tasks().size())) return 0;
    const FreeLineFieldAgentTask& t = tasks()[size_t(row)];
    return taskCardGeometry(t, taskCardTexts(t), width).height;
}

// Inside the scrolling page the list is as tall as its cards; the page scrolls.
void TaskListView::fitHeight() {
    // Before the first layout the viewport may have no width; 360 gives a usable estimate until
    // resizeEvent measures again.
    const int width = viewport()->width() > 0 ? viewport()->width() : 360;
    int h = 0;
    for (int i = 0; i < int(tasks().size()); ++i) h += cardHeight(i, width);
    setFixedHeight(h + 2 * frameWidth());
}

void TaskListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Setting the height can bring another resize, but with the same width the sum is the same and
    // it settles. The items are then laid out again, since their heights came from the old width.
    fitHeight();
    doItemsLayout();
}

void TaskListView::keyPressEvent(QKeyEvent* event) {
    // Return and Enter open the current card, as only clicks are connected to taskOpened. The
    // event stops here; the other keys keep the list's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        const int row = currentIndex().row();
        if (row < int(tasks().size())) Q_EMIT taskOpened(tasks()[size_t(row)].reservationId);
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace field_agent

FieldAgentDeliveryStateChips::FieldAgentDeliveryStateChips(FreeLineDeliveryState state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("fieldAgentDeliveryChips"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a layout ask for the height at its actual width, since the chips take more rows when it
    // is narrow.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    // A screen reader hears the steps already done.
    QStringList done;
    for (int i = 0; i < 3; ++i)
        if (field_agent::chipOn(state_, i)) done << field_agent::chipText(i);
    setAccessibleName(done.join(QStringLiteral(", ")));
}

int FieldAgentDeliveryStateChips::heightForWidth(int width) const { return field_agent::deliveryChipsHeight(state_, width); }

QSize FieldAgentDeliveryStateChips::sizeHint() const {
    // Without a width yet, 360 is assumed, the same fallback the list uses.
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

void FieldAgentDeliveryStateChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Holds the height the current width needs, so a tight layout cannot cut off a wrapped row of
    // chips.
    setMinimumHeight(heightForWidth(width()));
}

void FieldAgentDeliveryStateChips::paintEvent(QPaintEvent*) {
    QPainter p(this);
    field_agent::paintDeliveryChips(p, state_, rect(), layoutDirection() == Qt::RightToLeft, QColor::fromRgba(AppTheme::of(this).palette.textMuted));
}
