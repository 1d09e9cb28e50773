/*
 * Shows the ledger's movements as a list that fetches further pages near its end, below a header
 * with totals, balances and filters. The state object loads and calls apply, which chooses the
 * loading, message or list page, rebuilds the header and hands the days to the model. The model
 * flattens days into rows, and the delegate sizes and paints them from texts it keeps per row; row
 * 0 is a real widget laid over the list. Scrolling, the date range and the filter provider lead
 * back into the state. Export writes the loaded days to a private file, shares it and removes it.
 */
#include "app/features/merchant/books/presentation/ledger_movements_view.h"
#include "app/core/money/display_formats.h"

#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "app/core/widgets/painted_list_access.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/date_range_sheet.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/shaped_line.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/ledger_entry_detail.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"

// --- Model ---

int LedgerMovementsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

// Entry keys get a prefix here, so an entry with id a1 answers "ledgerRow_a1", while the other
// rows give their key unchanged. Display and accessible text are the same: title and signed amount
// for an entry, the date for a day, and nothing for the header and the closing rows.
QVariant LedgerMovementsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& r = rows_[std::size_t(index.row())];
    if (role == KindRole) return int(r.kind);
    if (role == KeyRole) {
        if (r.kind == Kind::entry) return QStringLiteral("ledgerRow_") + r.key;
        return r.key;
    }
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole) {
        if (const MerchantLedgerEntry* e = entryAt(index.row())) return e->title() + u' ' + books::signedAmount(*e);
        if (r.kind == Kind::day) return dayAt(r.day).date;
    }
    return {};
}

// Returns null for a row out of range and for a row that is not an entry, so callers use it as
// their test of the kind. The pointer leads into days_ and is good until the next setDays, so take
// a copy to keep an entry longer.
const MerchantLedgerEntry* LedgerMovementsModel::entryAt(int row) const {
    if (row < 0 || row >= int(rows_.size())) return nullptr;
    const Row& r = rows_[std::size_t(row)];
    if (r.kind != Kind::entry) return nullptr;
    return &days_[std::size_t(r.day)].entries[std::size_t(r.entry)];
}

// The kind is compared as well as the key, because a day row's key is its date and must not be
// taken for an entry's id. Gives -1 when the entry is not loaded.
int LedgerMovementsModel::rowOfEntry(const QString& id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].kind == Kind::entry && rows_[i].key == id) return int(i);
    }
    return -1;
}

// Flattens the days: two days with 2 and 1 entries give header, day, entry, entry, day, entry,
// which is 6 rows. At most one closing row follows, and the order of the tests decides which:
// empty, then loadingMore, then end. When more pages exist but none is being fetched, no closing
// row is added.
void LedgerMovementsModel::setDays(const std::vector<LedgerDay>& days, bool loadingMore, bool atEnd) {
    std::vector<Row> next{Row{}};
    for (int d = 0; d < int(days.size()); ++d) {
        next.push_back({Kind::day, d, -1, days[std::size_t(d)].date});
        for (int e = 0; e < int(days[std::size_t(d)].entries.size()); ++e) {
            next.push_back({Kind::entry, d, e, days[std::size_t(d)].entries[std::size_t(e)].id});
        }
    }
    if (days.empty()) {
        next.push_back({Kind::empty, -1, -1, QStringLiteral("empty")});
    } else if (loadingMore) {
        next.push_back({Kind::loadingMore, -1, -1, QStringLiteral("loadingMore")});
    } else if (atEnd) {
        next.push_back({Kind::end, -1, -1, QStringLiteral("end")});
    }
    // Kept texts may belong to entries whose content changed under the same key, so all are
    // dropped and shaped again when painted.
    texts_.clear();
    // Keep the common start (the header always), replace what follows.
    std::size_t same = 1;
    while (same < rows_.size() && same < next.size() && rows_[same] == next[same]) ++same;
    // A kept day row whose totals or entries changed is repainted below.
    days_ = days;
    // Rows are removed and inserted after the common start instead of resetting the model, because
    // a reset would take away the header widget set on row 0. If those 6 rows had a loadingMore
    // row and a new page adds an entry to the last day, same is 6: row 6 goes, and the new entry
    // takes its place.
    if (same < rows_.size()) {
        beginRemoveRows({}, int(same), int(rows_.size()) - 1);
        rows_.resize(same);
        endRemoveRows();
    }
    if (same < next.size()) {
        beginInsertRows({}, int(same), int(next.size()) - 1);
        rows_ = next;
        endInsertRows();
    }
    // Row 0 is left out, since its content is a widget and not something the delegate paints.
    if (rows_.size() > 1) Q_EMIT dataChanged(index(1), index(int(rows_.size()) - 1));
}

