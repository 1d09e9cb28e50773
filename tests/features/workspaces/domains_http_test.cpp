#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/workspaces/data/domain_billing_repository.h"
#include "app/features/workspaces/data/domains_repository.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// GoogleTest builds a new fixture object for each test, so replies and logged requests from one
// test can't reach the next.
class DomainsHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be up first, because the client is built from its base URL.
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpDomainsRepository>(sharedClientFor(backend->baseUrl()));
    }
    // Runs the task, drops its result and keeps just the error code. A task that completes yields
    // "(none)", which matches no expected code, so a missing error shows up as a failed
    // comparison. Exceptions of other types pass through and fail the test.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const DomainsException& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpDomainsRepository> repo;
};

TEST_F(DomainsHttpTest, FailuresAreOneCodeByKindAndStatus) {
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // The status decides, not the code in the body: the 409 row names DOMAIN_NOT_FOUND yet gives
    // the same result as a bare 400. A 200 still has to carry a boolean success of true and an
    // object as data; the string "true" or a list is malformed.
    const Case cases[] = {
        {FakeReply::json(409, R"({"success":false,"error":{"code":"DOMAIN_NOT_FOUND"}})"), "domains_temporary_error"},
        {FakeReply::json(400, "{}"), "domains_temporary_error"},
        {FakeReply::json(503, "{}"), "domains_network_error"},
        {FakeReply::json(500, "{}"), "domains_network_error"},
        {FakeReply::json(401, "{}"), "session_required"},
        {FakeReply::json(403, "{}"), "domains_not_authorized"},
        {FakeReply::json(404, "{}"), "domains_not_authorized"},
        {FakeReply::json(200, R"({"success":false,"data":{}})"), "malformed_response"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "malformed_response"},
        {FakeReply::json(200, R"({"success":"true","data":{}})"), "malformed_response"},
        {FakeReply::text(200, "not json"), "malformed_response"},
    };
    for (const Case& k : cases) {
        backend->queue("GET", "/api/v1/user-domains", k.reply);
        EXPECT_EQ(codeOf(repo->fetchMyDomains()), QString::fromLatin1(k.code)) << k.code << " " << k.reply.status;
    }
    // A lost connection, however often the client tries again.
    backend->on("GET", "/api/v1/user-domains", FakeReply::drop());
    EXPECT_EQ(codeOf(repo->fetchMyDomains()), QStringLiteral("domains_network_error"));
}

// Calls mapError directly, since the failure kind has to win over the status. With the same 404,
// ReceiveTimeout gives domains_network_error while BadResponse gives domains_not_authorized. The
// Cancelled case has no response at all, so mapping must not depend on one being present.
TEST_F(DomainsHttpTest, ReceiveTimeoutIsANetworkErrorWhateverTheStatus) {
    HttpResponse r;
    r.status = 404;
    EXPECT_EQ(HttpDomainsRepository::mapError(HttpFailure(HttpFailure::Kind::ReceiveTimeout, {}, r, {})), QStringLiteral("domains_network_error"));
    EXPECT_EQ(HttpDomainsRepository::mapError(HttpFailure(HttpFailure::Kind::BadResponse, {}, r, {})), QStringLiteral("domains_not_authorized"));
    EXPECT_EQ(HttpDomainsRepository::mapError(HttpFailure(HttpFailure::Kind::Cancelled, {}, std::nullopt, {})), QStringLiteral("domains_network_error"));
}

