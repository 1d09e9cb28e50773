/*
 * Runs the API client and its token refresher against a fake backend, from a 401 through the
 * refresh to the repeated request. A request goes out with the stored access token; on a 401 the
 * refresher posts the stored refresh token through a plain client and writes the answer back to
 * the same storage, and the request is sent again. Tests judge the result by that storage, the
 * logout counter and the backend's log. Reply delays fix the order of events in the concurrent
 * cases, so they are part of the logic. The later tests follow the session headers across origins
 * and into failures.
 */
#include <gtest/gtest.h>

#include "app/core/network/auth_interceptor.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "memory_session_storage.h"
#include "tests/core/network/expect_failure.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::startTask;

namespace {

const QString kRefreshPath = QStringLiteral("/api/v1/auth/refresh");

// Starts from a QByteArray so that each + appends to it. The tokens are pasted in without
// escaping, so they must not contain quotes or backslashes.
QByteArray tokensBody(const char* access, const char* refresh) {
    return QByteArray(R"({"success":true,"data":{"access_token":")") + access + R"(","refresh_token":")" + refresh +
           R"(","expires_in":900}})";
}

// The full shared client over a session in memory, against the fake backend.
class SessionTest : public ::testing::Test {
protected:
    // The backend comes first because its base URL goes into both clients. The refresher and the
    // client must get the same storage: the retry reads the token that the refresher has just
    // written there.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        storage = std::make_shared<MemorySessionStorage>();
        storage->seed(QStringLiteral("old-access"), QStringLiteral("r1"));
        refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage);
        logout = std::make_shared<ForcedLogoutSignal>();
        client = buildDioClient(apiClientOptions(backend->baseUrl()), logout, [] {}, storage, refresher,
                                [] { return MoneyExitAuthorizer(); });
        // A resource that accepts only the new access token.
        backend->on("GET", "/api/v1/me/profile", FakeBackend::Handler([](const FakeRequest& r) {
                        // The seeded old-access gets a 401 here, so one plain get is enough to
                        // start the refresh path, and only a refresh that yields exactly
                        // new-access lets the retry pass.
                        return r.header("Authorization") == QByteArray("Bearer new-access")
                                   ? FakeReply::json(200, R"({"success":true,"data":{}})")
                                   : FakeReply::json(401, R"({"success":false,"error":{"code":"UNAUTHORIZED"}})");
                    }));
    }
    // Counts what reached the server since the log was last cleared, whether the refresher or a
    // test posted it.
    int refreshPosts() const { return backend->count("POST", kRefreshPath); }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemorySessionStorage> storage;
    std::shared_ptr<TokenRefresher> refresher;
    std::shared_ptr<ForcedLogoutSignal> logout;
    std::shared_ptr<HttpClient> client;
};

TEST_F(SessionTest, FiveSimultaneous401sShareOneRefreshAndRetryEachOnce) {
    // The 100 ms delay keeps the refresh open while the other 401s come in, so that they join it
    // instead of finding it finished.
    backend->on("POST", kRefreshPath, FakeReply::json(200, tokensBody("new-access", "r2")).after(100));
    std::vector<std::shared_ptr<test_support::TaskOutcome<HttpResponse>>> calls;
    for (int i = 0; i < 5; ++i) calls.push_back(startTask(client->get(QStringLiteral("/api/v1/me/profile"))));
    ASSERT_TRUE(test_support::spinUntil([&] {
        return std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c->done; });
    }));
    for (const auto& c : calls) {
        EXPECT_FALSE(c->error);
        ASSERT_TRUE(c->value);
        EXPECT_EQ(c->value->status, 200);
    }
    EXPECT_EQ(refreshPosts(), 1);
    // Five first tries with old-access plus five retries with new-access make 10. A higher number
    // would mean that a call was retried more than once.
    EXPECT_EQ(backend->count("GET", "/api/v1/me/profile"), 10);
    const FakeRequest& refresh = *std::find_if(backend->log().begin(), backend->log().end(),
                                               [](const FakeRequest& r) { return r.path == kRefreshPath; });
    EXPECT_EQ(refresh.body, R"({"refresh_token":"r1"})");
    EXPECT_FALSE(refresh.header("Authorization"));  // the refresh client has no interceptors
    EXPECT_EQ(storage->token, QStringLiteral("new-access"));
    EXPECT_EQ(storage->refreshToken, QStringLiteral("r2"));
    EXPECT_EQ(logout->state(), 0);

    // A later refresh is a new request, never the completed one.
    EXPECT_FALSE(refresher->isRefreshing());
    // Setting a reply for the same method and path replaces the earlier one, so this refresh gets
    // a3 and r3.
    backend->on("POST", kRefreshPath, FakeReply::json(200, tokensBody("a3", "r3")));
    EXPECT_EQ(runTask(refresher->refresh()), RefreshOutcome::success);
    EXPECT_EQ(refreshPosts(), 2);
}

