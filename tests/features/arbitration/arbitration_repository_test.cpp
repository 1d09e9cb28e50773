/*
 * Runs the real API repository against a local fake backend and checks both directions: the exact
 * request each operation sends, and what it makes of replies and failures. The fixture starts a
 * backend per test and points the repository at it; a test sets the fallback reply, runs an
 * operation to its end, then reads the request log or the result. Service failures are compared by
 * their code, while malformed records surface as a separate exception type.
 */
#include <gtest/gtest.h>

#include "app/features/arbitration/data/arbitrator_repository.h"
#include "arbitration_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace arbitration;
using test_support::runTask;

namespace {

class ArbRepositoryTest : public ::testing::Test {
public:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        // The client needs the backend's address, so the backend has to be started first.
        repo = std::make_shared<ApiArbitratorRepository>(arb_test::arbClient(backend->baseUrl()));
        // A default success reply, so a test that looks at requests alone need not set one.
        answer(R"({"success":true,"data":{}})");
    }
    void answer(const char* body, int status = 200) {
        // The body is copied into a QByteArray and captured by value, because the handler stays
        // installed after this call has returned.
        const QByteArray b(body);
        backend->fallback([b, status](const FakeRequest&) { return FakeReply::json(status, b); });
    }
    // Needs at least one logged request, since back() on an empty log is undefined. The request
    // table asserts the log size first for that reason.
    const FakeRequest& last() const { return backend->log().back(); }

    // Declared before the repository, so it is destroyed after it and outlives the client that
    // talks to it.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiArbitratorRepository> repo;
};

using ArbOp = std::function<QCoro::Task<void>(ApiArbitratorRepository&)>;