TEST_F(DomainsHttpTest, JoiningSendsTheTypeAndNeedsAnOutcome) {
    backend->on("POST", "/api/v1/user-domains/claim", FakeReply::json(200, R"({"success":true,"data":{"claimed":true}})"));
    // The reply reports success and claimed, but has no outcome field, and that alone makes it
    // malformed.
    EXPECT_EQ(codeOf(repo->claimDomain(QStringLiteral("EXPERT"))), QStringLiteral("malformed_response"));
    // The request had already gone out when the reply was rejected, so its body can still be
    // checked.
    EXPECT_EQ(json::parse(backend->log().last().body).value["domainType"].toString(), QStringLiteral("EXPERT"));
    backend->on("POST", "/api/v1/user-domain-requests/request",
                FakeReply::json(200, R"({"success":true,"data":{"outcome":"requested","status":"pending_approval","requested":true}})"));
    const DomainRequestResult r = runTask(repo->requestDomain(QStringLiteral("AGENT")));
    EXPECT_TRUE(r.requested);
    EXPECT_EQ(r.status, std::optional<DomainStatus>(DomainStatus::pendingApproval));
    backend->on("GET", "/api/v1/domain-catalog",
                FakeReply::json(200, R"({"success":true,"data":{"items":[{"domain_type":"merchant","domain_class":"self_service"}]}})"));
    const DomainCatalogBundle catalog = runTask(repo->fetchCatalog());
    // ASSERT rather than EXPECT, because it leaves the test before entries[0] is read from an
    // empty list.
    ASSERT_EQ(catalog.entries.size(), 1u);
    // The catalog sent "merchant" in lower case; the repository hands it on in upper case, the
    // form used for types elsewhere in these tests.
    EXPECT_EQ(catalog.entries[0].domainType, QStringLiteral("MERCHANT"));
}

TEST(UnavailableDomainsRepository, RefusesEveryCallWithoutARequest) {
    UnavailableDomainsRepository repo;
    // Takes auto because the calls return tasks with different result types. With no declared
    // return type, both return statements must produce the same type.
    const auto codeOf = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (const DomainsException& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(codeOf(repo.fetchCatalog()), QStringLiteral("domains_not_authorized"));
    EXPECT_EQ(codeOf(repo.fetchRequestable()), QStringLiteral("domains_not_authorized"));
    EXPECT_EQ(codeOf(repo.fetchMyDomains()), QStringLiteral("domains_not_authorized"));
    EXPECT_EQ(codeOf(repo.claimDomain(QStringLiteral("MERCHANT"))), QStringLiteral("domains_not_authorized"));
    EXPECT_EQ(codeOf(repo.requestDomain(QStringLiteral("AGENT"))), QStringLiteral("domains_not_authorized"));
}

// --- Billing ---

class DomainBillingHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        const auto exits = [](const QByteArray& method, const QString& path) { return moneyExitFor(method, path, walletMoneyExitRoutes()); };
        // The authorizer stands for the PIN prompt: "pin-ok" when the user enters it, none when cancelled.
        client = sharedClientFor(backend->baseUrl(), exits, [this]() -> MoneyExitAuthorizer {
            // This lambda is not a coroutine itself: it records the prompt at once and returns the
            // task made by promptAnswer.
            return [this](QString action, QString target) -> QCoro::Task<std::optional<QString>> {
                prompts << action + QLatin1Char(':') + target;
                return promptAnswer(cancelPrompt);
            };
        });
        repo = std::make_shared<HttpDomainBillingRepository>(client);
    }
    // Static, with the flag passed by value, so the coroutine frame owns all it needs. A capturing
    // lambda written as a coroutine would reach its captures through the closure object, which may
    // be gone when it resumes.
    static QCoro::Task<std::optional<QString>> promptAnswer(bool cancel) {
        if (cancel) co_return std::nullopt;
        co_return QStringLiteral("pin-ok");
    }
    // Pays for COMPANY with the given key and returns the failure kind.
    DomainBillingFailure failureOf(QString key) {
        try {
            runTask(repo->pay(QStringLiteral("COMPANY"), key));
        } catch (const DomainBillingException& e) {
            return e.failure();
        }
        // Unknown is also an expected result in some tests, so returning it alone would let a
        // completed payment pass as a failure. ADD_FAILURE marks the test as failed in that case.
        ADD_FAILURE() << "paid";
        return DomainBillingFailure::unknown;
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<HttpDomainBillingRepository> repo;
    // One "action:target" entry per prompt, in the order they were asked.
    QStringList prompts;
    bool cancelPrompt = false;
};