// Hands out the slot itself, so the delegate can fill it while painting through a const model.
// After setDays has cleared the texts, the first call makes one empty slot per row. A reference
// should not be held across a change of rows, since resizing may move the slots.
std::shared_ptr<const LedgerMovementsRowTexts>& LedgerMovementsModel::textsOf(int row) const {
    if (texts_.size() != rows_.size()) texts_.resize(rows_.size());
    return texts_.at(std::size_t(row));
}

// --- Delegate ---

namespace {

// These heights have to agree with the offsets in paint. An entry's card is 6 pixels shorter than
// its row, so 66 leaves 60, and the facts line ends at 29 + 18 = 47. The breakdown line ends at 48
// + 16 = 64, which needs the taller row: 82 leaves a card of 76.
constexpr int kMovementsDayHeight = 36;
constexpr int kMovementsEntryHeight = 66;
constexpr int kMovementsEntryWithBreakdown = 82;

// For the short fixed lines of the closing rows, which are not worth keeping shaped. It leaves its
// font and pen set on the painter; paint's save and restore undo that.
void movementsText(QPainter* p, const QRectF& r, const QString& text, const QColor& color, qreal px, int weight,
                   Qt::Alignment align) {
    QFont f = p->font();
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    p->setFont(f);
    p->setPen(color);
    const QString shown = QFontMetricsF(f).elidedText(text, Qt::ElideRight, r.width());
    p->drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

}  // namespace

// A day row: the date and the net; an entry row: title, facts, breakdown, amount and time.
struct LedgerMovementsRowTexts {
    // The width, direction, language and base font are what the shaped lines below were made for.
    // paint compares them with the current values and rebuilds the texts when one differs. width
    // is the full row width, before the side margins come off.
    int width = -1;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool english = false;
    QFont base;
    ShapedLine first, second, third, end, endSecond;
    qreal netWidth = 0;
};

namespace {

QFont movementsFont(const QFont& base, qreal px, int weight) {
    QFont f = base;
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// The texts of a row at the width the paint below gives them.
std::shared_ptr<const LedgerMovementsRowTexts> movementsRowTexts(const LedgerMovementsModel& model, int row, int width,
                                                                  Qt::LayoutDirection dir, const QFont& base) {
    auto t = std::make_shared<LedgerMovementsRowTexts>();
    t->width = width;
    // The same 16-pixel side margins as in paint, so a row 400 wide leaves 368 for its content.
    // Change both places together, or lines will be shaped for a width they are not drawn in.
    const qreal w = QRectF(0, 0, width, 1).adjusted(16, 0, -16, 0).width();
    t->direction = dir;
    t->english = RuntimeLocalizations::isEnglish();
    t->base = base;
    const LedgerMovementsModel::Row& r = model.rowAt(row);
    if (r.kind == LedgerMovementsModel::Kind::day) {
        const LedgerDay& day = model.dayAt(r.day);
        t->first = ShapedLine(bidi::ltr(day.date), movementsFont(base, 12, 700), dir, 110);
        const QString net = tr2(QStringLiteral("الصافي"), QStringLiteral("Net")) + u' ' + moneyRun(books::money(day.netMinor));
        const QFont f = movementsFont(base, 12, 700);
        // The net is measured so that it gets the room it needs, with 8 pixels to spare, and the
        // width is stored because paint also places the rule between date and net by it.
        t->netWidth = QFontMetricsF(f).horizontalAdvance(net) + 8;
        t->end = ShapedLine(net, f, dir, t->netWidth);
    } else if (const MerchantLedgerEntry* e = model.entryAt(row)) {
        // What is left beside the icon column of 52, the amount column of 104 and the end padding
        // of 10: with 368 inside, 368 - 52 - 104 - 10 = 202. In a very narrow list the sum would
        // turn negative, so it stops at 0.
        const qreal textW = std::max<qreal>(0, w - 52 - 104 - 10);
        t->first = ShapedLine(bidi::onReadingSide(e->title(), dir), movementsFont(base, 14, 700), dir, textW);
        t->second = ShapedLine(bidi::onReadingSide(books::entryFacts(*e), dir), movementsFont(base, 12, 400), dir, textW);
        if (std::optional<QString> breakdown = books::entryBreakdown(*e))
            t->third = ShapedLine(*breakdown, movementsFont(base, 11, 400), dir, textW);
        t->end = ShapedLine(moneyRun(books::signedAmount(*e)), movementsFont(base, 14, 800), dir, 104);
        t->endSecond = ShapedLine(bidi::ltr(books::entryTime(e->createdAt)), movementsFont(base, 12, 400), dir, 104);
    }
    return t;
}

}  // namespace

// Paints one row from its kept texts, working out positions from the leading edge and passing them
// through g so that the same numbers serve both reading directions. Shaping is done again when the
// kept texts no longer fit; a change of hover repaints with the texts already there.
void LedgerMovementsDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const LedgerMovementsModel*>(index.model());
    if (!model) return;
    const LedgerMovementsModel::Row& row = model->rowAt(index.row());
    // The header row is covered by its own widget, so there is nothing to paint here.
    if (row.kind == LedgerMovementsModel::Kind::header) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(option.rect).adjusted(16, 0, -16, 0);
    const MirroredGeometry g(option.direction, bounds);
    const Qt::Alignment start = g.horizontal(Qt::AlignLeading);
    const Qt::Alignment end = g.horizontal(Qt::AlignTrailing);
    const qreal x0 = bounds.left();
    const qreal w = bounds.width();
    // A reference to the model's slot, not a copy, so that the assignment below stores the new
    // texts for the next paint.
    std::shared_ptr<const LedgerMovementsRowTexts>& cached = model->textsOf(index.row());
    const bool english = RuntimeLocalizations::isEnglish();
    // Closing rows have no kept texts, so they are left out. The font is compared before any
    // drawing changes it, which is why this check has to stay ahead of the switch.
    if ((row.kind == LedgerMovementsModel::Kind::day || row.kind == LedgerMovementsModel::Kind::entry) &&
        (!cached || cached->width != option.rect.width() || cached->direction != option.direction || cached->english != english ||
         cached->base != p->font()))
        cached = movementsRowTexts(*model, index.row(), option.rect.width(), option.direction, p->font());
    switch (row.kind) {
    case LedgerMovementsModel::Kind::day: {
        const LedgerMovementsRowTexts& t = *cached;
        const LedgerDay& day = model->dayAt(row.day);
        const QRectF r = bounds.adjusted(0, 8, 0, -4);
        p->setPen(domain_look::textSecondary());
        t.first.draw(p, g.rect(QRectF(x0, r.top(), 110, r.height())), start);
        p->setPen(day.netMinor < 0 ? books_look::orange() : books_look::green());
        const qreal netW = t.netWidth;
        t.end.draw(p, g.rect(QRectF(x0 + w - netW, r.top(), netW, r.height())), end);
        p->setPen(QPen(domain_look::panelBorder(), 1));
        const qreal y = r.center().y();
        // The line fills the gap between date and net with 8 pixels free on each side: 110 + 8 =
        // 118 at the start, and 118 + 8 = 126 taken from the width. With 368 inside and a net of
        // 90, it starts at 118 and is 152 long, ending at 270, where the net begins at 278.
        const QRectF rule = g.rect(QRectF(x0 + 118, y, std::max<qreal>(0, w - netW - 126), 0));
        p->drawLine(QPointF(rule.left(), y), QPointF(rule.right(), y));
        break;
    }
    case LedgerMovementsModel::Kind::entry: {
        const LedgerMovementsRowTexts& t = *cached;
        const MerchantLedgerEntry* e = model->entryAt(index.row());
        const QRectF card = bounds.adjusted(0, 3, 0, -3);
        p->setPen(Qt::NoPen);
        p->setBrush((option.state & QStyle::State_MouseOver) ? domain_look::panelBorder() : domain_look::panelFill());
        p->drawRoundedRect(card, 12, 12);
        const QColor tone = books::categoryColor(e->category);
        QColor tint = tone;
        tint.setAlphaF(0.14);
        // The coloured square takes 10 to 42 of the leading side, which leaves 10 before the text
        // at 52. The icon is inset by 7.5 on every side, so it is 17 pixels wide.
        const QRectF square = g.rect(QRectF(x0 + 10, card.top() + 11, 32, 32));
        p->setBrush(tint);
        p->drawRoundedRect(square, 8, 8);
        symbols::paint(*p, books::categoryIcon(e->category), square.adjusted(7.5, 7.5, -7.5, -7.5), tone);
        const qreal textX = x0 + 52;
        const qreal endW = 104;
        // Has to give the same result as textW in movementsRowTexts, where the lines were shaped
        // and cut. With 368 inside, the text runs from 52 to 254, exactly where the amount column
        // starts.
        const qreal textW = std::max<qreal>(0, w - 52 - endW - 10);
        p->setPen(domain_look::textMain());
        t.first.draw(p, g.rect(QRectF(textX, card.top() + 8, textW, 20)), start);
        p->setPen(domain_look::textMuted());
        t.second.draw(p, g.rect(QRectF(textX, card.top() + 29, textW, 18)), start);
        // Drawn for entries without a breakdown too; the line is then the default one, which was
        // given no text.
        t.third.draw(p, g.rect(QRectF(textX, card.top() + 48, textW, 16)), start);
        p->setPen(e->isIncoming ? books_look::green() : books_look::orange());
        t.end.draw(p, g.rect(QRectF(x0 + w - endW - 10, card.top() + 8, endW, 20)), end);
        p->setPen(domain_look::textMuted());
        t.endSecond.draw(p, g.rect(QRectF(x0 + w - endW - 10, card.top() + 29, endW, 18)), end);
        break;
    }
    case LedgerMovementsModel::Kind::loadingMore: {
        const QRectF ring(bounds.center().x() - 10, bounds.center().y() - 10, 20, 20);
        p->setPen(QPen(books_look::gold(), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree. This one starts at the top and runs three
        // quarters of a circle clockwise, since a negative span goes that way. It is a still
        // picture; nothing here turns it.
        p->drawArc(ring, 90 * 16, -270 * 16);
        break;
    }
    case LedgerMovementsModel::Kind::end:
        movementsText(p, bounds, tr2(QStringLiteral("— نهاية الدفتر —"), QStringLiteral("— end of ledger —")), domain_look::textMuted(), 12, 400,
                      Qt::AlignHCenter);
        break;
    case LedgerMovementsModel::Kind::empty:
        movementsText(p, bounds, tr2(QStringLiteral("لا حركة بعد."), QStringLiteral("No movement yet.")), domain_look::textMuted(), 14, 400,
                      Qt::AlignHCenter);
        break;
    case LedgerMovementsModel::Kind::header: break;
    }
    p->restore();
}

// Gives the height by kind of row. The header's height is asked from its owner for the width at
// hand, because its content wraps and changes, and an entry with a breakdown needs the taller row.
// A list that has no width yet is measured as if it were 400 wide.
QSize LedgerMovementsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const LedgerMovementsModel*>(index.model());
    const int width = option.rect.width() > 0 ? option.rect.width() : 400;
    if (!model) return {width, 0};
    switch (model->rowAt(index.row()).kind) {
    case LedgerMovementsModel::Kind::header: return {width, headerHeight_ ? headerHeight_(width) : 0};
    case LedgerMovementsModel::Kind::day: return {width, kMovementsDayHeight};
    case LedgerMovementsModel::Kind::entry: {
        const MerchantLedgerEntry* e = model->entryAt(index.row());
        return {width, e && books::entryBreakdown(*e) ? kMovementsEntryWithBreakdown : kMovementsEntryHeight};
    }
    case LedgerMovementsModel::Kind::loadingMore: return {width, 48};
    case LedgerMovementsModel::Kind::end: return {width, 48};
    case LedgerMovementsModel::Kind::empty: return {width, 72};
    }
    return {width, 0};
}

// --- View ---

namespace {

// Items are laid out again when the width changes, so the header row follows its content.
class LedgerMovementsList : public QListView {
public:
    using QListView::QListView;
    // Called after the user's own wheel or key moved (or tried to move) the list.
    std::function<void()> userMoved;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QListView::resizeEvent(e);
        scheduleDelayedItemsLayout();
    }
    void wheelEvent(QWheelEvent* e) override {
        // The base class moves the list first, so the callback runs after the list has handled the
        // event.
        QListView::wheelEvent(e);
        if (userMoved) userMoved();
    }
    void keyPressEvent(QKeyEvent* e) override {
        QListView::keyPressEvent(e);
        if (userMoved) userMoved();
    }
};

// Checkable buttons flip their own state when clicked. Whoever uses them has to put the right one
// back, by an exclusive group or by rebuilding the header.
QPushButton* movementsSegment(const QString& label, bool checked) {
    auto* b = new QPushButton(label);
    b->setCheckable(true);
    b->setChecked(checked);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(32);
    return b;
}

QWidget* movementsMiniStat(const QString& label, const QString& value, const QColor& color) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    AppText* v = domain_look::text(bidi::ltr(value), 15, 800, 1, color);
    v->setAlignment(Qt::AlignHCenter);
    col->addWidget(v);
    AppText* l = domain_look::text(label, 11, 400, 1, domain_look::textMuted());
    l->setAlignment(Qt::AlignHCenter);
    col->addWidget(l);
    return w;
}

QWidget* movementsBalanceTile(const QString& icon, const QString& value, const QString& label) {
    auto* card = new BooksCard(QString(), QString());
    card->body()->addWidget(new AppIconView(symbols::icon(icon, books_look::gold()), 18, books_look::gold()), 0, Qt::AlignHCenter);
    AppText* v = domain_look::text(bidi::ltr(value), 14, 800, 1, domain_look::textMain());
    v->setAlignment(Qt::AlignHCenter);
    card->body()->addWidget(v);
    AppText* l = domain_look::text(label, 11, 400, 1, domain_look::textMuted());
    l->setAlignment(Qt::AlignHCenter);
    card->body()->addWidget(l);
    return card;
}

}  // namespace