TEST_F(SessionTest, A401OnAnAuthPathOrAfterARetryIsPassedOn) {
    backend->on("POST", "/api/v1/auth/verify-otp", FakeReply::json(401, "{}"));
    backend->on("POST", kRefreshPath, FakeReply::json(401, "{}"));
    // Had the client answered either 401 with a refresh of its own, the count after the loop would
    // be above 1.
    for (const char* path : {"/api/v1/auth/verify-otp", "/api/v1/auth/refresh"}) {
        try {
            runTask(client->post(QString::fromLatin1(path), json::Object{}));
            ADD_FAILURE() << path;
        } catch (const HttpFailure& f) {
            EXPECT_EQ(f.status(), 401);
        }
    }
    EXPECT_EQ(refreshPosts(), 1);  // only the direct call above
    // The direct post to the refresh path went through the client and not through the refresher,
    // so its 401 is an ordinary failure and does not clear the stored tokens.
    EXPECT_TRUE(storage->hasSession());

    // Refreshed, sent again, refused again: the failure is passed on without a second refresh.
    backend->on("POST", kRefreshPath, FakeReply::json(200, tokensBody("still-wrong", "r2")));
    // Drops the posts made so far, so the counts at the end cover this single get.
    backend->clearLog();
    try {
        runTask(client->get(QStringLiteral("/api/v1/me/profile")));
        ADD_FAILURE();
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.status(), 401);
        // The mark in the request's extras shows that this is the failure of the second send. It
        // is also what stops a request from being refreshed and sent again without end.
        EXPECT_TRUE(f.request().extras.value(QString::fromLatin1(AuthInterceptor::kRetriedExtra)).toBool());
    }
    EXPECT_EQ(refreshPosts(), 1);
    // The first get carried old-access and the second still-wrong; the resource refuses both.
    EXPECT_EQ(backend->count("GET", "/api/v1/me/profile"), 2);
}

TEST_F(SessionTest, ARequestSentWithAReplacedTokenIsRetriedWithoutRefresh) {
    // A queued reply is used once, ahead of the standing handler. The first get therefore gets
    // this late 401, and the retry falls through to the handler that accepts new-access.
    backend->queue("GET", "/api/v1/me/profile", FakeReply::json(401, "{}").after(50));
    auto call = startTask(client->get(QStringLiteral("/api/v1/me/profile")));
    // The session changes while the request is out.
    ASSERT_TRUE(test_support::spinUntil([&] { return backend->log().size() == 1; }));
    // The swap has to come after the request was logged, so that it left with old-access, and
    // before the 401 arrives. The client can then see that the refused token is no longer the
    // stored one and that a retry is enough.
    storage->token = QStringLiteral("new-access");
    ASSERT_TRUE(test_support::spinUntil([&] { return call->done; }));
    ASSERT_TRUE(call->value);
    EXPECT_EQ(refreshPosts(), 0);
    EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer new-access");
}

TEST_F(SessionTest, ARejectedRefreshSignalsOneForcedLogoutPerFailedRequest) {
    // The delay holds the refresh open until all three gets have been refused and wait for the
    // same answer.
    backend->on("POST", kRefreshPath, FakeReply::json(401, R"({"success":false})").after(50));
    std::vector<std::shared_ptr<test_support::TaskOutcome<HttpResponse>>> calls;
    for (int i = 0; i < 3; ++i) calls.push_back(startTask(client->get(QStringLiteral("/api/v1/me/profile"))));
    ASSERT_TRUE(test_support::spinUntil([&] {
        return std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c->done; });
    }));
    for (const auto& c : calls) EXPECT_TRUE(c->error);
    EXPECT_EQ(refreshPosts(), 1);
    // The state is a running count of signals: three waiting requests raise it to 3 although there
    // was one refresh, and 0 elsewhere means that no logout was forced.
    EXPECT_EQ(logout->state(), 3);
    // A rejected refresh empties the whole session, the stored user included, not just the two
    // tokens.
    EXPECT_FALSE(storage->token || storage->refreshToken || storage->user);
}

