/*
 * Sends requests through the full client against a fake backend, with a scripted prompt in place
 * of the user, and checks three things that happen around a request. A money exit must be
 * authorized before it leaves, a successful money write is reported once through a callback, and
 * refusal texts in error bodies are kept for later lookup. The route, family and refusal rules are
 * also tested directly, without a client. Prompt and ServerRefusals hold static state, which the
 * fixture resets before each of its tests.
 */
#include <gtest/gtest.h>

#include "tests/core/network/expect_failure.h"

#include <QRegularExpression>

#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/money_write_interceptor.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/token_refresher.h"
#include "app/core/network/money_exit_routes.h"
#include "memory_session_storage.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// The first pattern captures an id, which becomes the exit's target; the second captures nothing,
// so its target is "self".
std::vector<MoneyExitRoute> testRoutes() {
    return {
        {"POST", QRegularExpression(QStringLiteral("^/api/v1/trades/([^/]+)/confirm$")), QStringLiteral("TRADE_RELEASE")},
        {"POST", QRegularExpression(QStringLiteral("^/api/v1/user-domains/pay$")), QStringLiteral("DOMAIN_PAY")},
    };
}

// Everything is static because authorize is handed over as a plain function and has no object to
// keep its script in. An unset answer plays the user who cancels.
struct Prompt {
    static inline int asked = 0;
    static inline QStringList seen;
    static inline std::optional<QString> answer;
    static inline bool fail = false;
    static QCoro::Task<std::optional<QString>> authorize(QString action, QString target) {
        ++asked;
        seen << action + QLatin1Char(' ') + target;
        // Thrown after the counting, so a prompt that fails is still recorded as asked.
        if (fail) throw std::runtime_error("prompt failed");
        co_return answer;
    }
};

class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prompt::asked = 0;
        Prompt::seen.clear();
        Prompt::answer.reset();
        Prompt::fail = false;
        // Learned texts outlive a single test; without this a code taught earlier would still be
        // found.
        ServerRefusals::resetForTests();
        backend = test_support::startFakeBackend();
        storage = std::make_shared<MemorySessionStorage>();
        storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
        // The refresher gets a plain client of its own, since the full client built next needs the
        // refresher first. Both share one storage, so that is where a refreshed token is picked
        // up.
        auto refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage);
        client = buildDioClient(
            apiClientOptions(backend->baseUrl()), std::make_shared<ForcedLogoutSignal>(), [this] { ++moneyWrites; },
            storage, refresher, [] { return MoneyExitAuthorizer(&Prompt::authorize); },
            [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, testRoutes()); });
    }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemorySessionStorage> storage;
    std::shared_ptr<HttpClient> client;
    int moneyWrites = 0;
};

