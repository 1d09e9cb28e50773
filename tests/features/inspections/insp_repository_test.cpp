/*
 * Runs the expert and shipping repositories against a fake HTTP backend and checks both
 * directions: the exact requests they send, and how replies turn into records, empty results or
 * one error code. Each test scripts the backend's answer, runs a coroutine to its end with
 * runTask, then reads the backend's request log. The log is shared by all calls within a test, so
 * it is cleared before a step that counts requests. Beyond single calls, the tests cover the
 * two-step inspection request, the photo upload and the gate in front of money operations.
 */
#include <gtest/gtest.h>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/features/inspections/data/expert_repository.h"
#include "app/features/inspections/data/shipping_repository.h"
#include "app/features/inspections/domain/insp_read.h"
#include "app/features/inspections/inspections_module.h"
#include "insp_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace insp;
using test_support::runTask;

namespace {

// Google Test builds a new fixture for each test, so answers and logs don't carry over. The
// members are public because the lambdas in the operation table reach them through a reference to
// this class.
class InspRepositoryTest : public ::testing::Test {
public:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = insp_test::inspClient(backend->baseUrl());
        expert = std::make_shared<ApiExpertRepository>(client);
        // The second client has no base address and is used for uploads, which go to a full
        // address given by the server. The last argument lets the transfer accept the fake
        // backend's plain-http loopback address.
        shipping = std::make_shared<ApiShippingRepository>(client, insp_test::inspClient(QString()), test_support::loopbackTransfers());
        // A default success, so a test that cares only about the request need not script a reply.
        answer(R"({"success":true,"data":{"id":"r1"}})");
    }
    // Sets the reply for requests that have no route of their own; a route added with on() takes
    // precedence. The body is copied into a QByteArray that the handler owns, so it can be served
    // any number of times.
    void answer(const char* body, int status = 200) {
        const QByteArray b(body);
        backend->fallback([b, status](const FakeRequest&) { return FakeReply::json(status, b); });
    }
    // Needs at least one logged request. After clearLog, check the log size before calling it.
    const FakeRequest& last() const { return backend->log().back(); }

    // Declared first and so destroyed last: the repositories and the client are released while the
    // backend still exists.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<ApiExpertRepository> expert;
    std::shared_ptr<ApiShippingRepository> shipping;
};

