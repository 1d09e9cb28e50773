/*
 * Runs the reel search page: one text field feeds both a clip search controller and a lookup of
 * people and showrooms, and three tabs show their results. Edits go to both sources whichever tab
 * is visible; answers come back through a provider binding for clips and a callback for the
 * lookup. Each tab is a stack of states (progress, message, results) that showClips and showLookup
 * switch. While the clip query is shorter than two characters and has no reels, the clips tab
 * shows discovery rows, fetched by an auto-disposed provider. Activated results go to the reel
 * viewer or the router.
 */
#include "app/features/reels/browse/search/reel_search_screen.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/browse/reel_browse_page.h"
#include "app/features/reels/browse/reel_browse_parts.h"
#include "app/features/reels/browse/reel_tile_grid.h"
#include "app/features/reels/browse/search/reel_search_lookup.h"
#include "app/features/reels/browse/search/reel_search_rows.h"
#include "app/features/reels/presentation/controllers/reel_search_controller.h"
#include "app/platform/platform_providers.h"

namespace {

QString reelSearchHint() {
    return tr2(QStringLiteral("اكتب كلمة أو وسمًا للبحث في اللحظات."), QStringLiteral("Type a word or a tag to search moments."));
}

// A stack page that shows one centred message; replaced in place.
void reelSearchSetMessage(QStackedWidget* stack, int at, const QString& text, std::function<void()> retry = nullptr) {
    // The new page goes in at the same index first, which pushes the old one to at + 1, and the
    // old one is then removed by pointer. Pages after it end up where they were: with the grid at
    // 2, it moves to 3 and back to 2. Callers set the current index afterwards, because this
    // shuffle can change which page is current.
    QWidget* old = stack->widget(at);
    QWidget* next = reelBrowseMessage(text, std::move(retry));
    stack->insertWidget(at, next);
    if (old) {
        stack->removeWidget(old);
        // Deferred, since a retry click inside the old message can lead back here while its signal
        // is still being delivered.
        old->deleteLater();
    }
}

}  // namespace

// ---- discovery rows ---------------------------------------------------------------------

ReelDiscoverLists::ReelDiscoverLists(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("reelDiscoverLists"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    di::bindTo<di::AsyncValue<ReelDiscover>>(bindings_, container, reelDiscoverProvider,
                                             [this](const di::AsyncValue<ReelDiscover>& v) { rebuild(v); });
}

// Rebuilds the body from scratch for each state. Loading, failure and an empty answer share the
// typing hint with no retry action, so discovery never shows an error of its own.
void ReelDiscoverLists::rebuild(const di::AsyncValue<ReelDiscover>& value) {
    if (body_) body_->deleteLater(), body_ = nullptr;
    if (!value.hasData() || value.hasError() || value.isLoading() || value.data()->isEmpty()) {
        body_ = reelBrowseMessage(reelSearchHint(), nullptr, this);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("reelDiscover"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        auto* inner = new QWidget;
        inner->setStyleSheet(QStringLiteral("background:transparent;"));
        auto* col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 12, 0, 12);
        col->setSpacing(16);
        const ReelDiscover& d = *value.data();
        // Captures only this, not the discovery value, so the rows can keep the callback after
        // rebuild returns. The router is read at click time, and when there is none the tap gives
        // haptic feedback without navigating.
        const auto open = [this](const QString& userId) {
            container_.read(platform::hapticsProvider)->selectionClick();
            if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::knightPagePath(userId));
        };
        // The people members are references into the value passed to rebuild, so this table must
        // not outlive the call. Its order is the order on screen, and groups with no people are
        // skipped below.
        const struct {
            const char* kind;
            QString title;
            const std::vector<ReelPerson>& people;
        } rows[] = {
            {"trusted", tr2(QStringLiteral("الأكثر ثقة هذا الأسبوع"), QStringLiteral("Most trusted this week")), d.trusted},
            {"newVerified", tr2(QStringLiteral("تجّار جدد موثّقون"), QStringLiteral("New verified merchants")), d.newVerified},
            {"suggested", tr2(QStringLiteral("مقترحون لك"), QStringLiteral("Suggested for you")), d.suggested},
        };
        for (const auto& row : rows)
            if (!row.people.empty())
                col->addWidget(makeReelDiscoverRow(QString::fromLatin1(row.kind), row.title, row.people, container_.read(imageCacheProvider), open));
        // Takes up the spare height, so a few rows stay at the top instead of spreading out.
        col->addStretch();
        scroll->setWidget(inner);
        body_ = scroll;
    }
    layout()->addWidget(body_);
}

// ---- the screen -------------------------------------------------------------------------