TEST_F(MoneyTest, ACancelledOrFailedPromptSendsNothingAndGivesTheSynthetic428) {
    // The first pass leaves the answer unset, the second throws from the prompt; both must look
    // the same to the caller.
    for (bool fail : {false, true}) {
        Prompt::fail = fail;
        // The id is matched while still encoded and decoded afterwards: "t%2F1" is one path
        // segment to the pattern, then becomes the target "t/1". Decoded first, it would be two
        // segments and match no route.
        const HttpFailure f = failureOf(client->post(QStringLiteral("/api/v1/trades/t%2F1/confirm"), json::Object{}));
        EXPECT_EQ(f.kind(), HttpFailure::Kind::BadResponse);
        EXPECT_EQ(f.status(), 428);
        // The code is readable both under "error" and at the top level, so code that looks in
        // either place finds it.
        EXPECT_EQ(f.response()->body["error"]["code"].toString(), QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
        EXPECT_EQ(f.response()->body["code"].toString(), QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
    }
    // The 428 was made on the client's side; no request reached the backend.
    EXPECT_TRUE(backend->log().isEmpty());
    EXPECT_EQ(Prompt::seen, (QStringList{"TRADE_RELEASE t/1", "TRADE_RELEASE t/1"}));
}

TEST_F(MoneyTest, AnAnswerIsSentAndReusedWhenTheRequestIsSentAgain) {
    Prompt::answer = QStringLiteral("act-1");
    // The queued 401 answers the first attempt only; after the token refresh the second attempt
    // gets the standing 200. Hence two pays in the log but one prompt.
    backend->queue("POST", "/api/v1/user-domains/pay", FakeReply::json(401, "{}"));
    backend->on("POST", "/api/v1/user-domains/pay", FakeReply::json(200, R"({"success":true,"data":{}})"));
    backend->on("POST", "/api/v1/auth/refresh",
                FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2"}})"));
    HttpRequest pay;
    pay.method = "POST";
    pay.path = QStringLiteral("/api/v1/user-domains/pay");
    pay.body = json::Value(json::Object{});
    pay.headers.set("Idempotency-Key", "k-1");  // a payment always carries its key
    runTask(client->send(pay));
    EXPECT_EQ(Prompt::asked, 1);
    EXPECT_EQ(Prompt::seen, QStringList{"DOMAIN_PAY self"});
    const auto pays = backend->count("POST", "/api/v1/user-domains/pay");
    ASSERT_EQ(pays, 2);
    // Both attempts must carry the same answer, the refused one and the one sent again.
    for (const auto& r : backend->log()) {
        if (r.path == QStringLiteral("/api/v1/user-domains/pay")) {
            EXPECT_EQ(r.header("X-Action-Authorization").value_or(""), "act-1");
        }
    }
    // The last request logged is the second attempt, which must use the refreshed token and not
    // the seeded "a1".
    EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer a2");
    EXPECT_EQ(moneyWrites, 1);  // the retried reply is counted once

    // A caller's own authorization is never prompted for; other routes never are.
    HttpRequest own;
    own.method = "POST";
    own.path = QStringLiteral("/api/v1/user-domains/pay");
    own.headers.set("X-Action-Authorization", "mine");
    own.headers.set("Idempotency-Key", "k-2");
    runTask(client->send(own));
    backend->on("POST", "/api/v1/trades/t1/cancel", FakeReply::json(200, "{}"));
    runTask(client->post(QStringLiteral("/api/v1/trades/t1/cancel"), json::Object{}));
    // Still one after two more sends: the first brought its own header, the second matches no
    // route.
    EXPECT_EQ(Prompt::asked, 1);
}

TEST_F(MoneyTest, WithoutAnInstalledAuthorizerAMoneyExitFailsClosedAndSendsNothing) {
    // Same set-up as the fixture's client, except that the authorizer is empty. That must count as
    // a refusal, not as leave to go on.
    auto plain = buildDioClient(
        apiClientOptions(backend->baseUrl()), std::make_shared<ForcedLogoutSignal>(), [] {}, storage,
        std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage),
        [] { return MoneyExitAuthorizer(); },
        [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, testRoutes()); });
    backend->on("POST", "/api/v1/user-domains/pay", FakeReply::json(200, "{}"));
    const HttpFailure f = failureOf(plain->post(QStringLiteral("/api/v1/user-domains/pay"), json::Object{}));
    EXPECT_EQ(f.status(), 428);
    EXPECT_EQ(f.response()->body["code"].toString(), QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
    // The backend would have answered 200, so a count of zero shows the request was stopped before
    // sending.
    EXPECT_EQ(backend->count("POST", "/api/v1/user-domains/pay"), 0);
    // Requests that are no money exit still go.
    backend->on("POST", "/api/v1/trades/t1/cancel", FakeReply::json(200, "{}"));
    runTask(plain->post(QStringLiteral("/api/v1/trades/t1/cancel"), json::Object{}));
    EXPECT_EQ(backend->count("POST", "/api/v1/trades/t1/cancel"), 1);
}

TEST(MoneyExitRoutes, FirstMatchingRouteDecidesAndTheIdIsDecoded) {
    const auto routes = testRoutes();
    // The method is compared without regard to case, and "a%20b" is decoded to "a b".
    EXPECT_EQ(moneyExitFor("post", QStringLiteral("/api/v1/trades/a%20b/confirm"), routes),
              (MoneyExit{QStringLiteral("TRADE_RELEASE"), QStringLiteral("a b")}));
    EXPECT_EQ(moneyExitFor("POST", QStringLiteral("/api/v1/user-domains/pay"), routes),
              (MoneyExit{QStringLiteral("DOMAIN_PAY"), QStringLiteral("self")}));
    EXPECT_FALSE(moneyExitFor("GET", QStringLiteral("/api/v1/user-domains/pay"), routes));
    // The id pattern stops at a slash, so "a/b" can't be taken as one id.
    EXPECT_FALSE(moneyExitFor("POST", QStringLiteral("/api/v1/trades/a/b/confirm"), routes));
}

