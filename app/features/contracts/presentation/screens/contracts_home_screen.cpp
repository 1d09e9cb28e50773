/*
 * Shows the user's contracts as painted cards with two counts, filter chips, a toolbar and a
 * create button. The constructor builds the widgets once, binds the screen to the contract center
 * state and queues the first load. From then on rebuild() turns a state into the visible page, the
 * counts and a freshly filtered model. The delegate and both accessibility roles take their lines
 * from contractCardLines(), so what is painted and what is read aloud follow the same rules.
 * Navigation goes through router(), which may return null, so its callers check the result first.
 */
#include "app/features/contracts/presentation/screens/contracts_home_screen.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/core/widgets/state_message.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/core/config/app_config.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/domain/custody_copy.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/core/router/page_left_watcher.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"

namespace {

// Chips are created in this order, and rebuild() pairs chip i with entry i. A new filter needs an
// entry here to get a chip, and the array must not be reordered at run time.
constexpr ContractFilter kContractHomeFilters[] = {ContractFilter::all, ContractFilter::pending, ContractFilter::active,
                                                   ContractFilter::draft, ContractFilter::closed};

// Groups statuses under a filter. A frozen contract shows under all and active, a disputed one
// under all and closed. A status that no case names would show under all alone.
bool contractHomeShows(ContractFilter filter, ContractStatus s) {
    switch (filter) {
    case ContractFilter::all: return true;
    case ContractFilter::pending: return s == ContractStatus::pending;
    case ContractFilter::active: return s == ContractStatus::active || s == ContractStatus::frozen;
    case ContractFilter::draft: return s == ContractStatus::draft;
    case ContractFilter::closed:
        return s == ContractStatus::completed || s == ContractStatus::cancelled || s == ContractStatus::expired ||
               s == ContractStatus::terminated || s == ContractStatus::disputed;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can still
    // warn when a new filter lacks a case.
    return false;
}

}  // namespace

// Copies the matches, so the result does not depend on the state it came from and can be moved
// into the model. With statuses pending, frozen and draft, the active filter gives one contract,
// the frozen one.
std::vector<Contract> contractsForFilter(ContractFilter filter, const std::vector<Contract>& contracts) {
    std::vector<Contract> out;
    for (const Contract& c : contracts)
        if (contractHomeShows(filter, c.status)) out.push_back(c);
    return out;
}

// The pending and active chips use the same label calls as the two count tiles, so a chip and its
// tile read alike.
QString contractFilterLabel(ContractFilter filter) {
    switch (filter) {
    case ContractFilter::all: return ContractCopy::filterAll();
    case ContractFilter::pending: return labelAr(ContractStatus::pending);
    case ContractFilter::active: return ContractCopy::homeActiveSummary();
    case ContractFilter::draft: return ContractCopy::filterDrafts();
    case ContractFilter::closed: return ContractCopy::filterClosed();
    }
    return {};
}

// Decides which lines a card has, without any drawing, from the contract and the id of the user
// looking at it. A line left unset is skipped by the painter and by the reader text.
ContractCardLines contractCardLines(const Contract& c, const QString& userId) {
    ContractCardLines lines;
    // A draft lacking either party gets the waiting line instead of a name. In the other cases the
    // name line appears only when the label is present and not empty, so a card may have neither.
    if (c.status == ContractStatus::draft && (!c.partyAId || !c.partyBId)) {
        lines.awaitsParty = true;
    } else if (const std::optional<QString> name = c.otherPartyLabel(userId); name && !name->isEmpty()) {
        lines.withLine = ContractCopy::otherPartyPhone(*name);
    }
    // Progress belongs to the signing stage. The witness part is added only when at least one is
    // required: one signature of two with no witnesses required gives the signature text alone.
    // Other statuses leave progress unset, which also hides the date.
    if (c.status == ContractStatus::draft || c.status == ContractStatus::pending) {
        QString progress = ContractCopy::signaturesProgress(c.signaturesCount, c.signaturesRequired);
        if (c.witnessesRequired >= 1) progress += ContractCopy::witnessesProgress(c.witnessesCount, c.witnessesRequired);
        lines.progress = progress;
    }
    lines.amount = contractAmountLabel(c.amountMinor);
    return lines;
}

// The contracts and the user id change inside one reset, because the other party's name depends on
// both. A reset also makes the view drop its indexes, so old rows must not be kept across this
// call.
void ContractListModel::setContracts(std::vector<Contract> contracts, QString userId) {
    beginResetModel();
    contracts_ = std::move(contracts);
    userId_ = std::move(userId);
    endResetModel();
}

// The list is flat: a valid parent is a card, and a card has no children.
int ContractListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(contracts_.size()); }

