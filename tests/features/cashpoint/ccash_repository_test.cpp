/*
 * Drives five ccash repositories against a fake HTTP backend and checks both directions: the
 * method, path, query and body each call sends, and the value or exception each reply turns into.
 * The repositories share one client, so a test sets the reply, runs a coroutine to its end with
 * runTask, and then reads the backend's log. The reply handler and the log are shared state: the
 * last handler set answers until it is replaced, and a test that counts requests has to clear the
 * log first.
 */
#include <gtest/gtest.h>

#include "app/core/network/http_types.h"
#include "app/features/cashpoint/data/ccash_repositories.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "cashpoint_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace ccash;
using test_support::runTask;

namespace {

// The members are public because the table lambdas reach them through a CcashRepositoryTest
// reference. TEST_F bodies belong to a derived class, and C++ does not let a derived class use
// protected members through a reference to its base. GoogleTest builds a new fixture for each
// test, so replies and logs do not carry over.
class CcashRepositoryTest : public ::testing::Test {
public:
    // The client needs the base URL of a backend that is already started, so the backend comes
    // first. The closing answer installs a default success reply with an empty object as data,
    // which each call in the request table can read without throwing.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        auto client = cashpoint_test::cashpointClient(backend->baseUrl());
        core = std::make_shared<ApiCcashRepository>(client);
        book = std::make_shared<ApiCcashBookRepository>(client);
        debts = std::make_shared<ApiCcashDebtsRepository>(client);
        point = std::make_shared<ApiCcashPointRepository>(client);
        ops = std::make_shared<ApiCcashOpsRepository>(client);
        answer(R"({"success":true,"data":{}})");
    }
    // Replaces the reply for the requests that follow. The body is copied into a QByteArray and
    // captured by value, since the handler runs later, when a request arrives, and may run many
    // times.
    void answer(const char* body, int status = 200) {
        const QByteArray b(body);
        backend->fallback([b, status](const FakeRequest&) { return FakeReply::json(status, b); });
    }
    // Needs at least one logged request, since back() on an empty list is invalid. The reference
    // points into the log, so read it before the log is cleared or grows.
    const FakeRequest& last() const { return backend->log().back(); }

    // Declared first so that it is destroyed last: members go in reverse order, and the
    // repositories release their client while the backend still exists.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiCcashRepository> core;
    std::shared_ptr<ApiCcashBookRepository> book;
    std::shared_ptr<ApiCcashDebtsRepository> debts;
    std::shared_ptr<ApiCcashPointRepository> point;
    std::shared_ptr<ApiCcashOpsRepository> ops;
};

// Reduces the outcome of an operation to one comparable string: the exception's code, or a marker
// in parentheses for a missing shift or for success. The markers keep a call that wrongly succeeds
// from matching a real code. Other exception types pass through and fail the test. The op must
// stay alive until runTask returns, because a coroutine lambda's captures live in the closure and
// not in the coroutine frame.
QString ccashCodeOf(const std::function<QCoro::Task<void>()>& op) {
    try {
        runTask(op());
    } catch (const CcashException& e) {
        return e.code();
    } catch (const NoOpenShiftException&) {
        return QStringLiteral("(no open shift)");
    }
    return QStringLiteral("(none)");
}

}  // namespace