// Turns an ArbitratorException into its code for comparison. Other exception types pass through
// and fail the test, so a reading error cannot be mistaken for a service code, and "(none)"
// reports that nothing was thrown.
QString arbCodeOf(const std::function<QCoro::Task<void>()>& op) {
    try {
        runTask(op());
    } catch (const ArbitratorException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// The texts are padded on purpose: the expected bodies show them trimmed. A field that is blank
// after trimming, like the shipping ruling here, is left out of the body rather than sent as an
// empty string.
RecommendationInput arbRecommendation(int percent, QString agreed) {
    RecommendationInput in;
    in.summary = QStringLiteral("  Refund part ");
    in.opinion = QStringLiteral("Photos show it\n");
    in.agreedPoints = std::move(agreed);
    in.disputedPoints = QStringLiteral(" The scratch ");
    in.shippingReturnRuling = QStringLiteral("   ");
    // The caller gives one share; the request carries both, the seller's being the rest: 35 goes
    // out with 65, and 100 with 0.
    in.buyerPercent = percent;
    return in;
}

}  // namespace

TEST_F(ArbRepositoryTest, EveryOperationSendsItsShape) {
    ArbitratorApplicationInput consentsOnly;
    consentsOnly.neutralityConsent = true;
    consentsOnly.confidentialityConsent = true;
    ArbitratorApplicationInput full = consentsOnly;
    full.acceptsVideo = true;
    full.categories = {QStringLiteral("CARS"), QStringLiteral("ELECTRONICS")};
    full.city = QStringLiteral(" Giza ");
    // Blank like the shipping ruling above, so the expected body of "apply full" has no "bio",
    // while the padded city goes out as "Giza".
    full.bio = QStringLiteral("  ");
    full.language = QStringLiteral("Arabic, English");
    struct Case {
        const char* name;
        // Some of these lambdas are coroutines with captures. The coroutine refers to the closure
        // and does not copy it, so the closure has to live until the task ends; the array keeps it
        // alive.
        ArbOp run;
        const char* method;
        // Ids are percent-encoded as one path segment: "a/1" becomes a%2F1 and "d?1" becomes
        // d%3F1, so a slash or question mark in an id cannot change which route is called.
        const char* target;
        const char* body;  // exact body, or null for none
    } cases[] = {
        {"offers", [](auto& r) -> QCoro::Task<void> { auto x = r.offers(); co_await std::move(x); }, "GET", "/api/v1/arbitrator/assignments", nullptr},
        {"cases", [](auto& r) -> QCoro::Task<void> { auto x = r.cases(); co_await std::move(x); }, "GET", "/api/v1/arbitrator/cases", nullptr},
        {"accept", [](auto& r) -> QCoro::Task<void> { auto x = r.respond("a/1", true); co_await std::move(x); }, "POST",
         "/api/v1/arbitrator/assignments/a%2F1/respond", R"({"decision":"accept"})"},
        {"decline", [](auto& r) -> QCoro::Task<void> { auto x = r.respond("a1", false); co_await std::move(x); }, "POST",
         "/api/v1/arbitrator/assignments/a1/respond", R"({"decision":"decline"})"},
        {"open", [](auto& r) -> QCoro::Task<void> { auto x = r.openCase("d?1"); co_await std::move(x); }, "GET", "/api/v1/arbitrator/disputes/d%3F1", nullptr},
        {"read draft", [](auto& r) -> QCoro::Task<void> { auto x = r.recommendation("d1"); co_await std::move(x); }, "GET",
         "/api/v1/arbitrator/disputes/d1/recommendation", nullptr},
        {"write", [](auto& r) -> QCoro::Task<void> { auto x = r.writeRecommendation("d1", arbRecommendation(35, "")); co_await std::move(x); }, "POST",
         "/api/v1/arbitrator/disputes/d1/recommendation",
         R"({"summary":"Refund part","opinion":"Photos show it","disputedPoints":"The scratch","moneyDistributionRecommendation":{"buyerPercent":35,"sellerPercent":65}})"},
        {"write agreed", [](auto& r) -> QCoro::Task<void> { auto x = r.writeRecommendation("d1", arbRecommendation(100, " Works ")); co_await std::move(x); }, "POST",
         "/api/v1/arbitrator/disputes/d1/recommendation",
         R"({"summary":"Refund part","opinion":"Photos show it","agreedPoints":"Works","disputedPoints":"The scratch","moneyDistributionRecommendation":{"buyerPercent":100,"sellerPercent":0}})"},
        {"send", [](auto& r) -> QCoro::Task<void> { auto x = r.sendRecommendation("d1"); co_await std::move(x); }, "POST",
         "/api/v1/arbitrator/disputes/d1/recommendation/send", nullptr},
        {"apply consents", [consentsOnly](auto& r) -> QCoro::Task<void> { auto x = r.apply(consentsOnly); co_await std::move(x); }, "POST",
         "/api/v1/arbitrator/applications", R"({"neutralityConsent":true,"confidentialityConsent":true,"acceptsVideo":false})"},
        {"apply full", [full](auto& r) -> QCoro::Task<void> { auto x = r.apply(full); co_await std::move(x); }, "POST", "/api/v1/arbitrator/applications",
         R"({"neutralityConsent":true,"confidentialityConsent":true,"acceptsVideo":true,"arbitratableActivities":["CARS","ELECTRONICS"],"city":"Giza","language":"Arabic, English"})"},
        {"categories", [](auto& r) -> QCoro::Task<void> { auto x = r.categories(); co_await std::move(x); }, "GET", "/api/v1/arbitrator/categories", nullptr},
        {"rate blank", [](auto& r) -> QCoro::Task<void> { auto x = r.rateArbitrator("d1", 5, "   "); co_await std::move(x); }, "POST",
         "/api/v1/disputes/d1/rate-arbitrator", R"({"rating":5})"},
        {"rate comment", [](auto& r) -> QCoro::Task<void> { auto x = r.rateArbitrator("d 1", 2, " Slow "); co_await std::move(x); }, "POST",
         "/api/v1/disputes/d%201/rate-arbitrator", R"({"rating":2,"comment":"Slow"})"},
    };
    for (const Case& k : cases) {
        // Clearing first makes the size check count the requests of this operation alone, which
        // also catches a hidden second call.
        backend->clearLog();
        runTask(k.run(*repo));
        ASSERT_EQ(backend->log().size(), 1) << k.name;
        EXPECT_EQ(last().method, QByteArray(k.method)) << k.name;
        EXPECT_EQ(last().target, QByteArray(k.target)) << k.name;
        // Bodies are compared byte for byte, so the order of the members matters as well as their
        // values.
        if (k.body) EXPECT_EQ(last().body, QByteArray(k.body)) << k.name;
        else EXPECT_TRUE(last().body.isEmpty()) << k.name;
    }
}

// An empty id would leave an empty path segment, and "." or ".." have a special meaning in URL
// paths, where encoding does not help. Such ids end with a code before a request goes out, so
// callers handle them like any other failure.
TEST_F(ArbRepositoryTest, RefusedIdsSendNothing) {
    backend->clearLog();
    for (const char* id : {"", ".", ".."}) {
        const QString bad = QString::fromLatin1(id);
        EXPECT_EQ(arbCodeOf([&]() -> QCoro::Task<void> { auto t = repo->openCase(bad); co_await std::move(t); }), QStringLiteral("unavailable"));
        EXPECT_EQ(arbCodeOf([&]() -> QCoro::Task<void> { auto t = repo->respond(bad, true); co_await std::move(t); }), QStringLiteral("unavailable"));
        EXPECT_EQ(arbCodeOf([&]() -> QCoro::Task<void> { auto t = repo->rateArbitrator(bad, 5, {}); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
    }
    EXPECT_TRUE(backend->log().isEmpty());
}

// A non-empty text code in the reply wins, whether "error" is an object or a plain string. If it
// is empty, a number, or the body is no object, the status decides: 404 gives "not_found", while
// 409, 500 and 502 give "unavailable". Dropped and unanswered requests have no status and also end
// as "unavailable".
TEST_F(ArbRepositoryTest, FailuresBecomeOneCode) {
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(403, R"({"success":false,"error":{"code":"ARBITRATOR_FORBIDDEN"}})"), "ARBITRATOR_FORBIDDEN"},
        {FakeReply::json(403, R"({"error":"ARBITRATOR_FORBIDDEN"})"), "ARBITRATOR_FORBIDDEN"},
        {FakeReply::json(404, R"({"error":{"code":""}})"), "not_found"},
        {FakeReply::json(500, R"({"error":{"code":""}})"), "unavailable"},
        {FakeReply::json(404, R"({"error":""})"), "not_found"},
        {FakeReply::json(409, R"({"error":{"code":7}})"), "unavailable"},
        {FakeReply::json(404, R"(["ARBITRATOR_FORBIDDEN"])"), "not_found"},
        {FakeReply::text(502, "Bad gateway"), "unavailable"},
        {FakeReply::drop(), "unavailable"},
        {FakeReply::hang(), "unavailable"},
    };
    for (const Case& k : cases) {
        backend->fallback([r = k.reply](const FakeRequest&) { return r; });
        EXPECT_EQ(arbCodeOf([&]() -> QCoro::Task<void> { auto t = repo->sendRecommendation("d1"); co_await std::move(t); }),
                  QString::fromLatin1(k.code))
            << k.code;
    }
}

TEST_F(ArbRepositoryTest, RepliesAreReadAsTheScreensNeedThem) {
    // Entries that are not objects are skipped, so four entries give two offers. An object with
    // members missing is kept, with an empty dispute id and no amount.
    answer(R"({"data":[{"id":5,"dispute_id":"d5","amount_minor":250000},3,"x",{"id":"a2"}]})");
    const auto offers = runTask(repo->offers());
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].id, QStringLiteral("5"));
    EXPECT_EQ(offers[0].amountMinor, QStringLiteral("250000"));
    EXPECT_EQ(offers[1].disputeId, QString());
    EXPECT_FALSE(offers[1].amountMinor);

    // A success without "data" is not an error: the same reply reads as an empty list, a case with
    // an empty summary and no file, and no recommendation.
    answer(R"({"success":true})");
    EXPECT_TRUE(runTask(repo->cases()).empty());
    const ArbitrationCaseFile bare = runTask(repo->openCase("d1"));
    EXPECT_TRUE(bare.summary.disputeId.isEmpty());
    EXPECT_FALSE(bare.file);
    EXPECT_FALSE(runTask(repo->recommendation("d1")));

    answer(R"({"data":{"summary":{"id":"c1","dispute_id":"d1"},"file":{"id":"d1","status":"UNDER_REVIEW","openedByRole":"SELLER",
              "evidence":[{"id":"e1","uploadedByRole":"BUYER","viewUrl":"https://m.example/e1.jpg"}],
              "messages":[{"id":"m1","senderRole":"BUYER","message":"Scratched"}]}}})");
    const ArbitrationCaseFile accepted = runTask(repo->openCase("d1"));
    EXPECT_EQ(accepted.summary.id, QStringLiteral("c1"));
    ASSERT_TRUE(accepted.file);
    EXPECT_EQ(accepted.file->openedByRole, DisputePartyRole::seller);
    ASSERT_EQ(accepted.file->evidence.size(), 1u);
    EXPECT_EQ(accepted.file->evidence[0].viewUrl, QStringLiteral("https://m.example/e1.jpg"));
    ASSERT_EQ(accepted.file->messages.size(), 1u);

    // The string entry is dropped and four objects remain. A missing label falls back to the code,
    // so "X" is its own label, and an empty object gives two empty strings. Scalars are turned
    // into text here: 7 becomes "7" and true becomes "true".
    answer(R"({"data":[{"code":"CARS","label_ar":"سيارات"},{"code":"X"},{},{"code":7,"label_ar":true},"skip"]})");
    const auto cats = runTask(repo->categories());
    ASSERT_EQ(cats.size(), 4u);
    EXPECT_EQ(cats[0].label, QStringLiteral("سيارات"));
    EXPECT_EQ(cats[1].label, QStringLiteral("X"));
    EXPECT_EQ(cats[2].code, QString());
    EXPECT_EQ(cats[2].label, QString());
    EXPECT_EQ(cats[3].code, QStringLiteral("7"));
    EXPECT_EQ(cats[3].label, QStringLiteral("true"));

    // A record of the wrong kinds fails while reading, not as a service code.
    answer(R"({"data":{"status":"DRAFT","agreed_points":3}})");
    EXPECT_THROW(runTask(repo->recommendation("d1")), ArbitrationReadError);
}