TEST_F(DomainBillingHttpTest, QuoteReadsOnlyAReadablePrice) {
    struct Case {
        const char* body;
        std::optional<qint64> price;
    };
    // The success flag plays no part here: a quote is read when it is absent or false. The price
    // may be a whole number or a string of digits, but 12.5 is refused, not rounded. A currency of
    // the wrong type discards the whole quote even though its price of 100 is readable.
    const Case cases[] = {
        {R"({"data":{"quote":{"priceMinor":50000}}})", 50000},
        {R"({"success":false,"data":{"quote":{"priceMinor":"50000","currency":"EGP"}}})", 50000},
        {R"({"data":{"quote":{}}})", std::nullopt},
        {R"({"data":{"quote":{"priceMinor":"five"}}})", std::nullopt},
        {R"({"data":{"quote":{"priceMinor":12.5}}})", std::nullopt},
        {R"({"data":{"quote":{"priceMinor":100,"currency":7}}})", std::nullopt},
        {R"({"data":{}})", std::nullopt},
        {R"({"data":{"quote":[1]}})", std::nullopt},
    };
    for (const Case& k : cases) {
        backend->queue("GET", "/api/v1/user-domains/price/COMPANY", FakeReply::json(200, k.body));
        const std::optional<DomainQuote> q = runTask(repo->quote(QStringLiteral("COMPANY")));
        EXPECT_EQ(q.has_value(), k.price.has_value()) << k.body;
        // Compares prices only if both exist; the line before has already reported a mismatch in
        // presence.
        if (q && k.price) { EXPECT_EQ(q->priceMinor, MinorUnits(*k.price)) << k.body; }
    }
    // A server error gives an empty quote, not an exception.
    backend->queue("GET", "/api/v1/user-domains/price/COMPANY", FakeReply::json(500, "{}"));
    EXPECT_FALSE(runTask(repo->quote(QStringLiteral("COMPANY"))).has_value());
    // Percent-encoding leaves ".." as it is, and in a URL path it means the parent segment, so
    // encoding alone would not keep the request under the price path.
    EXPECT_FALSE(runTask(repo->quote(QStringLiteral(".."))).has_value()) << "refused before sending";
}

TEST(DomainQuote, PriceTexts) {
    struct Case {
        qint64 minor;
        const char* major;
        const char* text;
    };
    // A major unit is 100 minor units. priceMajor rounds to the nearest whole unit, so 12345 gives
    // 123 and 12350 gives 124. priceText keeps the exact amount, dropping the decimals when they
    // are zero and padding them otherwise: 50000 is "500", 5 is "0.05".
    const Case cases[] = {{50000, "500", "500"}, {12345, "123", "123.45"}, {12350, "124", "123.50"}, {5, "0", "0.05"}, {0, "0", "0"}};
    for (const Case& k : cases) {
        DomainQuote q;
        q.priceMinor = k.minor;
        EXPECT_EQ(q.priceMajor(), QString::fromLatin1(k.major)) << k.minor;
        EXPECT_EQ(q.priceText(), QString::fromLatin1(k.text)) << k.minor;
    }
    // The slash must be encoded too, or "A/B C?" would split into two path segments and the
    // question mark would start a query.
    EXPECT_EQ(HttpDomainBillingRepository::pricePath(QStringLiteral("A/B C?")), QStringLiteral("/api/v1/user-domains/price/A%2FB%20C%3F"));
}

TEST_F(DomainBillingHttpTest, PayGoesThroughTheMoneyExitWithItsKey) {
    backend->on("POST", "/api/v1/user-domains/pay", FakeReply::json(200, R"({"success":true})"));
    runTask(repo->pay(QStringLiteral("A/B"), QStringLiteral("key-1")));
    const FakeRequest& sent = backend->log().last();
    EXPECT_EQ(sent.header("X-Action-Authorization").value_or(""), "pin-ok");
    EXPECT_EQ(sent.header("Idempotency-Key").value_or(""), "key-1");
    EXPECT_EQ(json::parse(sent.body).value["domainType"].toString(), QStringLiteral("A/B")) << "sent unchanged in the body";
    // Exactly one prompt was shown, and its target is "self", not the domain type being paid for.
    EXPECT_EQ(prompts, QStringList{QStringLiteral("DOMAIN_PAY:self")});

    // Removes the first payment from the log, so the count below covers the cancelled attempt
    // alone. The successful reply is still registered, so a payment that got through would
    // complete and be reported by failureOf.
    backend->clearLog();
    cancelPrompt = true;
    EXPECT_EQ(failureOf(QStringLiteral("key-2")), DomainBillingFailure::unknown);
    EXPECT_EQ(backend->count("POST", "/api/v1/user-domains/pay"), 0) << "a cancelled prompt sends nothing";
}