// Table test of the outgoing requests. Results are ignored here; only what reaches the backend
// counts.
TEST_F(CcashRepositoryTest, EveryOperationSendsItsShape) {
    struct Case {
        const char* name;
        // Awaits the operation and drops its result, so calls with different return types fit one
        // signature.
        std::function<QCoro::Task<void>(CcashRepositoryTest&)> run;
        const char* method;
        // Ids are percent-encoded as one path segment: "s/1" must arrive as s%2F1, as a raw slash
        // would add a segment, and "c 1" as c%201.
        const char* target;  // path and query as sent
        // Compared byte for byte, so key order and spacing count. An unset optional is not handled
        // the same way everywhere: createDebt leaves out description and saveMapSettings leaves
        // out the key, while setFillCap, setQrContact and the suggested close hour send an
        // explicit null. Permissions go out as a full map, so a list holding only closeShift still
        // sends the other two as false. The last argument of recordTransaction, such as rec-1,
        // does not appear in the body.
        const char* body;    // exact body, or null for none
    } cases[] = {
        {"book", [](auto& t) -> QCoro::Task<void> { auto x = t.core->fetchBook(); co_await std::move(x); }, "GET", "/api/v1/ccash/book/activity?limit=50", nullptr},
        {"customers", [](auto& t) -> QCoro::Task<void> { auto x = t.core->fetchCustomers(); co_await std::move(x); }, "GET", "/api/v1/ccash/customers/overview", nullptr},
        {"open shift", [](auto& t) -> QCoro::Task<void> { auto x = t.core->openShift(); co_await std::move(x); }, "POST", "/api/v1/ccash/shifts/open",
         R"({"openingCashMinor":0})"},
        {"preview", [](auto& t) -> QCoro::Task<void> { auto x = t.book->previewCommission(125050); co_await std::move(x); }, "POST",
         "/api/v1/ccash/commission/preview", R"({"amountMinor":125050})"},
        {"record bare", [](auto& t) -> QCoro::Task<void> { auto x = t.book->recordTransaction(CashTxType::expense, 1500, PayChannel::meezaQr, std::nullopt, std::nullopt, QString("rec-1")); co_await std::move(x); },
         "POST", "/api/v1/ccash/transactions", R"({"txType":"EXPENSE","amountMinor":1500,"paymentChannel":"MEEZA_QR"})"},
        {"record full", [](auto& t) -> QCoro::Task<void> { auto x = t.book->recordTransaction(CashTxType::digitalToCash, 1, PayChannel::otherWallet, QString("Mona"), QString("tea"), QString("rec-2")); co_await std::move(x); },
         "POST", "/api/v1/ccash/transactions",
         R"({"txType":"DIGITAL_TO_CASH","amountMinor":1,"paymentChannel":"OTHER_WALLET","customerName":"Mona","description":"tea"})"},
        {"settings", [](auto& t) -> QCoro::Task<void> { auto x = t.book->saveShiftSettings(true); co_await std::move(x); }, "PUT", "/api/v1/ccash/shifts/settings",
         R"({"autoOpenShifts":true,"suggestedCloseHour":null})"},
        {"shift txs", [](auto& t) -> QCoro::Task<void> { auto x = t.book->fetchShiftTransactions("s/1"); co_await std::move(x); }, "GET",
         "/api/v1/ccash/shifts/s%2F1/transactions?limit=100", nullptr},
        {"close", [](auto& t) -> QCoro::Task<void> { auto x = t.book->closeShiftWithCount("s1", 0); co_await std::move(x); }, "POST", "/api/v1/ccash/shifts/close-v2",
         R"({"shiftId":"s1","countedCashMinor":0})"},
        {"debts", [](auto& t) -> QCoro::Task<void> { auto x = t.debts->fetchDebts(); co_await std::move(x); }, "GET", "/api/v1/ccash/debts", nullptr},
        {"statement", [](auto& t) -> QCoro::Task<void> { auto x = t.debts->fetchCustomerStatement("c 1"); co_await std::move(x); }, "GET",
         "/api/v1/ccash/customers/c%201/statement", nullptr},
        {"settle", [](auto& t) -> QCoro::Task<void> { auto x = t.debts->settleDebt("d1", 12345); co_await std::move(x); }, "POST", "/api/v1/ccash/debts/d1/settle",
         R"({"settledMinor":12345})"},
        {"new debt", [](auto& t) -> QCoro::Task<void> { auto x = t.debts->createDebt("c1", std::nullopt, 150000); co_await std::move(x); }, "POST", "/api/v1/ccash/debts",
         R"({"customerId":"c1","originalMinor":150000})"},
        {"new debt text", [](auto& t) -> QCoro::Task<void> { auto x = t.debts->createDebt("c1", QString("rice"), 5); co_await std::move(x); }, "POST", "/api/v1/ccash/debts",
         R"({"customerId":"c1","originalMinor":5,"description":"rice"})"},
        {"map one", [](auto& t) -> QCoro::Task<void> { auto x = t.point->saveMapSettings({std::nullopt, false, std::nullopt}); co_await std::move(x); }, "PUT",
         "/api/v1/ccash/map-settings", R"({"showPhone":false})"},
        {"map all", [](auto& t) -> QCoro::Task<void> { auto x = t.point->saveMapSettings({true, true, false}); co_await std::move(x); }, "PUT",
         "/api/v1/ccash/map-settings", R"({"tempHidden":false,"showPhone":true,"pointOpen":true})"},
        {"contact none", [](auto& t) -> QCoro::Task<void> { auto x = t.point->setQrContact(std::nullopt); co_await std::move(x); }, "PUT", "/api/v1/ccash/qr/contact",
         R"({"contactPhone":null})"},
        {"resume", [](auto& t) -> QCoro::Task<void> { auto x = t.point->setQrPaused(false); co_await std::move(x); }, "POST", "/api/v1/ccash/qr/resume", nullptr},
        {"nearby", [](auto& t) -> QCoro::Task<void> { auto x = t.point->fetchNearby(); co_await std::move(x); }, "GET", "/api/v1/pay/map/nearby?limit=50", nullptr},
        {"profile bare", [](auto& t) -> QCoro::Task<void> { auto x = t.point->createPointProfile({"Kiosk", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false}); co_await std::move(x); },
         "POST", "/api/v1/onboarding/profile/corvel-cash", R"({"shopName":"Kiosk","showOnMap":false})"},
        {"profile full", [](auto& t) -> QCoro::Task<void> { auto x = t.point->createPointProfile({"Kiosk", QString("Grocer"), QString("0100"), QString("Giza"), QString("Dokki"), true}); co_await std::move(x); },
         "POST", "/api/v1/onboarding/profile/corvel-cash",
         R"({"shopName":"Kiosk","activityType":"Grocer","phone":"0100","governorate":"Giza","city":"Dokki","showOnMap":true})"},
        {"transfer", [](auto& t) -> QCoro::Task<void> { auto x = t.point->transferToBank(5000, "v1", "ccash-viban-v1-5000-1"); co_await std::move(x); }, "POST",
         "/api/v1/ccash/viban-transfer", R"({"fromVaultId":"v1","amountMinor":5000,"idempotencyKey":"ccash-viban-v1-5000-1"})"},
        {"reorder", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->reorderWallets({"a", "c", "b"}); co_await std::move(x); }, "POST",
         "/api/v1/ccash/wallets/reorder", R"({"vaultIdsInOrder":["a","c","b"]})"},
        {"no cap", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->setFillCap("17", std::nullopt); co_await std::move(x); }, "POST",
         "/api/v1/ccash/wallets/17/fill-cap", R"({"fillCapMinor":null})"},
        {"pause", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->setCollectionState("v1", false); co_await std::move(x); }, "POST",
         "/api/v1/ccash/wallets/v1/collection-state", R"({"state":"paused"})"},
        {"overflow", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->setVibanOverflow("v3", true); co_await std::move(x); }, "POST",
         "/api/v1/ccash/wallets/v3/viban-overflow", R"({"enabled":true})"},
        {"actions", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->fetchWorkerActions(); co_await std::move(x); }, "GET", "/api/v1/ccash/workers/actions?limit=50", nullptr},
        {"add worker", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->addWorker("Sameh", {}, std::nullopt); co_await std::move(x); }, "POST", "/api/v1/ccash/workers",
         R"({"displayName":"Sameh","permissions":{"record_ops":false,"open_shift":false,"close_shift":false}})"},
        {"status only", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->updateWorker("w1", {std::nullopt, std::nullopt, std::nullopt, QString("disabled")}); co_await std::move(x); },
         "PATCH", "/api/v1/ccash/workers/w1", R"({"status":"disabled"})"},
        {"rename", [](auto& t) -> QCoro::Task<void> { auto x = t.ops->updateWorker("w1", {QString("Sam"), std::nullopt, std::vector<WorkerPerm>{WorkerPerm::closeShift}, std::nullopt}); co_await std::move(x); },
         "PATCH", "/api/v1/ccash/workers/w1", R"({"displayName":"Sam","permissions":{"record_ops":false,"open_shift":false,"close_shift":true}})"},
    };
    for (const Case& k : cases) {
        // Clearing per case makes the size check below mean exactly one request for this
        // operation. That check is an ASSERT because last() cannot be used on an empty log.
        backend->clearLog();
        runTask(k.run(*this));
        ASSERT_EQ(backend->log().size(), 1) << k.name;
        EXPECT_EQ(last().method, QByteArray(k.method)) << k.name;
        EXPECT_EQ(last().target, QByteArray(k.target)) << k.name;
        // A null body is an expectation too: the request must carry no bytes, which also holds for
        // the resume POST.
        if (k.body) EXPECT_EQ(last().body, QByteArray(k.body)) << k.name;
        else EXPECT_TRUE(last().body.isEmpty()) << k.name;
    }
}

