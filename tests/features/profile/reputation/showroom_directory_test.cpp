/*
 * Checks the showroom directory from the raw JSON reply up to the follow button on screen. The
 * first test feeds replies to the parser and then runs the repository against a fake HTTP backend,
 * comparing results, the query sent and the error codes. The second drives the query debounce with
 * hand-fired timers, so no real time passes. The last puts a list held in memory and a recording
 * follow call into a provider container, and checks that a press reaches the label only by way of
 * a reloaded list. The display language is set through a static call, so the tests that read
 * English text choose it first and switch to Arabic at the end.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSet>

#include "app/core/contracts/knight_follow.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/profile/reputation/data/showroom_directory.h"
#include "app/features/profile/reputation/presentation/showrooms_screen.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

TEST(ShowroomDirectoryTest, HitsCodesAndQueries) {
    const auto body = [](const char* t) { return json::parse(QByteArray(t)).value; };
    // Entries that are not objects are dropped at both levels: the 7 goes from the results,
    // leaving two hits of three, and the 3 goes from the offerings, leaving two.
    const auto hits = ShowroomDirectoryRepository::hits(
        body(R"({"data":{"results":[{"businessSlug":"a","isVerified":"true","offerings":[{"title":"x"},{"priceMinor":12.5},3]},7,{"businessName":"B"}]}})"),
        u"results");
    ASSERT_EQ(hits.size(), 2u);
    // A missing name becomes an empty string and does not cost the hit its place in the list.
    EXPECT_EQ(hits[0].businessName, QString());
    // The reply holds the string "true", and only a JSON boolean counts as verified.
    EXPECT_FALSE(hits[0].isVerified);
    ASSERT_EQ(hits[0].offerings.size(), 2u);
    // Prices are kept as text: an absent priceMinor becomes "0", while the number 12.5 keeps its
    // fraction as "12.5".
    EXPECT_EQ(hits[0].offerings[0].priceMinor, QStringLiteral("0"));
    EXPECT_EQ(hits[0].offerings[1].priceMinor, QStringLiteral("12.5"));
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Minor units are hundredths, so "123456" is shown as 1,234.56 with a thousands separator.
    // "12.5" is no whole count of minor units and gets a dash instead of a rounded price.
    EXPECT_EQ(showroomOfferingPrice(hits[0].offerings[0]), QStringLiteral("0.00 EGP"));
    EXPECT_EQ(showroomOfferingPrice(hits[0].offerings[1]), QStringLiteral("—"));
    EXPECT_EQ(showroomOfferingPrice({QString(), QStringLiteral("123456")}), QStringLiteral("1,234.56 EGP"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // A container that is missing or of the wrong type reads as no results. A field of the wrong
    // type inside a hit is treated more strictly: the numeric accountNumber below throws.
    EXPECT_TRUE(ShowroomDirectoryRepository::hits(body(R"({"data":[]})"), u"results").empty());
    EXPECT_TRUE(ShowroomDirectoryRepository::hits(body(R"({"data":{"results":{}}})"), u"results").empty());
    EXPECT_TRUE(ShowroomDirectoryRepository::hits(body("{}"), u"results").empty());
    EXPECT_THROW(ShowroomDirectoryRepository::hits(body(R"({"data":{"results":[{"accountNumber":5}]}})"), u"results"), ShowroomFormatError);

    auto backend = test_support::startFakeBackend();
    ShowroomDirectoryRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));
    // The query is trimmed before its length is judged, so " a " counts as one character and gives
    // an empty list.
    EXPECT_TRUE(runTask(repo.search(QStringLiteral(" a "))).empty());
    EXPECT_TRUE(backend->log().isEmpty());  // one character: no request
    backend->on("GET", QStringLiteral("/api/v1/showroom/search"), FakeReply::json(200, R"({"data":{"results":[{"businessSlug":"s"}]}})"));
    EXPECT_EQ(runTask(repo.search(QStringLiteral(" mo "))).size(), 1u);
    // " mo " goes out trimmed, together with a fixed limit of 20.
    EXPECT_EQ(backend->log().last().query, QByteArray("q=mo&limit=20"));
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // The code may be the error value itself or sit in error.code. An empty code, or a body with
    // no JSON in it, falls back to "unavailable".
    for (const Case& c : {Case{FakeReply::json(400, R"({"error":"SLOW_DOWN"})"), "SLOW_DOWN"},
                          Case{FakeReply::json(400, R"({"error":{"code":"BAD"}})"), "BAD"},
                          Case{FakeReply::json(400, R"({"error":{"code":""}})"), "unavailable"},
                          Case{FakeReply::text(500, ""), "unavailable"}}) {
        backend->on("GET", QStringLiteral("/api/v1/showroom/following"), c.reply);
        try {
            runTask(repo.following());
            // Without this line a call that does not throw would pass the case unnoticed.
            ADD_FAILURE() << "no failure for " << c.code;
        } catch (const ShowroomException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
    }
}

TEST(ShowroomDirectoryTest, DebounceSendsOneQueryPerPause) {
    struct Pending {
        int ms;
        std::function<void()> fire;
        bool cancelled = false;
    };
    // Shared ownership lets the cancel closure held by the debounce and this list refer to the
    // same entry, so a cancellation can be seen from the test.
    std::vector<std::shared_ptr<Pending>> timers;
    QStringList applied;
    ShowroomQueryDebounce d(
        [&](int ms, std::function<void()> fire) -> std::function<void()> {
            auto p = std::make_shared<Pending>(Pending{ms, std::move(fire)});
            timers.push_back(p);
            // Cancelling only sets the flag; fire would still run if called, so the test must fire
            // just the entry that is not cancelled.
            return [p] { p->cancelled = true; };
        },
        [&](const QString& q) { applied.append(q); });
    d.changed(QStringLiteral("m"));
    d.changed(QStringLiteral("mo"));
    d.changed(QStringLiteral(" mon "));
    ASSERT_EQ(timers.size(), 3u);
    EXPECT_EQ(timers.back()->ms, 350);
    // Each change cancels the timer before it, so of "m", "mo" and " mon " only the last is left
    // to fire, and it is applied trimmed.
    EXPECT_TRUE(timers[0]->cancelled && timers[1]->cancelled);
    EXPECT_FALSE(timers[2]->cancelled);
    timers[2]->fire();  // the pause ends
    EXPECT_EQ(applied, QStringList{QStringLiteral("mon")});
    // A submitted query is applied at once, with no timer fired in between.
    d.submitted(QStringLiteral(" x "));
    EXPECT_EQ(applied.last(), QStringLiteral("x"));
}

}  // namespace

namespace {

// The followed list the test controls; it counts loads.
class FollowedDirectory : public SampleShowroomDirectory {
public:
    QSet<QString> followed;
    int loads = 0;
    bool failLoad = false;
    QCoro::Task<std::vector<ShowroomHit>> following() override {
        ++loads;
        // The function is a coroutine because of the co_return below, so this exception is stored
        // in the task and reaches whoever awaits it.
        if (failLoad) throw ShowroomException(QStringLiteral("unavailable"));
        std::vector<ShowroomHit> out;
        for (const QString& s : followed) {
            ShowroomHit h;
            h.businessSlug = s;
            out.push_back(h);
        }
        co_return out;
    }
};

}  // namespace

// The label follows the reloaded list, never the press; a failure changes nothing.
TEST(ShowroomFollowButtonTest, FollowsThroughTheListAndKeepsStateOnFailure) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto dir = std::make_shared<FollowedDirectory>();
    QList<QPair<QString, bool>> calls;
    bool refuse = false;
    // The follow lambda refers to locals of the test. They are declared before the container, so
    // they are destroyed after it.
    di::ProviderContainer c({showroomDirectoryRepositoryProvider.overrideWithValue(std::shared_ptr<ShowroomDirectoryRepository>(dir)),
                             knightFollowProvider.overrideWithValue(KnightFollow([&](QString id, bool on) -> QCoro::Task<void> {
                                 // The call is recorded before the refusal is checked, so a
                                 // refused press still counts.
                                 calls.append({id, on});
                                 if (refuse) throw ShowroomException(QStringLiteral("unavailable"));
                                 if (on) dir->followed.insert(QStringLiteral("mona-corner"));
                                 else dir->followed.remove(QStringLiteral("mona-corner"));
                                 co_return;
                             }))});
    // The two ids have different uses: "u/7" is passed to the follow call, while "mona-corner" is
    // the slug looked up in the followed list.
    ShowroomFollowButton b(c, QStringLiteral("u/7"), QStringLiteral("mona-corner"));
    // The button becomes pressable once the first load of the list is done; a click before that
    // would do nothing.
    test_support::spinUntil([&] { return b.button()->isEnabled(); }, 2000);
    EXPECT_FALSE(b.followed());
    EXPECT_EQ(b.button()->objectName(), QStringLiteral("showroomFollow"));
    EXPECT_EQ(b.button()->text(), QStringLiteral("Follow"));

    b.button()->click();
    test_support::spinUntil([&] { return b.followed(); }, 2000);
    EXPECT_EQ(calls, (QList<QPair<QString, bool>>{{QStringLiteral("u/7"), true}}));
    // One load came from building the button and one from the successful follow.
    EXPECT_EQ(dir->loads, 2);
    EXPECT_EQ(b.button()->objectName(), QStringLiteral("showroomUnfollow"));
    EXPECT_EQ(b.button()->text(), QStringLiteral("Following"));
    EXPECT_FALSE(b.busy());

    refuse = true;
    // The button now shows a followed showroom, so this press asks to unfollow (false) and is
    // refused; the followed state has to survive it.
    b.button()->click();
    test_support::spinUntil([&] { return !b.busy(); }, 2000);
    EXPECT_EQ(calls.size(), 2);
    EXPECT_FALSE(calls.last().second);
    EXPECT_TRUE(b.followed());
    EXPECT_EQ(dir->loads, 2);  // no reload after a failure
    EXPECT_TRUE(b.button()->isEnabled());

    // A list that cannot be loaded leaves the button unpressable.
    dir->failLoad = true;
    // Invalidating the provider makes the list load again, and this time the load throws.
    c.invalidate(followedShowroomsProvider);
    test_support::spinUntil([&] { return !b.button()->isEnabled(); }, 2000);
    EXPECT_FALSE(b.button()->isEnabled());
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
