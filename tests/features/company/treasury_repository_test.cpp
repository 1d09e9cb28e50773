/*
 * Exercises the treasury part of the company feature from JSON text up to the providers. The
 * record tests feed literals straight to the fromJson readers and to the date and person checks on
 * DualApprovalRequest. The fixture tests run ApiCompanyTreasuryRepository over an HTTP client
 * pointed at a fake backend: a test scripts a reply, runs a call to its end with runTask, then
 * looks at the returned record or at the last logged request. The final test puts that client
 * under a provider container and follows how the loads depend on the membership.
 */
#include <gtest/gtest.h>

#include "app/core/di/provider_container.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_repository.h"
#include "features/company/company_failure_code.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The parse status is not looked at, so a literal passed here has to be valid JSON with an object
// at the top.
json::Object treasuryObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

std::shared_ptr<HttpClient> treasuryClient(const FakeBackend& b) {
    HttpOptions o;
    o.baseUrl = b.baseUrl();
    return buildPlainClient(o);
}

// The backend is declared before the repository, so it is destroyed after it: the client inside
// the repository goes before the server it talks to.
class TreasuryRepositoryTest : public ::testing::Test {
protected:
    // The backend has to be running first, because the client takes its base URL from it.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<ApiCompanyTreasuryRepository>(treasuryClient(*backend));
    }
    // Scripts the reply for one method and path. Calling it again for the same pair replaces the
    // reply, which the API key reads rely on; a GET and a POST on one path are scripted apart.
    void answer(const QString& path, int status, const char* body, const QByteArray& method = "GET") {
        backend->on(method, path, FakeReply::json(status, QByteArray(body)));
    }
    // Needs at least one request in the log, since back() on an empty list is undefined.
    const FakeRequest& last() const { return backend->log().back(); }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiCompanyTreasuryRepository> repo;
};

}  // namespace

