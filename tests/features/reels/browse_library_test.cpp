/*
 * Checks the paged lists of saved and liked reels, and the chips and menu entries of a user's own
 * clips. The pager tests use a repository that holds each page back until the test releases it, so
 * the controller can be examined while a fetch is running. Other tests send the HTTP repository
 * through a fake backend to compare error codes, and use the development providers to see
 * bookmarks and likes turn up in the lists.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/async_completion.h"
#include "app/core/network/dio_client.h"
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/browse/account/reels_account_screen.h"
#include "app/features/reels/browse/account/my_reels_list.h"
#include "app/features/reels/browse/library/reel_library.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/core/l10n/runtime_localizations.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// The id depends only on the number, so pages built from overlapping ranges contain true repeats.
FeedReel libraryReel(int n) {
    FeedReel r;
    r.id = QStringLiteral("r%1").arg(n);
    r.videoUrl = QStringLiteral("https://v/") + r.id;
    return r;
}

// Pages handed out by the test, recording each offset asked for.
class HeldLibraryPages : public ReelLibraryRepository {
public:
    // Notes the offset, then suspends until the test completes the matching entry in answers. A
    // page completes the fetch and std::nullopt makes it throw, so the test decides both the
    // moment and the outcome.
    QCoro::Task<FeedData> fetchPage(ReelLibraryKind, int limit, int offset) override {
        offsets.push_back(offset);
        EXPECT_EQ(limit, kPageSize);
        net::SharedCompletion<std::optional<FeedData>> answer;
        // Stored before the wait, otherwise the test would have nothing to complete. The stored
        // copy and the awaited one must share their state for the coroutine to wake.
        answers.push_back(answer);
        const auto page = co_await answer.wait();
        if (!page) throw ReelLibraryException(QStringLiteral("network"));
        co_return *page;
    }
    // The range is half open: page(17, 37, true) holds r17 to r36, which is 20 reels.
    FeedData page(int from, int to, bool more) {
        FeedData d;
        for (int i = from; i < to; ++i) d.reels.push_back(libraryReel(i));
        d.hasMore = more;
        return d;
    }
    std::vector<int> offsets;
    // The index follows the order of the fetches, so answers[1] belongs to offsets[1].
    std::vector<net::SharedCompletion<std::optional<FeedData>>> answers;
};

// Needs a state that already holds data, since the result of data() is dereferenced without a
// check.
QStringList libraryIds(const ReelLibraryController& c) {
    QStringList out;
    for (const auto& r : c.state().data()->reels) out << r.id;
    return out;
}

}  // namespace

// The next offset has to count the rows the server sent, not the reels kept after repeats are
// removed. Otherwise each repeat would make the following request overlap the pages already read.
TEST(BrowseLibraryPager, OffsetCountsRepeatsAndOneFetchAtATime) {
    auto repo = std::make_shared<HeldLibraryPages>();
    // Constructing the controller starts the first load, which is why offset 0 is on record before
    // anything else is called.
    ReelLibraryController c(repo, ReelLibraryKind::saved);
    EXPECT_TRUE(c.state().isLoading());
    runTask(c.loadMore());  // nothing while the first load runs
    ASSERT_EQ(repo->offsets, std::vector<int>{0});
    FeedData first = repo->page(0, 20, true);
    first.reels.push_back(libraryReel(5));  // a repeat inside the page keeps its first place
    // 21 rows arrive and one is a repeat, so 20 reels are listed while the offset moves to 21.
    repo->answers[0].complete(first);
    EXPECT_EQ(c.state().data()->reels.size(), 20u);
    EXPECT_EQ(c.offset(), 21);

    // Started without waiting, because the page is released only further down. Running it to the
    // end here would block.
    auto a = test_support::startTask(c.loadMore());
    auto b = test_support::startTask(c.loadMore());  // busy: sends nothing
    ASSERT_EQ(repo->offsets, (std::vector<int>{0, 21}));
    // The page has 20 rows, of which r17, r18 and r19 are known. The list grows from 20 to 37 and
    // the offset from 21 to 41.
    repo->answers[1].complete(repo->page(17, 37, true));  // 3 repeats of the first page
    EXPECT_EQ(c.state().data()->reels.size(), 37u);
    EXPECT_EQ(c.offset(), 41);
    // Looks across the seam between the pages: r18 and r19 keep their places from the first page
    // and r20 follows directly.
    EXPECT_EQ(libraryIds(c).mid(18, 3), (QStringList{"r18", "r19", "r20"}));

    // A failed page leaves no trace; the next call asks the same offset.
    auto failing = test_support::startTask(c.loadMore());
    repo->answers[2].complete(std::nullopt);
    // The call has to finish even though the fetch threw; a busy mark left behind would block the
    // retry below.
    EXPECT_TRUE(failing->done);
    EXPECT_EQ(c.state().data()->reels.size(), 37u);
    auto again = test_support::startTask(c.loadMore());
    EXPECT_EQ(repo->offsets.back(), 41);
    // One last reel with hasMore false, which ends the paging.
    repo->answers[3].complete(repo->page(37, 38, false));
    // The count is taken first, so the check below does not depend on how many fetches came
    // before.
    const std::size_t asked = repo->offsets.size();
    runTask(c.loadMore());
    EXPECT_EQ(repo->offsets.size(), asked);  // no more pages: nothing sent
}

// The controller goes away while its first fetch is still suspended, and the answer comes
// afterwards. The resumed code must neither touch the destroyed controller nor call its listener.
TEST(BrowseLibraryPager, ADisposedControllerPublishesNothing) {
    auto repo = std::make_shared<HeldLibraryPages>();
    int published = 0;
    {
        // The inner scope destroys the controller while the test's own pointer keeps the
        // repository and its pending answer alive.
        ReelLibraryController c(repo, ReelLibraryKind::liked);
        c.addListener([&published](const auto&, const auto&) { ++published; });
    }
    repo->answers[0].complete(repo->page(0, 3, false));
    EXPECT_EQ(published, 0);
}

TEST(BrowseLibraryHttp, PathsAndCodes) {
    auto backend = test_support::startFakeBackend();
    HttpReelLibraryRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // Only 403 and 404 count as unavailable among the statuses here; 409 and 500 are generic. A
    // success flag of false gives unavailable only when the data is well formed, and without data
    // the same flag is generic.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "unavailable"},
        {FakeReply::json(403, "{}"), "unavailable"},
        {FakeReply::json(500, "{}"), "generic"},
        {FakeReply::json(409, "{}"), "generic"},
        {FakeReply::drop(), "network"},
        {FakeReply::text(200, ""), "generic"},
        {FakeReply::json(200, R"({"success":false})"), "generic"},
        {FakeReply::json(200, R"({"success":false,"data":{"reels":[],"total":0,"hasMore":false}})"), "unavailable"},
        {FakeReply::json(200, R"({"success":true,"data":{"reels":[{"id":"a","videoUrl":"https://v"}],"total":1,"hasMore":false}})"), "ok"},
    };
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/reels/bookmarks", c.reply);
        backend->on("GET", "/api/v1/reels/liked", c.reply);
        // Both kinds get the same reply and must give the same code. Liked runs last, so the final
        // logged target is the liked path.
        for (auto kind : {ReelLibraryKind::saved, ReelLibraryKind::liked}) {
            std::string got = "ok";
            try {
                runTask(repo.fetchPage(kind, 5, 40));
            } catch (const ReelLibraryException& e) {
                got = e.code().toStdString();
            }
            EXPECT_EQ(got, c.code);
        }
    }
    // The calls passed a limit of 5, yet the request carries limit=20, while the offset of 40 is
    // sent as given.
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/reels/liked?limit=20&offset=40"));
}

// Reads clips from small JSON objects and compares the labels and action keys in order, because
// both are shown in that order.
TEST(BrowseAccountClips, StatusChipsAndMenuEntries) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    const auto read = [](const char* text) { return OwnClip::fromJson(json::parse(text).value.toObject()); };
    const auto labels = [](const OwnClip& c) {
        QStringList out;
        for (const auto& chip : ownClipChips(c)) out << chip.label;
        return out;
    };
    // A profile-only clip is labelled like a published one, and the view count is written without
    // digit grouping.
    EXPECT_EQ(labels(read(R"({"id":"a","videoUrl":"v","status":"PROFILE_ONLY","viewCount":1234})")), (QStringList{"Published", "1234 ▶"}));
    // Without a status the clip counts as in review. The view chip comes last and shows 0 when the
    // count is missing.
    EXPECT_EQ(labels(read(R"({"id":"a","videoUrl":"v","isScheduled":true,"pinnedAt":"t"})")), (QStringList{"In review", "Scheduled", "Pinned", "0 ▶"}));
    EXPECT_EQ(labels(read(R"({"id":"a","videoUrl":"v","status":"REJECTED"})")).front(), "Rejected");
    // A view count given as text is refused and not converted.
    EXPECT_THROW(read(R"({"id":"a","videoUrl":"v","viewCount":"12"})"), ReelFormatError);

    const auto keys = [](const OwnClip& c) {
        QStringList out;
        for (const auto& [key, label] : ReelsAccountScreen::actionsFor(c)) out << key;
        return out;
    };
    // The menu of a clip without a link; the other cases are measured against it.
    const QStringList plain{"my_reel_action_edit", "my_reel_action_pin", "my_reel_action_analytics", "my_reel_action_link", "my_reel_action_delete"};
    EXPECT_EQ(keys(read(R"({"id":"a","videoUrl":"v","madeFromProduct":true})")), plain);  // made from a product, link removed
    // A link type together with a target adds the unlink entry, placed between link and delete.
    EXPECT_EQ(keys(read(R"({"id":"a","videoUrl":"v","ctaType":"DEAL_TEMPLATE","ctaTargetId":"t"})")),
              (QStringList{"my_reel_action_edit", "my_reel_action_pin", "my_reel_action_analytics", "my_reel_action_link", "my_reel_action_unlink",
                           "my_reel_action_delete"}));
    // The remake entry needs both the product mark and a link. It takes index 5, right after
    // unlink.
    EXPECT_EQ(keys(read(R"({"id":"a","videoUrl":"v","ctaType":"DEAL_TEMPLATE","ctaTargetId":"t","madeFromProduct":true})")).at(5),
              "my_reel_action_remake");
    EXPECT_EQ(keys(read(R"({"id":"a","videoUrl":"v","ctaType":"DEAL_TEMPLATE","ctaTargetId":""})")), plain);
    // The language is set through a static call and outlives this test, so tests that compare
    // texts have to choose their own first.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(BrowseLibraryDev, ListsTheSamplesSavedAndLikedInTheRun) {
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig::developmentDefault())});
    auto library = c.read(reelLibraryRepositoryProvider);
    // Fetches the first page anew on each call, so every check sees the current state and not an
    // earlier list.
    const auto ids = [&](ReelLibraryKind kind) {
        QStringList out;
        for (const FeedReel& r : runTask(library->fetchPage(kind, ReelLibraryRepository::kPageSize, 0)).reels) out << r.id;
        return out;
    };
    EXPECT_TRUE(ids(ReelLibraryKind::saved).isEmpty());
    EXPECT_TRUE(ids(ReelLibraryKind::liked).isEmpty());

    // The last argument is the state before the toggle: false adds the bookmark here, and true
    // takes it away further down.
    runTask(c.read(reelBookmarkControllerProvider.notifier)->toggle(QStringLiteral("reel_eg_004"), false));
    runTask(c.read(reelBookmarkControllerProvider.notifier)->toggle(QStringLiteral("reel_eg_002"), false));
    runTask(c.read(reelReactionControllerProvider.notifier)->toggleLike(QStringLiteral("reel_eg_003"), 0, false));
    // reel_eg_004 was saved first but is listed second, so the list does not follow the order of
    // saving.
    EXPECT_EQ(ids(ReelLibraryKind::saved), (QStringList{QStringLiteral("reel_eg_002"), QStringLiteral("reel_eg_004")}));
    // The like must appear only here; the check above has already shown that it is not among the
    // saved reels.
    EXPECT_EQ(ids(ReelLibraryKind::liked), QStringList{QStringLiteral("reel_eg_003")});

    // Taken back, it leaves the list.
    runTask(c.read(reelBookmarkControllerProvider.notifier)->toggle(QStringLiteral("reel_eg_004"), true));
    EXPECT_EQ(ids(ReelLibraryKind::saved), QStringList{QStringLiteral("reel_eg_002")});
}
