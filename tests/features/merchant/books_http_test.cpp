/*
 * Runs the books repositories against a fake HTTP backend and checks both directions: the queries
 * and paths that are sent, and the records or error codes that replies turn into. A test sets a
 * reply, runs the repository's task to its end and then reads the result and the backend's log.
 * The last test needs no backend: it hands a ledger statement to a share service that looks at the
 * file during the hand-off, and checks that the copy is private and gone afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/ledger_movements_view.h"
#include "app/platform/platform_error.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

class BooksHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend starts first because the client needs its base address. Both repositories,
        // and the collect repository that one test adds, go through this one client.
        backend = test_support::startFakeBackend();
        client = sharedClientFor(backend->baseUrl());
        repo = std::make_shared<HttpMerchantRepository>(client);
        reports = std::make_shared<ApiMerchantReportsRepository>(client);
    }
    // Turns the outcome of a task into one string, so that a table can compare it. The names in
    // parentheses are outcomes without a code: success, or a reply whose fields could not be read.
    // Another kind of exception is not caught and fails the test.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const MerchantDataException& e) {
            return e.code();
        } catch (const MerchantReadError&) {
            return QStringLiteral("(read error)");
        }
        return QStringLiteral("(none)");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<HttpMerchantRepository> repo;
    std::shared_ptr<ApiMerchantReportsRepository> reports;
};

}  // namespace

TEST_F(BooksHttpTest, FailuresBecomeOneCode) {
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // A code sent by the server wins over the status, as with 409 and STORE_SUSPENDED. When the
    // code is empty or the error is no object, the status decides: 404 is not_found, 403 and 500
    // are unavailable. A 200 whose data is not an object is malformed, while an object with a
    // field of the wrong type, here days, is a read error.
    const Case cases[] = {
        {FakeReply::json(404, "{}"), "not_found"},
        {FakeReply::json(500, "{}"), "unavailable"},
        {FakeReply::json(409, R"({"success":false,"error":{"code":"STORE_SUSPENDED"}})"), "STORE_SUSPENDED"},
        {FakeReply::json(404, R"({"success":false,"error":{"code":""}})"), "not_found"},
        {FakeReply::json(403, R"({"success":false,"error":"nope"})"), "unavailable"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "malformed"},
        {FakeReply::json(200, R"({"success":true,"data":null})"), "malformed"},
        {FakeReply::text(200, "not json"), "malformed"},
        {FakeReply::json(200, R"({"success":true,"data":{"days":{}}})"), "(read error)"},
    };
    for (const Case& k : cases) {
        backend->queue("GET", "/api/v1/business/ledger", k.reply);
        EXPECT_EQ(codeOf(repo->fetchLedger(LedgerQuery{})), QString::fromLatin1(k.code)) << k.code;
    }
    // A dropped connection has no status at all and still ends as unavailable.
    backend->on("GET", "/api/v1/business/stats", FakeReply::drop());
    EXPECT_EQ(codeOf(repo->fetchStats()), QStringLiteral("unavailable"));
}

TEST_F(BooksHttpTest, RequestsCarryTheirQueriesInOrder) {
    backend->on("GET", "/api/v1/business/ledger", FakeReply::json(200, R"({"success":true,"data":{"nextCursor":"n2"}})"));
    LedgerQuery q;
    q.cursor = QStringLiteral("c 1&x");
    q.limit = 40;
    q.category = LedgerCategory::settlement;
    // The upper end is left unset on purpose: the query must then have no "to" key, not an empty
    // one.
    q.from = QStringLiteral("2025-03-14T00:00:00.000Z");
    const MerchantLedgerPage page = runTask(repo->fetchLedger(q));
    EXPECT_EQ(page.nextCursor, QStringLiteral("n2"));
    ASSERT_EQ(backend->log().size(), 1);
    const QByteArray query = backend->log().back().query;
    EXPECT_TRUE(query.startsWith("limit=40&cursor=c")) << query.constData();
    EXPECT_TRUE(query.contains("&category=SETTLEMENT&from=2025-03-14T00")) << query.constData();
    EXPECT_FALSE(query.contains("&to=")) << query.constData();

    backend->on("GET", "/api/v1/merchant/reviews", FakeReply::json(200, R"({"success":true,"data":[{"rating":5}]})"));
    EXPECT_TRUE(runTask(repo->fetchReviews(5)).empty());  // a bare list is no reviews
    EXPECT_EQ(backend->log().back().query, QByteArray("limit=5"));
    // Unlike reviews, summaries are read from a bare list.
    backend->on("GET", "/api/v1/business/summaries", FakeReply::json(200, R"({"success":true,"data":[{"summaryDate":"2025-08-20T00:00:00Z"}]})"));
    EXPECT_EQ(runTask(repo->fetchDailySummaries(60)).size(), 1u);
    EXPECT_EQ(backend->log().back().query, QByteArray("days=60"));
    backend->on("GET", "/api/v1/merchant/instalments", FakeReply::json(200, R"({"success":true,"data":{"plans":[{"id":"p1"}]}})"));
    EXPECT_EQ(runTask(repo->fetchInstalmentPlans()).size(), 1u);
    // A missing list under an otherwise good reply is an empty result, not an error.
    backend->on("GET", "/api/v1/merchant/customers", FakeReply::json(200, R"({"success":true,"data":{"other":[{}]}})"));
    EXPECT_TRUE(runTask(repo->fetchCustomers()).empty());
}

TEST_F(BooksHttpTest, ReportsRepositoryReadsTextAndKeepsTheIdOneSegment) {
    backend->queue("GET", "/api/v1/merchant/reports/trades.csv", FakeReply::text(200, "id,amount\n1,2\n", "text/csv"));
    EXPECT_EQ(runTask(reports->exportTradesCsv()), QStringLiteral("id,amount\n1,2\n"));
    // An empty body is an empty export and does not throw.
    backend->queue("GET", "/api/v1/merchant/reports/trades.csv", FakeReply::text(200, ""));
    EXPECT_EQ(runTask(reports->exportTradesCsv()), QString());
    // Read as text, a refusal never yields the server's code.
    backend->queue("GET", "/api/v1/merchant/reports/trades.csv", FakeReply::json(403, R"({"success":false,"error":{"code":"FORBIDDEN"}})"));
    EXPECT_EQ(codeOf(reports->exportTradesCsv()), QStringLiteral("unavailable"));
    backend->queue("GET", "/api/v1/merchant/reports/trades.csv", FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf(reports->exportTradesCsv()), QStringLiteral("not_found"));

    // The fraction is cut off, not rounded: 21.7 gives 21, where rounding would give 22.
    backend->on("GET", "/api/v1/merchant/trust-level", FakeReply::json(200, R"({"success":true,"data":{"trustLevel":"GOLD","signals":{"completedTrades":21.7}}})"));
    const TrustLevel t = runTask(reports->fetchTrustLevel());
    EXPECT_EQ(t.trustLevel, QStringLiteral("GOLD"));
    EXPECT_EQ(t.completedTrades, 21);

    // Answers whatever path is asked, so the log shows how the id was encoded without the test
    // having to guess it for the reply to match.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"clicks":3}})"); });
    EXPECT_EQ(runTask(reports->fetchCampaignResults(QStringLiteral("c/../x"))).clicks, 3);
    // The slashes become %2F, which keeps "c/../x" a single segment that cannot climb to another
    // path.
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/merchant/campaigns/c%2F..%2Fx/results"));
    const int before = int(backend->log().size());
    // Two dots have no slash to escape and would still be a step upwards, so this id is refused
    // before a request is made.
    EXPECT_EQ(codeOf(reports->fetchCampaignResults(QStringLiteral(".."))), QStringLiteral("unavailable"));
    EXPECT_EQ(int(backend->log().size()), before);  // nothing was sent
}

TEST_F(BooksHttpTest, DebtorsAskedInTheChosenOrder) {
    HttpMerchantCollectRepository collect(client);
    // The list may come under "clients" or, as in the next reply, bare. The 3 is no object and is
    // skipped, which leaves one row out of two.
    backend->queue("GET", "/api/v1/merchant/clients", FakeReply::json(200, R"({"success":true,"data":{"clients":[{"buyerName":"K"},3]}})"));
    const std::vector<MerchantClient> rows = runTask(collect.fetchClients(ClientSort::amountDesc));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(backend->log().back().query, QByteArray("sortBy=amount_desc"));
    backend->queue("GET", "/api/v1/merchant/clients", FakeReply::json(200, R"({"success":true,"data":[{"buyerName":"K"},{"buyerName":"L"}]})"));
    EXPECT_EQ(runTask(collect.fetchClients(ClientSort::dueAsc)).size(), 2u);
    backend->queue("GET", "/api/v1/merchant/clients", FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf(collect.fetchClients(ClientSort::dueAsc)), QStringLiteral("not_found"));
}

namespace {

// Sees the statement while it is handed off: where it is and with what mode.
class BooksWatchingShare : public platform::ShareService {
public:
    QString path;
    QByteArray bytes;
    QFileDevice::Permissions mode;
    bool fail = false;
    QCoro::Task<platform::ShareOutcome> shareText(QWidget*, QString, QString) override { co_return platform::ShareOutcome::shared; }
    QCoro::Task<platform::ShareOutcome> shareFiles(QWidget*, QList<platform::SharedFile> files, QString) override {
        // Everything is read before the task returns or throws, because the sender removes the
        // file right after. A failing hand-off therefore leaves its path behind for the test too.
        path = files.front().path;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        mode = QFile::permissions(path);
        if (fail) throw platform::PlatformError(QStringLiteral("failed"));
        co_return platform::ShareOutcome::shared;
    }
};

}  // namespace

TEST(BooksStatementShareTest, OwnerOnlyCopyRemovedAfterTheHandOff) {
    QTemporaryDir root;
    auto files = std::make_shared<platform::PrivateFiles>(root.path() + QStringLiteral("/private"));
    auto share = std::make_shared<BooksWatchingShare>();
    // The Arabic word makes the encoding matter: the file has to hold the UTF-8 bytes of the text,
    // unchanged.
    const QString csv = QStringLiteral("date,time\n2025-08-20,10:00 ساعة");
    // An empty result means success; a failure comes back as a text.
    EXPECT_FALSE(runTask(shareLedgerStatement(files, share, nullptr, csv)));
    // The copy is already removed here, so this judges where the path lies and not whether the
    // file exists.
    EXPECT_TRUE(files->contains(share->path));
    EXPECT_TRUE(share->path.endsWith(QStringLiteral("/corvel-ledger.csv")));
    EXPECT_EQ(share->bytes, csv.toUtf8());
    // This mode was taken during the hand-off, the one time the file can be looked at. Group and
    // others may neither read nor write.
    EXPECT_EQ(share->mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
    EXPECT_FALSE(QFile::exists(share->path));

    // A second export is a new copy, and a failed hand-off removes it too and says so.
    share->fail = true;
    const std::optional<QString> failure = runTask(shareLedgerStatement(files, share, nullptr, csv));
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_FALSE(QFile::exists(share->path));
}