TEST_F(CcashRepositoryTest, TodaysSummaryAsksForTheLocalDayWithMilliseconds) {
    runTask(book->fetchBookSummary());
    // The window is worked out again after the request has gone, so the comparison relies on it
    // being the same at both moments. Encoding turns reserved characters, such as a colon in a
    // time, into their percent form.
    const auto [from, to] = todayWindow();
    EXPECT_EQ(last().target, QByteArray("/api/v1/ccash/book/summary?from=") + QUrl::toPercentEncoding(from) + "&to=" + QUrl::toPercentEncoding(to));
}

// A non-empty string code from the server is passed on as it is, even when the reply has no
// success field, as in the 409 case. Otherwise the outcome decides: 404 gives not_found, while the
// 500 with a numeric code, the 502 that is not JSON and the dropped connection all give
// unavailable.
TEST_F(CcashRepositoryTest, FailuresBecomeOneCode) {
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(404, R"({"success":false,"error":{"code":"SHIFT_NOT_FOUND"}})"), "SHIFT_NOT_FOUND"},
        {FakeReply::json(404, R"({"success":false,"error":{"code":""}})"), "not_found"},
        {FakeReply::json(500, R"({"success":false,"error":{"code":7}})"), "unavailable"},
        {FakeReply::json(404, "{}"), "not_found"},
        {FakeReply::json(409, R"({"error":{"code":"CONFLICT"}})"), "CONFLICT"},
        {FakeReply::json(502, "not json"), "unavailable"},
        {FakeReply::drop(), "unavailable"},
    };
    for (const Case& k : cases) {
        // The handler holds its own copy of the reply.
        backend->fallback([r = k.reply](const FakeRequest&) { return r; });
        EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = core->fetchShifts(); co_await std::move(t); }), QString::fromLatin1(k.code))
            << k.code;
    }
    // The same server code has two outcomes. createDebt turns NO_OPEN_SHIFT into its own exception
    // type, whereas settleDebt below reports it as an ordinary code.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(400, R"({"success":false,"error":{"code":"NO_OPEN_SHIFT"}})"); });
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = debts->createDebt("c1", std::nullopt, 5); co_await std::move(t); }),
              QStringLiteral("(no open shift)"));
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = debts->settleDebt("d1", 5); co_await std::move(t); }), QStringLiteral("NO_OPEN_SHIFT"));
    EXPECT_EQ(CcashException(QStringLiteral("x")).text(), QStringLiteral("CcashException(x)"));
}