// Order matters here. The state reads the filter first, the list gets its model before the header
// is set on row 0, and the first load starts when every widget that apply touches exists.
// Callbacks hold a guarded pointer to the view, because a load or a timer can end after the view
// is gone.
LedgerMovementsView::LedgerMovementsView(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ledgerMovementsView"));
    QPointer<LedgerMovementsView> self = this;
    state_ = std::make_unique<LedgerMovementsState>(c.read(merchantRepositoryProvider), c.read(ledgerFilterProvider), [self] {
        if (self) self->apply();
    });
    stack_ = new QStackedLayout(this);
    loadingPage_ = books_ui::progress(QStringLiteral("ledgerMovementsLoading"));
    stack_->addWidget(loadingPage_);
    messageHolder_ = new QWidget;
    messageLayout_ = new QVBoxLayout(messageHolder_);
    messageLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(messageHolder_);

    auto* movementsList = new LedgerMovementsList;
    list_ = movementsList;
    list_->setObjectName(QStringLiteral("ledgerMovementsList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMouseTracking(true);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->viewport()->setAutoFillBackground(false);
    model_ = new LedgerMovementsModel;
    model_->setParent(list_);
    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("ledgerMovementsHeader"));
    headerLayout_ = new QVBoxLayout(header_);
    headerLayout_->setContentsMargins(16, 8, 16, 4);
    headerLayout_->setSpacing(10);
    QPointer<QWidget> header = header_;
    // The height is asked through a guarded pointer, since the list can still measure rows while
    // the widgets are being taken down. A header whose height depends on its width is asked for
    // that width; otherwise its size hint is used.
    delegate_ = new LedgerMovementsDelegate(
        [header](int width) {
            if (!header) return 0;
            return header->hasHeightForWidth() ? header->heightForWidth(width) : header->sizeHint().height();
        },
        list_);
    list_->setItemDelegate(delegate_);
    list_->setModel(model_);
    // Needs a valid index, so the model must already hold its header row at this point, before any
    // days are loaded. setDays keeps row 0 in place for the same reason: the widget would go with
    // it.
    list_->setIndexWidget(model_->index(0), header_);
    stack_->addWidget(list_);
    // Clicks on the header, on day rows and on closing rows find no entry and do nothing.
    connect(list_, &QListView::clicked, this, [self](const QModelIndex& index) {
        if (!self) return;
        if (const MerchantLedgerEntry* e = self->model_->entryAt(index.row())) self->openEntry(*e);
    });
    list_->setAccessibleName(tr2(QStringLiteral("الحركات"), QStringLiteral("Movements")));
    PaintedListAccess::attach(list_, {{}, {}, [self](const QModelIndex& index) {
                                          if (!self) return;
                                          if (const MerchantLedgerEntry* e = self->model_->entryAt(index.row())) self->openEntry(*e);
                                      }});
    // This signal also comes when code or a new layout moves the list, so it goes to onScrolled,
    // which stays quiet after a failed page. The user's own movement takes the other way, below.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [self](int value) {
        if (self) self->state_->onScrolled(value, self->list_->verticalScrollBar()->maximum());
    });
    // Only the user's scrolling asks again for a page that failed; the bar's own action
    // lands its value after the signal, so the position is read once it has.
    auto userMoved = [self] {
        if (!self) return;
        QTimer::singleShot(0, self.data(), [self] {
            // By the time the timer fires, a reset may have put the loading page in front; the
            // hidden list's position then says nothing about what the user wants.
            if (self && self->stack_->currentWidget() == self->list_)
                self->state_->onUserScrolled(self->list_->verticalScrollBar()->value(), self->list_->verticalScrollBar()->maximum());
        });
    };
    movementsList->userMoved = userMoved;
    connect(list_->verticalScrollBar(), &QScrollBar::actionTriggered, this, [userMoved](int) { userMoved(); });
    // The desktop's pull to refresh.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [self] {
        if (!self) return;
        auto t = self->state_->load(true);
        Q_UNUSED(t);
    });
    // The filter bar's choice reloads only when it differs from the view's.
    di::bindTo<std::optional<LedgerCategory>>(bindings_, c, ledgerFilterProvider, [self](const std::optional<LedgerCategory>& next) {
        if (self && self->state_) self->state_->setCategory(next);
    });
    // The state begins as loading, so this puts the progress page in front before the first
    // request is made.
    apply();
    auto t = state_->load(true);
    Q_UNUSED(t);
}

