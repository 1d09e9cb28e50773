/*
 * Builds the creator market's shell of five stacked pages and its first page, the searchable
 * market. On that page each filter choice, finished search and retry goes through reload(), which
 * raises a counter, shows progress and starts a coroutine; showResult() then draws the answer if
 * that counter is still the latest. The filter chips are thrown away and built again from
 * section_, orientation_ and topic_ after each choice. In the shell, setTab() is the one place
 * that brings the page stack, the bottom buttons, the create button and the header into step.
 */
#include "app/features/creator_market/presentation/creator_shell.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/window/app_window.h"
#include "app/core/window/window_buttons.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/creator_own_tabs.h"
#include "app/features/creator_market/presentation/creator_requests.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"

namespace {

using namespace creator_ui;

// The wait after the last change of the search text. Each change starts it again, so keys typed at
// 0, 300 and 600 ms give one search at 1050 ms, not three.
constexpr int kCreatorSearchDelayMs = 450;

// The selected look is fixed when the chip is made: the style sheet has no rule for the checked
// state, so a chip that was merely toggled would keep its old border. This is why a choice
// rebuilds the row instead of flipping the buttons.
QPushButton* creatorChip(const QString& label, bool selected, const QString& key) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    b->setCheckable(true);
    b->setChecked(selected);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(selected ? QStringLiteral("QPushButton { border: 1px solid #D4B074; border-radius: 14px; padding: 4px 12px; color: #D4B074; }")
                              : QStringLiteral("QPushButton { border: 1px solid rgba(255,255,255,0.15); border-radius: 14px; padding: 4px 12px; }"));
    return b;
}

QWidget* creatorChallengeCard(const ClipChallenge& ch) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("creatorChallengeCard"));
    card->setStyleSheet(QStringLiteral("QFrame#creatorChallengeCard { border: 1px solid #D4B074; border-radius: 14px; "
                                       "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 rgba(212,176,116,0.22), stop:1 rgba(212,176,116,0.06)); }"));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    l->addWidget(text(tr2(QStringLiteral(u"تحدّي Corvel"), QStringLiteral("Corvel challenge")), 15, 800));
    const QString n = clipDigits(QString::number(ch.maxWinners));
    // The Arabic sentence opens with a Latin name, so a right-to-left mark stands before it;
    // without the mark, a direction taken from the first strong letter would be left to right.
    l->addWidget(text(tr2(QStringLiteral(u"\u200FCorvel يشتري أفضل ") + n + QStringLiteral(u" فيديو هذا الشهر بسعرها."),
                          QStringLiteral("Corvel buys the best ") + n + QStringLiteral(" videos this month at their price.")),
                      12.5, 400, 3));
    if (ch.entered) l->addWidget(text(tr2(QStringLiteral(u"فيديوك في التحدّي"), QStringLiteral("Your video is in the challenge")), 12.5, 800, 1, kGold));
    return card;
}

}  // namespace