ReelSearchScreen::ReelSearchScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ReelSearchScreen"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so. The id selector keeps the colour from reaching child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#ReelSearchScreen{background:#0B0A10;}"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    lay->addWidget(makeReelBrowseTopBar(tr2(QStringLiteral("بحث في اللحظات"), QStringLiteral("Search moments")), [this] {
        // page_ is set after construction through setPage, so it is read when the button is
        // pressed. Without a page the button does nothing.
        if (page_) page_->leave();
    }));

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(12, 0, 12, 0);
    // The order must match the Tab enum and the order in which pages are added to pages_, because
    // selectTab uses the enum's number as an index into both.
    const struct {
        Tab tab;
        const char* key;
        QString label;
    } tabs[] = {
        {Tab::clips, "reelSearchTabClips", tr2(QStringLiteral("مقاطع"), QStringLiteral("Clips"))},
        {Tab::people, "reelSearchTabPeople", tr2(QStringLiteral("أشخاص"), QStringLiteral("People"))},
        {Tab::shops, "reelSearchTabShops", tr2(QStringLiteral("معارض"), QStringLiteral("Showrooms"))},
    };
    for (const auto& t : tabs) {
        auto* b = makeReelBrowseTab(t.label, QString::fromLatin1(t.key), this);
        connect(b, &QToolButton::clicked, this, [this, tab = t.tab] { selectTab(tab); });
        tabRow->addWidget(b, 1);
        tabs_.push_back(b);
    }
    lay->addLayout(tabRow);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("reelSearchField"));
    field_->setPlaceholderText(tr2(QStringLiteral("ابحث بكلمة أو بوسم"), QStringLiteral("Search by word or tag")));
    field_->addAction(symbols::icon(u"search", QColor(0x9A, 0x97, 0xA3)), QLineEdit::LeadingPosition);
    clear_ = field_->addAction(symbols::icon(u"close", QColor(0x9A, 0x97, 0xA3)), QLineEdit::TrailingPosition);
    clear_->setObjectName(QStringLiteral("reelSearchClear"));
    clear_->setToolTip(tr2(QStringLiteral("مسح"), QStringLiteral("Clear")));
    clear_->setVisible(false);
    field_->setStyleSheet(QStringLiteral("QLineEdit{background:#1A1720;color:white;border:1px solid #2A2633;border-radius:12px;padding:8px;}"));
    auto* fieldBox = new QHBoxLayout;
    fieldBox->setContentsMargins(12, 10, 12, 10);
    fieldBox->addWidget(field_);
    lay->addLayout(fieldBox);
    // textEdited fires for the user's typing but not for setText() or clear(). That is why the
    // clear action and submit call onEdited themselves.
    connect(field_, &QLineEdit::textEdited, this, &ReelSearchScreen::onEdited);
    connect(field_, &QLineEdit::returnPressed, this, &ReelSearchScreen::onSubmitted);
    connect(clear_, &QAction::triggered, this, [this] {
        field_->clear();
        onEdited(QString());
    });

    pages_ = new QStackedWidget(this);
    lay->addWidget(pages_, 1);

    // Clips: 0 progress, 1 message, 2 grid, 3 discovery.
    clipStates_ = new QStackedWidget(pages_);
    clipStates_->addWidget(reelBrowseProgress());
    clipStates_->addWidget(reelBrowseMessage(QString(), nullptr));
    grid_ = new ReelTileGrid(container.read(imageCacheProvider), ReelTileDelegate::PlayMark::centredDim, 8, 9.0 / 16.0, 600, clipStates_);
    grid_->setObjectName(QStringLiteral("reelSearchGrid"));
    clipStates_->addWidget(grid_);
    // An empty widget keeps index 3 occupied. The discovery lists are appended after it when
    // needed and selected by pointer, so their index is not relied on.
    clipStates_->addWidget(new QWidget);
    pages_->addWidget(clipStates_);
    connect(grid_, &ReelTileGrid::nearEnd, this, [this] {
        // Reads controller_ when the signal arrives, as it is assigned only near the end of the
        // constructor.
        if (controller_) controller_->loadMore();
    });
    connect(grid_, &ReelTileGrid::tileActivated, this, &ReelSearchScreen::openResult);

    // People and showrooms: 0 progress, 1 message, 2 list.
    const auto lookupPage = [this, &container](const char* key, ReelSearchRowList*& list) {
        // Builds one lookup tab, starting on the hint page, and hands the list back through the
        // reference parameter. Each call appends to pages_, so people must be built before
        // showrooms to match the Tab numbers.
        auto* stack = new QStackedWidget(pages_);
        stack->addWidget(reelBrowseProgress());
        stack->addWidget(reelBrowseMessage(reelSearchHint(), nullptr));
        list = new ReelSearchRowList(container.read(imageCacheProvider), stack);
        list->setObjectName(QString::fromLatin1(key));
        list->setAccessibleName(QLatin1String(key) == QLatin1String("reelSearchPeople") ? tr2(QStringLiteral("الأشخاص"), QStringLiteral("People"))
                                                                                       : tr2(QStringLiteral("المتاجر"), QStringLiteral("Shops")));
        stack->addWidget(list);
        stack->setCurrentIndex(1);
        connect(list, &ReelSearchRowList::rowActivated, this, &ReelSearchScreen::openLocation);
        pages_->addWidget(stack);
        return stack;
    };
    people_ = lookupPage("reelSearchPeople", peopleList_);
    shops_ = lookupPage("reelSearchShops", shopList_);

    // The lookup's callbacks hold a QPointer rather than this, so one that runs after the screen
    // is gone gets an empty string or does nothing. The text is read from the field at the moment
    // of the call, not when the lookup was made.
    QPointer<ReelSearchScreen> self(this);
    lookup_ = std::make_unique<ReelSearchLookup>(
        container.read(zenvarRepositoryProvider), container.read(showroomDirectoryRepositoryProvider), container.read(reelTimersProvider),
        [self] { return self ? self->field_->text() : QString(); }, [self] {
            if (self) self->showLookup();
        });
    di::bindTo<di::AsyncValue<ReelListState>>(bindings_, container, reelSearchControllerProvider,
                                              [this](const di::AsyncValue<ReelListState>& s) { showClips(s); });
    // Comes after the binding, so a clip state delivered before this line finds controller_ null;
    // showClips checks for that.
    controller_ = container.read(reelSearchControllerProvider.notifier);
    selectTab(Tab::clips);
    showLookup();
    field_->setFocus();
}