// Runs the operation and returns the code of the expected exception type, or "(none)" when it
// succeeds. Another exception type passes through and fails the test, so a wrong type can't look
// like a right code. The callable stays alive until the task ends, which matters because a
// coroutine lambda's captures live in the lambda object and not in the coroutine frame.
template <class E>
QString inspCodeOf(const std::function<QCoro::Task<void>()>& op) {
    try {
        runTask(op());
    } catch (const E& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

using Op = std::function<QCoro::Task<void>(InspRepositoryTest&)>;

}  // namespace

// Ids are escaped as one path segment: "b/1" goes out as b%2F1 and can't add a level to the path.
// An absent option is left out of the body, while 0 is a real price and is sent. Refusing a visit
// drops the filming answer, even when true was passed. A pickup without a photo sends {}, whereas
// calls with no body at all send nothing.
TEST_F(InspRepositoryTest, EveryOperationSendsItsShape) {
    // The fixture's default answer serves every row, although its data is a single object: the
    // list reads take that as an empty list and don't fail.
    struct Case {
        // Printed with each failed check, since all rows go through the same loop.
        const char* name;
        Op run;
        const char* method;
        const char* target;
        const char* body;  // exact body, or null for none
    } cases[] = {
        {"buyer list", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->fetchMyBuyerRequests(); co_await std::move(x); }, "GET", "/api/v1/expert/requests?role=buyer", nullptr},
        {"expert list", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->fetchMyRequests(); co_await std::move(x); }, "GET", "/api/v1/expert/requests?role=expert", nullptr},
        {"search", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->searchExperts("REMOTE", std::nullopt); co_await std::move(x); }, "GET", "/api/v1/expert/search?type=REMOTE", nullptr},
        {"search deal", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->searchExperts("REMOTE", QString("t 1")); co_await std::move(x); }, "GET", "/api/v1/expert/search?type=REMOTE&tradeId=t%201", nullptr},
        {"publish open", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->publishOpenInspection("ITEM_SHIPPED", std::nullopt); co_await std::move(x); }, "POST", "/api/v1/expert/requests", R"({"inspectionType":"ITEM_SHIPPED"})"},
        {"publish deal", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->publishOpenInspection("REMOTE", QString("t1")); co_await std::move(x); }, "POST", "/api/v1/expert/requests", R"({"inspectionType":"REMOTE","tradeId":"t1"})"},
        {"offer", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->offerOnRequest("b/1"); co_await std::move(x); }, "POST", "/api/v1/expert/board/b%2F1/offer", nullptr},
        {"choose expert", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->chooseExpertOffer("o1"); co_await std::move(x); }, "POST", "/api/v1/expert/offers/o1/choose", nullptr},
        {"cancel", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->cancelRequest("r1"); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/cancel", nullptr},
        {"accept", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->acceptRequest("r1"); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/accept", nullptr},
        {"inspect", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->startInspecting("r1"); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/inspect", nullptr},
        {"decide", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->decide("r1", "object"); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/decide", R"({"decision":"object"})"},
        {"minutes", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->setDecisionMinutes("r1", 45); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/decision-minutes", R"({"minutes":45})"},
        {"refuse visit", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->answerVisitConsent("r1", true, false); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/consent", R"({"decision":"REFUSED"})"},
        {"grant visit", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->answerVisitConsent("r1", false, true); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/consent", R"({"decision":"GRANTED","allowFilming":false})"},
        {"consents", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->fetchVisitsAwaitingMyConsent("t1"); co_await std::move(x); }, "GET", "/api/v1/expert/requests/awaiting-my-consent?tradeId=t1", nullptr},
        {"permission", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->setPublishPermission("r1", false); co_await std::move(x); }, "POST", "/api/v1/expert/requests/r1/publish-permission", R"({"allow":false})"},
        {"publish states", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->fetchTradePublishStates("t1"); co_await std::move(x); }, "GET", "/api/v1/expert/publish-permissions?tradeId=t1", nullptr},
        {"profile", [](auto& t) -> QCoro::Task<void> {
             // Text is trimmed first and then left out if nothing remains: " Cairo " is sent as
             // Cairo, while "  " and "" vanish, as does the empty latitude. The booleans are sent
             // even when false, so goesOnsite can be switched off.
             auto x = t.expert->saveProfile({true, "  ", " Cairo ", "Hany", "", std::nullopt, 31.5, false, "Giza", "ACTIVE"});
             co_await std::move(x); }, "PUT", "/api/v1/expert/profile",
         R"({"geoLng":31.5,"displayName":"Hany","city":"Cairo","region":"Giza","acceptsShipping":true,"goesOnsite":false,"status":"ACTIVE"})"},
        {"type no minutes", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->saveInspectionType("REMOTE", 15000, std::nullopt); co_await std::move(x); }, "PUT", "/api/v1/expert/inspection-types", R"({"type":"REMOTE","priceMinor":15000,"enabled":true})"},
        {"specializations", [](auto& t) -> QCoro::Task<void> { auto x = t.expert->saveMySpecializations({"a", "b"}); co_await std::move(x); }, "PUT", "/api/v1/expert/profile/specializations", R"({"codes":["a","b"]})"},
        {"ship offer", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->submitOffer("s1", 10000, 0, std::nullopt, std::nullopt); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/offer", R"({"priceMinor":10000,"waitingPriceMinor":0})"},
        {"ship offer expert", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->submitOffer("s1", 1250, 50, 0, 13); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/offer", R"({"priceMinor":1250,"waitingPriceMinor":50,"returnPriceMinor":0,"onwardPriceMinor":13})"},
        {"attach", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->attachByTradeNumber("  KX-123456 ", false); co_await std::move(x); }, "POST", "/api/v1/shipping/attach", R"({"publicTradeNumber":"KX-123456","leg":"SELLER_TO_BUYER"})"},
        {"attach return", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->attachByTradeNumber("KX-1", true); co_await std::move(x); }, "POST", "/api/v1/shipping/attach", R"({"publicTradeNumber":"KX-1","leg":"BUYER_RETURN"})"},
        {"picked up", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->pickedUp("s1", QString("k1")); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/picked-up", R"({"photoKey":"k1"})"},
        {"picked up bare", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->pickedUp("s1", std::nullopt); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/picked-up", "{}"},
        {"collected", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->collectFromExpert("s1", QString("k2")); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/collected-from-expert", R"({"photoKey":"k2"})"},
        {"delivered", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->markDelivered("s1"); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/delivered", nullptr},
        {"back", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->backWithMe("s1"); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/back-with-me", nullptr},
        {"refused", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->refuseDelivery("s1"); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/refused", nullptr},
        {"redirect", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->redirectToSeller("s1"); co_await std::move(x); }, "POST", "/api/v1/shipping/s1/redirect-to-seller", nullptr},
        {"for trade", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->fetchTradeShipments("t 1"); co_await std::move(x); }, "GET", "/api/v1/shipping/for-trade/t%201", nullptr},
        {"quotes", [](auto& t) -> QCoro::Task<void> { auto x = t.shipping->fetchOffersFor("s1"); co_await std::move(x); }, "GET", "/api/v1/shipping/s1/offers", nullptr},
    };
    for (const Case& k : cases) {
        // Cleared per row, so a size of 1 proves that this operation sent exactly one request.
        backend->clearLog();
        runTask(k.run(*this));
        // Must be an ASSERT: last() has nothing to return if no request went out.
        ASSERT_EQ(backend->log().size(), 1) << k.name;
        EXPECT_EQ(last().method, QByteArray(k.method)) << k.name;
        // The target includes the query, so parameter names, their order and their escaping are
        // all fixed here.
        EXPECT_EQ(last().target, QByteArray(k.target)) << k.name;
        // A null body is a check of its own: the request must carry no bytes, not even {}.
        if (k.body) EXPECT_EQ(last().body, QByteArray(k.body)) << k.name;
        else EXPECT_TRUE(last().body.isEmpty()) << k.name;
    }
}

// A key from the caller is sent unchanged, so a repeated attempt can present the same key and be
// recognised as the same payment.
TEST_F(InspRepositoryTest, MoneyWritesCarryAnIdempotencyKey) {
    runTask(expert->payFee("r1", "key-1"));
    EXPECT_EQ(last().target, QByteArray("/api/v1/expert/requests/r1/pay-fee"));
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("key-1"));
    EXPECT_TRUE(last().body.isEmpty());
    runTask(shipping->chooseOffer("o1"));
    EXPECT_EQ(last().target, QByteArray("/api/v1/shipping/offers/o1/choose"));
    // No key was passed, so the repository has to supply one. value_or makes a missing header and
    // an empty one fail alike.
    EXPECT_FALSE(last().header("Idempotency-Key").value_or(QByteArray()).isEmpty());
    runTask(shipping->confirmReceived("s1", "key-2"));
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("key-2"));
}

// An empty id or a dot segment would change which address is called: under URL path rules,
// requests/../pay-fee resolves to /pay-fee. Such ids are refused before anything is sent, with the
// same code as a failed connection.
TEST_F(InspRepositoryTest, RefusedIdsSendNothing) {
    backend->clearLog();
    for (const char* id : {"", ".", ".."}) {
        EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->payFee(id); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
        EXPECT_EQ(inspCodeOf<ShippingException>([&]() -> QCoro::Task<void> { auto t = shipping->confirmReceived(id); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
    }
    // Covers all six calls of the loop, three ids on two repositories.
    EXPECT_TRUE(backend->log().isEmpty());
}

// The server's own code wins when it is non-empty text, even over a 404. Otherwise a 404 becomes
// not_found and the other failures here become unavailable, including a numeric code, a body that
// is not JSON, a dropped connection and a reply that never comes. Both repositories must agree on
// every row.
TEST_F(InspRepositoryTest, FailuresBecomeOneCode) {
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(404, R"({"success":false,"error":{"code":"EXPERT_FORBIDDEN"}})"), "EXPERT_FORBIDDEN"},
        {FakeReply::json(404, R"({"success":false,"error":{"code":""}})"), "not_found"},
        {FakeReply::json(404, "{}"), "not_found"},
        {FakeReply::json(409, R"({"success":false,"error":{"code":"INVALID_TRANSITION"}})"), "INVALID_TRANSITION"},
        {FakeReply::json(500, R"({"error":{"code":7}})"), "unavailable"},
        {FakeReply::json(502, "not json"), "unavailable"},
        {FakeReply::drop(), "unavailable"},
        {FakeReply::hang(), "unavailable"},
    };
    for (const Case& k : cases) {
        // The handler keeps its own copy of the reply and returns a copy per request, since each
        // row is used by two calls.
        backend->fallback([r = k.reply](const FakeRequest&) { return r; });
        EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->cancelRequest("r1"); co_await std::move(t); }),
                  QString::fromLatin1(k.code));
        EXPECT_EQ(inspCodeOf<ShippingException>([&]() -> QCoro::Task<void> { auto t = shipping->cancelShipment("s1"); co_await std::move(t); }),
                  QString::fromLatin1(k.code));
    }
}

TEST_F(InspRepositoryTest, ListRuleAndReads) {
    // Entries that are not objects are skipped, so four entries give two records.
    answer(R"({"data":[{"id":"a"},3,"x",{"id":"b"}]})");
    const auto list = runTask(expert->fetchMyBuyerRequests());
    // Stops here on a wrong size, because the next line indexes the second element.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, QStringLiteral("b"));
    // Data that is not a list, or no data at all, reads as an empty list and not as an error.
    for (const char* body : {R"({"data":{"id":"a"}})", R"({"data":"x"})", "{}"}) {
        answer(body);
        EXPECT_TRUE(runTask(shipping->fetchBoard()).empty()) << body;
        EXPECT_TRUE(runTask(expert->fetchBoard()).empty()) << body;
    }
    answer(R"({"data":[{"id":5}]})");
    // Skipping applies to entries of the wrong kind, not to broken records: an object with a
    // numeric id fails the whole list. InspReadError comes out as it is and is not turned into an
    // ExpertException.
    EXPECT_THROW(runTask(expert->fetchMyBuyerRequests()), InspReadError);
    answer(R"({"data":[]})");
    // A single record has no empty form to fall back on, so a list in its place is reported as
    // malformed.
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->fetchRequest("r1"); co_await std::move(t); }),
              QStringLiteral("malformed"));
    answer(R"({"data":"x"})");
    // Photos are more lenient than a request: unusable data means no photos.
    EXPECT_TRUE(runTask(shipping->fetchPhotos("s1")).isEmpty());
}