TEST_F(SessionTest, RefreshOutcomesForEachKindOfAnswer) {
    // Only a 401 or an explicit refusal ends the session; a 2xx that cannot be read or
    // lacks the access token changes nothing, and one without a new refresh token keeps
    // the stored one.
    struct Case {
        const char* name;
        FakeReply reply;
        RefreshOutcome outcome;
        const char* access;   // stored afterwards; nullptr: the session is gone
        const char* refresh;
    };
    // Statuses such as 400, 429 and 503 say nothing certain about the refresh token, so they leave
    // the session alone. A 200 with success false is a rejection only when it carries an error
    // code: REFRESH_TOKEN_REVOKED clears the session, while the same answer without a code is
    // transient.
    const std::vector<Case> cases{
        {"both tokens", FakeReply::json(200, tokensBody("a2", "r2")), RefreshOutcome::success, "a2", "r2"},
        {"503", FakeReply::json(503, "{}"), RefreshOutcome::transient, "old-access", "r1"},
        {"429", FakeReply::json(429, "{}"), RefreshOutcome::transient, "old-access", "r1"},
        {"400", FakeReply::json(400, "{}"), RefreshOutcome::transient, "old-access", "r1"},
        {"dropped", FakeReply::drop(), RefreshOutcome::transient, "old-access", "r1"},
        {"401", FakeReply::json(401, "{}"), RefreshOutcome::rejected, nullptr, nullptr},
        {"no refresh token", FakeReply::json(200, R"({"success":true,"data":{"access_token":"a"}})"),
         RefreshOutcome::success, "a", "r1"},
        {"empty refresh token", FakeReply::json(200, R"({"success":true,"data":{"access_token":"a","refresh_token":""}})"),
         RefreshOutcome::success, "a", "r1"},
        {"no access token", FakeReply::json(200, R"({"success":true,"data":{"refresh_token":"r9"}})"),
         RefreshOutcome::transient, "old-access", "r1"},
        {"no data", FakeReply::json(200, R"({"success":true})"), RefreshOutcome::transient, "old-access", "r1"},
        {"success false without a code", FakeReply::json(200, R"({"success":false,"data":{}})"), RefreshOutcome::transient,
         "old-access", "r1"},
        {"explicit refusal", FakeReply::json(200, R"({"success":false,"error":{"code":"REFRESH_TOKEN_REVOKED"}})"),
         RefreshOutcome::rejected, nullptr, nullptr},
        {"malformed", FakeReply::json(200, R"({"success":tr)"), RefreshOutcome::transient, "old-access", "r1"},
        {"not JSON", FakeReply::text(200, "<html>maintenance</html>", "text/html"), RefreshOutcome::transient, "old-access",
         "r1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh session, since the one before may have replaced the tokens or
        // cleared them.
        storage->seed(QStringLiteral("old-access"), QStringLiteral("r1"));
        backend->on("POST", kRefreshPath, c.reply);
        EXPECT_EQ(runTask(refresher->refresh()), c.outcome);
        EXPECT_EQ(storage->hasSession(), c.access != nullptr);
        // The rejected cases hold null in both strings, and there the missing session is the whole
        // check.
        if (c.access) {
            EXPECT_EQ(storage->token, QString::fromLatin1(c.access));
            EXPECT_EQ(storage->refreshToken, QString::fromLatin1(c.refresh));
        }
    }
}

TEST_F(SessionTest, ATransientRefreshKeepsTheUserSignedIn) {
    backend->on("POST", kRefreshPath, FakeReply::json(503, "{}"));
    EXPECT_THROW(runTask(client->get(QStringLiteral("/api/v1/me/profile"))), HttpFailure);
    // The get still fails with its 401, but a refresh that got no clear answer is no reason to
    // sign the user out, so the counter stays at 0.
    EXPECT_EQ(logout->state(), 0);
    EXPECT_TRUE(storage->hasSession());
}

TEST_F(SessionTest, WithoutARefreshTokenTheRefreshIsRejectedWithoutARequest) {
    // Only the refresh token is removed. The access token stays, so its absence at the end shows
    // that the rejection cleared the rest of the session.
    storage->refreshToken.reset();
    EXPECT_EQ(runTask(refresher->refresh()), RefreshOutcome::rejected);
    EXPECT_EQ(refreshPosts(), 0);
    EXPECT_FALSE(storage->token || storage->user);
}

TEST_F(SessionTest, ASignOutDuringTheRefreshCancelsIt) {
    // The answer is held back for 150 ms so that the sign-out below falls between the refresh
    // request and its reply.
    backend->on("POST", kRefreshPath, FakeReply::json(200, tokensBody("new-access", "r2")).after(150));
    auto call = startTask(client->get(QStringLiteral("/api/v1/me/profile")));
    // Waits until the refresh has reached the server; signing out earlier would test a refresh
    // that had not begun.
    ASSERT_TRUE(test_support::spinUntil([&] { return refreshPosts() == 1; }));
    // What the sign-in controller does at sign-out.
    refresher->invalidateSession();
    storage->token.reset();
    storage->refreshToken.reset();
    storage->user.reset();
    ASSERT_TRUE(test_support::spinUntil([&] { return call->done; }));
    EXPECT_TRUE(call->error);
    EXPECT_FALSE(storage->token || storage->refreshToken || storage->user);
    // A cancelled refresh is not a rejected one: the user has already signed out, so no forced
    // logout is signalled.
    EXPECT_EQ(logout->state(), 0);
}

TEST_F(SessionTest, ARefresherThatLosesARotationRaceKeepsTheGoodSession) {
    // The server rotates: r1 may be used once, and gives r2.
    backend->on("POST", kRefreshPath, FakeBackend::Handler([](const FakeRequest& r) {
                    if (r.body == R"({"refresh_token":"r1"})") return FakeReply::json(200, tokensBody("a2", "r2")).after(80);
                    return FakeReply::json(401, R"({"success":false})");
                }));
    // Another refresher (another window) read r1 too, but its answer comes later.
    backend->queue("POST", kRefreshPath, FakeReply::json(401, R"({"success":false})").after(200));
    auto other = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage);
    // This refresher has to start first, because the first refresh post takes the queued 401 that
    // comes after 200 ms. The second post falls to the handler, which answers r1 with r2 after 80
    // ms.
    auto late = startTask(other->refresh());
    auto first = startTask(refresher->refresh());
    ASSERT_TRUE(test_support::spinUntil([&] { return late->done && first->done; }));
    EXPECT_EQ(*first->value, RefreshOutcome::success);
    // When the 401 for r1 arrives at 200 ms, storage has held r2 since about 80 ms. The refusal
    // concerns a token that has already been replaced, so the late refresher reports success and
    // must not clear the session.
    EXPECT_EQ(*late->value, RefreshOutcome::success);
    EXPECT_TRUE(storage->hasSession());
    EXPECT_EQ(storage->refreshToken, QStringLiteral("r2"));
}