// An explicit count wins over the list of approvers: 0 with one approver stays 0. Without a count
// the list's length is used, and without either the count is absent, which is not the same as 0.
// Fractions are cut off, so 2.9 reads as 2.
TEST(TreasuryRecords, DualApprovalReading) {
    struct Case {
        const char* json;
        std::optional<qint64> approvals;
        QStringList approvers;
    } cases[] = {
        {R"({"approvals":1.0})", 1, {}},
        {R"({"approvals":2.9})", 2, {}},
        {R"({"approvers":["a","b"]})", 2, {"a", "b"}},
        {R"({"approvals":0,"approvers":["a"]})", 0, {"a"}},
        {R"({})", std::nullopt, {}},
        {R"({"approvers":["x",null,7]})", 3, {"x", "7"}},  // the count is the list's length
        {R"({"approvers":"x"})", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const DualApprovalRequest r = DualApprovalRequest::fromJson(treasuryObj(c.json));
        EXPECT_EQ(r.approvals, c.approvals) << c.json;
        EXPECT_EQ(r.approvers, c.approvers) << c.json;
    }
    // Covers the other accepted spellings: purpose fills reason and created_at fills requestedAt.
    // Numbers given for the id, the amount and the requester become text, so 5000 reads as "5000".
    const DualApprovalRequest r = DualApprovalRequest::fromJson(
        treasuryObj(R"({"id":12,"amount_minor":5000,"purpose":"Rent","created_at":"2026-01-02T03:04:05Z","expires_at":"x","requestedBy":9})"));
    EXPECT_EQ(r.id, "12");
    EXPECT_EQ(r.amountMinor, QString("5000"));
    EXPECT_EQ(r.reason, QString("Rent"));
    EXPECT_EQ(r.requestedAt, QString("2026-01-02T03:04:05Z"));
    EXPECT_EQ(r.requestedBy, QString("9"));
    // The leniency does not run the other way: a count sent as text and a status sent as a number
    // are both read errors.
    EXPECT_THROW(DualApprovalRequest::fromJson(treasuryObj(R"({"approvals":"2"})")), CompanyReadError);
    EXPECT_THROW(DualApprovalRequest::fromJson(treasuryObj(R"({"status":3})")), CompanyReadError);

    const CompanyAuditEntry a = CompanyAuditEntry::fromJson(treasuryObj(R"({"event_type":"X","createdAt":"t","description":"d"})"));
    EXPECT_EQ(a.eventType, QString("X"));
    EXPECT_EQ(a.at, QString("t"));
    EXPECT_EQ(a.summary, QString("d"));
}

// The moment is passed in and no clock is read, so the edge at the expiry can be tested to the
// second.
TEST(TreasuryRecords, DecisionsAndExpiryAtAMoment) {
    const QDateTime moment = QDateTime::fromString("2026-06-01T12:00:00Z", Qt::ISODate);
    const auto req = [](const char* status, const char* op, std::optional<QString> expires) {
        DualApprovalRequest r;
        r.status = QString::fromLatin1(status);
        r.operationType = QString::fromLatin1(op);
        r.expiresAt = std::move(expires);
        r.requestedBy = QStringLiteral("asker");
        r.approvers = {QStringLiteral("first")};
        return r;
    };
    // An absent or unreadable expiry never lapses a request, while one equal to the moment already
    // has. Status is matched by exact case, so "pending" awaits nothing. Execution needs both
    // APPROVED and EXTERNAL_SETTLEMENT; an approved BULK_PAYOUT is not executed this way.
    struct Case {
        DualApprovalRequest r;
        bool decision;
        bool execution;
    } cases[] = {
        {req("PENDING", "BULK_PAYOUT", std::nullopt), true, false},
        {req("PENDING", "BULK_PAYOUT", QString("not a date")), true, false},
        {req("PENDING", "BULK_PAYOUT", QString("2026-06-01T12:00:00Z")), false, false},  // expiry equal to the moment
        {req("PENDING", "BULK_PAYOUT", QString("2026-06-01T12:00:01Z")), true, false},
        {req("pending", "BULK_PAYOUT", std::nullopt), false, false},
        {req("APPROVED", "EXTERNAL_SETTLEMENT", std::nullopt), false, true},
        {req("APPROVED", "EXTERNAL_SETTLEMENT", QString("2026-05-31T00:00:00Z")), false, false},
        {req("APPROVED", "BULK_PAYOUT", std::nullopt), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.awaitsDecisionAt(moment), c.decision) << c.r.status->toStdString() << " " << c.r.expiresAt.value_or("-").toStdString();
        EXPECT_EQ(c.r.awaitsExecutionAt(moment), c.execution) << c.r.status->toStdString();
    }
    // The person checks ignore the status: this request is still PENDING, yet executableBy accepts
    // "first". A caller therefore has to combine them with awaitsDecisionAt or awaitsExecutionAt.
    // The requester may do neither step, an earlier approver may execute but not approve twice,
    // and an unknown user is let through both.
    const DualApprovalRequest r = req("PENDING", "X", std::nullopt);
    EXPECT_FALSE(r.decidableBy(QString("asker")));
    EXPECT_FALSE(r.executableBy(QString("asker")));
    EXPECT_FALSE(r.decidableBy(QString("first")));
    EXPECT_TRUE(r.executableBy(QString("first")));
    EXPECT_TRUE(r.decidableBy(QString("other")));
    EXPECT_TRUE(r.decidableBy(std::nullopt));
    EXPECT_TRUE(r.executableBy(std::nullopt));
}

TEST(TreasuryRecords, TreasuryKeysAndReports) {
    // Missing amounts read as "0". The bare 3 in the list is skipped, which leaves two segments
    // out of three elements.
    DetailedBalances d = DetailedBalances::fromJson(treasuryObj(R"({"segments":[{"segment":"OPERATIONAL"},3,{"total_minor":5,"totalMinor":9}]})"));
    EXPECT_EQ(d.available, "0");
    EXPECT_EQ(d.fees, "0");
    EXPECT_EQ(d.totalMinor, "0");
    ASSERT_EQ(d.segments.size(), 2u);
    EXPECT_EQ(d.segments[0].totalMinor, "0");
    EXPECT_EQ(d.segments[1].totalMinor, "5");  // snake case wins
    // The parts may sit under breakdown, as numbers or as text. Segments sent as an object give an
    // empty list here, not an exception.
    d = DetailedBalances::fromJson(treasuryObj(R"({"breakdown":{"available":120,"held":"7"},"totalMinor":"127","segments":{}})"));
    EXPECT_EQ(d.available, "120");
    EXPECT_EQ(d.held, "7");
    EXPECT_EQ(d.totalMinor, "127");
    EXPECT_TRUE(d.segments.empty());

    // A key counts as active when the flag is null or 0; the literal false is what turns it off.
    EXPECT_TRUE(ApiKeyInfo::fromJson(treasuryObj(R"({"is_active":null})")).active);
    EXPECT_TRUE(ApiKeyInfo::fromJson(treasuryObj(R"({"is_active":0})")).active);
    EXPECT_FALSE(ApiKeyInfo::fromJson(treasuryObj(R"({"is_active":false})")).active);
    EXPECT_EQ(ApiKeyInfo::fromJson(treasuryObj(R"({"scopes":["read",2]})")).scopes, QStringList({"read", "2"}));
    // Scopes are read more strictly than approvers: a lone string throws here, while a lone string
    // for approvers is ignored.
    EXPECT_THROW(ApiKeyInfo::fromJson(treasuryObj(R"({"scopes":"read"})")), CompanyReadError);

    EXPECT_EQ(CompanyReport::fromJson(treasuryObj(R"({"rowCount":4.0,"totalMinor":100})")).rowCount, 4);
    EXPECT_EQ(CompanyReport::fromJson(treasuryObj(R"({"rowCount":4.0,"totalMinor":100})")).totalMinor, QString("100"));
    EXPECT_FALSE(CompanyReport::fromJson(treasuryObj(R"({"totalMinor":null})")).totalMinor);
    EXPECT_THROW(CompanyReport::fromJson(treasuryObj(R"({"rowCount":"4"})")), CompanyReadError);
}

TEST_F(TreasuryRepositoryTest, ReadsGoWhereTheyShould) {
    answer("/api/v1/corporate/c 1/dual-approval", 200, R"({"data":{"requests":[{"id":"r1"},{"id":"r2"}]}})");
    EXPECT_EQ(runTask(repo->fetchApprovals("c 1")).size(), 2u);
    answer("/api/v1/corporate/c1/audit", 200, R"({"data":{"entries":[{"eventType":"CORPORATE_DEPOSIT"}]}})");
    EXPECT_EQ(runTask(repo->fetchAudit("c1")).size(), 1u);
    // The caller names no limit, so the repository adds this one itself.
    EXPECT_EQ(last().query, "limit=50");

    // Keys: the payload is the list itself.
    answer("/api/v1/corporate/c1/api-keys", 200, R"({"data":{"items":[{"id":"k"}]}})");
    // A list wrapped in items is not unwrapped: the result is empty and no failure is raised.
    EXPECT_TRUE(runTask(repo->listApiKeys("c1")).empty());
    answer("/api/v1/corporate/c1/api-keys", 200, R"({"data":[{"id":"k","key_prefix":"ck_1"},"x"]})");
    const auto keys = runTask(repo->listApiKeys("c1"));
    // The string "x" in the payload is dropped and the valid record beside it is kept.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keyPrefix, "ck_1");

    // One-record reads refuse a payload that is not an object.
    answer("/api/v1/corporate/c1/balances/detailed", 200, R"({"data":[1]})");
    EXPECT_EQ(companyFailureCode([this]() -> QCoro::Task<void> {
                  auto t = repo->fetchDetailedBalances("c1");
                  co_await std::move(t);
              }),
              "malformed");
    // Status 200 and success true are not enough for a report: without a data object the call
    // fails as malformed.
    answer("/api/v1/corporate/c1/reports", 200, R"({"success":true})", "POST");
    EXPECT_EQ(companyFailureCode([this]() -> QCoro::Task<void> {
                  auto t = repo->generateReport("c1", "a", "b", "FEES");
                  co_await std::move(t);
              }),
              "malformed");
    // The server's own error code reaches the caller unchanged.
    answer("/api/v1/corporate/c1/api-keys", 409, R"({"error":{"code":"KEY_LIMIT"}})", "POST");
    EXPECT_EQ(companyFailureCode([this]() -> QCoro::Task<void> {
                  auto t = repo->createApiKey("c1", "n", {"read"});
                  co_await std::move(t);
              }),
              "KEY_LIMIT");

    // Ids that cannot be one path segment send nothing.
    backend->clearLog();
    // An empty id leaves no segment, and "." and ".." are removed when a URL is normalised, so
    // such a request would reach a different path from the one meant. The call has to fail before
    // it touches the network.
    for (const char* bad : {"", ".", ".."}) {
        EXPECT_EQ(companyFailureCode([this, bad]() -> QCoro::Task<void> {
                      auto t = repo->approve(QString::fromLatin1(bad), QStringLiteral("k"));
                      co_await std::move(t);
                  }),
                  "unavailable");
        EXPECT_EQ(companyFailureCode([this, bad]() -> QCoro::Task<void> {
                      auto t = repo->revokeApiKey("c1", QString::fromLatin1(bad));
                      co_await std::move(t);
                  }),
                  "unavailable");
    }
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(TreasuryRepositoryTest, WritesSendTheirBodiesAndKeys) {
    // One reply serves the writes below, because what they send is under test. Its data has to be
    // an object, or generateReport would fail as malformed.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"confirmDeadline":"2026-12-20T10:00:00Z"}})"); });
    const SettlementRequested s = runTask(repo->requestSettlement("c1", 150050, "EG12 3456", "BANK_ACCOUNT", "corp-settle-1-2-3"));
    EXPECT_EQ(s.confirmDeadline, QString("2026-12-20T10:00:00Z"));
    EXPECT_EQ(last().path, "/api/v1/corporate/c1/settle");
    // The text is compared byte for byte, so the order of the fields counts too. The amount goes
    // out as a number in minor units and the key travels in the header, not in the body.
    EXPECT_EQ(last().body, R"({"amountMinor":150050,"destinationType":"BANK_ACCOUNT","destinationRef":"EG12 3456"})");
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("corp-settle-1-2-3"));

    runTask(repo->createDualApproval("c1", 900000, "EXTERNAL_SETTLEMENT",
                                     json::Object{{QStringLiteral("amountMinor"), qint64(900000)}, {QStringLiteral("destinationType"), QStringLiteral("PSP")}},
                                     "dual-key-1"));
    EXPECT_EQ(last().path, "/api/v1/corporate/c1/dual-approval");
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("dual-key-1"));
    // The amount appears twice: inside the payload to be carried out later and beside it for the
    // request itself.
    EXPECT_EQ(last().body, R"({"operationType":"EXTERNAL_SETTLEMENT","payload":{"amountMinor":900000,"destinationType":"PSP"},"amountMinor":900000})");

    runTask(repo->approve("r/1", QStringLiteral("k")));
    // The slash inside the id has to stay escaped, or it would split the id into two segments. The
    // target is checked because it keeps the escape.
    EXPECT_EQ(last().target, "/api/v1/corporate/dual-approval/r%2F1/approve");
    EXPECT_TRUE(last().body.isEmpty());
    runTask(repo->reject("r1", "Not this month"));
    EXPECT_EQ(last().body, R"({"reason":"Not this month"})");
    runTask(repo->execute("r1", "exec-key-1"));
    EXPECT_EQ(last().path, "/api/v1/corporate/dual-approval/r1/execute");
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("exec-key-1"));

    runTask(repo->createApiKey("c1", "Books", {"settle", "read"}));
    // Scopes are sent in the order given, without sorting.
    EXPECT_EQ(last().body, R"({"name":"Books","scopes":["settle","read"]})");
    runTask(repo->revokeApiKey("c1", "k1"));
    EXPECT_EQ(last().method, "DELETE");
    EXPECT_EQ(last().path, "/api/v1/corporate/c1/api-keys/k1");
    runTask(repo->generateReport("c1", "2026-03-01T00:00:00Z", "2026-03-31T23:59:59Z", "FEES"));
    // The caller passes from, to and type; the repository adds the format.
    EXPECT_EQ(last().body, R"({"reportType":"FEES","periodFrom":"2026-03-01T00:00:00Z","periodTo":"2026-03-31T23:59:59Z","format":"JSON"})");
}