QVariant ContractListModel::data(const QModelIndex& index, int role) const {
    // Must come before at(), which throws on a row past the end.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Contract& c = at(index.row());
    if (role == Qt::DisplayRole) return c.title;
    if (role == Qt::AccessibleTextRole) {
        // The card as it reads: its title with the status pill beside it, then its lines.
        const ContractCardLines lines = contractCardLines(c, userId_);
        QStringList heard{c.title, labelAr(c.status)};
        if (lines.awaitsParty) heard << tr2(QStringLiteral("بانتظار انضمام الطرف الآخر"), QStringLiteral("Waiting for the other party to join"));
        else if (lines.withLine) heard << *lines.withLine;
        if (c.templateName && !c.templateName->isEmpty()) heard << *c.templateName;
        heard << c.contractNumber;
        if (lines.amount) heard << *lines.amount;
        // The date is read out only with the progress, as paint() draws the two in the same block.
        if (lines.progress) heard << *lines.progress << contractDateLabel(c.createdAt);
        // Drops empty entries, such as a blank contract number, so that the joined text has no
        // doubled separators.
        heard.removeAll(QString());
        return heard.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
    }
    if (role == contractIdRole) return c.id;
    if (role == Qt::AccessibleDescriptionRole) {
        // what the card shows beside its title, for a reader: the status, the other party, the signatures
        const ContractCardLines lines = contractCardLines(c, userId());
        QStringList said{labelAr(c.status)};
        if (lines.awaitsParty) said << tr2(QStringLiteral("بانتظار انضمام الطرف الآخر"), QStringLiteral("Waiting for the other party to join"));
        else if (lines.withLine) said << *lines.withLine;
        if (lines.progress) said << *lines.progress;
        return said.join(QStringLiteral(" · "));
    }
    return {};
}

namespace {

// Has to hold the rows laid out in paint(). Measured from the card's top they take 12 to 32, 34 to
// 52, 52 to 70, 76 to 96 and 100 to 118, which leaves 14 pixels below the last one.
constexpr int kContractCardHeight = 132;
// The gap is part of each row: a row is 132 + 10 = 142 pixels tall, and both the painted card and
// the focus ring take the 10 off the bottom again.
constexpr int kContractCardGap = 10;


}  // namespace

QSize ContractCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // As wide as the list shows, never wider: a card measured at an earlier, wider window would
    // put its status, amount and date behind a sideways scroll bar.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without an item view to ask, the width falls back to the rectangle in the option.
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {width, kContractCardHeight + kContractCardGap};
}