// Lays the page out from top to bottom and ends by starting the first load. The challenge, the
// filters and the results each get an empty holder, and later updates refill just their own
// holder, so the search field is not rebuilt and keeps its text and cursor. The last two calls
// write into filters_ and result_ and must stay after both are created.
CreatorMarketTab::CreatorMarketTab(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("creatorMarketTab"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(10);
    auto* top = new QWidget;
    auto* tl = new QVBoxLayout(top);
    tl->setContentsMargins(16, 0, 16, 0);
    tl->setSpacing(10);
    tl->addWidget(text(tr2(QStringLiteral(u"صوّر بهاتفك وبِع فيديوهاتك. Corvel يحفظ المال حتى يصل الفيديو."),
                           QStringLiteral("Film with your phone and sell your videos. Corvel holds the money until the video arrives.")),
                       12.5, 400, 3, kMuted));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("creatorSearch"));
    search_->setPlaceholderText(tr2(QStringLiteral(u"ابحث باسم المنتج أو الموضوع"), QStringLiteral("Search by product or topic")));
    // Heard as what it does; the subtitle above it is the page's, not the field's.
    search_->setAccessibleName(search_->placeholderText());
    search_->addAction(symbols::icon(u"search", kMuted), QLineEdit::LeadingPosition);
    search_->setMinimumHeight(40);
    tl->addWidget(search_);
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(kCreatorSearchDelayMs);
    // Typing only restarts the pause. query_ stays at the words of the last search that ran, so a
    // filter tapped in the middle of typing loads with the old words, and the timer then loads
    // again with the new ones.
    connect(search_, &QLineEdit::textChanged, this, [this] { debounce_->start(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { firePendingSearch(); });
    connect(debounce_, &QTimer::timeout, this, [this] {
        query_ = search_->text();
        reload();
    });
    auto* challengeHolder = new QWidget;
    auto* chl = new QVBoxLayout(challengeHolder);
    chl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(challengeHolder);
    // The holder is emptied on each new value before the test, which is what removes a card once
    // the challenge turns inactive. The challenge has its own provider, so its failure leaves the
    // video list alone.
    di::bindTo<di::AsyncValue<ClipChallenge>>(bindings_, c, creatorChallengeProvider, [chl](const di::AsyncValue<ClipChallenge>& v) {
        clear(chl);
        // Loading, failed and inactive challenges take no space.
        if (v.isLoading() || v.hasError() || !v.hasData() || !v.data()->active) return;
        chl->addWidget(creatorChallengeCard(*v.data()));
    });
    auto* filterHolder = new QWidget;
    filters_ = new QVBoxLayout(filterHolder);
    filters_->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(filterHolder);
    col->addWidget(top);
    auto* resultHolder = new QWidget;
    result_ = new QVBoxLayout(resultHolder);
    result_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(resultHolder);
    col->addStretch(1);
    rebuildFilters();
    reload();
}

void CreatorMarketTab::rebuildFilters() {
    // A chip chosen by keys keeps the keyboard as the row is made anew under it.
    remakeKeepingKeyboard(filters_, [this] { buildFilters(); });
}

// Adds to filters_ without clearing it, so it has to be reached through rebuildFilters(), which
// empties the layout first. Called directly, it would put a second set of chips under the first.
void CreatorMarketTab::buildFilters() {
    auto* seg = new QHBoxLayout;
    for (auto [value, ar, en] : {std::tuple{"PRODUCT_AD", u"إعلانات منتجات", "Product ads"}, std::tuple{"READY_CLIP", u"فيديوهات جاهزة", "Ready videos"}}) {
        const QString v = QString::fromLatin1(value);
        QPushButton* b = creatorChip(tr2(QString::fromUtf16(ar), QString::fromLatin1(en)), section_ == v, QStringLiteral("creatorSection_") + v);
        connect(b, &QPushButton::clicked, this, [this, v] { chooseSection(v); });
        seg->addWidget(b, 1);
    }
    auto* segW = new QWidget;
    segW->setLayout(seg);
    seg->setContentsMargins(0, 0, 0, 0);
    filters_->addWidget(segW);

    auto* chips = new QWidget;
    auto* cl = new QHBoxLayout(chips);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    QPushButton* all = creatorChip(tr2(QStringLiteral(u"كلّ الأشكال"), QStringLiteral("All shapes")), !orientation_, QStringLiteral("creatorShape_ALL"));
    connect(all, &QPushButton::clicked, this, [this] { chooseShape(std::nullopt); });
    cl->addWidget(all);
    for (const QString& shape : clipShapes()) {
        QPushButton* b = creatorChip(clipShapeLabel(shape), orientation_ == shape, QStringLiteral("creatorShape_") + shape);
        connect(b, &QPushButton::clicked, this, [this, shape] { chooseShape(shape); });
        cl->addWidget(b);
    }
    // reload() applies the same test before it sends the topic, so the two conditions must change
    // together.
    if (section_ == QStringLiteral("READY_CLIP")) {
        cl->addSpacing(8);
        for (const QString& topic : creatorTopics()) {
            QPushButton* b = creatorChip(creatorTopicLabel(topic), topic_ == topic, QStringLiteral("creatorTopic_") + topic);
            connect(b, &QPushButton::clicked, this, [this, topic] { tapTopic(topic); });
            cl->addWidget(b);
        }
    }
    cl->addStretch(1);
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("creatorChips"));
    scroller->setWidget(chips);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed and the vertical bar is off, so the height is measured from the finished
    // chips. Measured before the last chip is added, it could cut off a taller one.
    scroller->setFixedHeight(chips->sizeHint().height() + 14);
    scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroller->viewport()->setAutoFillBackground(false);
    filters_->addWidget(scroller);
}

void CreatorMarketTab::chooseSection(const QString& section) {
    section_ = section;
    rebuildFilters();
    reload();
}

void CreatorMarketTab::chooseShape(const std::optional<QString>& orientation) {
    orientation_ = orientation;
    rebuildFilters();
    reload();
}

// A second tap on the lit topic clears it, which asks for all topics again; a tap on another topic
// replaces it, so at most one is set.
void CreatorMarketTab::tapTopic(const QString& topic) {
    if (topic_ == topic) topic_.reset();
    else topic_ = topic;
    rebuildFilters();
    reload();
}

// Stops the timer before loading, so the same words are not searched again when the pause would
// have ended. With no search waiting it returns false and loads nothing: pressing Enter twice
// after typing gives one load.
bool CreatorMarketTab::firePendingSearch() {
    if (!debounce_->isActive()) return false;
    debounce_->stop();
    query_ = search_->text();
    reload();
    return true;
}

// Raising the counter first makes answers still on their way stale at once. Progress is drawn
// before load() is called because a coroutine of this kind runs inside the call up to its first
// wait: a failure in that stretch draws its own result, and progress drawn afterwards would cover
// it.
void CreatorMarketTab::reload() {
    const int generation = ++generation_;
    phase_ = Phase::loading;
    showResult();
    // The topic belongs to ready videos only; the filters keep it for when the user comes back.
    auto t = load(generation, section_, query_, section_ == QStringLiteral("READY_CLIP") ? topic_ : std::nullopt, orientation_);
    Q_UNUSED(t);
}

// The arguments are taken by value because the coroutine goes on after reload() has returned.
// Later taps may change section_ or query_ in the meantime without altering this request.
QCoro::Task<void> CreatorMarketTab::load(int generation, QString section, QString query, std::optional<QString> topic,
                                         std::optional<QString> orientation) {
    // After the wait self is tested before generation_, since that field belongs to a widget that
    // may be gone. With loads 4 and 5 running, an answer to 4 finds generation_ at 5 and is
    // dropped, whether it brought videos or an error.
    QPointer<CreatorMarketTab> self(this);
    try {
        auto task = c_->read(creatorRepositoryProvider)->market(section, query, topic, orientation);
        std::vector<ClipCard> items = co_await std::move(task);
        // A slower earlier answer never replaces a later one.
        if (!self || generation != generation_) co_return;
        items_ = std::move(items);
        phase_ = Phase::ready;
    } catch (...) {
        if (!self || generation != generation_) co_return;
        phase_ = Phase::failed;
    }
    showResult();
}

void CreatorMarketTab::showResult() {
    clear(result_);
    // clear() has just sent the old grid for deletion, so the pointer is dropped at once. grid()
    // is therefore null while loading, after a failure and for an empty list.
    grid_ = nullptr;
    if (phase_ == Phase::loading) {
        result_->addWidget(wallet_ui::centredProgress());
        return;
    }
    if (phase_ == Phase::failed) {
        result_->addWidget(message(loadFailure(), u"error_outline", [this] { reload(); }, {}, QStringLiteral("creatorMarketError")));
        return;
    }
    if (items_.empty()) {
        // Trimming serves the choice of message only; the request was sent with query_ as typed. A
        // query made of blanks reads here as no search at all.
        const QString q = query_.trimmed();
        result_->addWidget(message(q.isEmpty() ? tr2(QStringLiteral(u"لا فيديوهات هنا بعد."), QStringLiteral("No videos here yet."))
                                               : tr2(QStringLiteral(u"لا فيديوهات لـ«") + q + QStringLiteral(u"» بعد. اطلب فيديو خاصًّا."),
                                                     QStringLiteral("No videos for \u201C") + q + QStringLiteral("\u201D yet. Ask for a custom one.")),
                                   u"video_library", {}, {}, QStringLiteral("creatorMarketEmpty")));
        return;
    }
    di::ProviderContainer* c = c_;
    grid_ = new ClipGridView(c_->read(imageCacheProvider), ClipGridView::Form::grid, [c](const QString& id) { openClip(*c, id); });
    std::vector<ClipTileItem> tiles;
    for (const auto& card : items_) tiles.push_back(ClipTileItem{card, {}, false});
    grid_->setItems(std::move(tiles));
    result_->addWidget(grid_);
}

// A tab number is a position shared by the pages added here, the tabs table, nav_, the refresh
// switch and the title arrays in rebuildHeader(). Adding or moving a page means changing them
// together, along with the limits of both clamps, which turn 7 into 4 and -1 into 0.
CreatorShell::CreatorShell(di::ProviderContainer& c, int initialTab, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("creatorShell"));
    tab_ = std::clamp(initialTab, 0, 4);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    header_ = new QWidget;
    auto* hl = new QHBoxLayout(header_);
    hl->setContentsMargins(0, 0, 0, 0);
    root->addWidget(header_);
    stack_ = new QStackedWidget;
    market_ = new CreatorMarketTab(c);
    stack_->addWidget(market_);
    stack_->addWidget(new CreatorRequestsTab(c));
    stack_->addWidget(new CreatorVideosTab(c));
    stack_->addWidget(new CreatorEarningsTab(c));
    stack_->addWidget(new CreatorSalesTab(c));
    root->addWidget(stack_, 1);

    auto* fabRow = new QHBoxLayout;
    fabRow->setContentsMargins(16, 6, 16, 6);
    fabRow->addStretch(1);
    auto* create = new IconLabelButton(u"auto_awesome", tr2(QStringLiteral(u"أبدع"), QStringLiteral("Create")));
    create->setObjectName(QStringLiteral("creatorCreateFab"));
    create->setCursor(Qt::PointingHandCursor);
    create->setMinimumHeight(44);
    create->setStyleSheet(QStringLiteral("QPushButton { background: #D4B074; color: #1A1A1A; font-weight: 800; border-radius: 22px; padding: 8px 20px; }"));
    connect(create, &QPushButton::clicked, this, [this] { openListingFlow(*c_); });
    create_ = create;
    fabRow->addWidget(create);
    root->addLayout(fabRow);

    auto* nav = new QWidget;
    nav->setObjectName(QStringLiteral("creatorNavBar"));
    // Its buttons are the market's pages: a reader hears them as page tabs.
    nav->setProperty("choicesArePages", true);
    auto* nl = new QHBoxLayout(nav);
    nl->setContentsMargins(4, 4, 4, 4);
    auto* group = new QButtonGroup(this);
    const struct {
        const char16_t* ar;
        const char* en;
        const char16_t* icon;
    } tabs[] = {{u"السوق", "Market", u"storefront"},
                {u"الطلبات", "Requests", u"receipt_long"},
                {u"فيديوهاتي", "My videos", u"play_circle"},
                {u"أرباحي", "Earnings", u"account_balance_wallet"},
                {u"سجلّ البيع", "Sales", u"list"}};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("creatorNav_") + QString::number(i));
        b->setText(tr2(QString::fromUtf16(tabs[i].ar), QString::fromLatin1(tabs[i].en)));
        b->setIcon(symbols::icon(QStringView(tabs[i].icon), kMuted));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        group->addButton(b, i);
        nav_.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, i] { setTab(i); });
        nl->addWidget(b);
    }
    root->addWidget(nav);
    // F5 is the desktop's pull-to-refresh: the shown tab reloads.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    // tab_ is read when the key is pressed, so one shortcut serves the five pages. The market page
    // keeps its own list and has to be told to load, while the other pages are refreshed by
    // invalidating the providers behind them, two each for requests and for videos.
    connect(refresh, &QShortcut::activated, this, [this] {
        switch (tab_) {
            case 0: market_->reload(); break;
            case 1:
                c_->invalidate(creatorRequestsProvider(false));
                c_->invalidate(creatorRequestsProvider(true));
                break;
            case 2:
                c_->invalidate(creatorMyVideosProvider);
                c_->invalidate(creatorPurchasesProvider);
                break;
            case 3: c_->invalidate(creatorEarningsProvider); break;
            default: c_->invalidate(creatorSalesProvider); break;
        }
    });
    // Comes last because setTab() touches the stack, nav_, create_ and header_.
    setTab(tab_);
}

