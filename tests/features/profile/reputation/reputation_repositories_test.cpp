/*
 * Runs the lookup, trust score and seller rating repositories against a fake backend and checks
 * the error code, path and body each call leads to. A test scripts a reply for a method and path,
 * runs the repository's task to its end, then compares the result or the code of the thrown
 * exception. The backend's log shows what was really sent, so a request that must not happen is
 * checked by the log not growing. The lookup controller is driven over the same backend, so its
 * states are tested with the requests behind them. The mock repositories answer without the
 * backend.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/features/profile/reputation/data/account_lookup_repository.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/features/profile/reputation/domain/reputation_read.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// A new fixture object is made for each test, so every test starts with its own backend, an empty
// log and no replies scripted by another test.
class ReputationBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        // A reply that hangs ends when this limit runs out, so it is kept short. It must still
        // stay above the 150 ms delay used in the controller test, or that late reply would turn
        // into a timeout.
        o.receiveTimeoutMs = 400;
        client = buildPlainClient(o);
    }
    // The caller names E and T is deduced from the task. An exception of another type is not
    // caught here and fails the test, and a task that ends normally gives "(none)", which matches
    // no expected code.
    template <class E, class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const E& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    }
    // Declared before the client, so the backend is destroyed after the fixture's hold on the
    // client is gone.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

TEST_F(ReputationBackendTest, LookupMapsRepliesToCodes) {
    const QString path = QStringLiteral("/api/v1/account/lookup/KX-7Q4M2B");
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // A code in a valid refusal body goes before the status: a 404 with VALIDATION_ERROR gives
    // lookup_invalid, not lookup_not_found. The rows with status 200 show that a good status is
    // not enough: missing data, data without an id, a success that is the text "true", and an
    // empty body are each refused.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "lookup_not_found"},
        {FakeReply::json(400, R"({"success":false,"error":{"code":"USER_NOT_FOUND"}})"), "lookup_not_found"},
        // The code only counts on a refusal whose success is exactly false.
        {FakeReply::json(400, R"({"error":{"code":"USER_NOT_FOUND"}})"), "lookup_unavailable"},
        {FakeReply::json(404, R"({"success":false,"error":{"code":"VALIDATION_ERROR"}})"), "lookup_invalid"},
        {FakeReply::json(422, "{}"), "lookup_invalid"},
        {FakeReply::json(429, "{}"), "lookup_rate_limited"},
        {FakeReply::json(401, "{}"), "session_expired"},
        {FakeReply::json(403, "{}"), "session_expired"},
        {FakeReply::json(503, "{}"), "lookup_network_error"},
        {FakeReply::hang(), "lookup_network_error"},
        {FakeReply::json(200, R"({"success":true})"), "lookup_unavailable"},
        {FakeReply::json(200, R"({"success":true,"data":{"display_name":"x"}})"), "lookup_unavailable"},
        {FakeReply::json(200, R"({"success":"true","data":{"public_account_id":"KX-7Q4M2B"}})"), "lookup_unavailable"},
        {FakeReply::text(200, ""), "lookup_unavailable"},
    };
    HttpAccountLookupRepository repo(client);
    for (const Case& c : cases) {
        // Each round scripts the same path again, and the newest reply has to be the one served.
        backend->on("GET", path, c.reply);
        // Several rows expect the same code, so the failure text adds the status to tell them
        // apart.
        EXPECT_EQ(codeOf<AccountLookupException>(repo.lookupAccount(QStringLiteral("KX-7Q4M2B"))), QString::fromLatin1(c.code))
            << c.code << " " << c.reply.status;
    }
    // The id is trimmed when read. The reply has no display name and is still accepted, while the
    // row above that lacks the id is refused.
    backend->on("GET", path, FakeReply::json(200, R"({"success":true,"data":{"public_account_id":" KX-7Q4M2B ","is_verified":true}})"));
    const PublicAccount a = runTask(repo.lookupAccount(QStringLiteral("KX-7Q4M2B")));
    EXPECT_EQ(a.publicAccountId, QStringLiteral("KX-7Q4M2B"));
    EXPECT_TRUE(a.isVerified);
}

TEST_F(ReputationBackendTest, LookupControllerStates) {
    auto repo = std::make_shared<HttpAccountLookupRepository>(client);
    AccountLookupController controller(repo);
    runTask(controller.search(QStringLiteral("KX-0000")));
    EXPECT_EQ(controller.state().status, AccountLookupStatus::invalidFormat);
    EXPECT_TRUE(backend->log().isEmpty());  // nothing sent for a malformed number

    backend->on("GET", QStringLiteral("/api/v1/account/lookup/KX-7Q4M2B"), FakeReply::json(404, "{}"));
    // The input is trimmed and put in upper case before the path is built, so " kx-7q4m2b " asks
    // for KX-7Q4M2B. The size check must come before last(), which needs a log that is not empty.
    runTask(controller.search(QStringLiteral(" kx-7q4m2b ")));
    ASSERT_EQ(backend->log().size(), 1);
    EXPECT_EQ(backend->log().last().path, QStringLiteral("/api/v1/account/lookup/KX-7Q4M2B"));
    EXPECT_EQ(controller.state().status, AccountLookupStatus::notFound);

    // The same number is searched again after a 404 and must reach the backend again. A not-found
    // reply has its own status, while this code is carried inside the error state.
    backend->on("GET", QStringLiteral("/api/v1/account/lookup/KX-7Q4M2B"), FakeReply::json(429, "{}"));
    runTask(controller.search(QStringLiteral("KX-7Q4M2B")));
    EXPECT_EQ(controller.state(), AccountLookupState::error(QStringLiteral("lookup_rate_limited")));

    // The newest submission wins over a slower earlier one.
    backend->on("GET", QStringLiteral("/api/v1/account/lookup/KX-7Q4M2C"),
                FakeReply::json(200, R"({"success":true,"data":{"public_account_id":"KX-7Q4M2C"}})").after(150));
    // The first search is started but not awaited, and its reply comes after 150 ms. The second
    // fails on its format at once. Waiting for the first to finish matters: checked earlier, the
    // state would be right even if the late success were about to overwrite it.
    auto slow = test_support::startTask(controller.search(QStringLiteral("KX-7Q4M2C")));
    runTask(controller.search(QStringLiteral("bad")));
    ASSERT_TRUE(test_support::spinUntil([&] { return slow->done; }));
    EXPECT_EQ(controller.state().status, AccountLookupStatus::invalidFormat);

    AccountLookupController mock(std::make_shared<MockAccountLookupRepository>());
    runTask(mock.search(QStringLiteral("kx-7q4m2b")));
    ASSERT_EQ(mock.state().status, AccountLookupStatus::success);
    EXPECT_EQ(mock.state().account->displayName, QStringLiteral("Mona Adel"));
    // This number is well formed, so it passes the format check and the mock itself has to answer
    // that it is unknown.
    runTask(mock.search(QStringLiteral("KX-23456Z")));
    EXPECT_EQ(mock.state().status, AccountLookupStatus::notFound);
}

TEST_F(ReputationBackendTest, TrustScoreCodesAndPaths) {
    HttpTrustScoreRepository repo(client);
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // A code in the body wins, whether it sits in the error object or at the top level beside an
    // error that is plain text. Without one the status decides, and a dropped connection gives the
    // same code as a 500 with an empty body.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "TRUST_SCORE_NOT_AVAILABLE"},
        {FakeReply::json(403, "{}"), "TRUST_SCORE_FORBIDDEN"},
        {FakeReply::json(404, R"({"error":{"code":"OWN_CODE"}})"), "OWN_CODE"},
        {FakeReply::json(400, R"({"error":"x","code":"TOP"})"), "TOP"},
        {FakeReply::text(500, ""), "TRUST_SCORE_NETWORK_ERROR"},
        {FakeReply::drop(), "TRUST_SCORE_NETWORK_ERROR"},
    };
    for (const Case& c : cases) {
        backend->on("GET", QStringLiteral("/api/v1/reputation/trust/me"), c.reply);
        EXPECT_EQ(codeOf<TrustScoreException>(repo.fetchMine()), QString::fromLatin1(c.code)) << c.code;
    }
    // The id has to stay one path segment: the slash in "a b/c" is sent as %2F, since a bare slash
    // would name a deeper route. The script uses the decoded path, while target holds the text as
    // sent.
    backend->on("GET", QStringLiteral("/api/v1/reputation/trust/public/a b/c"), FakeReply::json(200, R"({"score":61})"));
    EXPECT_EQ(runTask(repo.fetchPublic(QStringLiteral("a b/c"))).score, 61);
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/reputation/trust/public/a%20b%2Fc"));

    backend->on("GET", QStringLiteral("/api/v1/reputation/trades/T-1/counterparty-trust"),
                FakeReply::json(200, R"({"success":true,"data":{"publicAccountId":"KX-7Q4M2B","trust":{"score":"high"}}})"));
    // A score of the wrong JSON type is reported as a ReplyTypeError, not turned into a
    // TrustScoreException or read as zero.
    EXPECT_THROW(runTask(repo.fetchCounterparty(QStringLiteral("T-1"))), ReplyTypeError);
}

TEST_F(ReputationBackendTest, SellerRatingCodesBodiesAndPaths) {
    HttpSellerRatingRepository repo(client);
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // The first two rows share status 409: the empty body falls back to the code for that status,
    // and the second keeps the code it carries.
    const Case cases[] = {
        {FakeReply::text(409, ""), "RATING_ALREADY_SUBMITTED"},
        {FakeReply::json(409, R"({"error":{"code":"RATING_EDIT_ALREADY_USED"}})"), "RATING_EDIT_ALREADY_USED"},
        {FakeReply::json(404, R"({"code":"RATING_TRADE_NOT_CLOSED"})"), "RATING_TRADE_NOT_CLOSED"},
        {FakeReply::json(403, "{}"), "RATING_NOT_AVAILABLE"},
        {FakeReply::json(422, "{}"), "RATING_NOT_AVAILABLE"},
        {FakeReply::json(410, "{}"), "RATING_WINDOW_EXPIRED"},
        {FakeReply::json(500, "{}"), "RATING_NETWORK_ERROR"},
        {FakeReply::hang(), "RATING_NETWORK_ERROR"},
    };
    SellerRatingDraft draft;
    draft.tags = {SellerRatingTag::late, SellerRatingTag::onTime};
    for (const Case& c : cases) {
        backend->on("POST", QStringLiteral("/api/v1/reputation/trades/T-1/ratings"), c.reply);
        EXPECT_EQ(codeOf<SellerRatingException>(repo.submitRating(QStringLiteral("T-1"), draft)), QString::fromLatin1(c.code)) << c.code;
    }
    backend->on("POST", QStringLiteral("/api/v1/reputation/trades/T-1/ratings"), FakeReply::json(201, "{}"));
    runTask(repo.submitRating(QStringLiteral("T-1"), draft));
    // Tags are sent in the order the draft holds them, so the first one set, late, comes first in
    // the body.
    EXPECT_EQ(json::parse(backend->log().last().body).value.toObject().value(u"tags").toArray().front().toString(), QStringLiteral("LATE"));

    backend->on("POST", QStringLiteral("/api/v1/reputation/ratings/r 1/appeals"), FakeReply::json(200, "{}"));
    // Details that are blank after trimming are left out. The whole body is compared, so an empty
    // details field would fail the check.
    runTask(repo.submitAppeal(QStringLiteral("r 1"), SellerRatingAppealReason::extortion, QStringLiteral("   ")));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"reasonCode":"EXTORTION"})"));
    runTask(repo.submitAppeal(QStringLiteral("r 1"), SellerRatingAppealReason::extortion, QStringLiteral("  ten chars! ")));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"reasonCode":"EXTORTION","details":"ten chars!"})"));

    backend->on("GET", QStringLiteral("/api/v1/reputation/public/KX 1/summary"),
                FakeReply::json(200, R"({"success":true,"data":{"displayAverageScore":4.56,"totalRatings":12,"hasEnoughData":true}})"));
    const SellerRatingSummary s = runTask(repo.fetchPublicSellerSummary(QStringLiteral("KX 1")));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/reputation/public/KX%201/summary"));
    EXPECT_EQ(s.totalRatings, 12);

    // The total is the text "3" and is refused, not converted. The request was sent before its
    // reply was read, so the log still shows the default page and limit.
    backend->on("GET", QStringLiteral("/api/v1/reputation/me/ratings"), FakeReply::json(200, R"({"data":{"ratings":[],"total":"3"}})"));
    EXPECT_THROW(runTask(repo.fetchMyReceivedRatings()), ReplyTypeError);
    EXPECT_EQ(backend->log().last().query, QByteArray("page=1&limit=20"));

    // An id that would name another route is refused before anything is sent.
    const int before = backend->log().size();
    EXPECT_EQ(codeOf<SellerRatingException>(repo.fetchEligibility(QStringLiteral(".."))), QStringLiteral("RATING_NETWORK_ERROR"));
    EXPECT_EQ(backend->log().size(), before);
}

// The mock remembers ratings by deal, and its answers to later calls depend on the earlier ones,
// so the order of the steps matters.
TEST(MockSellerRatingRepositoryTest, OneRatingPerDealThenEdits) {
    MockSellerRatingRepository mock;
    SellerRatingDraft d;
    d.score = 3;
    runTask(mock.submitRating(QStringLiteral("T-9"), d));
    try {
        runTask(mock.submitRating(QStringLiteral("T-9"), d));
        ADD_FAILURE() << "second rating accepted";
    } catch (const SellerRatingException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("RATING_ALREADY_SUBMITTED"));
    }
    const TradeRatingEligibility e = runTask(mock.fetchEligibility(QStringLiteral("T-9")));
    EXPECT_FALSE(e.canRate);
    EXPECT_TRUE(e.alreadyRated && e.canEdit);
    ASSERT_TRUE(e.currentRating);
    EXPECT_EQ(e.currentRating->id, QStringLiteral("mock-rating-T-9"));
    EXPECT_EQ(e.currentRating->score, 3);
    d.score = 1;
    // The rating's id is "mock-rating-" followed by the deal's id. The update finds the rating by
    // it and changes the score from 3 to 1, and the same call for T-8, which was never rated,
    // throws.
    runTask(mock.updateRating(QStringLiteral("mock-rating-T-9"), d));
    EXPECT_EQ(runTask(mock.fetchEligibility(QStringLiteral("T-9"))).currentRating->score, 1);
    EXPECT_THROW(runTask(mock.updateRating(QStringLiteral("mock-rating-T-8"), d)), SellerRatingException);
}

}  // namespace