// Works out positions as if the layout ran left to right and passes them through a
// MirroredGeometry, so one set of numbers serves both directions. Heights are fixed, so changing a
// row's offset means checking it against kContractCardHeight.
void ContractCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view must use ContractListModel directly. With a proxy model in between the cast gives
    // null and nothing is painted.
    const auto* model = qobject_cast<const ContractListModel*>(index.model());
    if (!model) return;
    const Contract& c = model->at(index.row());
    const ContractCardLines lines = contractCardLines(c, model->userId());
    const AppPalette& palette = AppTheme::of(option.widget).palette;
    const QColor tone = contractStatusTone(c.status);
    // Pairs with the restore() at the end. The font, pen, layout direction and render hint set
    // here would otherwise carry over into the next row.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -kContractCardGap);
    QPainterPath path;
    // The half pixel inset keeps the 1 pixel outline, which is centred on the path, inside the
    // card's rectangle.
    path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p->fillPath(path, QColor::fromRgba(palette.surface));
    p->setPen(QPen(c.status == ContractStatus::pending ? tone : QColor::fromRgba(palette.border), 1));
    p->drawPath(path);
    const MirroredGeometry g(option.direction, card);
    // The 4 pixel status bar is a plain rectangle, so it is clipped to the rounded outline.
    // Unclipped, it would stick out at the two corners on its side.
    p->setClipPath(path);
    p->fillRect(g.rect(QRectF(card.left(), card.top(), 4, card.height())), tone);
    p->setClipping(false);

    const qreal left = card.left() + 16;
    const qreal right = card.right() - 14;
    const QColor primary = QColor::fromRgba(palette.textPrimary);
    const QColor secondary = QColor::fromRgba(palette.textSecondary);
    qreal y = card.top() + 12;
    p->setLayoutDirection(g.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    symbols::paint(*p, contractTemplateIcon(c.templateCode), g.rect(QRectF(left + 2, y + 2, 24, 24)), primary);
    // Status pill at the end of the first row.
    QFont pillFont = p->font();
    pillFont.setPixelSize(11);
    pillFont.setWeight(QFont::DemiBold);
    const QString status = labelAr(c.status);
    // Measured with the pill's own font, since the title's width below depends on it. The 18 extra
    // pixels leave 9 on each side of the text.
    const qreal pillW = QFontMetricsF(pillFont).horizontalAdvance(status) + 18;
    const QRectF pill = g.rect(QRectF(right - pillW, y + 2, pillW, 22));
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, 11, 11);
    QColor tint = tone;
    tint.setAlphaF(0.16);
    p->fillPath(pillPath, tint);
    p->setFont(pillFont);
    p->setPen(tone);
    p->drawText(pill, Qt::AlignCenter, status);

    const qreal textLeft = left + 36;
    // The text column ends 8 pixels before the pill. On a card 360 wide starting at 0, left is 16,
    // right 346 and textLeft 52, so a 70 pixel pill leaves 346 - 70 - 8 - 52 = 216.
    const qreal textWidth = right - pillW - 8 - textLeft;
    contract_ui::paintCardText(p, g, QRectF(textLeft, y, textWidth, 20), c.title, 15, 700, primary);
    y += 22;
    if (lines.awaitsParty)
        contract_ui::paintCardText(p, g, QRectF(textLeft, y, textWidth, 18),
                         tr2(QStringLiteral("بانتظار انضمام الطرف الآخر"), QStringLiteral("Waiting for the other party to join")), 12, 500,
                         QColor::fromRgba(0xFFE59B47));
    else if (lines.withLine)
        contract_ui::paintCardText(p, g, QRectF(textLeft, y, textWidth, 18), *lines.withLine, 12, 400, secondary);
    // Advances even if neither line was drawn, so the template name keeps its place on all cards.
    y += 18;
    if (c.templateName && !c.templateName->isEmpty())
        contract_ui::paintCardText(p, g, QRectF(textLeft, y, textWidth, 18), *c.templateName, 12, 400, secondary);
    y = card.top() + 76;
    // The number always reads left to right.
    const MirroredGeometry ltr(Qt::LeftToRight, card);
    // The amount and the date keep their whole width (up to half the card) at the line's end;
    // beside them the number is drawn smaller and the progress elided on a narrow card.
    const qreal inner = right - left;
    // The size and weight given here must match those passed to paintCardText() for the same text,
    // or the reserved width will not fit. With inner at 330, a text 80 wide reserves 84, and one
    // 200 wide is held to 165.
    const auto trailingWidth = [p, inner](const QString& text, qreal size, int weight) {
        QFont f = p->font();
        f.setPixelSize(int(size));
        f.setWeight(QFont::Weight(weight));
        return qMin(inner / 2, QFontMetricsF(f).horizontalAdvance(text) + 4);
    };
    const qreal amountW = lines.amount ? trailingWidth(*lines.amount, 13, 700) : 0;
    // Without an amount amountW is 0 and the number gets all of the row but the 8 pixel gap.
    const QRectF numberRect = g.rect(QRectF(left, y, inner - amountW - 8, 20));
    // The rectangle has already been mirrored through g, so the left to right geometry is passed
    // here. AlignAbsolute stops Qt from swapping left and right again in a right to left layout.
    contract_ui::paintCardText(p, ltr, numberRect, c.contractNumber, 12, 600, secondary,
                               Qt::AlignVCenter | (g.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                               contract_ui::CardTextFit::scaleDown);
    if (lines.amount) contract_ui::paintCardText(p, g, QRectF(right - amountW, y, amountW, 20), *lines.amount, 13, 700,
                                       QColor::fromRgba(0xFFD4B074), Qt::AlignTrailing);
    y += 24;
    if (lines.progress) {
        const QString date = contractDateLabel(c.createdAt);
        const qreal dateW = trailingWidth(date, 12, 400);
        contract_ui::paintCardText(p, g, QRectF(left, y, inner - dateW - 8, 18), *lines.progress, 12, 400, secondary);
        contract_ui::paintCardText(p, g, QRectF(right - dateW, y, dateW, 18), date, 12, 400, secondary, Qt::AlignTrailing);
    }
    p->restore();
}