// Chooses the page by the state, in this order. A reset shows progress even if earlier days exist,
// while fetching a further page does not set loading and so keeps the list. An error takes over
// the view when there are no days at all; if a later page fails after 40 entries, those entries
// stay on screen.
void LedgerMovementsView::apply() {
    const LedgerMovementsState& s = *state_;
    if (s.loading()) {
        stack_->setCurrentWidget(loadingPage_);
        return;
    }
    if (s.error() && s.days().empty()) {
        // takeAt hands over the layout item but not its widget, so both are deleted, and the
        // earlier message is gone before the new one is added.
        while (QLayoutItem* item = messageLayout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        QPointer<LedgerMovementsView> self = this;
        messageLayout_->addWidget(books_ui::message(books::loadFailureText(s.error()),
                                                    [self] {
                                                        if (!self) return;
                                                        auto t = self->state_->load(true);
                                                        Q_UNUSED(t);
                                                    },
                                                    QStringLiteral("ledgerMovementsMessage")));
        messageLayout_->addStretch();
        stack_->setCurrentWidget(messageHolder_);
        return;
    }
    rebuildHeader();
    // The absence of a cursor means the server has no further page, which is what lets the model
    // close the list with its end row.
    model_->setDays(s.days(), s.loadingMore(), !s.cursor().has_value());
    stack_->setCurrentWidget(list_);
    QPointer<LedgerMovementsView> self = this;
    // Put off until control returns to the event loop, so the new rows can be laid out before the
    // scroll range is read. A first page too short to fill the list has a maximum of 0 and counts
    // as near the end, so the next page is asked for without any scrolling. This repeats until the
    // list is long enough, the cursor runs out or a page fails.
    QTimer::singleShot(0, this, [self] {
        if (self) self->checkNearEnd();
    });
}

void LedgerMovementsView::checkNearEnd() {
    if (stack_->currentWidget() != list_) return;
    state_->onScrolled(list_->verticalScrollBar()->value(), list_->verticalScrollBar()->maximum());
}

// Builds the whole header anew from the state on each call instead of updating it in place. What
// has to survive a rebuild is therefore kept outside the widgets: the chosen window in window_,
// the range and category in the state. The last steps make the list row follow the new height.
void LedgerMovementsView::rebuildHeader() {
    const LedgerMovementsState& s = *state_;
    // The report card starts at Today whenever a reset brings a new first page.
    if (s.pageSerial() != shownPageSerial_) {
        shownPageSerial_ = s.pageSerial();
        window_ = 0;
    }
    while (QLayoutItem* item = headerLayout_->takeAt(0)) {
        // Rebuilding is often started by a click on a button inside this header. Deleting later
        // lets that button finish its signal before it is destroyed.
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* l = item->layout()) delete l;
        delete item;
    }
    QPointer<LedgerMovementsView> self = this;
    // Before the first page has arrived there are no totals or balances, and the header consists
    // of the controls and the filter alone.
    if (const std::optional<MerchantLedgerPage>& page = s.page()) {
        auto* card = new BooksCard(QString(), QString());
        card->setObjectName(QStringLiteral("ledgerReportCard"));
        auto* picker = new QWidget;
        picker->setObjectName(QStringLiteral("ledgerWindowPicker"));
        auto* pickerRow = new QHBoxLayout(picker);
        pickerRow->setContentsMargins(0, 0, 0, 0);
        pickerRow->setSpacing(0);
        auto* group = new QButtonGroup(picker);
        const QString windows[] = {tr2(QStringLiteral("اليوم"), QStringLiteral("Today")), tr2(QStringLiteral("الأسبوع"), QStringLiteral("Week")),
                                   tr2(QStringLiteral("الشهر"), QStringLiteral("Month"))};
        for (int i = 0; i < 3; ++i) {
            QPushButton* b = movementsSegment(windows[i], i == window_);
            b->setObjectName(QStringLiteral("ledgerWindow_") + QString::number(i));
            group->addButton(b, i);
            pickerRow->addWidget(b, 1);
            connect(b, &QPushButton::clicked, this, [self, i] {
                // The group is exclusive, so a click on the chosen window leaves it checked, and
                // there is nothing to rebuild.
                if (!self || self->window_ == i) return;
                self->window_ = i;
                self->rebuildHeader();
            });
        }
        card->body()->addWidget(picker);
        // The three totals come ready from the first page of the query, so switching between
        // Today, Week and Month needs no request and does not depend on how many days are loaded.
        const LedgerTotals& totals = window_ == 0 ? page->today : (window_ == 1 ? page->week : page->month);
        card->body()->addWidget(domain_look::text(tr2(QStringLiteral("الصافي"), QStringLiteral("Net")), 12, 400, 1, domain_look::textMuted()));
        AppText* net = domain_look::text(moneyRun(books::money(totals.netMinor)), 26, 800, 1,
                                         totals.netMinor < 0 ? books_look::orange() : domain_look::textMain());
        net->setObjectName(QStringLiteral("ledgerNet"));
        card->body()->addWidget(net);
        auto* stats = new QHBoxLayout;
        stats->addWidget(movementsMiniStat(tr2(QStringLiteral("الداخل"), QStringLiteral("In")), books::money(totals.inMinor), books_look::green()), 1);
        stats->addWidget(movementsMiniStat(tr2(QStringLiteral("الخارج"), QStringLiteral("Out")), books::money(totals.outMinor), books_look::orange()), 1);
        stats->addWidget(movementsMiniStat(tr2(QStringLiteral("عدد الحركات"), QStringLiteral("Movements")), QString::number(totals.count),
                                           domain_look::textMain()),
                         1);
        card->body()->addLayout(stats);
        headerLayout_->addWidget(card);

        auto* strip = new QWidget;
        strip->setObjectName(QStringLiteral("ledgerBalanceStrip"));
        auto* stripRow = new QHBoxLayout(strip);
        stripRow->setContentsMargins(0, 0, 0, 0);
        stripRow->setSpacing(8);
        stripRow->addWidget(movementsBalanceTile(QStringLiteral("account_balance_wallet"), books::money(page->balances.availableMinor),
                                                 tr2(QStringLiteral("المتاح"), QStringLiteral("Available"))),
                            1);
        stripRow->addWidget(movementsBalanceTile(QStringLiteral("lock"), books::money(page->balances.inDealsMinor),
                                                 tr2(QStringLiteral("داخل الصفقات"), QStringLiteral("In deals"))),
                            1);
        stripRow->addWidget(movementsBalanceTile(QStringLiteral("hourglass_empty"), books::money(page->balances.pendingMinor),
                                                 tr2(QStringLiteral("معلّق"), QStringLiteral("Pending"))),
                            1);
        headerLayout_->addWidget(strip);
    }

    // Controls: range, clear, export.
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* range = new QPushButton;
    range->setObjectName(QStringLiteral("ledgerRangeButton"));
    range->setMinimumHeight(36);
    range->setCursor(Qt::PointingHandCursor);
    // The icon and the label sit in a layout inside the button, which therefore has no text of its
    // own. That is why the accessible name is set separately below.
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->setContentsMargins(10, 0, 10, 0);
    rangeRow->setSpacing(6);
    rangeRow->addWidget(new AppIconView(symbols::icon(u"date_range", domain_look::textMain()), 16, domain_look::textMain()));
    QLabel* rangeText = books_ui::pictoLabel(books::rangeLabel(s.range()), 13, 600, domain_look::textMain(), Qt::LeftToRight);
    rangeText->setObjectName(QStringLiteral("ledgerRangeLabel"));
    rangeRow->addWidget(rangeText, 1);
    range->setAccessibleName(books::rangeLabel(s.range()));
    connect(range, &QPushButton::clicked, this, [self] {
        if (!self) return;
        auto t = pickRange(self);
        Q_UNUSED(t);
    });
    row->addWidget(range, 1);
    // Clearing makes sense with a range in force, so without one the button is not created.
    // Removing the range resets the list to all dates.
    if (s.range()) {
        auto* clear = new QToolButton;
        clear->setObjectName(QStringLiteral("ledgerRangeClear"));
        clear->setToolTip(tr2(QStringLiteral("كل المدّة"), QStringLiteral("All time")));
        clear->setAccessibleName(clear->toolTip());
        clear->setAutoRaise(true);
        symbols::setGlyph(clear, u"close", 20);
        connect(clear, &QToolButton::clicked, this, [self] {
            if (!self) return;
            auto t = self->state_->setRange(std::nullopt);
            Q_UNUSED(t);
        });
        row->addWidget(clear);
    }
    auto* exportButton = new QToolButton;
    exportButton->setObjectName(QStringLiteral("ledgerExport"));
    exportButton->setToolTip(tr2(QStringLiteral("تصدير كشف"), QStringLiteral("Export statement")));
    exportButton->setAccessibleName(exportButton->toolTip());
    exportButton->setAutoRaise(true);
    symbols::setGlyph(exportButton, u"share", 20);
    // Worked out at the time of the rebuild; exportStatement checks the same two conditions again
    // when the click arrives.
    exportButton->setEnabled(!s.days().empty() && !exporting_);
    connect(exportButton, &QToolButton::clicked, this, [self] {
        if (self) self->exportStatement();
    });
    row->addWidget(exportButton);
    headerLayout_->addWidget(controls);

    // The category filter.
    auto* bar = new QScrollArea;
    bar->setObjectName(QStringLiteral("ledgerFilterBar"));
    bar->setFrameShape(QFrame::NoFrame);
    bar->setFixedHeight(44);
    // A strip: it scrolls across by the wheel and by the keyboard's focus, with no bar over the chips.
    bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar->setWidgetResizable(true);
    bar->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* chips = new QWidget;
    chips->setAttribute(Qt::WA_TranslucentBackground);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 2, 0, 2);
    chipRow->setSpacing(6);
    di::ProviderContainer* c = container_;
    const std::optional<LedgerCategory> selected = s.category();
    auto* all = movementsSegment(tr2(QStringLiteral("الكل"), QStringLiteral("All")), !selected);
    all->setObjectName(QStringLiteral("ledgerFilter_all"));
    // The provider is changed and not the state, so that others who watch the filter see the same
    // choice. The header is rebuilt afterwards because a click on All while it is already chosen
    // unchecks the button and changes no category; the rebuild checks it again.
    connect(all, &QPushButton::clicked, this, [c, self] {
        c->read(ledgerFilterProvider.notifier)->set(std::nullopt);
        if (self) self->rebuildHeader();
    });
    chipRow->addWidget(all);
    for (LedgerCategory cat : books::filterChipCategories()) {
        auto* chip = movementsSegment(books::categoryLabel(cat), selected == cat);
        chip->setObjectName(QStringLiteral("ledgerFilter_") + ledgerCategoryWire(cat));
        chip->setIcon(symbols::icon(books::categoryIcon(cat), books::categoryColor(cat)));
        chip->setIconSize(QSize(15, 15));
        connect(chip, &QPushButton::clicked, this, [c, cat, self] {
            // Read before the set, since afterwards the provider would hold the new value. A click
            // on the chosen category clears the filter, and a click on another replaces it, so at
            // most one category is in force.
            const bool wasOn = c->read(ledgerFilterProvider) == cat;
            c->read(ledgerFilterProvider.notifier)->set(wasOn ? std::nullopt : std::optional<LedgerCategory>(cat));
            if (self) self->rebuildHeader();
        });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    bar->setWidget(chips);
    headerLayout_->addWidget(bar);
    for (QWidget* w : header_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) workspace_ui::showWithParent(w);
    // The new content may need another height than before. The header takes its new size first,
    // then the delegate is told about row 0 so that the list can measure it again.
    header_->adjustSize();
    delegate_->headerResized(model_->index(0));
}