// Rows are passed over by their literal start before any pattern is compiled; that shortcut
// must never change which row matches, whatever the pattern's shape.
TEST(MoneyExitRoutes, LiteralStartShortcutAgreesWithThePatterns) {
    // Every row has the same method and action, so only the pattern and its options decide whether
    // a path matches.
    const auto row = [](const QString& pattern, QRegularExpression::PatternOptions options = {}) {
        return MoneyExitRoute{"POST", QRegularExpression(pattern, options), QStringLiteral("A")};
    };
    const auto anchored = [&](const char* p) { return row(QRegularExpression::anchoredPattern(QString::fromLatin1(p))); };
    const std::vector<MoneyExitRoute> routes{
        anchored("/api/v1/a/([^/]+)/pay"),
        anchored("/api/v1/bx?/go"),          // the last literal before a quantifier is optional
        anchored("/api/v1/c/go|/api/v1/d/go"),  // alternatives
        anchored("/api/v1/e\\.f"),            // an escaped dot
        row(QStringLiteral("/api/v1/g/go")),    // not anchored: matches anywhere
        row(QRegularExpression::anchoredPattern(QStringLiteral("/API/v1/h")), QRegularExpression::CaseInsensitiveOption),
    };
    for (const char* path : {"/api/v1/a/x/pay", "/api/v1/a//pay", "/api/v1/b/go", "/api/v1/bx/go", "/api/v1/d/go",
                             "/api/v1/c/go", "/api/v1/e.f", "/api/v1/exf", "/x/api/v1/g/go", "/api/v1/h", "/api/v1/z"}) {
        // The reference answer: a plain scan that runs each pattern in order and stops at the
        // first match. "/api/v1/a/x/pay" gives the target "x", while "/api/v1/b/go" matches a row
        // without a capture and gives "self".
        std::optional<MoneyExit> expected;
        for (const MoneyExitRoute& r : routes)
            if (const QRegularExpressionMatch m = r.pattern.match(QString::fromLatin1(path)); m.hasMatch()) {
                expected = MoneyExit{r.action, r.pattern.captureCount() < 1 ? QStringLiteral("self") : m.captured(1)};
                break;
            }
        EXPECT_EQ(moneyExitFor("POST", QString::fromLatin1(path), routes), expected) << path;
        // Checks the reference itself, so that both sides can't agree by matching nothing. Three
        // paths must fail: "a//pay" because the id needs at least one character, "exf" because the
        // dot is literal, and "z" because no row has it.
        EXPECT_EQ(expected.has_value(), QByteArray(path) != "/api/v1/a//pay" && QByteArray(path) != "/api/v1/exf" &&
                                            QByteArray(path) != "/api/v1/z")
            << path;
    }
}

TEST(MoneyWrite, FamilyTable) {
    // An empty status stands for an exchange that got no reply, which is never counted as a write.
    struct Case {
        const char* method;
        const char* path;
        std::optional<int> status;
        bool write;
    };
    // A write needs a method that changes something, a 2xx status and a money family. The edges
    // are 299 against 300, "head" in lower case, "walletx", which only begins like a family, and a
    // path with a prefix before "/api/v1/".
    const Case cases[] = {
        {"POST", "/api/v1/wallet/send", 201, true},
        {"POST", "/api/v1/wallet/send", 400, false},
        {"GET", "/api/v1/wallet/summary", 200, false},
        {"head", "/api/v1/wallet/summary", 200, false},
        {"POST", "/api/v1/chat/feedback", 200, false},
        {"POST", "/api/v1/wallet/auth/pin", 200, true},
        {"post", "/api/v1/free-plan/eligibility", 200, true},
        {"PUT", "/api/v1/ccash/transactions", 204, true},
        {"POST", "/api/v1/walletx/send", 200, false},
        {"POST", "/api/v1/trades", std::nullopt, false},
        {"DELETE", "/prefix/api/v1/creator/x", 200, true},
        {"POST", "/api/v1/field-agents/tasks", 299, true},
        {"POST", "/api/v1/field-agents/tasks", 300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyWriteInterceptor::isMoneyWrite(c.method, QString::fromLatin1(c.path), c.status), c.write)
            << c.method << ' ' << c.path;
    // The query is cut off before the name is compared, so "deals?x=1" gives "deals". The family
    // name is case-sensitive, and only v1 paths have one.
    EXPECT_EQ(MoneyWriteInterceptor::familyOf(QStringLiteral("/api/v1/deals?x=1")), QStringLiteral("deals"));
    EXPECT_EQ(MoneyWriteInterceptor::familyOf(QStringLiteral("/api/v1/Wallet/x")), std::nullopt);
    EXPECT_EQ(MoneyWriteInterceptor::familyOf(QStringLiteral("/api/v2/wallet")), std::nullopt);
}

TEST_F(MoneyTest, TheMoneyViewsRefreshAfterSuccessfulWritesOnly) {
    backend->on("POST", "/api/v1/wallet/send", FakeReply::json(201, "{}"));
    backend->on("GET", "/api/v1/wallet/summary", FakeReply::json(200, "{}"));
    backend->on("POST", "/api/v1/wallet/fail", FakeReply::json(400, "{}"));
    runTask(client->post(QStringLiteral("/api/v1/wallet/send"), json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("k-1")}}));
    runTask(client->get(QStringLiteral("/api/v1/wallet/summary")));
    EXPECT_THROW(runTask(client->post(QStringLiteral("/api/v1/wallet/fail"), json::Object{})), HttpFailure);
    // Of the three requests only the 201 counts: the summary is a read and the last post was
    // refused with 400.
    EXPECT_EQ(moneyWrites, 1);
}