// Builds the toolbar, then the three pages, then the create button. The state binding comes last
// because rebuild() uses the pages, labels, chips, list and model without null checks.
ContractsHomeScreen::ContractsHomeScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ContractsHomeScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(10);

    auto* bar = new QHBoxLayout;
    auto* backButton = contract_ui::textButton(QString(),
                                               [this] { back(); }, this);
    backButton->setObjectName(QStringLiteral("contractsHomeBackButton"));
    symbols::setBackIcon(backButton, QColor(0xD4, 0xB0, 0x74));
    backButton->setIconSize(QSize(22, 22));
    backButton->setAccessibleName(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    bar->addWidget(backButton);
    bar->addWidget(contract_ui::text(ContractCopy::homeTitle(), 20, 800, this), 1);
    auto* quotes = contract_ui::textButton(QString(), [this] {
        if (AppRouter* r = router()) r->pushNamed(QStringLiteral("quotes-for-me"));
    }, this);
    quotes->setObjectName(QStringLiteral("openQuotesForMe"));
    symbols::setGlyph(quotes, u"request_quote", 22);
    quotes->setToolTip(ContractCopy::quotesForMe());
    quotes->setAccessibleName(ContractCopy::quotesForMe());
    bar->addWidget(quotes);
    // Custody is offered outside production only, like its routes.
    if (container_.read(appConfigProvider).env() != AppEnv::prod) {
        auto* custody = contract_ui::textButton(QString(), [this] {
            if (AppRouter* r = router()) r->pushNamed(QStringLiteral("my-custody"));
        }, this);
        custody->setObjectName(QStringLiteral("openMyCustody"));
        symbols::setGlyph(custody, u"inventory_2", 22);
        custody->setToolTip(CustodyCopy::inventoryTitle());
        custody->setAccessibleName(CustodyCopy::inventoryTitle());
        bar->addWidget(custody);
    }
    auto* refreshButton = contract_ui::textButton(QString(), [this] {
        container_.read(contractCenterControllerProvider.notifier)->refresh();
    }, this);
    refreshButton->setObjectName(QStringLiteral("contractsHomeRefresh"));
    symbols::setGlyph(refreshButton, u"refresh", 22);
    refreshButton->setToolTip(ContractCopy::refresh());
    refreshButton->setAccessibleName(ContractCopy::refresh());
    bar->addWidget(refreshButton);
    col->addLayout(bar);

    body_ = new QStackedWidget(this);
    loadingPage_ = new QWidget;
    auto* lp = new QVBoxLayout(loadingPage_);
    auto* spinner = new QProgressBar(loadingPage_);
    // An equal minimum and maximum of 0 makes QProgressBar show a busy indicator instead of a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    lp->addWidget(spinner, 0, Qt::AlignCenter);
    body_->addWidget(loadingPage_);

    errorPage_ = new StateMessage(appIcon(AppIcon::errorOutline), ContractCopy::homeLoadError(), [this] {
        container_.read(contractCenterControllerProvider.notifier)->load();
    });
    errorPage_->setObjectName(QStringLiteral("contractsHomeError"));
    body_->addWidget(errorPage_);

    listPage_ = new QWidget;
    auto* page = new QVBoxLayout(listPage_);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(10);
    auto* strip = new QHBoxLayout;
    // Builds one count card and hands its number label back through the count pointer. That is how
    // pendingCount_ and activeCount_ are set, so both tile() calls must come before the labels are
    // named below.
    const auto tile = [this](QStringView icon, const QString& label, QColor tone, QLabel** count) {
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        QLabel* mark = contract_ui::colouredText(QString(), 18, tone, 400, content);
        symbols::setGlyph(mark, icon, 20);
        v->addWidget(mark);
        *count = contract_ui::text(QStringLiteral("0"), 26, 800, content);
        v->addWidget(*count);
        v->addWidget(contract_ui::mutedText(label, 12, content));
        AppCardOptions o;
        o.padding = QMargins(14, 12, 14, 12);
        o.radius = 16;
        return new AppCard(content, o, this);
    };
    strip->addWidget(tile(u"hourglass_empty", labelAr(ContractStatus::pending), contractStatusTone(ContractStatus::pending), &pendingCount_));
    strip->addWidget(tile(u"check_circle", ContractCopy::homeActiveSummary(), contractStatusTone(ContractStatus::active), &activeCount_));
    pendingCount_->setObjectName(QStringLiteral("contractsHomePendingCount"));
    activeCount_->setObjectName(QStringLiteral("contractsHomeActiveCount"));
    page->addLayout(strip);
    filterBar_ = new QHBoxLayout;
    filterBar_->setSpacing(6);
    for (ContractFilter f : kContractHomeFilters) {
        QPushButton* c = contract_ui::chip(contractFilterLabel(f), f == filter_, [this, f] { setFilter(f); }, listPage_);
        // The name ends in the enum's number, for example contractsHomeFilter_1 for pending, so
        // reordering ContractFilter renames the chips.
        c->setObjectName(QStringLiteral("contractsHomeFilter_") + QString::number(int(f)));
        filterBar_->addWidget(c);
        filterChips_.push_back(c);
    }
    filterBar_->addStretch();
    page->addLayout(filterBar_);
    listArea_ = new QStackedWidget;
    emptyBlock_ = new QWidget;
    auto* eb = new QVBoxLayout(emptyBlock_);
    eb->addStretch();
    emptyTitle_ = contract_ui::text(QString(), 16, 700, emptyBlock_, 3);
    emptyTitle_->setObjectName(QStringLiteral("contractsHomeEmptyTitle"));
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyBody_ = contract_ui::mutedText(QString(), 13, emptyBlock_, 4);
    emptyBody_->setAlignment(Qt::AlignCenter);
    eb->addWidget(emptyTitle_);
    eb->addWidget(emptyBody_);
    eb->addStretch();
    listArea_->addWidget(emptyBlock_);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("contractsHomeList"));
    list_->setAccessibleName(tr2(QStringLiteral("العقود"), QStringLiteral("Contracts")));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setMouseTracking(true);
    // A click opens the card right away, so no row is left selected.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Cards follow the list's width as the window narrows; nothing is reached sideways.
    list_->setResizeMode(QListView::Adjust);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    model_ = new ContractListModel(this);
    list_->setModel(model_);
    list_->setItemDelegate(new ContractCardDelegate(list_));
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { openContract(i.row()); });
    // Enter, Space and a reader's "open" open the card too; the ring follows the card's edge,
    // not the gap below it.
    PaintedListAccess::Options keys;
    keys.open = [this](const QModelIndex& i) { openContract(i.row()); };
    keys.ringRect = [this](const QModelIndex& i) { return list_->visualRect(i).adjusted(0, 0, 0, -kContractCardGap); };
    keys.ringRadius = 16;
    keys.spaceOpens = true;
    PaintedListAccess::attach(list_, std::move(keys));
    listArea_->addWidget(list_);
    page->addWidget(listArea_, 1);
    body_->addWidget(listPage_);
    col->addWidget(body_, 1);

    createBar_ = new GoldCtaButton(ContractCopy::createContract(), [this] { openCreate(); }, false, this);
    createBar_->setObjectName(QStringLiteral("contractsHomeCreateBar"));
    col->addWidget(createBar_);

    // Rebuilds the screen from the state the binding delivers. This is also how results of load()
    // and refresh() get to the widgets, as neither is followed by a direct call to rebuild().
    bindings_.bind<ContractCenterState>(container_, contractCenterControllerProvider, [this](const ContractCenterState& s) { rebuild(s); });
    QPointer<ContractsHomeScreen> self = this;
    // The zero timer puts the first load off until control is back in the event loop, after the
    // constructor has finished. Qt drops the call if the screen, its context object, is destroyed
    // before then.
    QTimer::singleShot(0, this, [self] {
        if (self) self->container_.read(contractCenterControllerProvider.notifier)->load();
    });
}

