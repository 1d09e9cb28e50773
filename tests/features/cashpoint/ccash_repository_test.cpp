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

class CcashRepositoryTest : public ::testing::Test {
public:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        auto client = cashpoint_test::cashpointClient(backend->baseUrl());
        core = std::make_shared<ApiCcashRepository>(client);
        book = std::make_shared<ApiCcashBookRepository>(client);
        debts = std::make_shared<ApiCcashDebtsRepository>(client);
        point = std::make_shared<ApiCcashPointRepository>(client);
        answer(R"({"success":true,"data":{}})");
    }
    void answer(const char* body, int status = 200) {
        const QByteArray b(body);
        backend->fallback([b, status](const FakeRequest&) { return FakeReply::json(status, b); });
    }
    const FakeRequest& last() const { return backend->log().back(); }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiCcashRepository> core;
    std::shared_ptr<ApiCcashBookRepository> book;
    std::shared_ptr<ApiCcashDebtsRepository> debts;
    std::shared_ptr<ApiCcashPointRepository> point;
};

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

TEST_F(CcashRepositoryTest, EveryOperationSendsItsShape) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(CcashRepositoryTest&)> run;
        const char* method;
        const char* target;  // path and query as sent
        const char* body;    // exact body, or null for none
    } cases[] = {
        {"book", [](auto& t) -> QCoro::Task<void> { auto x = t.core->fetchBook(); co_await std::move(x); }, "GET", "/api/v1/ccash/book/activity?limit=50", nullptr},
        {"customers", [](auto& t) -> QCoro::Task<void> { auto x = t.core->fetchCustomers(); co_await std::move(x); }, "GET", "/api/v1/ccash/customers/overview", nullptr},
        {"open shift", [](auto& t) -> QCoro::Task<void> { auto x = t.core->openShift(); co_await std::move(x); }, "POST", "/api/v1/ccash/shifts/open",
         R"({"openingCashMinor":0})"},
        {"preview", [](auto& t) -> QCoro::Task<void> { auto x = t.book->previewCommission(125050); co_await std::move(x); }, "POST",
         "/api/v1/ccash/commission/preview", R"({"amountMinor":125050})"},
        {"record bare", [](auto& t) -> QCoro::Task<void> { auto x = t.book->recordTransaction(CashTxType::expense, 1500, PayChannel::meezaQr, std::nullopt, std::nullopt); co_await std::move(x); },
         "POST", "/api/v1/ccash/transactions", R"({"txType":"EXPENSE","amountMinor":1500,"paymentChannel":"MEEZA_QR"})"},
        {"record full", [](auto& t) -> QCoro::Task<void> { auto x = t.book->recordTransaction(CashTxType::digitalToCash, 1, PayChannel::otherWallet, QString("Mona"), QString("tea")); co_await std::move(x); },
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
    };
    for (const Case& k : cases) {
        backend->clearLog();
        runTask(k.run(*this));
        ASSERT_EQ(backend->log().size(), 1) << k.name;
        EXPECT_EQ(last().method, QByteArray(k.method)) << k.name;
        EXPECT_EQ(last().target, QByteArray(k.target)) << k.name;
        if (k.body) EXPECT_EQ(last().body, QByteArray(k.body)) << k.name;
        else EXPECT_TRUE(last().body.isEmpty()) << k.name;
    }
}

TEST_F(CcashRepositoryTest, TodaysSummaryAsksForTheLocalDayWithMilliseconds) {
    runTask(book->fetchBookSummary());
    const auto [from, to] = todayWindow();
    EXPECT_EQ(last().target, QByteArray("/api/v1/ccash/book/summary?from=") + QUrl::toPercentEncoding(from) + "&to=" + QUrl::toPercentEncoding(to));
}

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
        backend->fallback([r = k.reply](const FakeRequest&) { return r; });
        EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = core->fetchShifts(); co_await std::move(t); }), QString::fromLatin1(k.code))
            << k.code;
    }
    backend->fallback([](const FakeRequest&) { return FakeReply::json(400, R"({"success":false,"error":{"code":"NO_OPEN_SHIFT"}})"); });
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = debts->createDebt("c1", std::nullopt, 5); co_await std::move(t); }),
              QStringLiteral("(no open shift)"));
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = debts->settleDebt("d1", 5); co_await std::move(t); }), QStringLiteral("NO_OPEN_SHIFT"));
    EXPECT_EQ(CcashException(QStringLiteral("x")).text(), QStringLiteral("CcashException(x)"));
}

TEST_F(CcashRepositoryTest, EmptyOrDotIdsAreRefusedBeforeAnythingIsSent) {
    backend->clearLog();
    for (const char* id : {"", ".", ".."}) {
        EXPECT_EQ(ccashCodeOf([this, id]() -> QCoro::Task<void> { auto t = debts->settleDebt(QString::fromLatin1(id), 5); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
        EXPECT_EQ(ccashCodeOf([this, id]() -> QCoro::Task<void> { auto t = book->fetchShiftBookSummary(QString::fromLatin1(id)); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
        EXPECT_EQ(ccashCodeOf([this, id]() -> QCoro::Task<void> { auto t = debts->fetchCustomerStatement(QString::fromLatin1(id)); co_await std::move(t); }),
                  QStringLiteral("unavailable"));
    }
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(CcashRepositoryTest, PayloadsThatAreNoObjectAreMalformedOrEmptyAsEachReadSays) {
    answer(R"({"success":true,"data":null})");
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = core->fetchState(); co_await std::move(t); }), QStringLiteral("malformed"));
    EXPECT_FALSE(runTask(core->fetchCurrentShift()).has_value());
    EXPECT_FALSE(runTask(point->fetchLastPayment()).has_value());
    EXPECT_TRUE(runTask(point->fetchMapSettings()).showPhone);
    EXPECT_EQ(runTask(point->sweepAlerts()), 0);
    EXPECT_FALSE(runTask(point->setPointName("New")));
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = book->closeShiftWithCount("s1", 0); co_await std::move(t); }), QStringLiteral("malformed"));
    answer(R"({"success":true,"data":[1,2]})");
    EXPECT_EQ(ccashCodeOf([this]() -> QCoro::Task<void> { auto t = book->fetchShiftSettings(); co_await std::move(t); }), QStringLiteral("malformed"));
    EXPECT_TRUE(runTask(core->fetchBook()).empty());
    answer(R"({"success":true,"data":{"entries":{"items":[{"typeLabel":"Collection","amount_minor":1500},7]}}})");
    const std::vector<CcashBookEntry> entries = runTask(core->fetchBook());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].amountMinor, QStringLiteral("1500"));
    answer(R"({"success":true,"data":{"applied":true}})");
    EXPECT_TRUE(runTask(point->setPointName("New")));
    answer(R"({"success":true,"data":{"emitted":"3"}})");
    EXPECT_THROW(runTask(point->sweepAlerts()), CcashTypeError);
}

TEST_F(CcashRepositoryTest, TheBookExportIsThePlainTextReply) {
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "date,amount\n2026-03-01,1500\n", "text/csv"); });
    EXPECT_EQ(runTask(book->exportBookCsv()), QStringLiteral("date,amount\n2026-03-01,1500\n"));
    EXPECT_EQ(last().target, QByteArray("/api/v1/ccash/book/export.csv"));
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "", "text/csv"); });
    EXPECT_EQ(runTask(book->exportBookCsv()), QString());
}