TEST_F(CcashRepositoryTest, EmptyOrDotIdsAreRefusedBeforeAnythingIsSent) {
    backend->clearLog();
    // Percent-encoding leaves dots alone, so these ids cannot be made harmless by encoding. URL
    // normalisation would resolve debts/../settle to settle, which is a different endpoint.
    for (const char* id : {"", ".", ".."}) {
        EXPECT_EQ(ccashCodeOf([this, id]() -> QCoro::Task<void> { auto t = debts->settleDebt(QString::fromLatin1(id), 5); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
        EXPECT_EQ(ccashCodeOf([this, id]() -> QCoro::Task<void> { auto t = book->fetchShiftBookSummary(QString::fromLatin1(id)); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
        EXPECT_EQ(ccashCodeOf([this, id]() -> QCoro::Task<void> { auto t = debts->fetchCustomerStatement(QString::fromLatin1(id)); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
    }
    // A dropped connection also reports unavailable, so the code alone does not prove a refusal;
    // the empty log shows that nothing was sent.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(CcashRepositoryTest, PayloadsThatAreNoObjectAreMalformedOrEmptyAsEachReadSays) {
    // With null data, fetchState and closeShiftWithCount need an object and throw malformed. The
    // other reads here have an empty meaning: no shift, no last payment, map settings with
    // showPhone on, zero alerts, and a rename that was not applied.
    answer(R"({"success":true,"data":null})");
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = core->fetchState(); co_await std::move(t); }), QStringLiteral("malformed"));
    EXPECT_FALSE(runTask(core->fetchCurrentShift()).has_value());
    EXPECT_FALSE(runTask(point->fetchLastPayment()).has_value());
    EXPECT_TRUE(runTask(point->fetchMapSettings()).showPhone);
    EXPECT_EQ(runTask(point->sweepAlerts()), 0);
    EXPECT_FALSE(runTask(point->setPointName("New")));
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = book->closeShiftWithCount("s1", 0); co_await std::move(t); }), QStringLiteral("malformed"));
    // An array is no object for the settings read, but the book read accepts it as a list and
    // skips the elements that are not objects, so [1,2] gives no entries.
    answer(R"({"success":true,"data":[1,2]})");
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = book->fetchShiftSettings(); co_await std::move(t); }), QStringLiteral("malformed"));
    EXPECT_TRUE(runTask(core->fetchBook()).empty());
    // The list may sit deeper, here under entries and then items. The stray 7 is skipped, the
    // snake_case amount_minor is accepted, and the number 1500 becomes the text "1500".
    answer(R"({"success":true,"data":{"entries":{"items":[{"typeLabel":"Collection","amount_minor":1500},7]}}})");
    const std::vector<CcashBookEntry> entries = runTask(core->fetchBook());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].amountMinor, QStringLiteral("1500"));
    answer(R"({"success":true,"data":{"applied":true}})");
    EXPECT_TRUE(runTask(point->setPointName("New")));
    // A missing count reads as zero, but one of the wrong type is an error: the string "3" is
    // neither parsed nor ignored.
    answer(R"({"success":true,"data":{"emitted":"3"}})");
    EXPECT_THROW(runTask(point->sweepAlerts()), CcashTypeError);
}