// A static coroutine with a guarded pointer, because the view may be destroyed while the sheet is
// open. The caller has checked the pointer, so it is used freely until the first wait and tested
// again after it. Dismissing the sheet without a choice leaves the range as it was.
QCoro::Task<> LedgerMovementsView::pickRange(QPointer<LedgerMovementsView> self) {
    const QDate today = QDate::currentDate();
    // Dates can be chosen from 1 January three years back up to today: at any time in 2030, the
    // first is 1 January 2027.
    const QDate first(today.year() - 3, 1, 1);
    std::optional<DateRange> initial;
    if (self->state_->range()) initial = *self->state_->range();
    auto t = showDateRangeSheet(self->window(), first, today, initial);
    const std::optional<DateRange> picked = co_await std::move(t);
    if (!self || !picked) co_return;
    auto load = self->state_->setRange(*picked);
    co_await std::move(load);
}

void LedgerMovementsView::openEntry(const MerchantLedgerEntry& entry) { showLedgerEntryDetail(window(), entry); }

void LedgerMovementsView::exportStatement() {
    if (exporting_ || state_->days().empty()) return;
    // The text is made here from the days loaded so far, under the current filter and range, and
    // is passed on by value, so pages that arrive during the export do not alter it.
    auto t = runExport(this, container_, books::statementCsv(state_->days()));
    Q_UNUSED(t);
}