TEST_F(SessionTest, RefreshersSharingAGateRunOneAfterTheOther) {
    // Each refresher gets its own CrossWindowRefreshLock, so this one gate object, passed to both,
    // is what makes them take turns.
    auto gate = std::make_shared<net::AsyncMutex>();
    auto plain = buildPlainClient(apiClientOptions(backend->baseUrl()));
    auto a = std::make_shared<TokenRefresher>(plain, storage, std::make_shared<CrossWindowRefreshLock>(), gate);
    auto b = std::make_shared<TokenRefresher>(plain, storage, std::make_shared<CrossWindowRefreshLock>(), gate);
    int n = 0;
    backend->on("POST", kRefreshPath, FakeBackend::Handler([&n](const FakeRequest& r) {
                    ++n;
                    // The first post must carry r1 and the second r2. A refresher that read the
                    // refresh token before its turn at the gate would send r1 twice and get a 401.
                    const QByteArray expected = n == 1 ? R"({"refresh_token":"r1"})" : R"({"refresh_token":"r2"})";
                    if (r.body != expected) return FakeReply::json(401, "{}");
                    return FakeReply::json(200, n == 1 ? tokensBody("a2", "r2") : tokensBody("a3", "r3")).after(50);
                }));
    auto x = startTask(a->refresh());
    auto y = startTask(b->refresh());
    ASSERT_TRUE(test_support::spinUntil([&] { return x->done && y->done; }));
    EXPECT_EQ(*x->value, RefreshOutcome::success);
    EXPECT_EQ(*y->value, RefreshOutcome::success);
    // r3 is handed out only in exchange for r2, so finding it stored shows that the second refresh
    // began after the first had saved its result.
    EXPECT_EQ(storage->refreshToken, QStringLiteral("r3"));
}