TEST_F(TreasuryRepositoryTest, TreasuryValuesWaitForAMembership) {
    di::ProviderContainer c({dioProvider.overrideWithValue(treasuryClient(*backend))});
    answer("/api/v1/corporate/mine", 200, R"({"data":[]})");
    // The callbacks do nothing. The subscriptions are held so that both providers load now and
    // load again when the membership changes.
    auto approvals = c.listen<di::AsyncValue<std::vector<DualApprovalRequest>>>(companyApprovalsProvider, [](auto*, auto&) {});
    auto detail = c.listen<di::AsyncValue<std::optional<DetailedBalances>>>(companyDetailedBalancesProvider, [](auto*, auto&) {});
    ASSERT_TRUE(spinUntil([&] { return !c.read(companyApprovalsProvider).isLoading() && !c.read(companyDetailedBalancesProvider).isLoading(); }));
    EXPECT_TRUE(c.read(companyApprovalsProvider).valueOrNull()->empty());
    // There are two layers here: the provider has finished loading, and the value it loaded is an
    // empty optional. Approvals show the same state as an empty list.
    EXPECT_FALSE(c.read(companyDetailedBalancesProvider).valueOrNull()->has_value());
    // That one request is the membership read, shared by both providers; nothing was asked for a
    // company that does not exist.
    ASSERT_EQ(backend->log().size(), 1);

    answer("/api/v1/corporate/mine", 200, R"({"data":[{"id":"c7"}]})");
    answer("/api/v1/corporate/c7/balances/detailed", 200, R"({"data":{"breakdown":{"available":5}}})");
    answer("/api/v1/corporate/c7/dual-approval", 200, R"({"data":[]})");
    // The c7 replies are scripted first, because the reload may start at once. Invalidating the
    // membership alone is enough to make both dependents load.
    c.invalidate(myCompaniesProvider);
    ASSERT_TRUE(spinUntil([&] {
        // The pointer is null while there is no value, and it may still lead to the empty optional
        // of the earlier state, so both are checked.
        const auto* d = c.read(companyDetailedBalancesProvider).valueOrNull();
        return d && d->has_value();
    }));
    EXPECT_EQ((*c.read(companyDetailedBalancesProvider).valueOrNull())->available, "5");
    // Money moved elsewhere: the treasury's followers load again.
    const int before = backend->count("GET", "/api/v1/corporate/c7/balances/detailed");
    invalidateCompanyTreasuryFollowers(c);
    // Compared with the count taken just before, so earlier loads do not matter.
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", "/api/v1/corporate/c7/balances/detailed") == before + 1; }));
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", "/api/v1/corporate/c7/dual-approval") >= 2; }));
}
