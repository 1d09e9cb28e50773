/*
 * Checks how reactions, saves, reposts and shares go from JSON, through HTTP repositories and
 * controllers that show a change before the server confirms it, to the buttons of the action rail.
 * The HTTP tests register replies on a fake backend and reduce each outcome to a code string. The
 * controller tests use a fake whose requests stay open until the test answers them by index, so
 * the state can be read both during a request and after it. Indices follow the order in which the
 * requests were made, so one request more or less shifts the answers that come after it.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

json::Object actionJson(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

// Flattens each type to "code:sortOrder" in list order, so a single comparison covers the codes,
// the sorting and the dropped entries: code LIKE with order 1 becomes "LIKE:1".
QStringList actionCodes(const std::vector<ReactionType>& types) {
    QStringList out;
    for (const auto& t : types) out << QStringLiteral("%1:%2").arg(t.code).arg(t.sortOrder);
    return out;
}

// Every call waits until the test answers it, in any order.
struct DeferredCall {
    QString op, reelId, code;
    // Empty means unanswered, true lets the request succeed and false makes it throw. The cell is
    // shared because the waiting coroutine keeps its own pointer to it, which stays good when
    // `calls` grows and moves its elements.
    std::shared_ptr<std::optional<bool>> ok = std::make_shared<std::optional<bool>>();
};

// Plays the reaction reporter, the bookmark reporter and the user reel repository at once, so
// requests of different kinds land in one list in the order they were made.
class DeferredActions : public ReelReactionReporter, public ReelBookmarkReporter, public MockUserReelRepository {
public:
    std::vector<DeferredCall> calls;
    // The count of 10 differs from what the repost test reaches by itself (3 + 1 = 4), which shows
    // whether the controller took over the server's value.
    RepostResult repostAnswer{10, true};

    QCoro::Task<> addReaction(QString reelId, QString code) override { return wait("PUT", reelId, code); }
    QCoro::Task<> removeReaction(QString reelId, QString code) override { return wait("DELETE", reelId, code); }
    QCoro::Task<> save(QString reelId) override { return wait("PUT", reelId, QStringLiteral("bookmark")); }
    QCoro::Task<> unsave(QString reelId) override { return wait("DELETE", reelId, QStringLiteral("bookmark")); }
    // Ends at once and is not recorded, so a share takes no index in `calls`.
    QCoro::Task<> recordShare(QString) override { co_return; }
    QCoro::Task<RepostResult> setRepost(QString reelId, bool reposted) override {
        // A refusal throws out of wait(), so `repostAnswer` is returned only after an answer of
        // true. The flag picks the verb and has no effect on the answer.
        co_await wait(reposted ? "POST" : "DELETE", reelId, QStringLiteral("repost"));
        co_return repostAnswer;
    }

    // Answers call `i` and lets the event loop carry the result through.
    void answer(std::size_t i, bool ok) {
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_LT(i, calls.size());
        *calls[i].ok = ok;
        // The condition is never met, so the event loop runs for the full limit of 20. That gives
        // the polling in wait() time to see the answer, and the controller time to finish or to
        // send its next request.
        spinUntil([] { return false; }, 20);
    }
    // Lists verb and code of each request made so far, answered or not. The reel id is left out,
    // so a test with several reels can't tell them apart here.
    QStringList log() const {
        QStringList out;
        for (const auto& c : calls) out << c.op + QLatin1Char(' ') + c.code;
        return out;
    }

private:
    // QCoro tasks start running when they are called, so the request is in `calls` before the
    // first suspension. Tests that look at `calls` right after startTask() depend on that.
    QCoro::Task<> wait(const char* op, QString reelId, QString code) {
        DeferredCall call{QString::fromLatin1(op), reelId, code};
        // The pointer is copied before `call` is moved away. A reference into the vector would not
        // do, since a later push_back may reallocate it while this coroutine still waits.
        auto ok = call.ok;
        calls.push_back(std::move(call));
        while (!ok->has_value()) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The first star reaches the shared optional and the second its bool. Refused saves and
        // reposts throw this same reaction exception.
        if (!**ok) throw ReelReactionException(QStringLiteral("reaction_rejected"));
    }
};

}  // namespace

// ---- reaction types ---------------------------------------------------------------------

TEST(ReelReactionTypes, ReadsEveryListShapeSortsAndDropsDuplicates) {
    // The first four rows put the list under data.reactionTypes, data, items and data.types. In
    // the fourth, the blank code and the bare 7 are skipped, and the tie at 3 is ordered by code,
    // HELPFUL before WILL_TRY. In the fifth, LIKE comes with 5 and with 1; the entry with 1 stays
    // and sorts before HELPFUL at 2. In the sixth, "NaN" drops A, while "2.7" is cut to 2.
    const struct {
        const char* body;
        QStringList codes;
    } cases[] = {
        {R"({"data":{"reactionTypes":[{"code":"LIKE","sortOrder":1}]}})", {"LIKE:1"}},
        {R"({"data":[{"code":"LIKE","sortOrder":1}]})", {"LIKE:1"}},
        {R"({"items":[{"code":"LIKE","sortOrder":1}]})", {"LIKE:1"}},
        {R"({"data":{"types":[{"code":"  "},7,{"code":"WILL_TRY","sortOrder":3},{"code":"HELPFUL","sortOrder":3}]}})",
         {"HELPFUL:3", "WILL_TRY:3"}},
        {R"({"data":[{"code":"LIKE","sortOrder":5},{"code":"HELPFUL","sortOrder":2},{"code":"LIKE","sortOrder":1}]})",
         {"LIKE:1", "HELPFUL:2"}},
        {R"({"data":[{"code":"A","sortOrder":"NaN"},{"code":"B","sortOrder":"2.7"}]})", {"B:2"}},
        {R"({"data":{"other":[]}})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actionCodes(ReactionTypesResponse::fromJson(actionJson(c.body)).types), c.codes) << c.body;
    // Only a real boolean false turns `success` off; the text "no" in the next check leaves it
    // true.
    EXPECT_FALSE(ReactionTypesResponse::fromJson(actionJson(R"({"success":false,"data":[]})")).success);
    EXPECT_TRUE(ReactionTypesResponse::fromJson(actionJson(R"({"success":"no","data":[]})")).success);
}

TEST(ReelReactionTypes, ReadsFallbackKeysAndLabels) {
    // "code" holds a number here, so the code comes from "type", trimmed. "icon" fills the emoji,
    // and the text "2" under "sort_order" is read as the number 2.
    const auto t = ReactionType::fromJson(actionJson(R"({"type":"  HELPFUL ","icon":"👍","sort_order":"2","code":5})"));
    EXPECT_EQ(t.code, QStringLiteral("HELPFUL"));
    EXPECT_EQ(t.emoji, QStringLiteral("👍"));
    EXPECT_EQ(t.sortOrder, 2);
    EXPECT_TRUE(t.labelAr.isEmpty() && t.labelEn.isEmpty());
    EXPECT_EQ(t.rankWeight, 0.0);
    EXPECT_EQ(ReactionType::fromJson(t.toJson()), t);
    // A blank code is an error when a single type is read, while the list reader skips such an
    // entry and keeps the others.
    EXPECT_THROW(ReactionType::fromJson(actionJson(R"({"code":" "})")), ReelFormatError);

    // The Arabic label is set and the English one is empty, so English falls back to the Arabic
    // text. Once the Arabic label holds nothing but spaces, the code itself, "X", is shown.
    ReactionType l{QStringLiteral("X"), {}, {}, QStringLiteral("مفيد"), QString(), 0, 0};
    EXPECT_EQ(l.localizedLabel(QStringLiteral("ar_EG")), QStringLiteral("مفيد"));
    EXPECT_EQ(l.localizedLabel(QStringLiteral("en")), QStringLiteral("مفيد"));
    l.labelAr = QStringLiteral("  ");
    EXPECT_EQ(l.localizedLabel(QStringLiteral("en")), QStringLiteral("X"));
}

// ---- HTTP, on the fake backend ----------------------------------------------------------

class ReelActionsHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        auto options = apiClientOptions(backend->baseUrl());
        // Kept short because the hang() reply never completes: that row of the failure table ends
        // when the client gives up waiting.
        options.receiveTimeoutMs = 400;
        client = buildPlainClient(options);
    }
    // Runs the task to its end and turns the outcome into text: the code of a ReelActionException,
    // or "ok" with the result dropped. Other exception types pass through and fail the test
    // instead of being read as a code.
    template <class T>
    QString code(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const ReelActionException& e) {
            return e.code();
        }
        return QStringLiteral("ok");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

TEST_F(ReelActionsHttpTest, ReactionTypesFailureTable) {
    HttpReactionTypesRepository repo(client);
    const QString path = QStringLiteral("/api/v1/reactions/types");
    // 404, 403 and 400 count as unavailable, while 503 and a timeout count as network errors. A
    // 200 can fail too: an empty body is malformed, and "success": false is unavailable even
    // though the list beside it has an entry.
    const struct {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(404, "{}"), "reaction_types_unavailable"},
        {FakeReply::json(403, "{}"), "reaction_types_unavailable"},
        {FakeReply::json(400, "{}"), "reaction_types_unavailable"},
        {FakeReply::json(503, "{}"), "reaction_types_network_error"},
        {FakeReply::hang(), "reaction_types_network_error"},
        {FakeReply::json(200, ""), "malformed_reaction_types: empty response body"},
        {FakeReply::json(200, R"({"success":false,"data":[{"code":"LIKE"}]})"), "reaction_types_unavailable"},
        {FakeReply::json(200, R"({"data":[{"code":"LIKE"}]})"), "ok"},
    };
    for (const auto& c : cases) {
        backend->on("GET", path, c.reply);
        EXPECT_EQ(code(repo.fetchTypes()), QString::fromLatin1(c.code)) << c.code;
    }
}

TEST_F(ReelActionsHttpTest, ReactionsAndSavesSendTheirVerbsAndReadRefusals) {
    HttpReelReactionReporter reactions(client);
    HttpReelBookmarkReporter saves(client);
    // The id holds a space, which the request has to encode, while the routes are registered with
    // the plain space. An empty 200 body counts as success here, unlike for the reaction types.
    backend->on("PUT", "/api/v1/reels/r 1/reactions/HELPFUL", FakeReply::json(200, ""));
    // The status alone does not decide: a 200 whose body says "success": false has to come out as
    // a rejection.
    backend->on("DELETE", "/api/v1/reels/r 1/reactions/HELPFUL", FakeReply::json(200, R"({"success":false})"));
    backend->on("PUT", "/api/v1/reels/r 1/bookmark", FakeReply::json(200, R"({"success":true})"));
    backend->on("DELETE", "/api/v1/reels/r 1/bookmark", FakeReply::json(500, "{}"));
    EXPECT_EQ(code(reactions.addReaction(QStringLiteral("r 1"), QStringLiteral("HELPFUL"))), QStringLiteral("ok"));
    EXPECT_EQ(code(reactions.removeReaction(QStringLiteral("r 1"), QStringLiteral("HELPFUL"))), QStringLiteral("reaction_rejected"));
    EXPECT_EQ(code(saves.save(QStringLiteral("r 1"))), QStringLiteral("ok"));
    EXPECT_TRUE(code(saves.unsave(QStringLiteral("r 1"))).startsWith(QStringLiteral("bookmark_request_failed: ")));
    // An id cannot leave its path segment.
    EXPECT_EQ(HttpReelBookmarkReporter::bookmarkPath(QStringLiteral("a/b")), QStringLiteral("/api/v1/reels/a%2Fb/bookmark"));
}

TEST_F(ReelActionsHttpTest, RepostReadsTheServersValuesAndMapsFailures) {
    HttpUserReelRepository repo(client);
    backend->on("POST", "/api/v1/reels/r1/repost", FakeReply::json(200, R"({"data":{"repostCount":10,"reposted":true}})"));
    backend->on("DELETE", "/api/v1/reels/r1/repost", FakeReply::json(200, R"({"data":{}})"));
    const auto on = runTask(repo.setRepost(QStringLiteral("r1"), true));
    EXPECT_EQ(on.repostCount, 10);
    EXPECT_TRUE(on.reposted);
    // An empty "data" object is accepted and read as count 0 and not reposted.
    const auto off = runTask(repo.setRepost(QStringLiteral("r1"), false));
    EXPECT_EQ(off.repostCount, 0);
    EXPECT_FALSE(off.reposted);

    // The 403 and 400 rows carry an error code in the body that decides the result. 429 and 404
    // are mapped from the status alone, and a bare 500 ends as unknown.
    const struct {
        int status;
        const char* body;
        UserReelErrorCode code;
    } cases[] = {
        {403, R"({"error":{"code":"USER_REEL_KYC_REQUIRED"}})", UserReelErrorCode::kycRequired},
        {429, "{}", UserReelErrorCode::quotaExceeded},
        {400, R"({"error":{"code":"USER_REEL_DURATION_TOO_LONG"}})", UserReelErrorCode::durationTooLong},
        {404, "{}", UserReelErrorCode::featureOff},
        {500, "{}", UserReelErrorCode::unknown},
    };
    for (const auto& c : cases) {
        backend->on("POST", "/api/v1/reels/r1/repost", FakeReply::json(c.status, c.body));
        try {
            runTask(repo.setRepost(QStringLiteral("r1"), true));
            // Reached when no exception came. Without it, a row that wrongly succeeds would pass
            // unnoticed.
            ADD_FAILURE() << c.status;
        } catch (const UserReelException& e) {
            EXPECT_EQ(e.code(), c.code) << c.status;
        }
    }
    // A 200 without any "data" throws, in contrast to the empty "data" object above.
    backend->on("POST", "/api/v1/reels/r1/repost", FakeReply::json(200, "{}"));
    EXPECT_THROW(runTask(repo.setRepost(QStringLiteral("r1"), true)), UserReelException);
}

// ---- controllers on deferred replies -------------------------------------------------------

TEST(ReelReactionControllerTest, ToggleShowsAtOnceIgnoresPendingTapsAndRollsBack) {
    auto fake = std::make_shared<DeferredActions>();
    ReelReactionController c(fake);
    // startTask() returns while the request is still open, so the next lines see the shown state:
    // 10 + 1 = 11, reacted and pending.
    auto first = startTask(c.toggleLike(QStringLiteral("r1"), 10, false));
    EXPECT_EQ(c.overlayFor(QStringLiteral("r1"))->count, 11);
    EXPECT_TRUE(c.overlayFor(QStringLiteral("r1"))->reacted);
    EXPECT_TRUE(c.overlayFor(QStringLiteral("r1"))->pending);
    // runTask() waits for the end of the task, and nobody answers here. It can return only because
    // the second tap ends without a request.
    runTask(c.toggleLike(QStringLiteral("r1"), 10, false));  // ignored while pending
    EXPECT_EQ(fake->calls.size(), 1u);
    fake->answer(0, false);
    ASSERT_TRUE(first->done);
    EXPECT_TRUE(first->error);
    EXPECT_EQ(*c.overlayFor(QStringLiteral("r1")), (ReactionOverlay{10, false, false, 0}));

    // Taking back a reaction whose count is already 0 stays at 0.
    auto off = startTask(c.toggle(QStringLiteral("r2"), QStringLiteral("HELPFUL"), 0, true));
    // Index 1, because the refused like of r1 is still call 0 in the same fake.
    fake->answer(1, true);
    EXPECT_FALSE(off->error);
    EXPECT_EQ(c.state().value(ReelReactionController::keyFor(QStringLiteral("r2"), QStringLiteral("HELPFUL"))),
              (ReactionOverlay{0, false, false, 0}));
}

TEST(ReelReactionControllerTest, SelectCases) {
    const QString reel = QStringLiteral("r1");
    // These counts already include the member's own reactions, so dropping LIKE gives 5 - 1 = 4
    // and adding HELPFUL gives 2 + 1 = 3.
    const std::vector<std::pair<QString, qint64>> counts{{QStringLiteral("LIKE"), 5}, {QStringLiteral("HELPFUL"), 2}};
    const auto key = [&](const char* code) { return ReelReactionController::keyFor(reel, QString::fromLatin1(code)); };

    {  // a liked reel gets HELPFUL: PUT of it, then DELETE of the like
        auto fake = std::make_shared<DeferredActions>();
        ReelReactionController c(fake);
        auto t = startTask(c.selectReaction(reel, QStringLiteral("HELPFUL"), {QStringLiteral("LIKE")}, counts));
        EXPECT_EQ(c.state().value(key("HELPFUL")), (ReactionOverlay{3, true, true, 0}));
        EXPECT_EQ(c.state().value(key("LIKE")), (ReactionOverlay{4, false, true, 0}));
        EXPECT_EQ(c.selectedReactionCode(reel, {QStringLiteral("LIKE")}), QStringLiteral("HELPFUL"));
        // Both overlays have changed already, but only the PUT has gone out. The DELETE waits for
        // its success, so a refused PUT never costs the member the earlier reaction.
        EXPECT_EQ(fake->log(), QStringList{QStringLiteral("PUT HELPFUL")});
        fake->answer(0, true);
        EXPECT_EQ(fake->log(), (QStringList{QStringLiteral("PUT HELPFUL"), QStringLiteral("DELETE LIKE")}));
        fake->answer(1, true);
        EXPECT_TRUE(t->done && !t->error);
        EXPECT_FALSE(c.state().value(key("LIKE")).pending);
    }
    {  // taking back the selected one also removes the rest; nothing stays selected
        auto fake = std::make_shared<DeferredActions>();
        ReelReactionController c(fake);
        const QStringList mine{QStringLiteral("LIKE"), QStringLiteral("HELPFUL")};
        EXPECT_EQ(c.selectedReactionCode(reel, mine), QStringLiteral("HELPFUL"));  // preference breaks the tie
        auto t = startTask(c.selectReaction(reel, QStringLiteral("HELPFUL"), mine, counts));
        fake->answer(0, true);
        fake->answer(1, true);
        EXPECT_EQ(fake->log(), (QStringList{QStringLiteral("DELETE HELPFUL"), QStringLiteral("DELETE LIKE")}));
        // `mine` still names both codes, so the inactive overlays have to win over the list passed
        // in. Otherwise a code would look selected until the reel is loaded again.
        EXPECT_EQ(c.selectedReactionCode(reel, mine), std::nullopt);
        EXPECT_EQ(c.state().value(key("HELPFUL")).count, 1);
    }
    {  // an active, unselected code is raised without a request; a failed removal rolls back that code alone
        auto fake = std::make_shared<DeferredActions>();
        ReelReactionController c(fake);
        const QStringList mine{QStringLiteral("LIKE"), QStringLiteral("HELPFUL")};
        auto t = startTask(c.selectReaction(reel, QStringLiteral("LIKE"), mine, counts));
        EXPECT_EQ(c.selectedReactionCode(reel, mine), QStringLiteral("LIKE"));
        EXPECT_EQ(fake->log(), QStringList{QStringLiteral("DELETE HELPFUL")});
        fake->answer(0, false);
        // The removal was refused, yet the task ends without an error: the choice of LIKE itself
        // held.
        EXPECT_TRUE(t->done && !t->error);
        // HELPFUL had no overlay before, so the rollback removes the entry instead of writing the
        // old values into it.
        EXPECT_FALSE(c.state().contains(key("HELPFUL")));
        // HELPFUL is active again and would win the tie by preference, as in the block above. LIKE
        // stays selected because the member's explicit choice is remembered.
        EXPECT_EQ(c.selectedReactionCode(reel, mine), QStringLiteral("LIKE"));
    }
    {  // a failed PUT brings the earlier like back exactly and sends no DELETE
        auto fake = std::make_shared<DeferredActions>();
        ReelReactionController c(fake);
        auto like = startTask(c.toggleLike(reel, 5, false));
        fake->answer(0, true);
        const auto before = c.state().value(key("LIKE"));
        // The list of own codes is empty, so the controller knows of the LIKE only from the
        // overlay that the first toggle left.
        auto t = startTask(c.selectReaction(reel, QStringLiteral("WILL_TRY"), {}, counts));
        fake->answer(1, false);
        EXPECT_TRUE(t->error);
        // The two calls are the PUT of LIKE and the refused PUT of WILL_TRY.
        EXPECT_EQ(fake->calls.size(), 2u);
        EXPECT_EQ(c.state().value(key("LIKE")), before);
        EXPECT_EQ(c.state().value(key("LIKE")).sequence, before.sequence);
        EXPECT_FALSE(c.state().contains(key("WILL_TRY")));
    }
}

TEST(ReelReactionControllerTest, ReelIdsThatArePrefixesShareNothing) {
    // "r1" is the start of "r10", so a lookup by bare prefix would count r10's LIKE for r1. The
    // overlay of r1 also switches off the HELPFUL that is passed in as its own code, which leaves
    // nothing active.
    ReactionOverlays overlays;
    overlays.insert(reel_reactions::keyFor(QStringLiteral("r10"), QStringLiteral("LIKE")), ReactionOverlay{1, true, false, 3});
    overlays.insert(reel_reactions::keyFor(QStringLiteral("r1"), QStringLiteral("HELPFUL")), ReactionOverlay{0, false, false, 0});
    EXPECT_TRUE(reel_reactions::activeCodesIn(overlays, QStringLiteral("r1"), {QStringLiteral("HELPFUL")}).isEmpty());
    EXPECT_EQ(reel_reactions::activeCodesIn(overlays, QStringLiteral("r10"), {}).keys(), QStringList{QStringLiteral("LIKE")});
}

TEST(ReelBookmarkControllerTest, SavesAtOnceIgnoresPendingAndRollsBack) {
    auto fake = std::make_shared<DeferredActions>();
    ReelBookmarkController c(fake);
    const QString reel = QStringLiteral("r1");
    auto t = startTask(c.toggle(reel, false));
    EXPECT_EQ(c.state().value(reel), (BookmarkOverlay{true, true}));
    runTask(c.toggle(reel, false));
    EXPECT_EQ(fake->calls.size(), 1u);
    fake->answer(0, false);
    EXPECT_TRUE(t->error);
    // After a refusal the overlay stays in the map with the old value, and is no longer pending.
    EXPECT_EQ(c.state().value(reel), (BookmarkOverlay{false, false}));
    // Save, then unsave: the second request goes only after the first ended.
    auto save = startTask(c.toggle(reel, false));
    fake->answer(1, true);
    // The caller still passes false, the value the page was loaded with. The overlay says saved
    // and takes precedence, so this tap sends a DELETE.
    auto unsave = startTask(c.toggle(reel, false));
    EXPECT_EQ(fake->log().mid(1), (QStringList{QStringLiteral("PUT bookmark"), QStringLiteral("DELETE bookmark")}));
    fake->answer(2, true);
    EXPECT_EQ(c.state().value(reel), (BookmarkOverlay{false, false}));
}

TEST(ReelBookmarkControllerTest, ShownSaveCountIsDerivedAndClamped) {
    using reel_reactions::shownSaveCount;
    // The arguments are the loaded count, whether the member had saved the reel at loading, and
    // the overlay. A new save gives 4 + 1 = 5; a save that was already counted stays at 4; an
    // unsave at 0 stays at 0 instead of falling to -1.
    EXPECT_EQ(shownSaveCount(4, false, std::nullopt), 4);
    EXPECT_EQ(shownSaveCount(4, false, BookmarkOverlay{true, true}), 5);
    EXPECT_EQ(shownSaveCount(4, true, BookmarkOverlay{true, false}), 4);
    EXPECT_EQ(shownSaveCount(0, true, BookmarkOverlay{false, false}), 0);
}

TEST(ReelRepostControllerTest, AdoptsTheServersValuesAndRollsBack) {
    auto fake = std::make_shared<DeferredActions>();
    ReelRepostController c(fake);
    auto t = startTask(c.toggle(QStringLiteral("r1"), 3, false));
    // Shown at once as 3 + 1 = 4 and pending; the answer then replaces the 4 with the server's 10.
    EXPECT_EQ(c.state().value(QStringLiteral("r1")), (RepostOverlay{true, 4, true}));
    fake->answer(0, true);
    EXPECT_EQ(c.state().value(QStringLiteral("r1")), (RepostOverlay{true, 10, false}));

    auto off = startTask(c.toggle(QStringLiteral("r2"), 0, true));
    // Undoing a repost whose count is 0 stays at 0. The refusal restores both the flag and the
    // count.
    EXPECT_EQ(c.state().value(QStringLiteral("r2")), (RepostOverlay{false, 0, true}));
    fake->answer(1, false);
    EXPECT_TRUE(off->error);
    EXPECT_EQ(c.state().value(QStringLiteral("r2")), (RepostOverlay{true, 0, false}));
}

TEST(ReelActionsDev, ProvidersNeedNoNetwork) {
    // No overrides are given, so these are the providers' defaults. The types load asynchronously,
    // hence the wait before they are read.
    di::ProviderContainer container;
    ASSERT_TRUE(spinUntil([&] { return container.read(reactionTypesProvider).hasData(); }));
    EXPECT_EQ(actionCodes(*container.read(reactionTypesProvider).data()), QStringList{QStringLiteral("LIKE:1")});
    runTask(container.read(reelBookmarkControllerProvider.notifier)->toggle(QStringLiteral("r1"), false));
    EXPECT_TRUE(container.read(reelBookmarkControllerProvider).value(QStringLiteral("r1")).bookmarked);
    EXPECT_EQ(actionCodes(runTask(FallbackReactionTypesRepository().fetchTypes())), QStringList{QStringLiteral("LIKE:1")});
    // The emoji is two code points, the heart and a variation selector, and the comparison needs
    // both.
    EXPECT_EQ(FallbackReactionTypesRepository::like().emoji, QStringLiteral("\u2764\uFE0F"));
    MockUserReelRepository mock;
    EXPECT_EQ(runTask(mock.setRepost(QStringLiteral("r1"), true)).repostCount, 1);
    ReelReactionController c(std::make_shared<NoopReelReactionReporter>());
    runTask(c.toggleLike(QStringLiteral("r1"), 2, false));
    EXPECT_EQ(*c.overlayFor(QStringLiteral("r1")), (ReactionOverlay{3, true, false, 0}));
}

// ---- the rail ------------------------------------------------------------------------------

namespace {
class RecordingSharer : public ReelSharer {
public:
    QStringList texts;
    QCoro::Task<> share(QWidget*, QString text) override {
        texts << text;
        co_return;
    }
};
class CountingShares : public MockUserReelRepository {
public:
    int shares = 0;
    // Without a co_ keyword this is a plain function, so the exception leaves the call itself,
    // before any task exists.
    QCoro::Task<> recordShare(QString) override {
        ++shares;
        throw UserReelException(UserReelErrorCode::unknown);  // never reaches the user
    }
};
}  // namespace

TEST(ReelActionRailTest, LikesSavesRepostsAndSharesThroughTheControllers) {
    auto fake = std::make_shared<DeferredActions>();
    auto sharer = std::make_shared<RecordingSharer>();
    auto userReels = std::make_shared<CountingShares>();
    // Reactions and saves share `fake`, so their requests are numbered together: the like is call
    // 0 and the save is call 1. Reposts and share records go to `userReels`, which needs no answer
    // from the test.
    ReelActionServices s{std::make_shared<ReelReactionController>(fake), std::make_shared<ReelBookmarkController>(fake),
                         std::make_shared<ReelRepostController>(userReels), userReels, sharer, QStringLiteral("corvel.example")};
    s.currentUserId = QStringLiteral("viewer-1");  // signed in, and not the author: the repost shows
    FeedReel reel;
    reel.id = QStringLiteral("r1");
    reel.source = ReelSource::user;
    reel.saveCount = 1234;
    reel.reactionCounts = {{QStringLiteral("LIKE"), 9}};
    reel.shareText = QStringLiteral("Look");
    reel.publicShareUrl = QStringLiteral("https://share.example/r/r1");
    ReelActionRail rail(s, reel);

    EXPECT_EQ(rail.likeButton()->count(), 9);
    rail.likeFromDoubleClick();
    EXPECT_TRUE(rail.liked());
    EXPECT_EQ(rail.likeButton()->count(), 10);
    rail.likeFromDoubleClick();  // a second double click never unlikes
    fake->answer(0, true);
    // Two double clicks made one request.
    EXPECT_EQ(fake->calls.size(), 1u);
    EXPECT_TRUE(rail.liked());

    rail.save();
    EXPECT_EQ(rail.saveButton()->count(), 1235);
    fake->answer(1, false);
    EXPECT_EQ(rail.saveButton()->count(), 1234);
    // The count drawn under a button is heard with its action; a button with none, its action alone.
    const QString heard = rail.saveButton()->accessibleName();
    EXPECT_TRUE(heard.startsWith(rail.saveButton()->toolTip()) && heard.endsWith(QStringLiteral(" 1.2K"))) << heard.toStdString();
    EXPECT_NE(heard, rail.saveButton()->toolTip());

    rail.repost();
    spinUntil([&] { return rail.repostButton()->count() == 1; });
    EXPECT_EQ(rail.repostButton()->count(), 1);  // the store's answer

    ASSERT_NE(rail.shareButton(), nullptr);
    rail.share();
    EXPECT_EQ(sharer->texts.size(), 1);
    EXPECT_TRUE(sharer->texts.value(0).startsWith(QStringLiteral("Look")));
    EXPECT_EQ(userReels->shares, 1);
    // The share is counted on the button although recordShare() threw.
    EXPECT_EQ(rail.shareButton()->count(), 1);
    EXPECT_EQ(reelCompactCount(1234), QStringLiteral("1.2K"));
}