// Gives nullopt when the hand-off succeeded and otherwise a text ready to show, so callers need
// not catch errors from the write or the sharing. The parameters are taken by value because the
// coroutine goes on after its caller's variables are gone.
QCoro::Task<std::optional<QString>> shareLedgerStatement(std::shared_ptr<platform::PrivateFiles> files,
                                                         std::shared_ptr<platform::ShareService> share, QPointer<QWidget> host,
                                                         QString csv) {
    // The language's texts are taken before any waiting.
    const QString language = RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar");
    const QString fallback = tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."));
    const QString shareText = tr2(QStringLiteral("كشف حساب من دفتر CorvelPay"), QStringLiteral("Statement from your Corvel Pay ledger"));
    QString path;
    std::exception_ptr failure;
    try {
        // An owner-only copy in a fresh private folder, never a fixed name in the shared temp.
        path = files->write(QStringLiteral("ledger-statement"), QStringLiteral("corvel-ledger.csv"), csv.toUtf8());
        // The wait is what keeps the file in place while the share is going on; without it the
        // removal below would run at once.
        auto t = share->shareFiles(host, {platform::SharedFile{path, QStringLiteral("text/csv"), QStringLiteral("corvel-ledger.csv")}}, shareText);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    // The saved copy is the user's; ours goes once the hand-off is over.
    if (!path.isEmpty()) files->remove(path);
    if (!failure) co_return std::nullopt;
    // A refusal known to ServerRefusals gives its own words in the language noted at the start;
    // any other error gets the general text.
    co_return ServerRefusals::forError(failure, language).value_or(fallback);
}

// The window is held apart from the view, because the user can leave the ledger while the share is
// open: a failure is then still reported on the window if that exists. exporting_ is set before
// the first wait, so a second click during the export is turned away, and it is cleared after
// failure as well as success.
QCoro::Task<> LedgerMovementsView::runExport(QPointer<LedgerMovementsView> self, di::ProviderContainer* c, QString csv) {
    QPointer<QWidget> host = self->window();
    self->exporting_ = true;
    auto t = shareLedgerStatement(c->read(platform::privateFilesProvider), c->read(platform::shareServiceProvider), host, csv);
    const std::optional<QString> failure = co_await std::move(t);
    if (self) self->exporting_ = false;
    if (failure && host) showAppSnack(host, *failure);
}