TEST_F(SessionTest, TokensNeverAppearInFailureTexts) {
    // Both tokens contain the word secret, so a single search of the text covers the two of them.
    storage->seed(QStringLiteral("secret-access-token"), QStringLiteral("secret-refresh"));
    // A transient refresh leaves the session stored and lets the failure of the get itself reach
    // the caller.
    backend->on("POST", kRefreshPath, FakeReply::json(503, "{}"));
    try {
        runTask(client->get(QStringLiteral("/api/v1/me/profile")));
        ADD_FAILURE();
    } catch (const HttpFailure& f) {
        const QString text = QString::fromUtf8(f.what()) + f.message();
        EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    }
}

TEST_F(SessionTest, NoTokenMeansNoAuthorizationAndForeignHostsNeverGetIt) {
    storage->token.reset();
    backend->on("GET", "/api/v1/public", FakeReply::json(200, "{}"));
    // This path accepts a request with or without a token, so the log shows what the client chose
    // to send.
    runTask(client->get(QStringLiteral("/api/v1/public")));
    EXPECT_FALSE(backend->log().last().header("Authorization"));

    storage->token = QStringLiteral("tok");
    runTask(client->get(QStringLiteral("/api/v1/public")));
    EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer tok");

    // Same server, other origin name: an absolute URL a reply handed out.
    auto elsewhere = QStringLiteral("http://localhost:%1/api/v1/public").arg(backend->port());
    // Host name aside, the URL leads to the same server and port, so the request arrives and can
    // be inspected. The token tok is still stored, and the origin alone decides that it is left
    // out.
    runTask(client->get(elsewhere));
    EXPECT_FALSE(backend->log().last().header("Authorization"));
}


// The session headers a request carries on the way out: the token from storage and an
// action authorization the caller already had.
HttpRequest withSession(QByteArray method, QString path) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    // Tests r.method because the parameter has been moved from by now. Any method but GET gets an
    // empty JSON object as its body.
    if (r.method != "GET") r.body = json::Object{};
    // Authorization is not set here, since the client adds it from storage on sending.
    // Idempotency-Key is no session header and serves as the contrast: it has to survive wherever
    // the other two are removed.
    r.headers.set("X-Action-Authorization", "act-secret");
    r.headers.set("Idempotency-Key", "k-1");
    return r;
}

void expectNoSessionHeaders(const FakeRequest& r) {
    // The method and path go into the message because this runs in loops, where the line alone
    // would not tell which request failed.
    EXPECT_FALSE(r.header("Authorization")) << r.method.constData() << ' ' << r.path.toStdString();
    EXPECT_FALSE(r.header("X-Action-Authorization")) << r.method.constData() << ' ' << r.path.toStdString();
}