// Drops the lookup while the widgets and other members still exist. The destructor has to be
// defined here because the header only forward-declares ReelSearchLookup, and unique_ptr needs the
// full type to delete it.
ReelSearchScreen::~ReelSearchScreen() { lookup_.reset(); }

void ReelSearchScreen::selectTab(Tab tab) {
    // Sets the checked state on each button, so one tab is marked even when the call comes from
    // code rather than a click.
    tab_ = tab;
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setChecked(int(i) == int(tab));
    pages_->setCurrentIndex(int(tab));
}

// setText does not emit textEdited, so onEdited is called by hand. It must run before onSubmitted:
// the controller's search() takes no text and depends on the query it was given earlier.
void ReelSearchScreen::submit(const QString& text) {
    field_->setText(text);
    onEdited(text);
    onSubmitted();
}

// Both sources get the text whichever tab is open, so changing tabs needs no new request from
// selectTab. An empty text also hides the clear icon.
void ReelSearchScreen::onEdited(const QString& text) {
    clear_->setVisible(!text.isEmpty());
    if (controller_) controller_->onQueryChanged(text);
    lookup_->onEdited(text);
}

// The two sides differ: the controller searches the query it already holds, while the lookup is
// given the field's current text.
void ReelSearchScreen::onSubmitted() {
    if (controller_) controller_->search();
    lookup_->onSubmitted(field_->text());
}

void ReelSearchScreen::showClips(const di::AsyncValue<ReelListState>& s) {
    // Discovery needs a settled, empty answer and a query under two UTF-16 units. With no reels,
    // "a" leads to discovery while "ab" leads to the no-results message.
    const bool discover = !s.isLoading() && !s.hasError() && s.hasData() && s.data()->reels.empty() && controller_ &&
                          controller_->query().size() < 2;
    // The discovery rows exist only while shown, so their lists are fetched anew each time.
    if (!discover && discover_) {
        // Removing the current page makes the stack pick another one, so this has to happen before
        // the branches below choose the page. The null pointer lets the next visit build a new
        // widget.
        clipStates_->removeWidget(discover_);
        discover_->deleteLater();
        discover_ = nullptr;
    }
    // The order of these tests matters: loading comes first, so a reload that still carries
    // earlier reels shows progress, and an error wins over old data.
    if (s.isLoading()) {
        clipStates_->setCurrentIndex(0);
    } else if (s.hasError()) {
        reelSearchSetMessage(clipStates_, 1, tr2(QStringLiteral("تعذّر البحث. حاول مرة أخرى."), QStringLiteral("Search failed. Try again.")),
                             [this] {
                                 if (controller_) controller_->search();
                             });
        clipStates_->setCurrentIndex(1);
    } else if (s.hasData() && !s.data()->reels.empty()) {
        grid_->setReels(s.data()->reels);
        clipStates_->setCurrentIndex(2);
    } else if (discover || !controller_) {
        // Also reached while controller_ is still null, when no query can be asked for. The
        // existing widget is kept across repeated states, so the lists are not rebuilt while the
        // user looks at them.
        if (!discover_) {
            discover_ = new ReelDiscoverLists(container_);
            clipStates_->addWidget(discover_);
        }
        clipStates_->setCurrentWidget(discover_);
    } else {
        reelSearchSetMessage(clipStates_, 1, tr2(QStringLiteral("لا نتائج لهذا البحث."), QStringLiteral("No results for this search.")));
        clipStates_->setCurrentIndex(1);
    }
}