TEST_F(MoneyTest, RefusalTextsAreLearnedFrom4xxBodiesInBothLanguages) {
    backend->on("POST", "/api/v1/trades", FakeReply::json(409, R"({"success":false,"error":{"code":"AMOUNT_MISMATCH_TRADE",
        "display":{"ar":"المبلغ لا يطابق الصفقة","en":"The amount does not match the deal"}}})"));
    backend->on("POST", "/api/v1/boom", FakeReply::json(500, R"({"success":false,"error":{"code":"SERVER_SIDE",
        "display":{"ar":"عطل","en":"Broken"}}})"));
    EXPECT_THROW(runTask(client->post(QStringLiteral("/api/v1/trades"), json::Object{})), HttpFailure);
    // A suffix after the colon is dropped when the whole code isn't known, so this finds the text
    // stored without ":detail".
    EXPECT_EQ(ServerRefusals::text(QStringLiteral("AMOUNT_MISMATCH_TRADE:detail"), QStringLiteral("ar")),
              QStringLiteral("المبلغ لا يطابق الصفقة"));
    // A regional tag falls back to its language: "ar_EG" reads the "ar" text.
    EXPECT_EQ(ServerRefusals::text(QStringLiteral("AMOUNT_MISMATCH_TRADE"), QStringLiteral("ar_EG")),
              QStringLiteral("المبلغ لا يطابق الصفقة"));
    EXPECT_EQ(ServerRefusals::text(QStringLiteral("AMOUNT_MISMATCH_TRADE"), QStringLiteral("en")),
              QStringLiteral("The amount does not match the deal"));
    // A language without a text of its own gets the English one.
    EXPECT_EQ(ServerRefusals::text(QStringLiteral("AMOUNT_MISMATCH_TRADE"), QStringLiteral("fr")),
              QStringLiteral("The amount does not match the deal"));

    // A 5xx teaches nothing through the interceptor, but forError learns from it.
    const HttpFailure f = failureOf(client->post(QStringLiteral("/api/v1/boom"), json::Object{}));
    // Must come before the forError call, which stores the text and would make this lookup
    // succeed.
    EXPECT_FALSE(ServerRefusals::text(QStringLiteral("SERVER_SIDE"), QStringLiteral("en")));
    EXPECT_EQ(ServerRefusals::forError(f, QStringLiteral("en")), QStringLiteral("Broken"));
}

TEST(ServerRefusals, IncompleteTextsTeachNothingAndFeatureCodesAreLookedUp) {
    ServerRefusals::resetForTests();
    // Each body lacks something: the English text, a non-empty English text, a string code, an
    // error object, and in the last an object at the root. None may be stored, and none may throw.
    const char* bodies[] = {
        R"({"error":{"code":"ONLY_AR","display":{"ar":"نص"}}})",
        R"({"error":{"code":"EMPTY_EN","display":{"ar":"نص","en":""}}})",
        R"({"error":{"code":5,"display":{"ar":"نص","en":"t"}}})",
        R"({"error":"RATE_LIMITED"})",
        R"([1,2])",
    };
    for (const char* b : bodies) ServerRefusals::rememberFrom(json::parse(b).value);
    for (const char* code : {"ONLY_AR", "EMPTY_EN", "5"}) EXPECT_FALSE(ServerRefusals::text(QString::fromLatin1(code), "en"));

    ServerRefusals::rememberFrom(json::parse(R"({"error":{"code":"RATE_LIMITED","display":{"ar":"مهلاً","en":"Slow down"}}})").value);
    // Carries no response body, only a code, so its text can come only from what was remembered
    // just above.
    struct FeatureError : std::runtime_error, CodedError {
        FeatureError() : std::runtime_error("feature") {}
        QString code() const override { return QStringLiteral("RATE_LIMITED"); }
    };
    EXPECT_EQ(ServerRefusals::forError(FeatureError(), QStringLiteral("ar")), QStringLiteral("مهلاً"));
    // An error with neither a code nor a body gives no text, and neither does an empty code.
    EXPECT_FALSE(ServerRefusals::forError(std::runtime_error("plain"), QStringLiteral("ar")));
    EXPECT_FALSE(ServerRefusals::text(QString(), QStringLiteral("ar")));
}

}  // namespace