// Not having a report or a profile yet is a normal state, so null data gives an empty result. A
// 404 does the same for the reads checked below, even with a server code in the body.
TEST_F(InspRepositoryTest, ReportAndProfileAbsence) {
    answer(R"({"data":null})");
    EXPECT_FALSE(runTask(expert->fetchReport("r1")));
    EXPECT_FALSE(runTask(expert->fetchProfile()));
    answer(R"({"error":{"code":"NOPE"}})", 404);
    EXPECT_FALSE(runTask(expert->fetchReport("r1")));
    EXPECT_TRUE(runTask(expert->fetchMySpecializations()).isEmpty());
    EXPECT_TRUE(runTask(expert->fetchMyInspectionTypes()).empty());
    // A 500 says nothing about whether the report exists, so it must stay an error and not look
    // like absence.
    answer("{}", 500);
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->fetchReport("r1"); co_await std::move(t); }),
              QStringLiteral("unavailable"));
}

// A refusal to publish can carry a more exact reason in error.meta. It replaces the general code
// when it is non-empty; an empty or missing reason falls back to FORBIDDEN.
TEST_F(InspRepositoryTest, PublishPrefersTheServersReason) {
    answer(R"({"error":{"code":"FORBIDDEN","meta":{"reason":"no_video"}}})", 409);
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->publishInspection("r1"); co_await std::move(t); }),
              QStringLiteral("no_video"));
    answer(R"({"error":{"code":"FORBIDDEN","meta":{"reason":""}}})", 409);
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->publishInspection("r1"); co_await std::move(t); }),
              QStringLiteral("FORBIDDEN"));
    answer(R"({"error":{"code":"FORBIDDEN"}})", 409);
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->publishInspection("r1"); co_await std::move(t); }),
              QStringLiteral("FORBIDDEN"));
}

