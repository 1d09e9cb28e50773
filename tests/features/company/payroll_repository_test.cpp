/*
 * Pins down how payroll records read the server's JSON and which requests the payroll repository
 * sends for its reads and writes. The record tests feed literal JSON to the readers. The
 * repository tests run against a loopback server created afresh for each test: they script replies
 * by method and path, run a call to its end, then read the log for paths, queries, headers and
 * bodies. One test reaches the repository through its providers, and the last walks the sample
 * repository from a new batch to a receipt.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_repository.h"
#include "app/features/company/data/payroll_sample_repository.h"
#include "features/company/company_failure_code.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

json::Object payrollObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

std::shared_ptr<HttpClient> payrollClient(const FakeBackend& b) {
    HttpOptions o;
    o.baseUrl = b.baseUrl();
    return buildPlainClient(o);
}

QByteArray payrollHeader(const FakeRequest& r, const char* name) { return r.header(name).value_or("(none)"); }

class PayrollRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<ApiPayrollRepository>(payrollClient(*backend));
    }
    QString codeOf(std::function<QCoro::Task<void>()> op) { return companyFailureCode(op); }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiPayrollRepository> repo;
};

}  // namespace

TEST(PayrollRecords, ReadersKeepTheirDefaultsAndRules) {
    // A count is taken from a whole number or from text holding one; 7.5, 3.0, words and booleans
    // give 0 instead of failing the read. An uploader id may be a number and is kept as text, so
    // 42 becomes "42"; null is the same as absent.
    struct Case {
        const char* json;
        qint64 employees;
        std::optional<QString> uploader;
    } batches[] = {
        {R"({})", 0, std::nullopt},
        {R"({"employee_count":7,"uploaded_by":42})", 7, QString("42")},
        {R"({"employee_count":"7","uploaded_by":"m-1"})", 7, QString("m-1")},
        {R"({"employee_count":7.5,"uploaded_by":null})", 0, std::nullopt},
        {R"({"employee_count":3.0})", 0, std::nullopt},
        {R"({"employee_count":"seven"})", 0, std::nullopt},
        {R"({"employee_count":true})", 0, std::nullopt},
    };
    for (const Case& c : batches) {
        const PayrollBatch b = PayrollBatch::fromJson(payrollObj(c.json));
        EXPECT_EQ(b.employeeCount, c.employees) << c.json;
        EXPECT_EQ(b.uploadedBy, c.uploader) << c.json;
        EXPECT_EQ(b.totalAmountMinor, "0") << c.json;
    }
    EXPECT_EQ(PayrollBatch::fromJson(payrollObj(R"({"id":12,"total_amount_minor":150000})")).id, "12");
    EXPECT_EQ(PayrollBatch::fromJson(payrollObj(R"({"total_amount_minor":150000})")).totalAmountMinor, "150000");

    // An optional text of another kind fails the whole read, and is no refusal of the server.
    EXPECT_THROW(PayrollEmployee::fromJson(payrollObj(R"({"display_name":5})")), CompanyReadError);
    EXPECT_THROW(SalaryHold::fromJson(payrollObj(R"({"reference":{"a":1}})")), CompanyReadError);
    EXPECT_EQ(PayrollEmployee::fromJson(payrollObj(R"({"link_id":3,"job_title":null})")).linkId, "3");

    // failure_reason wins over validation_error, and a null one counts as missing: a beats x, but
    // null gives way to x.
    EXPECT_EQ(PayrollLine::fromJson(payrollObj(R"({"validation_error":"no account"})")).failureReason, QString("no account"));
    EXPECT_EQ(PayrollLine::fromJson(payrollObj(R"({"failure_reason":null,"validation_error":"x"})")).failureReason, QString("x"));
    EXPECT_EQ(PayrollLine::fromJson(payrollObj(R"({"failure_reason":"a","validation_error":"x"})")).failureReason, QString("a"));

    const PayrollReceipt r = PayrollReceipt::fromJson(payrollObj(R"({"holdId":"h1","claimedAt":"2026-10-31T22:30:00Z"})"));
    ASSERT_TRUE(r.claimedAt);
    // Compared in UTC, so the result does not hang on the machine's time zone. A date that cannot
    // be read leaves the field empty and does not throw.
    EXPECT_EQ(r.claimedAt->toUTC().toString(Qt::ISODate), "2026-10-31T22:30:00Z");
    EXPECT_FALSE(PayrollReceipt::fromJson(payrollObj(R"({"claimedAt":"yesterday"})")).claimedAt);

    // Dual approval needs a JSON true, and the text "true" does not count. Rejected lines are the
    // elements of an array: two entries give 2, while an object in place of the array gives 0.
    struct Made {
        const char* json;
        bool dual;
        qint64 rejected;
    } made[] = {
        {R"({"batchId":9,"needsDualApproval":true,"validationErrors":[{},{}]})", true, 2},
        {R"({"needsDualApproval":"true","validationErrors":{"a":1}})", false, 0},
        {R"({})", false, 0},
    };
    for (const Made& m : made) {
        const PayrollBatchCreated c = PayrollBatchCreated::fromJson(payrollObj(m.json));
        EXPECT_EQ(c.needsDual, m.dual) << m.json;
        EXPECT_EQ(c.rejected, m.rejected) << m.json;
    }
    EXPECT_EQ(PayrollBatchCreated::fromJson(payrollObj(R"({"batchId":9})")).batchId, "9");
}

TEST(PayrollRecords, AmountText) {
    // Minor units are hundredths: 12.5 gives 1250 and 12.05 gives 1205. Commas group thousands, so
    // 1,234 is 123400, and the Arabic and Persian digits and separators work the same way. The
    // whole part may have nine digits but not ten, three decimals are too many, and spaces are
    // dropped at the ends but refused inside. Refused text gives no value, which keeps it apart
    // from a typed 0.
    const std::pair<QString, std::optional<qint64>> cases[] = {
        {"12.5", 1250},
        {"12.05", 1205},
        {"1,234", 123400},
        {"  7  ", 700},
        {QString::fromUtf8(u8"\u0661\u0662\u0663\u066B\u0665"), 12350},
        {QString::fromUtf8(u8"\u06F1\u066C\u06F2\u06F0\u06F0"), 120000},
        {"0", 0},
        {"007.10", 710},
        {"999999999.99", 99999999999},
        {"1234567890", std::nullopt},
        {"1.234", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1 000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {QString::fromUtf8(u8"\uFF15"), std::nullopt},  // a full-width digit is not read as one
    };
    for (const auto& [text, minor] : cases) EXPECT_EQ(PayrollAmount::toMinor(text), minor) << text.toStdString();
}

TEST(PayrollRecords, SummaryFromTwoDashboards) {
    // The first dashboard's pending figures win: 10 and 1 stand although the second says 450 and
    // 3. Where the first has null or nothing, holds.pending of the second fills in. The average
    // latency comes in seconds and is given in hours, 5400 / 3600 = 1.5, and zero, negative or
    // textual values leave it empty. A holds or pending value of the wrong kind counts as empty.
    struct Case {
        const char* first;
        const char* second;
        const char* pendingMinor;
        qint64 pendingCount, claimed, reversed;
        std::optional<double> hours;
    } cases[] = {
        {R"({"total_disbursed_minor":900,"pending_claims_minor":"300","pending_claims_count":2})", R"({})", "300", 2, 0, 0,
         std::nullopt},
        {R"({"pending_claims_minor":null})",
         R"({"holds":{"pending":{"total_minor":450,"count":"3"},"claimed":{"count":5},"reversed":{"count":1}},"avg_claim_latency_seconds":5400})",
         "450", 3, 5, 1, 1.5},
        {R"({"pending_claims_minor":"10","pending_claims_count":1})", R"({"holds":{"pending":{"total_minor":450,"count":3}}})", "10",
         1, 0, 0, std::nullopt},
        {R"({})", R"({"holds":[],"avg_claim_latency_seconds":0})", "0", 0, 0, 0, std::nullopt},
        {R"({})", R"({"holds":{"pending":7},"avg_claim_latency_seconds":-60})", "0", 0, 0, 0, std::nullopt},
        {R"({})", R"({"avg_claim_latency_seconds":"5400"})", "0", 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const PayrollSummary s = PayrollSummary::fromDashboards(payrollObj(c.first), payrollObj(c.second));
        EXPECT_EQ(s.pendingClaimsMinor, c.pendingMinor) << c.first << c.second;
        EXPECT_EQ(s.pendingClaimsCount, c.pendingCount) << c.first << c.second;
        EXPECT_EQ(s.claimedCount, c.claimed) << c.second;
        EXPECT_EQ(s.reversedCount, c.reversed) << c.second;
        EXPECT_EQ(s.avgClaimHours, c.hours) << c.second;
    }
    EXPECT_EQ(PayrollSummary::fromDashboards(payrollObj(R"({"total_disbursed_minor":900})"), {}).totalDisbursedMinor, "900");
    EXPECT_EQ(PayrollSummary::fromDashboards({}, {}).totalDisbursedMinor, "0");
}

TEST_F(PayrollRepositoryTest, FailureCodes) {
    // The server's code may be the error itself or sit inside it. Where it is empty or not text,
    // the status decides: 404 gives not_found, 500 gives unavailable.
    struct Case {
        int status;
        const char* body;
        const char* code;
    } cases[] = {
        {409, R"({"error":"BATCH_LOCKED"})", "BATCH_LOCKED"},
        {403, R"({"error":{"code":"INSUFFICIENT_PERMISSIONS"}})", "INSUFFICIENT_PERMISSIONS"},
        {404, R"({"error":{"code":""}})", "not_found"},
        {404, R"({"error":""})", "not_found"},
        {500, R"({"error":7})", "unavailable"},
        {428, R"({"error":{"code":"ACTION_AUTHORIZATION_CANCELLED"}})", "ACTION_AUTHORIZATION_CANCELLED"},
    };
    // A coroutine lambda's captures live in the lambda object and not in the coroutine's frame, so
    // the object must outlive the run. Each call makes a new request, which lets one lambda serve
    // all the cases.
    const auto inbox = [this]() -> QCoro::Task<void> {
        auto t = repo->inbox();
        co_await std::move(t);
    };
    for (const Case& c : cases) {
        backend->on("GET", "/api/v1/payroll/inbox", FakeReply::json(c.status, QByteArray(c.body)));
        EXPECT_EQ(codeOf(inbox), c.code) << c.body;
    }
    backend->on("GET", "/api/v1/payroll/inbox", FakeReply::drop());
    EXPECT_EQ(codeOf(inbox), "unavailable");

    // An id that cannot be one path segment sends nothing.
    backend->clearLog();
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->batchDetail("..");
                  co_await std::move(t);
              }),
              "unavailable");
    // The code is the same as for the dropped connection above, so the empty log is what shows
    // that no request was made.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(PayrollRepositoryTest, ReadsGoWhereTheyShould) {
    backend->on("GET", "/api/v1/payroll/batches",
                FakeReply::json(200, R"({"data":{"batches":[{"id":"b1","reference":"Oct"},3,{"id":"b2"}]}})"));
    const auto list = runTask(repo->batches("c/1"));
    // The bare 3 in the list is skipped, so three entries give two batches.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, "b2");
    EXPECT_EQ(backend->log().back().query, "corporateId=c%2F1&limit=50");

    // The route is matched on the decoded path, while target keeps the encoded form that went over
    // the wire. A batch of the wrong kind reads as an empty record and does not cost the lines
    // beside it.
    backend->on("GET", "/api/v1/payroll/batches/b 1",
                FakeReply::json(200, R"({"data":{"batch":[1],"items":[{"id":"l1","amount_minor":5000,"hold_id":"h1"}]}})"));
    const PayrollBatchDetail d = runTask(repo->batchDetail("b 1"));
    EXPECT_EQ(d.batch.id, "");
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].holdId, QString("h1"));
    EXPECT_EQ(backend->log().back().target, "/api/v1/payroll/batches/b%201");

    // The second dashboard failing leaves the summary to the first; the first failing fails it.
    backend->on("GET", "/api/v1/payroll/dashboard", FakeReply::json(200, R"({"data":{"pending_claims_count":4}})"));
    backend->on("GET", "/api/v1/payroll/dashboard/c1", FakeReply::json(500, R"({})"));
    const PayrollSummary s = runTask(repo->summary("c1"));
    EXPECT_EQ(s.pendingClaimsCount, 4);
    // The count proves that the second dashboard was asked and its failure absorbed, not that it
    // was left out.
    EXPECT_EQ(backend->count("GET", "/api/v1/payroll/dashboard/c1"), 1);
    backend->on("GET", "/api/v1/payroll/dashboard", FakeReply::json(403, R"({"error":{"code":"NO"}})"));
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->summary("c1");
                  co_await std::move(t);
              }),
              "NO");
}

TEST_F(PayrollRepositoryTest, KeyedWritesCarryTheirKeys) {
    // A lost answer, then a refusal, then success: one sheet sends one key throughout.
    int attempt = 0;
    backend->on("POST", "/api/v1/payroll/batches", [&attempt](const FakeRequest&) {
        ++attempt;
        if (attempt == 1) return FakeReply::drop();
        if (attempt == 2) return FakeReply::json(400, R"({"error":{"code":"VALIDATION"}})");
        return FakeReply::json(200, R"({"data":{"batchId":"b7","needsDualApproval":true,"validationErrors":[{"id":"u2"}]}})");
    });
    int minted = 0;
    // Calls of take() after the first must return the same key; minted counts the generator's runs
    // and has to stay at 1.
    PayrollSheetKey sheetKey([&minted] { return QStringLiteral("payroll-1-%1").arg(++minted); });
    MoneyWrite sheet([&sheetKey] { return sheetKey.take(); });
    // The items in the body checked below keep this order, u9 before u2, so the amounts are not
    // sorted by id.
    const PayrollAmounts amounts{{"u9", 150000}, {"u2", 5}};
    std::optional<PayrollBatchCreated> made;
    for (int i = 0; i < 3; ++i) {
        auto r = runTask(sheet.run<PayrollBatchCreated>({"payroll.create", "c1", {}, {}}, [&](QString key) {
            return repo->createBatch("c1", amounts, key, QString::fromUtf8("راتب أكتوبر"));
        }));
        // A run may end without a value. If the client repeats the dropped request itself, the 400
        // already falls into the first run and the later ones succeed, so the test keeps the last
        // value and does not count on a particular run.
        if (r.value) made = r.value;
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(made->batchId, "b7");
    EXPECT_TRUE(made->needsDual);
    EXPECT_EQ(made->rejected, 1);
    EXPECT_EQ(minted, 1);
    // (the plain test client may try a dropped request once more; each try carries the key)
    ASSERT_GE(backend->count("POST", "/api/v1/payroll/batches"), 3);
    for (const FakeRequest& r : backend->log()) EXPECT_EQ(payrollHeader(r, "idempotency-key"), "payroll-1-1");
    // The caller gives one reference and no currency: the repository repeats the reference on both
    // items, adds EGP, and writes amounts as text.
    EXPECT_EQ(backend->log().back().body,
              QString::fromUtf8(R"({"corporateId":"c1","reference":"راتب أكتوبر","currency":"EGP","items":[)"
                                R"({"employeeUserId":"u9","amountMinor":"150000","reference":"راتب أكتوبر"},)"
                                R"({"employeeUserId":"u2","amountMinor":"5","reference":"راتب أكتوبر"}]})")
                  .toUtf8());
    // A new sheet mints its own key, in the service's format.
    PayrollSheetKey next;
    EXPECT_TRUE(QRegularExpression("^payroll-[0-9]{13}-[0-9]{1,10}$").match(next.take()).hasMatch()) << next.take().toStdString();
    EXPECT_EQ(next.take(), next.take());
    EXPECT_NE(PayrollSheetKey().take(), next.take());

    // Claims are keyed by their hold and name the PIN; payment carries the caller's key.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"data":{}})"); });
    backend->clearLog();
    runTask(repo->claim("h1"));
    runTask(repo->claim("h1"));
    runTask(repo->process("b7", "pay-key-1"));
    ASSERT_EQ(backend->log().size(), 3);
    for (int i = 0; i < 2; ++i) {
        // The key is built from the hold id, so claiming h1 twice sends the same key twice and a
        // repeat can be told from a new claim.
        EXPECT_EQ(payrollHeader(backend->log()[i], "idempotency-key"), "claim-h1");
        EXPECT_EQ(backend->log()[i].body, R"({"claimMethod":"PIN"})");
    }
    EXPECT_EQ(backend->log()[2].path, "/api/v1/payroll/batches/b7/process");
    EXPECT_EQ(payrollHeader(backend->log()[2], "idempotency-key"), "pay-key-1");
}

TEST_F(PayrollRepositoryTest, WriteBodies) {
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({})"); });
    // Empty and absent values are both left out of an invitation: this one keeps the phone alone,
    // the next drops the phone. For a state change the reason is sent even when empty, and force
    // appears only when true.
    runTask(repo->invite("c1", QString(""), "", QString("+201001234567")));
    runTask(repo->invite("c1", QString("CP-1"), "Driver", std::nullopt));
    runTask(repo->setEmployeeState("c1", "l1", PayrollLinkAction::terminate, true, "left"));
    runTask(repo->setEmployeeState("c1", "l1", PayrollLinkAction::pause, false, ""));
    runTask(repo->accept("tok"));
    const auto& log = backend->log();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0].body, R"({"corporateId":"c1","employeePhone":"+201001234567"})");
    EXPECT_EQ(log[1].body, R"({"corporateId":"c1","employeeAccount":"CP-1","jobTitle":"Driver"})");
    EXPECT_EQ(log[2].path, "/api/v1/payroll/employees/l1/terminate");
    EXPECT_EQ(log[2].body, R"({"corporateId":"c1","reason":"left","force":true})");
    EXPECT_EQ(log[3].path, "/api/v1/payroll/employees/l1/pause");
    EXPECT_EQ(log[3].body, R"({"corporateId":"c1","reason":""})");
    EXPECT_EQ(log[4].body, R"({"invitationToken":"tok"})");
}

TEST_F(PayrollRepositoryTest, CompanyValuesWaitForAMembership) {
    // Only the HTTP client is replaced, so the requests in the log come from the providers' own
    // repositories.
    di::ProviderContainer c({dioProvider.overrideWithValue(payrollClient(*backend))});
    backend->on("GET", "/api/v1/corporate/mine", FakeReply::json(200, R"({"data":[]})"));
    auto batches = c.listen<di::AsyncValue<std::vector<PayrollBatch>>>(payrollBatchesProvider, [](auto*, auto&) {});
    auto summary = c.listen<di::AsyncValue<std::optional<PayrollSummary>>>(payrollSummaryProvider, [](auto*, auto&) {});
    ASSERT_TRUE(spinUntil([&] { return !c.read(payrollBatchesProvider).isLoading() && !c.read(payrollSummaryProvider).isLoading(); }));
    EXPECT_TRUE(c.read(payrollBatchesProvider).valueOrNull()->empty());
    EXPECT_FALSE(c.read(payrollSummaryProvider).valueOrNull()->has_value());
    for (const FakeRequest& r : backend->log()) EXPECT_FALSE(r.path.startsWith("/api/v1/payroll")) << r.path.toStdString();

    backend->on("GET", "/api/v1/corporate/mine", FakeReply::json(200, R"({"data":[{"id":"c5"}]})"));
    backend->on("GET", "/api/v1/payroll/batches", FakeReply::json(200, R"({"data":{"batches":[{"id":"b1"}]}})"));
    // The batches depend on the company list, so refreshing that list is enough to send the
    // payroll request.
    c.invalidate(myCompaniesProvider);
    ASSERT_TRUE(spinUntil([&] {
        // The old empty list can still be the current value during the reload, so the size is
        // checked too.
        const auto* v = c.read(payrollBatchesProvider).valueOrNull();
        return !c.read(payrollBatchesProvider).isLoading() && v && v->size() == 1;
    }));
    QByteArray query;
    for (const FakeRequest& r : backend->log())
        if (r.path == "/api/v1/payroll/batches") query = r.query;
    EXPECT_EQ(query, "corporateId=c5&limit=50");
}

TEST(PayrollSamples, DevWalksFromBatchToReceipt) {
    SamplePayrollRepository s;
    EXPECT_FALSE(runTask(s.employees("c")).empty());
    const PayrollBatchCreated made = runTask(s.createBatch("c", {{"user-11", 500000}, {"user-13", 100}, {"user-12", 0}}, "k1", "Nov"));
    EXPECT_EQ(made.rejected, 2);  // a paused employee and a zero amount
    // The same key returns the batch already made and does not start another.
    EXPECT_EQ(runTask(s.createBatch("c", {{"user-11", 500000}}, "k1", "Nov")).batchId, made.batchId);
    runTask(s.process(made.batchId, "p1"));
    const PayrollBatchDetail d = runTask(s.batchDetail(made.batchId));
    // Paying completes the batch while its line still waits for the employee to claim it.
    EXPECT_EQ(d.batch.status, "COMPLETED");
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].status, "PENDING_CLAIM");

    runTask(s.accept(runTask(s.myInvitations()).front().invitationToken));
    EXPECT_TRUE(runTask(s.myInvitations()).empty());
    const auto holds = runTask(s.inbox());
    ASSERT_EQ(holds.size(), 2u);
    runTask(s.claim(holds[0].holdId));
    // Claiming again has no further effect: two holds less one leaves one.
    runTask(s.claim(holds[0].holdId));
    EXPECT_EQ(runTask(s.inbox()).size(), 1u);
    const PayrollReceipt r = runTask(s.receipt(holds[0].holdId));
    EXPECT_EQ(r.amountMinor, holds[0].amountMinor);
    EXPECT_EQ(r.method, QString("PIN"));
}
