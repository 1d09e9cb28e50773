/*
 * Checks the agents repositories: the HTTP one over a local fake backend, the mock and the
 * unavailable one directly, and the provider that picks between them. HTTP tests set a reply, run
 * one call, then look at the result, the error code or the request the backend logged. Failures
 * are compared as short codes, which the controllers and texts build on. A backend reply stays in
 * force until the next one replaces it, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/agents/data/agents_repository.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Runs the task and gives the code it failed with, or "(none)" when it succeeds. Other exception
// types are not caught here and fail the test. The task is moved because it has a single owner.
template <class T>
QString agentsCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const AgentsException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// The nearer place stands second on purpose, so finding "a" first shows that the list was sorted.
const QByteArray kAgentsNearbyOk = R"({"success":true,"data":{"agents":[{"placeId":"b","distanceKm":2},{"placeId":"a","distanceKm":1}]}})";
const QByteArray kAgentsReviewOk = R"({"success":true,"data":{"review":{"id":"r1","placeId":"p","rating":4,"comment":" fine "}}})";

// GoogleTest builds a new fixture for each test, so replies and log do not carry over. `backend`
// is declared before `repo` and is therefore destroyed after it, which keeps the server there as
// long as the client.
class AgentsHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        // The address is known once the backend runs, so it has to start before the client is
        // built.
        o.baseUrl = backend->baseUrl();
        repo = std::make_shared<HttpAgentsRepository>(buildPlainClient(o));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpAgentsRepository> repo;
};

}  // namespace

TEST_F(AgentsHttpTest, RequestsCarryThePositionAndOneEncodedSegment) {
    backend->on("GET", "/api/v1/me/agents/nearby", FakeReply::json(200, kAgentsNearbyOk));
    const NearbyAgentsBundle b = runTask(repo->fetchNearby(30.0444, 31.0));
    ASSERT_EQ(b.agents.size(), 2u);
    EXPECT_EQ(b.agents[0].placeId, QStringLiteral("a"));
    // The whole number 31 is sent as "31.0", the form coordinateText gives.
    EXPECT_EQ(backend->log().last().query, QByteArray("lat=30.0444&lng=31.0"));

    // Answers whatever path is asked, so the target is judged from the log and not by whether a
    // route matched.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"reviews":[]}})"); });
    runTask(repo->fetchReviews(QStringLiteral("a/b c?")));
    // The slash, the space and the question mark are encoded. Left bare, the slash would add a
    // path segment and the question mark would start a query.
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/agents/a%2Fb%20c%3F/reviews"));
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, kAgentsReviewOk); });
    const AgentReview stored = runTask(repo->submitReview(QStringLiteral("p/1"), NewAgentReview{4, QStringLiteral("  ")}));
    // The comment comes from the reply, " fine " trimmed, and not from the blank one that was
    // sent.
    EXPECT_EQ(stored.comment, QStringLiteral("fine"));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/agents/p%2F1/reviews"));
    // The blank comment is missing from the body altogether.
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"rating":4})"));
    // Ids that would name another route never leave the client.
    const auto sent = backend->log().size();
    // Encoding does not help with these: dots stay as they are and would climb or vanish when the
    // path is resolved, and an empty id leaves an empty segment. The caller sees an ordinary
    // network error.
    for (const char* id : {"", "..", "."}) EXPECT_EQ(agentsCodeOf(repo->fetchReviews(QString::fromLatin1(id))), QStringLiteral("agents_network_error"));
    EXPECT_EQ(backend->log().size(), sent);
}

TEST_F(AgentsHttpTest, CodesFollowTheStatusPerOperation) {
    // The same status means different things per operation. 403 on a submit concerns that review,
    // on the reads it concerns the feature; 404 on the nearby list means the feature is closed,
    // elsewhere that the place is not found; 409 is a duplicate for a submit alone. 422 falls to
    // the temporary code, and 500 and 503 to the network code.
    struct Case {
        int status;
        const char* nearby;
        const char* reviews;
        const char* submit;
    } cases[] = {
        {401, "session_required", "session_required", "session_required"},
        {403, "agents_not_authorized", "agents_not_authorized", "agents_review_not_allowed"},
        {404, "agents_not_authorized", "agents_not_found", "agents_not_found"},
        {409, "agents_temporary_error", "agents_temporary_error", "agents_review_duplicate"},
        {422, "agents_temporary_error", "agents_temporary_error", "agents_temporary_error"},
        {500, "agents_network_error", "agents_network_error", "agents_network_error"},
        {503, "agents_network_error", "agents_network_error", "agents_network_error"},
    };
    for (const auto& c : cases) {
        // The body's own code is never used.
        const FakeReply reply = FakeReply::json(c.status, R"({"success":false,"error":{"code":"agents_review_duplicate"}})");
        // The reply is captured by value, since the lambda is kept by the backend while `reply`
        // ends with the loop turn.
        backend->fallback([reply](const FakeRequest&) { return reply; });
        EXPECT_EQ(agentsCodeOf(repo->fetchNearby(1, 2)), QString::fromLatin1(c.nearby)) << c.status;
        EXPECT_EQ(agentsCodeOf(repo->fetchReviews(QStringLiteral("p"))), QString::fromLatin1(c.reviews)) << c.status;
        EXPECT_EQ(agentsCodeOf(repo->submitReview(QStringLiteral("p"), {})), QString::fromLatin1(c.submit)) << c.status;
    }
    // A dropped connection has no status at all and counts as a network error.
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(agentsCodeOf(repo->fetchNearby(1, 2)), QStringLiteral("agents_network_error"));
    EXPECT_EQ(agentsCodeOf(repo->submitReview(QStringLiteral("p"), {})), QStringLiteral("agents_network_error"));
}

TEST_F(AgentsHttpTest, RepliesOutsideTheEnvelopeAreRefused) {
    // Status 200 is not enough: `success` must be the boolean true, so the text "true" is refused,
    // and `data` must be an object, so a list or a missing key is refused too.
    for (const QByteArray& body : {QByteArray(R"({"success":false,"data":{}})"), QByteArray(R"({"success":"true","data":{}})"),
                                  QByteArray(R"({"success":true,"data":[]})"), QByteArray(R"({"success":true})"), QByteArray("[]")}) {
        backend->fallback([body](const FakeRequest&) { return FakeReply::json(200, body); });
        EXPECT_EQ(agentsCodeOf(repo->fetchNearby(1, 2)), QStringLiteral("malformed_response")) << body.constData();
        EXPECT_EQ(agentsCodeOf(repo->fetchReviews(QStringLiteral("p"))), QStringLiteral("malformed_response")) << body.constData();
        EXPECT_EQ(agentsCodeOf(repo->submitReview(QStringLiteral("p"), {})), QStringLiteral("malformed_response")) << body.constData();
    }
    // A body that is not JSON gets the same code as a wrong envelope.
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "ok"); });
    EXPECT_EQ(agentsCodeOf(repo->fetchNearby(1, 2)), QStringLiteral("malformed_response"));
    // A stored review under `data` itself, and one that cannot be read.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"review":null,"id":"r","placeId":"p","rating":3}})"); });
    // With `review` null, the review is read from `data` itself.
    EXPECT_EQ(runTask(repo->submitReview(QStringLiteral("p"), {})).rating, 3);
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"review":{"rating":3}}})"); });
    // An object under `review` is used even though it has no ids; there is no second try with
    // `data`, and the call fails.
    EXPECT_EQ(agentsCodeOf(repo->submitReview(QStringLiteral("p"), {})), QStringLiteral("malformed_response"));
    // A broken number is no AgentsException: it reaches the caller as it is.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"agents":[{"placeId":"a","distanceKm":"far"}]}})"); });
    // agentsCodeOf would not catch this type, hence EXPECT_THROW. The nearby controller turns it
    // into the generic code.
    EXPECT_THROW(runTask(repo->fetchNearby(1, 2)), AgentsFormatError);
}

TEST(AgentsCoordinateTextTest, ShortestTextWithAPoint) {
    // The text has the fewest digits that still read back as the same double, so 0.1 + 0.2 keeps
    // all 17. A whole number gets ".0", and 0.00001 is written out without an exponent.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{30.0444, "30.0444"}, {31.0, "31.0"}, {-0.5, "-0.5"}, {0.00001, "0.00001"}, {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& c : cases) EXPECT_EQ(HttpAgentsRepository::coordinateText(c.value), QString::fromLatin1(c.text));
}

TEST(AgentsMockTest, SamplesAndRefusals) {
    // The locale is set by hand because the sample hours are compared with an English text.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockAgentsRepository mock;
    const NearbyAgentsBundle b = runTask(mock.fetchNearby(0, 0));
    ASSERT_EQ(b.agents.size(), 2u);
    EXPECT_EQ(b.agents[0].placeId, QStringLiteral("mock-place-1"));
    EXPECT_EQ(b.agents[0].hours, QStringLiteral("9 AM - 11 PM"));
    EXPECT_EQ(runTask(mock.fetchReviews(QStringLiteral("mock-place-1"))).reviews.size(), 2u);
    EXPECT_TRUE(runTask(mock.fetchReviews(QStringLiteral("mock-place-2"))).isEmpty());
    // The two sample places differ on purpose: the first has reviews and takes new ones, the
    // second has none and refuses.
    EXPECT_EQ(agentsCodeOf(mock.submitReview(QStringLiteral("mock-place-2"), {})), QStringLiteral("agents_review_not_allowed"));
    // The mock hands the comment back untouched, spaces included, whereas the HTTP repository
    // trims what the server returns.
    EXPECT_EQ(runTask(mock.submitReview(QStringLiteral("mock-place-1"), {3, QStringLiteral(" as typed ")})).comment, QStringLiteral(" as typed "));
    RuntimeLocalizations::use(before);

    // Each operation fails with the code that the nearby controller's state reports as
    // unavailable.
    UnavailableAgentsRepository off;
    EXPECT_EQ(agentsCodeOf(off.fetchNearby(0, 0)), QStringLiteral("agents_not_authorized"));
    EXPECT_EQ(agentsCodeOf(off.fetchReviews(QStringLiteral("p"))), QStringLiteral("agents_not_authorized"));
    EXPECT_EQ(agentsCodeOf(off.submitReview(QStringLiteral("p"), {})), QStringLiteral("agents_not_authorized"));
}

TEST(AgentsProvidersTest, EachEnvironmentGetsItsRepository) {
    for (AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        // A new container per environment, so the repository is built from this config and not
        // kept from the turn before.
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), env, false, false, false))});
        const std::shared_ptr<AgentsRepository> repo = c.read(agentsRepositoryProvider);
        // Comparing the cast with the environment checks both ways: the right type is there, and
        // the other two are not.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<MockAgentsRepository>(repo)), env == AppEnv::dev);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<HttpAgentsRepository>(repo)), env == AppEnv::staging);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<UnavailableAgentsRepository>(repo)), env == AppEnv::prod);
    }
}
