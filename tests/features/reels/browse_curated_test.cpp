/*
 * Checks how curated reel sections and collections are fetched, read and cached. The HTTP tests
 * feed one fake reply at a time to a repository and compare the error code it raises, so transport
 * failures, refused answers and badly shaped bodies stay distinguishable. Further tests read
 * single records from JSON and run the sample repositories in two languages. The last test puts
 * counting repositories into a provider container, where one shared log shows which fetches happen
 * and in what order.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/home/data/home_services.h"
#include "app/features/reels/browse/collections/reel_collections_repository.h"
#include "app/features/reels/browse/reel_browse_module.h"
#include "app/features/reels/browse/sections/home_sections_repository.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Gives each test its own backend and a client bound to that backend's address. GoogleTest builds
// a fresh fixture for each test, so registered replies and logged requests do not carry over.
class BrowseCuratedHttpTest : public ::testing::Test {
protected:
    // The backend has to start first because the client's options need its base URL.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    // Turns the outcome of a task into a string, so success and failure can share one column of a
    // case table. E is named by the caller and T is deduced from the task. An exception of another
    // type is not caught here and fails the test.
    template <class E, class T>
    std::string code(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const E& e) {
            return e.code().toStdString();
        }
        // Reached only when the task finished without throwing. The value itself is dropped, so
        // "ok" says the reply was accepted, not what it contained.
        return "ok";
    }
    // Declared before the client, so it is destroyed after the fixture's own hold on the client is
    // released.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// A bare member without outer braces, meant to be spliced into a data object. The two constants
// below it are complete objects.
const char* kBrowseSection = R"("section":{"slug":"s","title":"S"})";
const char* kBrowseReel = R"({"id":"r1","title":"T","videoUrl":"https://v/1","durationMs":1500})";
// The fractional sortOrder and the null description are deliberate inputs: the list test expects 2
// and no value from them.
const char* kBrowseCollection = R"({"id":"c1","slug":"c","title":"C","sortOrder":2.9,"reelCount":3,"description":null})";

}  // namespace

// Each reply is served to both the list route and the reels route, so a row states what two
// different readers make of the same bytes. A body that is right for one is usually malformed for
// the other.
TEST_F(BrowseCuratedHttpTest, SectionFailuresAndStrictReplies) {
    HttpHomeReelSectionsRepository repo(client);
    const QByteArray goodReels = QByteArray(R"({"success":true,"data":{)") + kBrowseSection + R"(,"reels":[)" + kBrowseReel + "]}}";
    struct Case {
        FakeReply reply;
        const char* sections;
        const char* reels;
    };
    // The rows fall into three groups: 4xx statuses give an unavailable code, a 503 or a dropped
    // connection gives a network code, and a 200 with the wrong shape gives a malformed code
    // naming the field. The shape is checked before the success flag: success false with a valid
    // section gives section_unavailable, while success false without a section is reported as
    // malformed.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "sections_unavailable", "sections_unavailable"},
        {FakeReply::json(403, "{}"), "sections_unavailable", "sections_unavailable"},
        {FakeReply::json(409, "{}"), "sections_unavailable", "sections_unavailable"},
        {FakeReply::json(503, "{}"), "sections_network_error", "sections_network_error"},
        {FakeReply::drop(), "sections_network_error", "sections_network_error"},
        {FakeReply::text(200, ""), "malformed_sections: empty response body", "malformed_sections: empty response body"},
        {FakeReply::json(200, R"({"success":false,"data":{"sections":[]}})"), "sections_unavailable",
         "malformed_section_reels: HomeSectionReelsData.section must be an object"},
        {FakeReply::json(200, R"({"success":true})"), "malformed_sections: HomeSectionsResponse.data must be an object",
         "malformed_section_reels: HomeSectionReelsResponse.data must be an object"},
        {FakeReply::json(200, R"({"success":true,"data":{"sections":[{"slug":"s"}]}})"), "malformed_sections: HomeSection.title must be a text",
         "malformed_section_reels: HomeSectionReelsData.section must be an object"},
        // One reel with a blank address fails the whole section.
        {FakeReply::json(200, QByteArray(R"({"success":true,"data":{)") + kBrowseSection + R"(,"reels":[)" + kBrowseReel +
                                  R"(,{"id":"r2","title":"T","videoUrl":"  ","durationMs":1}]}})"),
         "malformed_sections: HomeSectionsData.sections must be a list",
         "malformed_section_reels: HomeSectionReel.videoUrl must be a non-empty url"},
        {FakeReply::json(200, QByteArray(R"({"success":false,"data":{)") + kBrowseSection + R"(,"reels":[]}})"),
         "malformed_sections: HomeSectionsData.sections must be a list", "section_unavailable"},
        {FakeReply::json(200, goodReels), "malformed_sections: HomeSectionsData.sections must be a list", "ok"},
    };
    for (const auto& c : cases) {
        // Routes are registered again on every pass, and the expectations rely on the newest reply
        // being the one served.
        backend->on("GET", "/api/v1/home-reel-sections", c.reply);
        // The route is registered with the decoded path, while the log keeps the target as it was
        // sent. That is why the check after the loop sees percent escapes.
        backend->on("GET", "/api/v1/home-reel-sections/a b/c/reels", c.reply);
        EXPECT_EQ(code<HomeReelSectionsException>(repo.fetchSections()), std::string(c.sections));
        EXPECT_EQ(code<HomeReelSectionsException>(repo.fetchSectionReels(QStringLiteral("a b/c"))), std::string(c.reels));
    }
    // The slug travels as one segment.
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/home-reel-sections/a%20b%2Fc/reels"));
    // Emptied so that the check below can prove that no request went out for the next slug.
    backend->clearLog();
    // Percent encoding leaves dots alone, so ".." would remain a parent-directory segment in the
    // path. The repository refuses it before sending and reports it with the network code.
    EXPECT_EQ(code<HomeReelSectionsException>(repo.fetchSectionReels(QStringLiteral(".."))), "sections_network_error");
    EXPECT_TRUE(backend->log().isEmpty());
}

// Separates what a section reel must have from what it tolerates: a missing duration is an error,
// while odd values in the optional fields fall back or are skipped.
TEST(BrowseCuratedRead, SectionReelFields) {
    const auto read = [](const char* text) { return HomeSectionReel::fromJson(json::parse(text).value.toObject()); };
    // 1500 ms is 1.5 s and rounds up to 2.
    EXPECT_EQ(read(kBrowseReel).toFeedReel().durationSeconds, 2);
    // 1499.9 ms has to give 1. Rounding it to 1500 ms first would wrongly end at 2 seconds.
    EXPECT_EQ(read(R"({"id":"r","title":"T","videoUrl":"https://v","durationMs":1499.9})").toFeedReel().durationSeconds, 1);
    // Each optional field carries something irregular. The count is text with spaces and still
    // reads as 7, the reaction with a text count is skipped, 2.7 is cut to 2, the number among the
    // reactions is dropped, and the text "true" does not count as a boolean.
    const HomeSectionReel r = read(R"({"id":"r","title":"T","videoUrl":"https://v","durationMs":0,"commentCount":" 7 ",
        "reactionCounts":{"LIKE":3,"WOW":"many","LOVE":2.7},"myReactions":["LIKE",4],"bookmarked":"true"})");
    EXPECT_EQ(r.commentCount, 7);
    EXPECT_EQ(r.reactionCounts, (std::vector<std::pair<QString, qint64>>{{"LIKE", 3}, {"LOVE", 2}}));
    EXPECT_EQ(r.myReactions, QStringList{"LIKE"});
    EXPECT_FALSE(r.bookmarked);
    // Text that is no number gives a count of 0 instead of failing the record.
    EXPECT_EQ(read(R"({"id":"r","title":"T","videoUrl":"https://v","durationMs":0,"commentCount":"many"})").commentCount, 0);
    // A duration of 0 was accepted above, but a missing one is refused, so the reader must not
    // treat the two alike.
    EXPECT_THROW(read(R"({"id":"r","title":"T","videoUrl":"https://v"})"), ReelFormatError);
    // The source and the reel type are absent from the JSON above, so the conversion has to supply
    // them.
    const FeedReel f = r.toFeedReel();
    EXPECT_EQ(f.source, ReelSource::merchant);
    EXPECT_EQ(f.reelType, ReelType::explainer);
    EXPECT_TRUE(f.tags.isEmpty());
    // Written back under the same keys, read again to the same record.
    EXPECT_EQ(HomeSectionReel::fromJson(r.toJson()).toFeedReel(), f);
}

// Follows the same scheme as the section test, with one reply for both routes and two expected
// codes in each row.
TEST_F(BrowseCuratedHttpTest, CollectionFailuresAndStrictReplies) {
    HttpReelCollectionsRepository repo(client);
    // An id and a videoUrl are enough for a reel here, whereas a section reel also needs its
    // duration. Collection reels go through the feed reader, as the FeedReel prefix in the error
    // below shows.
    const QByteArray reels = QByteArray(R"({"success":true,"data":{"collection":)") + kBrowseCollection +
                             R"(,"reels":[{"id":"reel_1","videoUrl":"https://v/1"}]}})";
    struct Case {
        FakeReply reply;
        const char* list;
        const char* one;
    };
    // A malformed code names the first field that failed. For a body with neither a collection nor
    // reels that field is reels, so the reader looks at the list before the collection object. As
    // with sections, success false matters only once the shape is right: it then gives
    // collection_unavailable.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "collections_unavailable", "collections_unavailable"},
        {FakeReply::json(403, "{}"), "collections_unavailable", "collections_unavailable"},
        {FakeReply::json(422, "{}"), "collections_unavailable", "collections_unavailable"},
        {FakeReply::json(500, "{}"), "collections_network_error", "collections_network_error"},
        {FakeReply::text(200, ""), "malformed_collections: empty response body", "malformed_collections: empty response body"},
        {FakeReply::json(200, R"({"success":false,"data":{"collections":[]}})"), "collections_unavailable",
         "malformed_collection_reels: CollectionReelsData.reels must be a list"},
        {FakeReply::json(200, R"({"success":true,"data":{"collections":[{"id":"c","slug":"c","title":"C","sortOrder":1}]}})"),
         "malformed_collections: ReelCollection.reelCount must be a number", "malformed_collection_reels: CollectionReelsData.reels must be a list"},
        // A reel the feed reader refuses fails the collection: none of it is shown.
        {FakeReply::json(200, QByteArray(R"({"success":true,"data":{"collection":)") + kBrowseCollection +
                                  R"(,"reels":[{"id":"reel_1","videoUrl":"https://v/1"},{"id":"reel_2"}]}})"),
         "malformed_collections: ReelCollectionsData.collections must be a list",
         "malformed_collection_reels: FeedReel.videoUrl must be a text"},
        {FakeReply::json(200, QByteArray(R"({"success":false,"data":{"collection":)") + kBrowseCollection + R"(,"reels":[]}})"),
         "malformed_collections: ReelCollectionsData.collections must be a list", "collection_unavailable"},
        {FakeReply::json(200, reels), "malformed_collections: ReelCollectionsData.collections must be a list", "ok"},
    };
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/reel-collections", c.reply);
        backend->on("GET", "/api/v1/reel-collections/x y/reels", c.reply);
        EXPECT_EQ(code<ReelCollectionsException>(repo.fetchCollections()), std::string(c.list));
        EXPECT_EQ(code<ReelCollectionsException>(repo.fetchCollectionReels(QStringLiteral("x y"))), std::string(c.one));
    }
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/reel-collections/x%20y/reels"));
    // The last reply of the loop has no collections list, so the route needs a good one before the
    // fields can be checked.
    backend->on("GET", "/api/v1/reel-collections",
                FakeReply::json(200, QByteArray(R"({"success":true,"data":{"collections":[)") + kBrowseCollection + "]}}"));
    const auto list = runTask(repo.fetchCollections());
    // Must be an ASSERT, because the lines below index the first element.
    ASSERT_EQ(list.size(), 1u);
    // The 2.9 in the sample loses its fraction; rounding would give 3.
    EXPECT_EQ(list[0].sortOrder, 2);
    EXPECT_EQ(list[0].reelCount, 3);
    // The description was an explicit null and the cover was left out of the JSON. Both must end
    // up as no value.
    EXPECT_FALSE(list[0].description);
    EXPECT_FALSE(list[0].coverImageUrl);
}

// Uses the same two repository objects across a language switch, which shows that titles are
// looked up at each fetch and not fixed at construction.
TEST(BrowseCuratedSamples, FollowTheLanguageAndRefuseUnknownSlugs) {
    // The clip address is the same for every sample, while the cover address is built from the
    // reel's id.
    const ReelDevMedia media{[] { return QStringLiteral("https://media.invalid/clip.mp4"); },
                             [](const QString& id) { return QStringLiteral("https://media.invalid/") + id + QStringLiteral(".png"); }};
    MockHomeReelSectionsRepository sections(media);
    // The repository gets a function, not a list, and takes its reels from the feed samples. The
    // lambda holds its own copy of media, so it does not depend on the local variable.
    MockReelCollectionsRepository collections([media] { return MockFeedRepository(media.clipUrl, media.coverUrl).page(100, 0).reels; });
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(runTask(sections.fetchSections()).front().title, "Start Here");
    const auto start = runTask(sections.fetchSectionReels(QStringLiteral("start-here")));
    // Stops the test before the indexing below if the sample section changes size.
    ASSERT_EQ(start.reels.size(), 2u);
    EXPECT_EQ(start.reels[0].durationSeconds, 120);
    EXPECT_FALSE(start.reels[1].thumbnailUrl);
    const auto protect = runTask(collections.fetchCollectionReels(QStringLiteral("protect-your-deals")));
    QStringList ids;
    // Collects the ids in the order given, so the comparison fails on a reordered collection as
    // well as on a missing reel.
    for (const auto& r : protect.reels) ids << r.id;
    EXPECT_EQ(ids, (QStringList{"reel_eg_001", "reel_eg_004", "reel_eg_005"}));
    // The record returned with the reels must equal the list entry. Both are fetched under the
    // same language, since the title depends on it.
    EXPECT_EQ(protect.collection, runTask(collections.fetchCollections()).front());
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(runTask(sections.fetchSections()).front().title, QStringLiteral("ابدأ من هنا"));
    EXPECT_EQ(runTask(collections.fetchCollections()).front().title, QStringLiteral("احمِ صفقاتك"));
    EXPECT_THROW(runTask(sections.fetchSectionReels(QStringLiteral("nope"))), HomeReelSectionsException);
    // Written out instead of using EXPECT_THROW because the code has to be checked too. An unknown
    // slug must give the same code as a server reply with success false.
    try {
        runTask(collections.fetchCollectionReels(QStringLiteral("nope")));
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE();
    } catch (const ReelCollectionsException& e) {
        EXPECT_EQ(e.code(), "collection_unavailable");
    }
}

namespace {

// Counts what the curated providers fetch, in order.
struct BrowseCountingRepos {
    // Held by pointer so that both repositories and the test work on one list. That makes the
    // order of fetches across the two repositories visible.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    class Sections : public HomeReelSectionsRepository {
    public:
        explicit Sections(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
        QCoro::Task<std::vector<HomeSection>> fetchSections() override {
            *log_ << QStringLiteral("sections");
            // The single slug "s" differs from the slug the provider test listens to, so a fetch
            // made from this list would show in the log as section:s.
            co_return std::vector<HomeSection>{{QStringLiteral("s"), QStringLiteral("S"), std::nullopt, std::nullopt}};
        }
        // The slug is taken by value, which gives the coroutine frame its own copy.
        QCoro::Task<HomeSectionReelsData> fetchSectionReels(QString slug) override {
            *log_ << QStringLiteral("section:") + slug;
            co_return HomeSectionReelsData{};
        }

    private:
        std::shared_ptr<QStringList> log_;
    };
    class Collections : public ReelCollectionsRepository {
    public:
        explicit Collections(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
        QCoro::Task<std::vector<ReelCollection>> fetchCollections() override {
            *log_ << QStringLiteral("collections");
            co_return std::vector<ReelCollection>{};
        }
        QCoro::Task<CollectionReelsData> fetchCollectionReels(QString slug) override {
            *log_ << QStringLiteral("collection:") + slug;
            co_return CollectionReelsData{};
        }

    private:
        std::shared_ptr<QStringList> log_;
    };
    // Builds the container's overrides from the development setup, then appends the counting
    // repositories after whatever addReelBrowseOverrides put in. The caller keeps its own pointer
    // to the timers so that it can move the clock.
    std::vector<di::Override> overrides(std::shared_ptr<FakeReelTimers> timers) const {
        std::vector<di::Override> out{appConfigProvider.overrideWithValue(AppConfig::developmentDefault())};
        addReelBrowseOverrides(AppConfig::developmentDefault(), out);
        // A local copy lets the factories capture the log itself instead of this, so they do not
        // depend on the lifetime of this struct.
        auto l = log;
        out.push_back(homeReelSectionsRepositoryProvider.overrideWith([l](di::Ref&) -> std::shared_ptr<HomeReelSectionsRepository> {
            return std::make_shared<Sections>(l);
        }));
        out.push_back(reelCollectionsRepositoryProvider.overrideWith([l](di::Ref&) -> std::shared_ptr<ReelCollectionsRepository> {
            return std::make_shared<Collections>(l);
        }));
        // Converted to the base pointer by hand, so the value passed has the interface type and
        // not the fake's.
        out.push_back(reelTimersProvider.overrideWithValue(std::shared_ptr<ReelTimers>(timers)));
        return out;
    }
};

}  // namespace

// Listens to two lists and two keyed entries, then checks what a read, an invalidation and a full
// refresh each cause to be fetched. The four subscriptions stay in scope to the end, so the
// providers are in use throughout.
TEST(BrowseCuratedProviders, KeptForTheRunAndRenewedInOrderByTheRefresh) {
    BrowseCountingRepos repos;
    auto timers = std::make_shared<FakeReelTimers>();
    di::ProviderContainer c(repos.overrides(timers));
    auto s1 = c.listen<di::AsyncValue<std::vector<HomeSection>>>(homeReelSectionsControllerProvider, [](auto, auto&) {});
    auto s2 = c.listen<di::AsyncValue<HomeSectionReelsData>>(homeReelSectionReelsControllerProvider(QStringLiteral("a")), [](auto, auto&) {});
    auto s3 = c.listen<di::AsyncValue<std::vector<ReelCollection>>>(reelCollectionsControllerProvider, [](auto, auto&) {});
    auto s4 = c.listen<di::AsyncValue<CollectionReelsData>>(collectionReelsControllerProvider(QStringLiteral("b")), [](auto, auto&) {});
    // The fakes answer without suspending, so the four fetches are already logged when the listens
    // return.
    EXPECT_EQ(repos.log->size(), 4);
    repos.log->clear();

    // A second reader takes the kept values; a retry of the list does not touch a collection.
    c.read(homeReelSectionsControllerProvider);
    c.read(collectionReelsControllerProvider(QStringLiteral("b")));
    // The provider still has a listener, so invalidating it fetches again without another read.
    // The log then holds that one entry, which also proves that the two reads above fetched
    // nothing.
    c.invalidate(reelCollectionsControllerProvider);
    EXPECT_EQ(*repos.log, QStringList{"collections"});
    repos.log->clear();

    // Each list is renewed before its keyed entries. The slugs are those being listened to, "a"
    // and "b", not the "s" found in the fetched list.
    runTask(refreshHomeReelSections(c));
    EXPECT_EQ(*repos.log, (QStringList{"sections", "section:a", "collections", "collection:b"}));

    // Resumes 10 s apart refresh once; 31 s after the first, again.
    auto throttle = c.read(resumeRefreshThrottleProvider);
    EXPECT_TRUE(throttle->allow());
    timers->advance(10000);
    EXPECT_FALSE(throttle->allow());
    // 10000 + 21000 ms puts the clock 31 s after the first allowed call.
    timers->advance(21000);
    EXPECT_TRUE(throttle->allow());
    // Every read must give the same object, because a new throttle would have forgotten the last
    // refresh.
    EXPECT_EQ(c.read(resumeRefreshThrottleProvider), throttle);
}