// This can be called without a click, so it sets the checked button itself. The button group is
// exclusive: it ignores the unchecking of the lit button and releases it when another is checked,
// so the loop ends with one lit in either order.
void CreatorShell::setTab(int tab) {
    tab_ = std::clamp(tab, 0, 4);
    stack_->setCurrentIndex(tab_);
    for (int i = 0; i < nav_.size(); ++i) nav_[i]->setChecked(i == tab_);
    create_->setVisible(tab_ == 0 || tab_ == 2);
    rebuildHeader();
}

// Made anew on each tab change, as the title follows tab_ and the back arrow depends on whether
// the router can go back at that moment.
void CreatorShell::rebuildHeader() {
    clear(header_->layout());
    const bool dravel = c_->read(appWindowProvider) == AppWindow::dravel;
    auto router = c_->read(goRouterProvider);
    const bool canBack = !dravel && router && router->canPop();
    auto* actions = new QWidget;
    auto* al = new QHBoxLayout(actions);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(4);
    auto* offers = new QToolButton;
    offers->setObjectName(QStringLiteral("creatorOffersButton"));
    offers->setToolTip(tr2(QStringLiteral(u"العروض"), QStringLiteral("Offers")));
    symbols::setGlyph(offers, u"local_offer", 22);
    offers->setAutoRaise(true);
    connect(offers, &QToolButton::clicked, this, [this] { openOffers(*c_); });
    al->addWidget(offers);
    al->addWidget(new AddWindowIconButton(AppWindow::dravel, AddWindowIconButton::Form::compact, {}, QStringLiteral("creatorAddIcon")));
    al->addWidget(new OpenCorvelButton(AppWindow::dravel));
    if (!dravel) {
        al->addSpacing(4);
        al->addWidget(new WorkspaceSwitcherChip(*c_, canBack, false));
        al->addSpacing(4);
    }
    static const char* const en[] = {"Dravel", "Requests", "My videos", "Earnings", "Sales"};
    static const char16_t* const ar[] = {u"Dravel", u"الطلبات", u"فيديوهاتي", u"أرباحي", u"سجلّ البيع"};
    const QString title = tr2(QString::fromUtf16(ar[tab_]), QString::fromLatin1(en[tab_]));
    // actions has no parent until here, and just one of the two forms takes it: the lambda runs
    // only when there is nothing to go back to.
    QWidget* head = canBack ? wallet_ui::pageHeader(title, [this] { wallet_ui::popOr(*c_, QStringLiteral("home")); }, actions)
                            : [&] {
                                  auto* row = new QWidget;
                                  auto* rl = new QHBoxLayout(row);
                                  rl->setContentsMargins(16, 10, 12, 6);
                                  AppText* t = text(title, 20, 800);
                                  t->setObjectName(QStringLiteral("creatorShellTitle"));
                                  rl->addWidget(t, 1);
                                  rl->addWidget(actions);
                                  return row;
                              }();
    header_->layout()->addWidget(head);
}