TEST_F(DomainBillingHttpTest, RefusalsAndStoreFailuresByServerCode) {
    struct Case {
        const char* code;
        DomainBillingFailure failure;
    };
    // All rows share status 409, so here the server's code makes the difference, unlike in the
    // domains repository. Two codes fold into unavailable, and an unlisted one becomes unknown.
    const Case cases[] = {{"INSUFFICIENT_BALANCE", DomainBillingFailure::insufficientBalance},
                          {"DOMAIN_ALREADY_ACTIVE", DomainBillingFailure::alreadyActive},
                          {"DOMAIN_NOT_HELD", DomainBillingFailure::unavailable},
                          {"DOMAIN_PLAN_UNPRICED", DomainBillingFailure::unavailable},
                          {"SOMETHING", DomainBillingFailure::unknown}};
    for (const Case& k : cases) {
        backend->queue("POST", "/api/v1/user-domains/pay",
                       FakeReply::json(409, QByteArray(R"({"success":false,"error":{"code":")") + k.code + "\"}}"));
        EXPECT_EQ(failureOf(QStringLiteral("k")), k.failure) << k.code;
    }
    // Queues one reply for store creation, runs it and returns the failure kind carried by the
    // exception.
    const auto storeFailure = [&](FakeReply reply) {
        backend->queue("POST", "/api/v1/onboarding/profile/business", reply);
        try {
            runTask(repo->createStore(QStringLiteral("My shop")));
        } catch (const StoreSetupException& e) {
            return e.failure();
        }
        return StoreSetupFailure::unknown;
    };
    EXPECT_EQ(storeFailure(FakeReply::json(409, R"({"success":false,"error":{"code":"BUSINESS_SLUG_TAKEN"}})")), StoreSetupFailure::nameTaken);
    EXPECT_EQ(storeFailure(FakeReply::json(403, R"({"success":false,"error":{"code":"WRONG_ACCOUNT_TYPE"}})")), StoreSetupFailure::notAllowed);
    // A dropped connection brings no server code to map.
    EXPECT_EQ(storeFailure(FakeReply::drop()), StoreSetupFailure::unknown);
    // The three calls send the same name, so the last logged request carries it whichever call it
    // came from.
    EXPECT_EQ(json::parse(backend->log().last().body).value["businessName"].toString(), QStringLiteral("My shop"));
}

// A null entry is skipped and the rest keep their order. An object in place of the list, or a 500,
// gives an empty list, so callers can't tell these from nothing being promoted.
TEST_F(DomainBillingHttpTest, RecheckReadsPromotedTypesAndNeverFails) {
    backend->queue("POST", "/api/v1/user-domains/recheck", FakeReply::json(200, R"({"data":{"promoted":["COMPANY",null,"EXPERT"]}})"));
    // The extra parentheses are needed: the preprocessor would take the comma inside the braces as
    // a separator between macro arguments.
    EXPECT_EQ(runTask(repo->recheckPending()), (QStringList{QStringLiteral("COMPANY"), QStringLiteral("EXPERT")}));
    backend->queue("POST", "/api/v1/user-domains/recheck", FakeReply::json(200, R"({"data":{"promoted":{"a":1}}})"));
    EXPECT_TRUE(runTask(repo->recheckPending()).isEmpty());
    backend->queue("POST", "/api/v1/user-domains/recheck", FakeReply::json(500, "{}"));
    EXPECT_TRUE(runTask(repo->recheckPending()).isEmpty());
}

}  // namespace
