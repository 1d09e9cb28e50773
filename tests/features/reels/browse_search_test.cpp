/*
 * Tests reel search at two levels: the lookup alone, with held answers and a fake clock, and the
 * whole search screen over sample data. In the lookup tests a typed text waits out a debounce,
 * then goes to a people source and a showroom source, whose replies stay pending until the test
 * completes them by index, so the test decides what arrives when. The screen tests submit queries
 * directly, with no typing delay, and then read back whichever widgets are visible. Their expected
 * texts are English, so the fixture picks the language before it builds any widget.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/network/image_cache.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/reels/browse/reel_browse_page.h"
#include "app/features/reels/browse/reel_tile_grid.h"
#include "app/features/reels/browse/search/reel_search_lookup.h"
#include "app/features/reels/browse/search/reel_search_rows.h"
#include "app/features/reels/browse/search/reel_search_screen.h"
#include "app/features/reels/members/widgets/knight_page_screen.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

namespace {

// People and showrooms that answer only when the test says so.
class BrowseHeldPeople : public MockZenvarRepository {
public:
    // Every call records its query and waits on a completion of its own, so answers[n] belongs to
    // asked[n]. The copy in the vector and the local one must stand for the same pending answer,
    // because the test completes the first while the coroutine waits on the second.
    QCoro::Task<std::vector<ReelPerson>> searchPeople(QString query) override {
        asked << query;
        net::SharedCompletion<std::vector<ReelPerson>> answer;
        answers.push_back(answer);
        co_return co_await answer.wait();
    }
    QStringList asked;
    std::vector<net::SharedCompletion<std::vector<ReelPerson>>> answers;
};

class BrowseHeldShowrooms : public SampleShowroomDirectory {
public:
    // The held bool says whether the search fails: true throws, false gives the single "nile" hit
    // whatever was asked.
    QCoro::Task<std::vector<ShowroomHit>> search(QString query) override {
        asked << query;
        net::SharedCompletion<bool> fail;
        fails.push_back(fail);
        if (co_await fail.wait()) throw ShowroomException(QStringLiteral("showroom_search_failed"));
        co_return std::vector<ShowroomHit>{ShowroomHit{QStringLiteral("Nile"), QStringLiteral("nile"), true, std::nullopt, {}}};
    }
    QStringList asked;
    std::vector<net::SharedCompletion<bool>> fails;
};

struct BrowseQuietPlayers : platform::NetworkVideoPlayerFactory {
    std::unique_ptr<platform::NetworkVideoPlayer> create(const QUrl&, platform::VideoFormatHint) override {
        return std::make_unique<QuietVideoPlayer>();
    }
};

ReelPerson browsePerson(const char* id) { return ReelPerson{QString::fromLatin1(id), QString::fromLatin1(id), std::nullopt, false, 0, 2}; }

// The lookup is declared last because its initializer takes the fakes and its callbacks read field
// and changes through this. It is therefore also destroyed first, while everything it refers to
// still exists.
struct BrowseLookupRig {
    std::shared_ptr<BrowseHeldPeople> people = std::make_shared<BrowseHeldPeople>();
    std::shared_ptr<BrowseHeldShowrooms> shops = std::make_shared<BrowseHeldShowrooms>();
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    QString field;
    int changes = 0;
    ReelSearchLookup lookup{people, shops, timers, [this] { return field; }, [this] { ++changes; }};
    // The field is set before the edit is reported, since the lookup can ask for the current text
    // through its callback and must not see the old one.
    void type(const char* text) {
        field = QString::fromUtf8(text);
        lookup.onEdited(field);
    }
};

}  // namespace

// One rig runs through the whole test, so the indices keep counting: 0 is "ab", 1 is "mona", 2 is
// the submitted "nile" and 3 its debounced repeat.
TEST(BrowseSearchLookup, DebouncesAndDropsAnswersForAnotherText) {
    BrowseLookupRig rig;
    rig.type("a");
    // A single character is too short to search, so no timer is even started; two characters are
    // enough.
    EXPECT_EQ(rig.timers->pending(), 0u);
    rig.type("ab");
    // Stopping one millisecond short and then advancing by one pins the exact moment at which the
    // debounce fires.
    rig.timers->advance(ReelSearchLookup::kDebounceMs - 1);
    EXPECT_TRUE(rig.people->asked.isEmpty());
    rig.timers->advance(1);
    EXPECT_EQ(rig.people->asked, QStringList{"ab"});
    EXPECT_EQ(rig.shops->asked, QStringList{"ab"});  // both asked before either answers
    EXPECT_TRUE(rig.lookup.looking());

    // Deleting the text while it waits returns to the hint; the late answer is not shown.
    rig.type("");
    EXPECT_FALSE(rig.lookup.looking());
    // Both halves of the abandoned lookup are answered, so the drop is shown for a complete result
    // and not for one that still waits on the showrooms.
    rig.people->answers[0].complete({browsePerson("late")});
    rig.shops->fails[0].complete(false);
    EXPECT_TRUE(rig.lookup.people().empty());
    EXPECT_TRUE(rig.lookup.lookedUpQuery().isEmpty());

    // A showroom failure counts as none found; the people still arrive.
    rig.type(" mona ");
    rig.timers->advance(ReelSearchLookup::kDebounceMs);
    rig.people->answers[1].complete({browsePerson("u1")});
    EXPECT_TRUE(rig.lookup.looking());  // waits for both
    rig.shops->fails[1].complete(true);
    EXPECT_FALSE(rig.lookup.looking());
    EXPECT_EQ(rig.lookup.lookedUpQuery(), "mona");
    ASSERT_EQ(rig.lookup.people().size(), 1u);
    EXPECT_TRUE(rig.lookup.shops().empty());

    // The keyboard's search looks up at once and the pending debounce still fires; the
    // earlier people stay until the answer for the current text.
    rig.type("nile");
    rig.lookup.onSubmitted(rig.field);
    EXPECT_EQ(rig.people->asked.size(), 3);
    EXPECT_EQ(rig.lookup.people().size(), 1u);
    rig.timers->advance(ReelSearchLookup::kDebounceMs);
    EXPECT_EQ(rig.people->asked.size(), 4);
    // Request 3 for the same text is already out, yet the answer to request 2 is taken: what
    // counts is that the text still matches, not that the request is the newest.
    rig.people->answers[2].complete({});
    rig.shops->fails[2].complete(false);
    EXPECT_TRUE(rig.lookup.people().empty());
    ASSERT_EQ(rig.lookup.shops().size(), 1u);
    EXPECT_EQ(rig.lookup.shops()[0].businessSlug, "nile");
    // The debounced repeat is answered too, so no lookup still waits when the test ends.
    ASSERT_EQ(rig.people->answers.size(), 4u);
    rig.people->answers[3].complete({});
    rig.shops->fails[3].complete(false);
}

// The submit leaves a request in flight and the edit leaves a debounce scheduled, so the lookup is
// destroyed with both kinds of work outstanding. The test keeps its own pointers to the fakes,
// which lets it answer afterwards.
TEST(BrowseSearchLookup, AnAnswerAfterTheScreenWentIsDropped) {
    auto people = std::make_shared<BrowseHeldPeople>();
    auto shops = std::make_shared<BrowseHeldShowrooms>();
    auto timers = std::make_shared<FakeReelTimers>();
    int changes = 0;
    {
        ReelSearchLookup lookup(people, shops, timers, [] { return QStringLiteral("ab"); }, [&changes] { ++changes; });
        lookup.onSubmitted(QStringLiteral("ab"));
        lookup.onEdited(QStringLiteral("ab"));
    }
    EXPECT_EQ(timers->pending(), 0u);
    // The count is taken after destruction because the lookup may report changes while it lives;
    // only a later one would be wrong.
    const int before = changes;
    people->answers[0].complete({browsePerson("u")});
    shops->fails[0].complete(false);
    EXPECT_EQ(changes, before);
}

namespace {

// The window owns the screen and is declared after the container, so the screen is destroyed
// before the container it was given.
class BrowseSearchScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            reelTimersProvider.overrideWithValue(std::shared_ptr<ReelTimers>(timers)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            platform::networkVideoPlayerFactoryProvider.overrideWithValue(std::make_shared<BrowseQuietPlayers>()),
            imageCacheProvider.overrideWithValue(std::make_shared<ImageCache>(1 << 20, [](const QString&) { return false; })),
        });
        window.resize(420, 760);
        screen = new ReelSearchScreen(*container, &window);
        screen->resize(420, 760);
        window.show();
    }
    // The language is set for the whole process, so it is switched to Arabic here rather than left
    // in English for later tests.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Finds the first widget of that name not hidden inside the window, which skips the pages of
    // unselected tabs. Null means none is showing.
    template <class W = QWidget>
    W* shown(const char* name) const {
        for (auto* w : window.findChildren<W*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(&window)) return w;
        return nullptr;
    }
    // Collects all visible messages, so comparing with a one-item list also proves that no second
    // message shows.
    QStringList messages() const {
        QStringList out;
        for (auto* m : window.findChildren<ReelViewerMessage*>())
            if (m->isVisibleTo(&window)) out << m->text();
        return out;
    }
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    ReelSearchScreen* screen = nullptr;
};

}  // namespace

TEST_F(BrowseSearchScreenTest, TabsFollowTheSearchAndResultsOpenOverWhatWasFound) {
    // Before typing: the discovery rows, with the sample members.
    ASSERT_TRUE(shown("reelDiscover"));
    EXPECT_TRUE(shown("reelDiscoverKnight_trusted_user-mona"));
    screen->selectTab(ReelSearchScreen::Tab::people);
    EXPECT_EQ(messages(), QStringList{"Type a word or a tag to search moments."});

    screen->submit(QStringLiteral("zzzz"));
    screen->selectTab(ReelSearchScreen::Tab::clips);
    EXPECT_EQ(messages(), QStringList{"No results for this search."});
    // Widgets released with deleteLater go only when their deferred delete event is handled;
    // without this flush the discovery rows could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("reelDiscover")));  // dropped while not shown
    EXPECT_FALSE(container->exists(reelDiscoverProvider));
    screen->selectTab(ReelSearchScreen::Tab::people);
    EXPECT_EQ(messages(), QStringList{"Nobody with that name in Zenvar."});
    screen->selectTab(ReelSearchScreen::Tab::shops);
    EXPECT_EQ(messages(), QStringList{"No showroom with that name."});

    screen->submit(QStringLiteral("Mona"));
    screen->selectTab(ReelSearchScreen::Tab::people);
    auto* people = shown<ReelSearchRowList>("reelSearchPeople");
    ASSERT_TRUE(people);
    EXPECT_EQ(people->rowOf(QStringLiteral("reelSearchPerson_user-mona")), 0);
    EXPECT_EQ(people->rows()[0].target, "/knights/user-mona");
    EXPECT_EQ(people->rows()[0].subtitle, "3 clips");

    // One character clears the lookups and shows the discovery rows again.
    screen->field()->setText(QStringLiteral("h"));
    Q_EMIT screen->field()->textEdited(QStringLiteral("h"));
    EXPECT_EQ(messages(), QStringList{"Type a word or a tag to search moments."});
    screen->selectTab(ReelSearchScreen::Tab::clips);
    EXPECT_TRUE(shown("reelDiscover"));

    screen->submit(QStringLiteral("how"));
    auto* grid = shown<ReelTileGrid>("reelSearchGrid");
    ASSERT_TRUE(grid);
    const auto found = grid->tiles()->reels();
    ASSERT_GE(found.size(), 2u);
    // Index 1 is used, hence the need for two results, because a viewer that ignored the tapped
    // position would still pass with index 0.
    Q_EMIT grid->tileActivated(1);
    auto* viewer = window.findChild<ReelViewer*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->reels(), found);
    EXPECT_EQ(viewer->activeIndex(), 1);
}

// "Mona Adel" under "Most trusted this week" opens her own page, under her name.
TEST_F(BrowseSearchScreenTest, TheTrustedMemberOpensHerOwnPage) {
    ASSERT_TRUE(shown("reelDiscoverKnight_trusted_user-mona"));
    KnightPageScreen page(*container, QStringLiteral("user-mona"), &window);
    page.resize(420, 760);
    page.show();
    // The name arrives asynchronously and the label may not exist yet, so the event loop runs
    // until both are there.
    ASSERT_TRUE(test_support::spinUntil([&] {
        auto* name = page.findChild<QLabel*>(QStringLiteral("knight_name"));
        return name && name->text() == QStringLiteral("Mona Adel");
    }));
}