// Checks that the provider exists before reading it, so the screen can also be built in a
// container without a router. Navigation then does nothing.
AppRouter* ContractsHomeScreen::router() const {
    if (!container_.exists(goRouterProvider)) return nullptr;
    return container_.read(goRouterProvider).get();
}

// Filters the contracts already held again and loads nothing. filter_ must be set first, because
// rebuild() reads it for the chips and the list.
void ContractsHomeScreen::setFilter(ContractFilter filter) {
    filter_ = filter;
    rebuild(container_.read(contractCenterControllerProvider));
}

// Maps one state to the screen. The loading and error branches return early and leave the counts,
// chips and model as they were, hidden behind the other page.
void ContractsHomeScreen::rebuild(const ContractCenterState& s) {
    // The initial state counts as busy, so the spinner rather than an empty list shows before the
    // queued first load starts.
    const bool busy = s.status == ContractCenterStatus::initial || s.status == ContractCenterStatus::loading;
    createBar_->setVisible(!busy);
    if (busy) {
        body_->setCurrentWidget(loadingPage_);
        return;
    }
    if (s.status == ContractCenterStatus::error) {
        body_->setCurrentWidget(errorPage_);
        return;
    }
    body_->setCurrentWidget(listPage_);
    // Both counts come from the whole state, so changing the filter does not alter them.
    pendingCount_->setText(QString::number(s.pendingCount()));
    activeCount_->setText(QString::number(s.activeCount()));
    for (std::size_t i = 0; i < filterChips_.size(); ++i) filterChips_[i]->setChecked(kContractHomeFilters[i] == filter_);
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    std::vector<Contract> shown = contractsForFilter(filter_, s.contracts);
    // This test must precede shown.empty(), which is also true when there are no contracts at all.
    // A user without contracts sees the introductory text, while one whose filter matches nothing
    // gets a single line.
    if (s.contracts.empty()) {
        emptyTitle_->setText(ContractCopy::homeEmptyTitle());
        emptyBody_->setText(ContractCopy::homeEmptyBodyFirst() + ContractCopy::homeEmptyBodySecond());
        emptyBody_->show();
        listArea_->setCurrentWidget(emptyBlock_);
    } else if (shown.empty()) {
        emptyTitle_->setText(ContractCopy::filterEmpty());
        emptyBody_->hide();
        listArea_->setCurrentWidget(emptyBlock_);
    } else {
        listArea_->setCurrentWidget(list_);
    }
    // Comes after the emptiness checks because shown is moved from here. The model is replaced in
    // the empty cases too, so it holds no cards from the previous filter. With nobody signed in
    // the user id is empty.
    model_->setContracts(std::move(shown), user ? user->userId : QString());
}

