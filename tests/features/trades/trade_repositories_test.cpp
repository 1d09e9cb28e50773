/*
 * Runs the trade repositories and checks what they return, what they send and which error code
 * each failure becomes. The HTTP repositories talk to a fake backend started inside the test: a
 * test registers replies by method and path, runs one repository call to its end, then reads the
 * backend's log to see the requests as they were sent. The mock repositories need no backend and
 * keep their deals and disputes in the object, so the order of calls on one mock matters. Failures
 * are compared as plain strings through codeOf, or straight from the static error mappers. The
 * shown language is shared by the whole process, so tests that read sample words set it first.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_world.h"
#include "app/features/trades/data/deal_seal_repository.h"
#include "app/features/trades/data/deal_settings_repository.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/expert_dispatch_repository.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/data/trade_inspection_repository.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Status 0 is no HTTP status, so it is free to mean that no response came: the failure is then a
// receive timeout without a response, and the body is ignored. For other values the body is parsed
// and its value used without a look at the parse result, which lets rows pass an empty body.
HttpFailure failureOf(int status, const char* body) {
    if (status == 0) return HttpFailure(HttpFailure::Kind::ReceiveTimeout, {}, std::nullopt, {});
    HttpResponse r;
    r.status = status;
    r.body = json::parse(body).value;
    return HttpFailure(HttpFailure::Kind::BadResponse, {}, r, {});
}

// Three candidate codes in one body show which one a repository prefers: the trade and deal V2
// mappers take TOP, the settings mapper takes SAFE from the inner object, and the seal mapper
// takes NESTED.
const char* kBoth = R"({"code":"TOP","error":{"code":"NESTED","safe":{"reason":"SAFE","field":"iban"}}})";
const char* kNested = R"({"error":{"code":"NESTED"}})";
// Codes that are numbers do not count as codes: at 422 this body gives the same five results as an
// empty object does at 400.
const char* kNumeric = R"({"code":5,"error":{"code":7}})";

// Each repository reads the refusal its own way; one table of the same bodies shows how.
TEST(TradeErrorPrecedence, EachRepositoryItsOwnRule) {
    // One row is one failure and the code expected from each of the five mappers, so a changed
    // rule in one repository shows up in one column.
    struct Case {
        int status;
        const char* body;
        const char* trade;
        const char* dealV2;
        const char* settings;
        const char* inspection;
        const char* seal;
    };
    // Without a usable code the trade mapper goes by status: 400 and 422 are rejected, 403 and 404
    // unavailable, 409 an invalid transition. At 500 it gives a network error even though the body
    // holds TOP, while deal V2 still returns TOP. Settings lets a 404 win over the code NESTED. An
    // error given as a bare string is read by the seal and inspection mappers but not by the other
    // three. In the last row the seal mapper returns the blank nested code unchanged, where trade,
    // deal V2 and settings give the top-level one.
    const Case cases[] = {
        {422, kBoth, "TOP", "TOP", "SAFE", "inspection_rejected", "NESTED"},
        {422, kNested, "NESTED", "NESTED", "NESTED", "inspection_rejected", "NESTED"},
        {422, kNumeric, "trade_rejected", "deal_v2_failed", "deal_settings_failed", "inspection_rejected", "unavailable"},
        {400, "{}", "trade_rejected", "deal_v2_failed", "deal_settings_failed", "inspection_rejected", "unavailable"},
        {403, "{}", "trade_unavailable", "deal_v2_failed", "deal_settings_failed", "inspection_rejected", "unavailable"},
        {404, kNested, "NESTED", "NESTED", "DEAL_SETTINGS_UNAVAILABLE", "inspection_rejected", "NESTED"},
        {404, "{}", "trade_unavailable", "deal_v2_failed", "DEAL_SETTINGS_UNAVAILABLE", "inspection_rejected", "not_found"},
        {409, "{}", "trade_invalid_transition", "deal_v2_failed", "deal_settings_failed", "inspection_rejected", "unavailable"},
        {409, R"({"error":{"code":"INVALID_TRANSITION"}})", "INVALID_TRANSITION", "INVALID_TRANSITION", "INVALID_TRANSITION",
         "inspection_invalid_transition", "INVALID_TRANSITION"},
        {401, kNested, "NESTED", "NESTED", "NESTED", "inspection_rejected", "NESTED"},
        {500, kBoth, "trade_network_error", "TOP", "SAFE", "inspection_failed", "NESTED"},
        {502, "", "trade_network_error", "deal_v2_failed", "deal_settings_failed", "inspection_failed", "unavailable"},
        {0, "", "trade_failed", "deal_v2_failed", "deal_settings_failed", "inspection_failed", "unavailable"},
        {403, R"({"error":{"code":"INSUFFICIENT_ROLE"}})", "INSUFFICIENT_ROLE", "INSUFFICIENT_ROLE", "INSUFFICIENT_ROLE",
         "inspection_forbidden", "INSUFFICIENT_ROLE"},
        {404, R"({"error":"NOT_FOUND"})", "trade_unavailable", "deal_v2_failed", "DEAL_SETTINGS_UNAVAILABLE",
         "inspection_upload_unavailable", "NOT_FOUND"},
        {422, R"({"code":"TRADE_NOT_FOUND","error":{"code":" "}})", "TRADE_NOT_FOUND", "TRADE_NOT_FOUND", "TRADE_NOT_FOUND",
         "inspection_trade_not_found", " "},
    };
    for (const Case& c : cases) {
        const HttpFailure f = failureOf(c.status, c.body);
        // All rows share the same five checks, so the status and body are what identify the row
        // when one of them fails.
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        EXPECT_EQ(HttpTradeRepository::mapError(f), QString::fromLatin1(c.trade));
        EXPECT_EQ(HttpDealV2Repository::mapError(f), QString::fromLatin1(c.dealV2));
        EXPECT_EQ(HttpDealSettingsRepository::mapError(f).code(), QString::fromLatin1(c.settings));
        EXPECT_EQ(HttpTradeInspectionRepository::mapError(f), QString::fromLatin1(c.inspection));
        EXPECT_EQ(DealSealRepository::codeOf(f), QString::fromLatin1(c.seal));
    }
    // The field name travels beside the code, so a form can point at the refused input; here it
    // comes from the same inner object as SAFE.
    EXPECT_EQ(HttpDealSettingsRepository::mapError(failureOf(422, kBoth)).field(), QStringLiteral("iban"));
    // Uploads have a mapper of their own: 403 is denied here, where mapError calls a 403 with an
    // empty object inspection_rejected.
    EXPECT_EQ(HttpTradeInspectionRepository::mapUploadError(failureOf(403, "")), QStringLiteral("inspection_upload_denied"));
    EXPECT_EQ(HttpTradeInspectionRepository::mapUploadError(failureOf(503, "")), QStringLiteral("inspection_upload_network_error"));
    EXPECT_EQ(HttpTradeInspectionRepository::mapUploadError(failureOf(0, "")), QStringLiteral("inspection_upload_failed"));
}

// Turns the outcome of a task into one string, so a test can compare it in one line. A CodedError
// gives its bare code, another standard exception gets the prefix "other:" before its message, and
// success gives "(none)", so a call that unexpectedly succeeds cannot match an expected code.
template <class T>
QString codeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const CodedError& e) {
        return e.code();
    } catch (const std::exception& e) {
        return QStringLiteral("other:") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("(none)");
}

// The id holds a slash and a space on purpose: both must be escaped before the id can stand as one
// path segment.
const QByteArray kDeal = R"({"success":true,"data":{"id":"a/b c","status":"AwaitingFunding","my_role":"buyer"}})";

// Google Test builds a new fixture for each test, so registered replies and logged requests do not
// carry over from one test to the next.
class TradeHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = sharedClientFor(backend->baseUrl());
        // The clock counts up from 1000 by one at each reading, so it is repeatable and two
        // readings never give the same time. The count lives in the lambda's own copy of the
        // variable, hence mutable.
        qint64 now = 1000;
        repo = std::make_shared<HttpTradeRepository>(client, [now]() mutable { return now++; });
    }
    // Members are destroyed in reverse order, so the fixture lets go of the repository and client
    // before the backend they talk to. Keep the backend declared first.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<HttpTradeRepository> repo;
};

TEST_F(TradeHttpTest, IdsAreOneSegmentAndWritesReadTheDealBack) {
    // Replies are registered under the decoded path, while the log's target keeps the raw form.
    // That is why the escaped spelling is checked there: "a/b c" must go out as a%2Fb%20c, or the
    // slash would add a path segment.
    backend->on("POST", "/api/v1/trades/a/b c/accept", FakeReply::json(200, R"({"success":true})"));
    backend->on("GET", "/api/v1/trades/a/b c", FakeReply::json(200, kDeal));
    // The reply to the POST holds no deal, so the status can come only from the GET that follows
    // it; hence the two requests in the log.
    const Trade t = runTask(repo->acceptTrade(QStringLiteral("a/b c")));
    EXPECT_EQ(t.status, TradeStatus::awaitingFunding);
    ASSERT_EQ(backend->log().size(), 2);
    EXPECT_EQ(backend->log()[0].target, QByteArray("/api/v1/trades/a%2Fb%20c/accept"));
    EXPECT_TRUE(backend->log()[0].body.isEmpty());
    EXPECT_EQ(backend->log()[0].header("authorization"), QByteArray("Bearer session-token-1"));
}

TEST_F(TradeHttpTest, ASucceededWriteWhoseReadBackFailsIsNotAFailedWrite) {
    backend->on("POST", "/api/v1/trades/t1/commit", FakeReply::json(200, R"({"success":true})"));
    backend->on("GET", "/api/v1/trades/t1", FakeReply::json(503, "{}"));
    try {
        // The POST gets 200 and only the GET after it fails. The caller must be able to tell this
        // from a refused write, because repeating the action would send the commit a second time.
        // The code still describes the GET: 503 becomes trade_network_error.
        runTask(repo->acknowledgeSellerCommitment(QStringLiteral("t1")));
        FAIL() << "no failure";
    } catch (const TradeRefetchFailed& e) {
        EXPECT_EQ(e.code(), QStringLiteral("trade_network_error"));
    }
    // Registering the same method and path again replaces the earlier reply, so now the write
    // itself is refused.
    backend->on("POST", "/api/v1/trades/t1/commit", FakeReply::json(409, R"({"error":{"code":"INVALID_TRANSITION"}})"));
    // Handlers are tried in order, so TradeRefetchFailed is named before the more general
    // TradeException; the other way round could hide the difference this test is about.
    try {
        runTask(repo->acknowledgeSellerCommitment(QStringLiteral("t1")));
    } catch (const TradeRefetchFailed&) {
        FAIL() << "a refused write is a plain failure";
    } catch (const TradeException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("INVALID_TRANSITION"));
    }
}

TEST_F(TradeHttpTest, ListQueryMalformedRepliesAndKeys) {
    backend->on("GET", "/api/v1/trades",
                FakeReply::json(200, R"({"data":{"trades":[{"id":"t1","status":"Active"},{"status":"Active"},5]}})"));
    // Of the three entries only the first has an id. The one without an id and the bare number are
    // dropped, and the rest of the list still loads.
    EXPECT_EQ(runTask(repo->fetchTrades(QString())).trades.size(), 1u);
    // An empty search leaves q out of the query altogether. With a search, q comes before the
    // limit and its space is sent as %20, not as a plus sign.
    EXPECT_EQ(backend->log().last().query, QByteArray("limit=50"));
    runTask(repo->fetchTrades(QStringLiteral("KX 1")));
    EXPECT_EQ(backend->log().last().query, QByteArray("q=KX%201&limit=50"));

    // A single deal without an id is an error, unlike the same entry in a list, because there is
    // nothing else to return.
    backend->on("GET", "/api/v1/trades/t2", FakeReply::json(200, R"({"data":{"status":"Active"}})"));
    EXPECT_EQ(codeOf(repo->fetchTrade(QStringLiteral("t2"))), QStringLiteral("trade_malformed"));
    backend->on("GET", "/api/v1/trades/t2/share", FakeReply::json(200, R"({"data":{}})"));
    EXPECT_EQ(codeOf(repo->fetchShareLink(QStringLiteral("t2"))), QStringLiteral("trade_malformed"));
    backend->on("POST", "/api/v1/trades/t2/renew", FakeReply::json(200, R"({"data":{}})"));
    // The "other:" prefix shows that a renewal without a trade_id throws something that is not a
    // CodedError, so code that catches only CodedError will not see it.
    EXPECT_EQ(codeOf(repo->renewTrade(QStringLiteral("t2"))), QStringLiteral("other:renew: no trade_id"));
    // An id sent as a number is accepted and handed back as text.
    backend->on("POST", "/api/v1/trades/t2/reorder", FakeReply::json(200, R"({"data":{"trade_id":42}})"));
    EXPECT_EQ(runTask(repo->reorderTrade(QStringLiteral("t2"))), QStringLiteral("42"));

    backend->on("POST", "/api/v1/disputes/t2/open", FakeReply::json(200, "{}"));
    // Opening a dispute reads the deal back, so the reply without an id registered earlier for
    // this path has to be replaced first.
    backend->on("GET", "/api/v1/trades/t2", FakeReply::json(200, R"({"data":{"id":"t2"}})"));
    runTask(repo->openDispute(QStringLiteral("t2"), QStringLiteral("QUALITY"), QStringLiteral("scratches")));
    // The arguments are the same as in the first call, yet the key must differ: each call counts
    // as a new request, so the key cannot be built from the arguments alone.
    runTask(repo->openDispute(QStringLiteral("t2"), QStringLiteral("QUALITY"), QStringLiteral("scratches")));
    QList<QByteArray> keys;
    // The log also holds the read-backs and the earlier calls of this test, so only paths ending
    // in /open are kept. A missing header becomes an empty key, which still counts towards the two
    // and then fails the prefix check.
    for (const FakeRequest& r : backend->log())
        if (r.path.endsWith(QStringLiteral("/open"))) keys << r.header("idempotency-key").value_or("");
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys[0].startsWith("mobile-dispute-t2-"));
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(TradeHttpTest, MoneyExitDeclinedComesBackAsTheCancelledCode) {
    // The release route needs the user's authorization; declining it sends nothing.
    auto exits = [](const QByteArray& method, const QString& path) -> std::optional<MoneyExit> {
        if (method == "POST" && path.endsWith(QStringLiteral("/confirm"))) return MoneyExit{QStringLiteral("TRADE_RELEASE"), QStringLiteral("t1")};
        return std::nullopt;
    };
    auto declines = [] {
        return MoneyExitAuthorizer([](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    };
    // The fixture's client was built without these two hooks, so the test needs a second client;
    // it uses the same backend, whose count then shows that the request was never sent.
    auto guarded = std::make_shared<HttpTradeRepository>(sharedClientFor(backend->baseUrl(), exits, declines));
    EXPECT_EQ(codeOf(guarded->confirmProduct(QStringLiteral("t1"))), QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
    EXPECT_EQ(backend->count("POST", "/api/v1/trades/t1/confirm"), 0);
}

TEST(MockTradeRepositoryTest, SearchAndAStatusThatSticks) {
    // The clock is fixed because the number of a new deal contains its date: 29 December 2026
    // gives KX-20261229-D002 below.
    MockTradeRepository mock(QStringLiteral("corvelpay.com"), [] { return QDateTime(QDate(2026, 12, 29), QTime(15, 0)); });
    // The search looks at the public numbers only, trimmed and in any case.
    EXPECT_EQ(runTask(mock.fetchTrades(QStringLiteral(" 5203 "))).trades.size(), 1u);
    EXPECT_EQ(runTask(mock.fetchTrades(QStringLiteral("kx-20260702-4817"))).trades.size(), 1u);
    // The word does occur in internal ids such as trade-demo-1, so an empty result shows that
    // those ids are not searched.
    EXPECT_EQ(runTask(mock.fetchTrades(QStringLiteral("demo"))).trades.size(), 0u);
    // The mock stores the new status in itself, so the separate fetch that follows sees it too.
    runTask(mock.acceptTrade(QStringLiteral("trade-demo-1")));
    EXPECT_EQ(runTask(mock.fetchTrade(QStringLiteral("trade-demo-1"))).status, TradeStatus::awaitingFunding);
    EXPECT_EQ(codeOf(mock.fetchTrade(QStringLiteral("nope"))), QStringLiteral("trade_not_found"));
    TradeCreateDraft draft;
    const TradeCreateResult created = runTask(mock.createTrade(draft));
    // a made deal's number carries the day it was made
    EXPECT_EQ(created.publicTradeNumber, QStringLiteral("KX-20261229-D002"));
    // A new deal goes to the front of the list; later tests that take front() or back() depend on
    // this order.
    EXPECT_EQ(mock.trades().front().tradeId, created.tradeId);
}

// Samples made at an Arabic start read in English after the switch, and back; typed words stay as typed.
TEST(MockTradeRepositoryTest, SampleWordsFollowTheLanguageShownNow) {
    // The language is set before the mock is built, so its samples are made while Arabic is on.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    MockTradeRepository mock;
    TradeCreateDraft draft;
    draft.description = QStringLiteral("دراجة");
    const TradeCreateResult made = runTask(mock.createTrade(draft));
    // The mock is not rebuilt after the switch, so sample words have to be chosen when a deal is
    // read, not when it is made.
    RuntimeLocalizations::use(QStringLiteral("en"));
    const Trade sample = runTask(mock.fetchTrade(QStringLiteral("trade-demo-1")));
    const Trade listed = runTask(mock.fetchTrades(QStringLiteral("KX-20260702-5203"))).trades.at(0);
    const Trade typed = runTask(mock.fetchTrade(made.tradeId));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const Trade back = runTask(mock.fetchTrade(QStringLiteral("trade-demo-1")));
    // One copy came from a fetch by id and the other from a search, because both ways of reading
    // must translate the words.
    for (const Trade& t : {sample, listed}) {
        EXPECT_EQ(t.description, QStringLiteral("A used phone in excellent condition with inspection protection"));
        EXPECT_EQ(t.sellerName.value_or(QString()), QStringLiteral("Mona Adel"));
    }
    EXPECT_EQ(typed.description, QStringLiteral("دراجة"));
    EXPECT_EQ(back.sellerName.value_or(QString()), QStringLiteral("منى عادل"));
}

// A dispute the user opens is filed for his own deal: its amount, his words, its deadline;
// a showroom deal (kept apart from the deal list) as much as a listed one.
TEST(MockTradeRepositoryTest, AnOpenedDisputesFileIsThatDeals) {
    MockTradeRepository mock;
    ASSERT_FALSE(mock.trades().empty());
    const QString listed = mock.trades().back().tradeId;
    const QString showroom = QStringLiteral("00000000-0000-0000-0000-000000000001");
    for (const QString& id : {listed, showroom}) {
        SCOPED_TRACE(id.toStdString());
        // The deal is read before the dispute is opened, so the file's amount is compared with the
        // deal as it stood beforehand.
        const Trade deal = runTask(mock.fetchTrade(id));
        ASSERT_TRUE(deal.amountMinor);
        const Trade opened = runTask(mock.openDispute(id, QStringLiteral("NOT_DELIVERED"), QStringLiteral("Never came")));
        ASSERT_TRUE(opened.disputeId);
        EXPECT_EQ(opened.status, TradeStatus::disputed);
        const DisputeFile file = runTask(mock.fetchDisputeFile(*opened.disputeId));
        EXPECT_EQ(file.amountMinor, deal.amountMinor);
        EXPECT_EQ(file.disputeReason, QStringLiteral("Never came"));
        EXPECT_EQ(file.disputeType, QStringLiteral("NOT_DELIVERED"));
        EXPECT_EQ(file.sellerDeadline, opened.disputeSellerDeadline);
        EXPECT_TRUE(file.evidence.empty()) << "no other deal's pictures";
    }
    // The ruled sample dispute keeps its own file.
    EXPECT_FALSE(runTask(mock.fetchDisputeFile(QString::fromLatin1(kMockRuledDisputeId))).evidence.empty());
}

// In dev the photo given when the dispute is opened is in that dispute's file, on the side
// of the person who gave it, and in no other dispute's.
TEST(MockTradeRepositoryTest, AnOpenedDisputesFileKeepsThePhotosGiven) {
    // The V2 mock takes the deal mock as a shared pointer, and both must work on the same object:
    // the photo is uploaded through one and read back through the other.
    auto deals = std::make_shared<MockTradeRepository>();
    MockTradeRepository& mock = *deals;
    mock.useWorld(std::make_shared<SampleWorld>());
    MockDealV2Repository v2(deals);
    const QString first = mock.trades().front().tradeId, second = mock.trades().back().tradeId;
    // If both names meant one deal, the last check, that the other dispute stays without photos,
    // would prove nothing.
    ASSERT_NE(first, second);
    const Trade opened = runTask(mock.openDispute(first, QStringLiteral("QUALITY"), QStringLiteral("Scratched")));
    const Trade other = runTask(mock.openDispute(second, QStringLiteral("QUALITY"), QStringLiteral("Late")));
    ASSERT_TRUE(opened.disputeId && other.disputeId);
    runTask(v2.uploadDisputeEvidence(*opened.disputeId, QByteArray("\xff\xd8 jpeg"), QStringLiteral("screen photo.jpg"),
                                     QStringLiteral("image/jpeg")));
    const DisputeFile file = runTask(mock.fetchDisputeFile(*opened.disputeId));
    ASSERT_EQ(file.evidence.size(), 1u);
    EXPECT_EQ(file.evidence.front().uploadedByRole, DisputePartyRole::buyer);
    // The file name is the last part of an address, so its space must appear as %20.
    EXPECT_TRUE(file.evidence.front().viewUrl.value_or(QString()).endsWith(QStringLiteral("screen%20photo.jpg")))
        << file.evidence.front().viewUrl.value_or(QString()).toStdString();
    EXPECT_TRUE(runTask(mock.fetchDisputeFile(*other.disputeId)).evidence.empty());
}

// Presigned uploads: the bytes go to the intent's address through the bare client only.
class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        api = sharedClientFor(backend->baseUrl());
        // Two clients are kept apart: the api one carries the session, while the bare one adds no
        // authorization header and so can send bytes to a storage address without giving the
        // session away.
        bare = buildPlainClient(HttpOptions{});
    }
    // The address is pasted into the JSON text without escaping, so it must not contain quotes or
    // backslashes.
    QByteArray intent(const QString& url) const {
        return (QStringLiteral(R"({"data":{"upload_url":")") + url + QStringLiteral(R"(","object_key":"k/1.jpg"}})")).toUtf8();
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> api, bare;
};

TEST_F(UploadTest, TheBytesCarryNoSessionAndOnlyHttpsAddressesAreUsed) {
    // Storage is played by the same fake backend, so one log holds both the request for the intent
    // and the upload itself.
    const QString storage = backend->baseUrl() + QStringLiteral("/storage/put");
    backend->on("POST", "/api/v1/trades/t1/condition-proof/upload-intent", FakeReply::json(200, intent(storage)));
    backend->on("PUT", "/storage/put", FakeReply::text(200, ""));
    // The check passed here accepts every address, which the plain http address of the fake
    // backend needs; the strict repository further down leaves it out and gets the default rule.
    HttpDealV2Repository loopback(api, bare, [](const QString&) { return true; });
    EXPECT_EQ(runTask(loopback.uploadConditionProofImage(QStringLiteral("t1"), "abc", QStringLiteral("p.jpg"), QStringLiteral("image/png"))),
              QStringLiteral("k/1.jpg"));
    const FakeRequest put = backend->log().last();
    EXPECT_EQ(put.method, QByteArray("PUT"));
    EXPECT_EQ(put.body, QByteArray("abc"));
    EXPECT_FALSE(put.header("authorization").has_value());
    EXPECT_EQ(put.header("content-length"), QByteArray("3"));
    EXPECT_EQ(put.header("content-type"), QByteArray("image/png"));
    // The size is announced in the intent before the bytes are sent and must agree with the
    // upload: "abc" is 3 in both the intent and the content-length.
    const json::Value sentIntent = json::parse(backend->log().first().body).value;
    EXPECT_EQ(sentIntent["size_bytes"].toInt64(), 3);

    backend->on("PUT", "/storage/put", FakeReply::text(403, ""));
    EXPECT_EQ(codeOf(loopback.uploadConditionProofImage(QStringLiteral("t1"), "abc", QStringLiteral("p.jpg"), QStringLiteral("image/png"))),
              QStringLiteral("proof_upload_denied"));

    // Clears the requests but not the registered replies. The uploads made so far would otherwise
    // be counted by the checks for zero below.
    backend->clearLog();
    HttpDealV2Repository strict(api, bare);  // https only: the loopback http address is refused unsent
    EXPECT_EQ(codeOf(strict.uploadConditionProofImage(QStringLiteral("t1"), "abc", QStringLiteral("p.jpg"), QStringLiteral("image/png"))),
              QStringLiteral("proof_upload_malformed"));
    EXPECT_EQ(backend->count("PUT", "/storage/put"), 0);
    // This call is handed the address directly, with no intent to read first, so the refusal has
    // to happen in the upload step and has a different code.
    HttpTradeInspectionRepository inspection(api, bare);
    EXPECT_EQ(codeOf(inspection.uploadInspectionMediaBytes(storage, "abc", QStringLiteral("image/jpeg"))),
              QStringLiteral("inspection_upload_failed"));
    EXPECT_EQ(backend->count("PUT", "/storage/put"), 0);
}

TEST(InspectionIntent, CamelCaseMissingKeyAndUnsafeAddress) {
    const auto any = [](const QString&) { return true; };
    // Returns either the object key or the error code as one string, so good and bad replies are
    // compared in the same way.
    const auto read = [](const char* body, const UploadUrlCheck& check) {
        try {
            return inspectionUploadIntentFromEnvelope(json::parse(body).value, check).objectKey;
        } catch (const TradeInspectionException& e) {
            return e.code();
        }
    };
    // The camel case names are accepted as well, and the key is trimmed from " k " to "k".
    EXPECT_EQ(read(R"({"data":{"uploadUrl":"https://s/x","objectKey":" k "}})", httpsUploadsOnly()), QStringLiteral("k"));
    // Every address is allowed here, so the missing key is the only reason left for the refusal.
    EXPECT_EQ(read(R"({"data":{"upload_url":"https://s/x"}})", any), QStringLiteral("inspection_upload_malformed"));
    EXPECT_EQ(read(R"({"upload_url":"http://s/x","object_key":"k"})", httpsUploadsOnly()), QStringLiteral("inspection_upload_malformed"));
    EXPECT_EQ(read(R"([1])", any), QStringLiteral("inspection_upload_malformed"));
}

TEST(DealV2Records, StrictTypesAndShareLinks) {
    // A fractional position is cut off, not rounded: 2.7 becomes 2.
    EXPECT_EQ(TradeProductImage::fromJson(json::parse(R"({"position":2.7})").value.toObject()).position, 2);
    EXPECT_THROW(TradeMilestone::fromJson(json::parse(R"({"title":5})").value.toObject()), DealRecordTypeError);
    // A number written as text is refused, while the null in the next record counts as absent and
    // leaves the defaults in place.
    EXPECT_THROW(TradeMilestone::fromJson(json::parse(R"({"milestone_num":"2"})").value.toObject()), DealRecordTypeError);
    const TradeMilestone m = TradeMilestone::fromJson(json::parse(R"({"milestone_num":null})").value.toObject());
    EXPECT_EQ(m.grossMinor, QStringLiteral("0"));
    EXPECT_EQ(m.status, QStringLiteral("PENDING"));
    // The offset is 7200 seconds, two hours ahead of UTC, so 23:59 local time is written as 21:59
    // with a Z.
    EXPECT_EQ(HttpDealV2Repository::deadlineText(QDateTime(QDate(2026, 7, 2), QTime(23, 59), Qt::OffsetFromUTC, 7200)),
              QStringLiteral("2026-07-02T21:59:00.000Z"));
}

TEST(DealSealLoad, ToleratesAMissingArchiveOnly) {
    auto backend = test_support::startFakeBackend();
    DealSealRepository repo(sharedClientFor(backend->baseUrl()));
    // A missing archive is the one absence that load accepts here: the result has no archive and
    // no versions, but seal and obligations are still read.
    backend->on("GET", "/api/v1/contracts/t 1/archive", FakeReply::json(404, ""));
    backend->on("GET", "/api/v1/contracts/t 1/seal", FakeReply::json(200, R"({"data":{"sealNumber":"S-1"}})"));
    backend->on("GET", "/api/v1/contracts/t 1/seal/certificate",
                FakeReply::json(200, R"({"data":{"platform":{"legalStatement":"L"},"archive":[]}})"));
    backend->on("GET", "/api/v1/contracts/t 1/obligations",
                FakeReply::json(200, R"({"data":{"obligations":[{"id":7,"title":"Pay","confirmedByPayer":true},3]}})"));
    const DealSealHome home = runTask(repo.load(QStringLiteral("t 1")));
    EXPECT_FALSE(home.archive.has_value());
    EXPECT_TRUE(home.versions.empty());
    ASSERT_TRUE(home.seal.has_value());
    EXPECT_EQ(home.seal->legalStatement, QStringLiteral("L"));
    EXPECT_FALSE(home.seal->chainHash.has_value());
    ASSERT_EQ(home.obligations.size(), 1u);
    EXPECT_EQ(home.obligations[0].id, QStringLiteral("7"));
    EXPECT_EQ(backend->log().first().target, QByteArray("/api/v1/contracts/t%201/archive"));

    // "v3" is not a number, so the version reads as 0, and BROKEN gives an archive that is present
    // but not intact.
    backend->on("GET", "/api/v1/contracts/t 1/archive", FakeReply::json(200, R"({"data":{"version":"v3","integrity":"BROKEN"}})"));
    backend->on("GET", "/api/v1/contracts/t 1/archive/versions", FakeReply::json(404, R"({"error":{"code":"ARCHIVE_NOT_FOUND"}})"));
    const DealSealHome kept = runTask(repo.load(QStringLiteral("t 1")));
    ASSERT_TRUE(kept.archive.has_value());  // only the versions were missing
    EXPECT_EQ(kept.archive->version, 0);
    EXPECT_FALSE(kept.archive->intact);

    backend->clearLog();
    backend->on("GET", "/api/v1/contracts/t 1/archive", FakeReply::json(500, ""));
    EXPECT_EQ(codeOf(repo.load(QStringLiteral("t 1"))), QStringLiteral("unavailable"));
    // A server error on the archive, the first request, ends the load at once; the seal and
    // obligations are not asked for.
    EXPECT_EQ(backend->log().size(), 1);
    backend->on("GET", "/api/v1/contracts/t 1/archive", FakeReply::json(404, ""));
    // The archive is missing again, which is accepted, but the same 404 on the obligations fails
    // the whole load.
    backend->on("GET", "/api/v1/contracts/t 1/obligations", FakeReply::json(404, ""));
    EXPECT_EQ(codeOf(repo.load(QStringLiteral("t 1"))), QStringLiteral("not_found"));
}

TEST(ExpertDispatch, BlankNoteIsLeftOutAndNoDataIsTheEmptyState) {
    auto backend = test_support::startFakeBackend();
    ExpertDispatchRepository repo(sharedClientFor(backend->baseUrl()));
    // The reply is registered under both the escaped and the decoded spelling, so it is found
    // either way; the logged target then shows which form was sent.
    backend->on("POST", "/api/v1/trades/t%2F1/dispatch-to-expert", FakeReply::json(200, "{}"));
    backend->on("POST", "/api/v1/trades/t/1/dispatch-to-expert", FakeReply::json(200, "{}"));
    runTask(repo.dispatch(QStringLiteral("t/1"), QStringLiteral("r1"), std::nullopt));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/trades/t%2F1/dispatch-to-expert"));
    // Without a note the key is left out of the body, not sent as null.
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"inspection_request_id":"r1"})"));
    backend->on("GET", "/api/v1/trades/t/dispatch/fallback", FakeReply::json(200, R"({"success":true})"));
    // A successful reply without data is not an error: it equals a default-built state.
    EXPECT_EQ(runTask(repo.state(QStringLiteral("t"))), DispatchState{});
}

}  // namespace