TEST_F(CcashRepositoryTest, TheBookExportIsThePlainTextReply) {
    // The export skips the JSON envelope, so the body comes back unchanged, including its final
    // newline.
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "date,amount\n2026-03-01,1500\n", "text/csv"); });
    EXPECT_EQ(runTask(book->exportBookCsv()), QStringLiteral("date,amount\n2026-03-01,1500\n"));
    EXPECT_EQ(last().target, QByteArray("/api/v1/ccash/book/export.csv"));
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "", "text/csv"); });
    // Qt treats a null and an empty QString as equal, so this check accepts either.
    EXPECT_EQ(runTask(book->exportBookCsv()), QString());
}

TEST_F(CcashRepositoryTest, WalletsAndWorkersReadStrictlyByField) {
    // Two wallets that probe each field's rule: ids may be numbers, 2.7 is truncated to 2 and not
    // rounded to 3, and the type match is case-sensitive, so "viban" does not count as VIBAN.
    answer(R"({"success":true,"data":{"wallets":{"items":[{"vaultId":17,"walletType":"viban","priority":2.7,"paused":"true","fillCapMinor":0},
                                                            {"walletType":"VIBAN","paused":1,"label":"  "}]}}})");
    const std::vector<CcashWallet> w = runTask(ops->fetchWallets());
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].vaultId, QStringLiteral("17"));
    EXPECT_EQ(w[0].priority, 2);
    // Only a JSON true pauses a wallet; the string "true" and the number 1 both read as false.
    EXPECT_FALSE(w[0].paused || w[0].isViban() || w[1].paused);
    // A cap of zero is a real value and stays distinct from an absent cap, which is nullopt for
    // the second wallet.
    EXPECT_EQ(w[0].fillCapMinor, QStringLiteral("0"));
    EXPECT_FALSE(w[1].fillCapMinor.has_value());
    EXPECT_TRUE(w[1].isViban());
    // A label made only of spaces counts as no label, so the name falls back to the Arabic for
    // "bank account".
    EXPECT_EQ(walletName(w[1]), QStringLiteral("الحساب البنكي"));
    // A bare array is also accepted as the list. Unlike paused, a priority of the wrong type
    // throws instead of taking a default.
    answer(R"({"success":true,"data":[{"priority":"1"}]})");
    EXPECT_THROW(runTask(ops->fetchWallets()), CcashTypeError);
    // Here the list sits under rows. A worker without a status is active, but "ACTIVE" in capitals
    // is not. A permission is granted only by a JSON true, so "yes" and the missing close_shift
    // both deny.
    answer(R"({"success":true,"data":{"rows":[{"id":1,"permissions":{"record_ops":"yes","open_shift":true}},{"status":"ACTIVE"}]}})");
    const std::vector<CcashWorker> workers = runTask(ops->fetchWorkers());
    ASSERT_EQ(workers.size(), 2u);
    EXPECT_TRUE(workers[0].isActive());
    EXPECT_FALSE(workers[0].can(WorkerPerm::recordOps));
    EXPECT_TRUE(workers[0].can(WorkerPerm::openShift));
    EXPECT_FALSE(workers[0].can(WorkerPerm::closeShift));
    EXPECT_FALSE(workers[1].isActive());
    answer(R"({"success":true,"data":null})");
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = ops->routingPreview(25000); co_await std::move(t); }), QStringLiteral("malformed"));
    // A missing fullyRouted reads as false, and the 3 among the steps is skipped, leaving one
    // step.
    answer(R"({"success":true,"data":{"unroutedMinor":500,"steps":[{"routedMinor":100,"priority":1},3]}})");
    const RoutingPlan plan = runTask(ops->routingPreview(25000));
    EXPECT_FALSE(plan.fullyRouted);
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(last().body, QByteArray(R"({"amountMinor":25000})"));
    // Skipping applies to elements inside a list; steps that is itself an object throws.
    answer(R"({"success":true,"data":{"steps":{"a":1}}})");
    EXPECT_THROW(runTask(ops->routingPreview(1)), CcashTypeError);
}