// requestInspection creates the request and then submits it by id, unless the other party's
// consent is still pending. The three parts stop it at different points and use the log size to
// tell how far it got.
TEST_F(InspRepositoryTest, RequestInspectionInTwoSteps) {
    // No id: nothing more is sent.
    answer(R"({"data":{"counterparty_consent":"GRANTED"}})");
    backend->clearLog();
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = expert->requestInspection("e1", "REMOTE", std::nullopt); co_await std::move(t); }),
              QStringLiteral("malformed"));
    // One entry means the create call alone: without an id there is no address to submit to. The
    // absent trade is left out of the body.
    ASSERT_EQ(backend->log().size(), 1);
    EXPECT_EQ(last().body, QByteArray(R"({"expertUserId":"e1","inspectionType":"REMOTE"})"));

    // Consent pending: no submit.
    answer(R"({"data":{"id":"r9","counterparty_consent":"PENDING","counterpartyConsent":"GRANTED"}})");
    backend->clearLog();
    // The reply holds both spellings with opposite values, and the snake_case PENDING decides. The
    // caller gets the new id and a flag instead of an error.
    auto pending = runTask(expert->requestInspection("e1", "EXPERT_TRAVELS", QString("t1")));
    EXPECT_TRUE(pending.awaitingConsent);
    EXPECT_EQ(pending.id, QStringLiteral("r9"));
    ASSERT_EQ(backend->log().size(), 1);
    EXPECT_EQ(last().body, QByteArray(R"({"expertUserId":"e1","inspectionType":"EXPERT_TRAVELS","tradeId":"t1"})"));

    // The submit fails: the error names the created request, and a retry sends only the submit.
    backend->on("POST", QStringLiteral("/api/v1/expert/requests"), FakeReply::json(200, R"({"data":{"id":"r10","counterpartyConsent":"PENDING"}})"));
    // The create reply has PENDING under the camelCase name alone, and for this shipped item the
    // submit is still sent.
    backend->on("POST", QStringLiteral("/api/v1/expert/requests/r10/submit"), FakeReply::json(503, "{}"));
    backend->clearLog();
    // Stays empty if nothing is thrown, so the comparison below also catches a call that wrongly
    // succeeds.
    std::optional<QString> created;
    try {
        runTask(expert->requestInspection("e1", "ITEM_SHIPPED", std::nullopt));
    } catch (const ExpertException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("unavailable"));
        created = e.createdRequestId;
    }
    EXPECT_EQ(created, QStringLiteral("r10"));
    // Both steps were sent, in order; the size must hold before the second entry is read.
    ASSERT_EQ(backend->log().size(), 2);
    EXPECT_EQ(backend->log()[1].target, QByteArray("/api/v1/expert/requests/r10/submit"));
    EXPECT_TRUE(backend->log()[1].body.isEmpty());
    // Replaces the 503 for the same route, so the retry meets a working server.
    backend->on("POST", QStringLiteral("/api/v1/expert/requests/r10/submit"), FakeReply::json(200, R"({"data":{}})"));
    backend->clearLog();
    runTask(expert->submitInspection(*created));
    // One request and no second create: retrying with the id from the error avoids a duplicate
    // inspection request.
    ASSERT_EQ(backend->log().size(), 1);
    EXPECT_EQ(last().target, QByteArray("/api/v1/expert/requests/r10/submit"));
}