void ReelSearchScreen::showLookup() {
    // Picks the page for one lookup stack. The people and showroom stacks are judged separately,
    // so one can show rows while the other shows progress.
    const auto place = [this](QStackedWidget* stack, ReelSearchRowList* list, bool empty, const QString& none,
                              std::vector<ReelSearchRow> rows) {
        // Progress appears only when there is nothing to show. If a new lookup starts while three
        // people are held, their list stays visible instead of flickering.
        if (lookup_->looking() && empty) {
            stack->setCurrentIndex(0);
        } else if (!lookup_->lookedUpQuery().isEmpty()) {
            if (rows.empty()) {
                reelSearchSetMessage(stack, 1, none);
                stack->setCurrentIndex(1);
            } else {
                list->setRows(std::move(rows));
                stack->setCurrentIndex(2);
            }
        } else {
            // No query has been looked up yet, so the hint is shown rather than a no-results text.
            reelSearchSetMessage(stack, 1, reelSearchHint());
            stack->setCurrentIndex(1);
        }
    };
    // The braces fill ReelSearchRow by position, so a change to its field order must be repeated
    // here. A person "u7" with 3 clips gets the key "reelSearchPerson_u7" and the subtitle "3
    // clips". Trimming turns a blank avatar url into an empty one.
    std::vector<ReelSearchRow> people;
    for (const auto& p : lookup_->people())
        people.push_back({QStringLiteral("reelSearchPerson_") + p.userId, AppRoutes::knightPagePath(p.userId), p.displayName,
                          QString::number(p.clipCount) + tr2(QStringLiteral(" مقطع"), QStringLiteral(" clips")),
                          p.avatarUrl.value_or(QString()).trimmed(), QStringLiteral("person"), false});
    // Showrooms carry no avatar url and name the storefront icon instead. A missing account number
    // gives an empty subtitle, which makes the delegate centre the title.
    std::vector<ReelSearchRow> shops;
    for (const auto& s : lookup_->shops())
        shops.push_back({QStringLiteral("reelSearchShop_") + s.businessSlug, AppRoutes::publicShowroomPath(s.businessSlug), s.businessName,
                         s.accountNumber.value_or(QString()), QString(), QStringLiteral("storefront"), s.isVerified});
    // Emptiness is taken from the lookup, not from the local vector, because that vector is moved
    // from in the same call and argument order is not fixed.
    place(people_, peopleList_, lookup_->people().empty(),
          tr2(QStringLiteral("لا أحد بهذا الاسم في Zenvar."), QStringLiteral("Nobody with that name in Zenvar.")), std::move(people));
    place(shops_, shopList_, lookup_->shops().empty(), tr2(QStringLiteral("لا معرض بهذا الاسم."), QStringLiteral("No showroom with that name.")),
          std::move(shops));
}

void ReelSearchScreen::openResult(int row) {
    const auto& reels = grid_->tiles()->reels();
    // Ignores a row outside the current list. The viewer receives the whole list and the id of the
    // tapped reel.
    if (row < 0 || row >= int(reels.size())) return;
    container_.read(platform::hapticsProvider)->selectionClick();
    openReelListViewer(this, container_, reels, reels[std::size_t(row)].id);
}

void ReelSearchScreen::openLocation(const QString& location) {
    container_.read(platform::hapticsProvider)->selectionClick();
    if (auto router = container_.read(goRouterProvider)) router->push(location);
}

ReelBrowsePage* openReelSearchScreen(QWidget* context, di::ProviderContainer& container) {
    // The builder links the screen to its page before returning it, so the top bar's button has a
    // page to leave. The result can be null, hence the check that follows.
    auto* page = ReelBrowsePage::open(context, [&container](ReelBrowsePage* page) -> QWidget* {
        auto* screen = new ReelSearchScreen(container);
        screen->setPage(page);
        return screen;
    });
    if (page) page->stepAsideFor(container.read(goRouterProvider).get());
    return page;
}

const di::FutureProvider<ReelDiscover> reelDiscoverProvider{
    "reelDiscoverProvider",
    [](di::Ref& ref) -> QCoro::Task<ReelDiscover> {
        auto repository = ref.watch(zenvarRepositoryProvider);
        // The inner lambda captures nothing and takes the repository as a parameter, which is
        // copied into the coroutine frame. A capture would live in the temporary lambda object and
        // be gone once the coroutine resumed after a suspension.
        return [](std::shared_ptr<ZenvarRepository> r) -> QCoro::Task<ReelDiscover> { co_return co_await r->fetchDiscover(); }(repository);
    },
    /*autoDispose=*/true};