// The row refers to the filtered list, not to the full state, and one out of range is ignored.
void ContractsHomeScreen::openContract(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // Copied rather than held by reference, because a rebuild while the page is being pushed would
    // replace the model's contracts. The copy travels along as the route's extra argument, next to
    // the id.
    const Contract c = model_->at(row);
    if (AppRouter* r = router()) r->pushNamed(QStringLiteral("contract-detail"), {{QStringLiteral("contractId"), c.id}}, {}, c);
}

// Goes to the home route when there is nothing to pop, for example when this page is the first on
// the stack.
void ContractsHomeScreen::back() {
    AppRouter* r = router();
    if (!r) return;
    if (r->canPop()) r->pop();
    else r->goNamed(QStringLiteral("home"));
}

// Opens the create page, waits until it has left the router's stack and then refreshes, so a
// contract made there can appear. The coroutine may outlive the screen, which is why members are
// used after the wait only once self has been checked.
QCoro::Task<void> ContractsHomeScreen::openCreate() {
    AppRouter* r = router();
    if (!r || !r->pushNamed(QStringLiteral("contract-create"))) co_return;
    QPointer<ContractsHomeScreen> self = this;
    // The id must be read straight after the successful push, while the new page is still the
    // current entry.
    auto* watcher = new PageLeftWatcher(r, r->current().id);
    QPointer<PageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &PageLeftWatcher::left);
    // The watcher has no parent here, so it is released by hand. The QPointer covers the case that
    // it was already deleted during the wait, and this runs before the self check so that it is
    // freed even if the screen is gone.
    if (w) w->deleteLater();
    if (!self) co_return;
    auto refresh = container_.read(contractCenterControllerProvider.notifier)->refresh();
    co_await std::move(refresh);
}

// The screen comes back without a parent, so the caller takes ownership.
QWidget* buildContractsHomeScreen(di::ProviderContainer& container) { return new ContractsHomeScreen(container); }