// The upload takes two requests: the API is asked for an address and a photo key, then the bytes
// are PUT to that address. The key is returned to the caller, who can pass it on to pickedUp or
// collectFromExpert.
TEST_F(InspRepositoryTest, ProofPhotoGoesOnlyToAnAcceptedAddressWithoutTheSession) {
    // The upload address points back at the fake backend, so both requests appear in one log.
    const QString put = backend->baseUrl() + QStringLiteral("/upload/p1");
    backend->on("POST", QStringLiteral("/api/v1/shipping/s1/photo/upload-intent"),
                FakeReply::json(200, QStringLiteral(R"({"data":{"uploadUrl":"%1","photoKey":"pk-1"}})").arg(put).toUtf8()));
    backend->on("PUT", QStringLiteral("/upload/p1"), FakeReply::json(200, "{}"));
    EXPECT_EQ(runTask(shipping->uploadProofPhoto("s1", QByteArray("jpegbytes"), "image/jpeg")), QStringLiteral("pk-1"));
    ASSERT_EQ(backend->log().size(), 2);
    // The size is that of the actual bytes: "jpegbytes" is 9 long.
    EXPECT_EQ(backend->log()[0].body, QByteArray(R"({"contentType":"image/jpeg","sizeBytes":9})"));
    EXPECT_EQ(backend->log()[1].method, QByteArray("PUT"));
    EXPECT_EQ(backend->log()[1].body, QByteArray("jpegbytes"));
    // The upload address need not belong to the API, so the user's session must not travel with
    // the file. This is why uploads use the second client.
    EXPECT_FALSE(backend->log()[1].header("Authorization"));
    EXPECT_EQ(backend->log()[1].header("content-type"), QByteArray("image/jpeg"));

    // Without a key, or to a plain-http address the application refuses, no PUT leaves.
    backend->on("POST", QStringLiteral("/api/v1/shipping/s1/photo/upload-intent"),
                FakeReply::json(200, QStringLiteral(R"({"data":{"uploadUrl":"%1"}})").arg(put).toUtf8()));
    backend->clearLog();
    EXPECT_EQ(inspCodeOf<ShippingException>([&]() -> QCoro::Task<void> { auto t = shipping->uploadProofPhoto("s1", "x", "image/jpeg"); co_await std::move(t); }),
              QStringLiteral("unavailable"));
    // Just the request for the address was sent. The missing key is noticed before the upload, so
    // no file is stored that nothing could refer to.
    EXPECT_EQ(backend->log().size(), 1);
    // Built without the loopback transfer rule, so the default applies and the same plain-http
    // address is now refused. The key is present this time, which leaves the address as the one
    // reason to stop.
    ApiShippingRepository strict(client, insp_test::inspClient(QString()));
    backend->on("POST", QStringLiteral("/api/v1/shipping/s1/photo/upload-intent"),
                FakeReply::json(200, QStringLiteral(R"({"data":{"uploadUrl":"%1","photoKey":"k"}})").arg(put).toUtf8()));
    backend->clearLog();
    EXPECT_EQ(inspCodeOf<ShippingException>([&]() -> QCoro::Task<void> { auto t = strict.uploadProofPhoto("s1", "x", "image/jpeg"); co_await std::move(t); }),
              QStringLiteral("unavailable"));
    EXPECT_EQ(backend->log().size(), 1);
}