TEST_F(SessionTest, RedirectsToAnotherOriginAreNotFollowedSoItNeverSeesTheSession) {
    auto other = test_support::startFakeBackend();
    // The two servers send every request to each other.
    const struct {
        // The statuses differ in what a following client does: 303 turns a POST into a GET, while
        // 307 and 308 repeat the method and body unchanged.
        int status;
        QByteArray method;
    } cases[] = {{301, "GET"}, {302, "GET"}, {302, "POST"}, {303, "POST"}, {307, "POST"}, {308, "PUT"}};
    // Runs only if a redirect was followed after all; the request would then be logged here and
    // sent back to the API.
    other->fallback([&](const FakeRequest& r) {
        return FakeReply::json(307, "{}").withHeader("Location", (backend->baseUrl() + r.path).toUtf8());
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The two 302 cases share the path f302 but are registered under different methods, so
        // neither replaces the other.
        const QString path = QStringLiteral("/api/v1/files/f%1").arg(c.status);
        backend->on(c.method, path, FakeReply::json(c.status, "{}").withHeader("Location", (other->baseUrl() + path).toUtf8()));
        // The redirect that is not followed surfaces as a failure with its own status, and the
        // response keeps the Location for the caller to read.
        const HttpFailure f = failureOf(client->send(withSession(c.method, path)));
        EXPECT_EQ(f.kind(), HttpFailure::Kind::BadResponse);
        EXPECT_EQ(f.status(), c.status);
        ASSERT_TRUE(f.response());
        EXPECT_EQ(f.response()->headers.value("Location").value_or(""), (other->baseUrl() + path).toUtf8());
        // The API itself got both headers.
        EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer old-access");
        EXPECT_EQ(backend->log().last().header("X-Action-Authorization").value_or(""), "act-secret");
    }
    // Checks nothing while the log is empty. If a redirect was followed, it names the request that
    // leaked a header before the next check fails.
    for (const FakeRequest& r : other->log()) expectNoSessionHeaders(r);
    EXPECT_TRUE(other->log().isEmpty());

    // A redirect within the API's origin is still followed, with the session.
    backend->on("GET", "/api/v1/old", FakeReply::json(302, "{}").withHeader("Location", "/api/v1/new"));
    backend->on("GET", "/api/v1/new", FakeReply::json(200, R"({"success":true})"));
    EXPECT_EQ(runTask(client->send(withSession("GET", QStringLiteral("/api/v1/old")))).status, 200);
    // The Location is relative and so resolves to the API's own origin; the last log entry is then
    // the second hop.
    EXPECT_EQ(backend->log().last().path, QStringLiteral("/api/v1/new"));
    EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer old-access");
}

TEST_F(SessionTest, SessionHeadersSetByTheCallerNeverGoToAnotherOrigin) {
    auto other = test_support::startFakeBackend();
    other->fallback([](const FakeRequest&) { return FakeReply::json(200, "{}"); });
    // An absolute URL in the path sends the request straight to the other server, without any
    // redirect.
    HttpRequest r = withSession("POST", other->baseUrl() + QStringLiteral("/api/v1/user-domains/pay"));
    // With the header already set by the caller, it is not enough for the client to add none: it
    // has to take this one out.
    r.headers.set("Authorization", "Bearer old-access");
    runTask(client->send(r));
    // Must stop the test on an empty log, because first() may not be called on an empty list.
    ASSERT_EQ(other->log().size(), 1);
    expectNoSessionHeaders(other->log().first());
    EXPECT_EQ(other->log().first().header("Idempotency-Key").value_or(""), "k-1");
}

TEST_F(SessionTest, AFailureReachesTheCallerWithoutSessionHeaders) {
    storage->seed(QStringLiteral("secret-access-token"), QStringLiteral("secret-refresh"));
    backend->on("GET", "/api/v1/broken", FakeReply::json(500, "{}"));
    backend->on("GET", "/api/v1/locked", FakeReply::json(401, "{}"));
    // 500: passed straight on. 401 with a transient refresh: the first failure. 401 after a
    // successful refresh: the failure of the request sent again.
    const struct {
        const char* path;
        FakeReply refresh;
    } cases[] = {
        {"/api/v1/broken", FakeReply::json(503, "{}")},
        {"/api/v1/locked", FakeReply::json(503, "{}")},
        {"/api/v1/locked", FakeReply::json(200, tokensBody("secret-access-2", "secret-refresh-2"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        backend->on("POST", kRefreshPath, c.refresh);
        const HttpFailure f = failureOf(client->send(withSession("GET", QString::fromLatin1(c.path))));
        // What went out carried the session; what comes back does not.
        const auto sent = std::find_if(backend->log().rbegin(), backend->log().rend(),
                                       [&](const FakeRequest& r) { return r.path == QLatin1String(c.path); });
        // The search runs from the end, so in the last case it finds the request sent again, and a
        // refresh post logged after the get is passed over.
        ASSERT_NE(sent, backend->log().rend());
        // The common prefix fits secret-access-token as well as secret-access-2, which the retry
        // in the last case carries.
        EXPECT_TRUE(sent->header("Authorization").value_or("").startsWith("Bearer secret-access"));
        ASSERT_TRUE(f.response());
        // A failure holds the request twice, once directly and once inside its response, and the
        // headers have to be gone from both copies.
        for (const HttpHeaders* h : {&f.request().headers, &f.response()->request.headers}) {
            EXPECT_FALSE(h->contains("Authorization"));
            EXPECT_FALSE(h->contains("X-Action-Authorization"));
            EXPECT_EQ(h->value("Idempotency-Key").value_or(""), "k-1");
        }
    }
}

}  // namespace