// Money operations must be authorised before they leave the device. With no authorizer in place
// they have to fail, not pass through unguarded.
TEST_F(InspRepositoryTest, EveryMoneyExitFailsClosedWithoutAnAuthorizer) {
    std::vector<MoneyExitRoute> rows;
    inspectionsModule().addMoneyExitRoutes(rows);
    // The five calls below match this count. A new route in the module breaks this line, which is
    // the reminder to add its call to the test.
    ASSERT_EQ(rows.size(), 5u);
    // A separate client, so the interceptor does not touch the one the fixture's repositories use.
    auto gatedClient = insp_test::inspClient(backend->baseUrl());
    // The first function supplies an empty authorizer; the second looks up a method and path among
    // the module's routes. The rows are captured by value, so the interceptor does not depend on
    // the local vector.
    gatedClient->addInterceptor(std::make_shared<MoneyExitInterceptor>(
        [] { return MoneyExitAuthorizer{}; }, [rows](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, rows); }));
    ApiExpertRepository gated(gatedClient);
    ApiShippingRepository gatedShipping(gatedClient, insp_test::inspClient(QString()), test_support::loopbackTransfers());
    backend->clearLog();
    const QString cancelled = QStringLiteral("ACTION_AUTHORIZATION_CANCELLED");
    // The interceptor's refusal reaches the caller through the repository's usual exception, so
    // screens handle it like any other code.
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = gated.payFee("r1"); co_await std::move(t); }), cancelled);
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = gated.markItemReceived("r1"); co_await std::move(t); }), cancelled);
    EXPECT_EQ(inspCodeOf<ExpertException>([&]() -> QCoro::Task<void> { auto t = gated.deliverReport("r1"); co_await std::move(t); }), cancelled);
    EXPECT_EQ(inspCodeOf<ShippingException>([&]() -> QCoro::Task<void> { auto t = gatedShipping.chooseOffer("o1"); co_await std::move(t); }), cancelled);
    EXPECT_EQ(inspCodeOf<ShippingException>([&]() -> QCoro::Task<void> { auto t = gatedShipping.confirmReceived("s1"); co_await std::move(t); }), cancelled);
    // The refusal has to come before sending; an error after the request went out could still have
    // moved money.
    EXPECT_TRUE(backend->log().isEmpty());
    // Cancelling is not among the money routes, so it passes through the same client. This shows
    // that the gate is selective and that the client itself works.
    runTask(gated.cancelRequest("r1"));
    EXPECT_EQ(backend->log().size(), 1);
}
