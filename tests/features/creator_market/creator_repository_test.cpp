/*
 * Runs the creator market's HTTP repository against a fake server and checks both what goes out
 * and what the caller gets back. The fixture starts the server, builds a repository on its address
 * and sets a default success reply; a test then changes that reply, runs a call to its end and
 * reads the server's request log. The log grows during a test, so requests are counted after
 * clearing it. One test builds its own client with a money gate, and the last one needs no server
 * because it checks the sums of the sample repository.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/core/network/dio_client.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/features/creator_market/data/creator_repository.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include <QTimeZone>
#include "app/features/wallet/domain/money_exit_table.h"
#include "creator_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

std::shared_ptr<HttpClient> creatorRepoClient(const FakeBackend& b) {
    HttpOptions o;
    o.baseUrl = b.baseUrl();
    return buildPlainClient(o);
}

// Runs an operation to its end and gives the code of the CreatorException it threw, or "(none)"
// when it returned normally. Another type of exception passes through and fails the test. The
// operation is held by value here because a lambda coroutine reads its captures from the closure,
// which must live until runTask returns.
QString creatorCodeOf(std::function<QCoro::Task<void>()> op) {
    try {
        runTask(op());
    } catch (const CreatorException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

class CreatorRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to exist before the repository, which takes its address. The empty
        // success reply lets a test that only looks at requests run without setting an answer
        // first.
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpCreatorRepository>(creatorRepoClient(*backend));
        answer(R"({"success":true,"data":{}})");
    }
    void answer(const char* body, int status = 200) {
        // The body is copied into the handler, so the reply no longer depends on the caller's
        // pointer. A later call takes over from the earlier answer.
        const QByteArray b(body);
        backend->fallback([b, status](const FakeRequest&) { return FakeReply::json(status, b); });
    }
    // Needs at least one request in the log, since back() has no meaning on an empty list.
    const FakeRequest& last() const { return backend->log().back(); }
    json::Object lastBody() const { return json::parse(last().body).value.toObject(); }

    // Declared before the repository so that it is destroyed after it.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpCreatorRepository> repo;
};

}  // namespace

TEST_F(CreatorRepositoryTest, EveryOperationSendsItsShape) {
    // Each row is one call and the request it must produce. The rows fix how text is cleaned: a
    // search of " kettle " goes out as q=kettle and a blank one is left out of the market query,
    // while products keeps an empty q. An offer message is trimmed and dropped when blank, but a
    // complaint of " bad " is sent with its spaces. Amounts travel as decimal text, so 2500
    // becomes "2500", and an offer of 0 is still sent as "0"; stars and reel ids stay numbers.
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(HttpCreatorRepository&)> run;
        const char* method;
        const char* path;
        // Null and empty differ here: myVideos has "" and so must send no query, while a null row
        // leaves the query unchecked.
        const char* query;  // exact query text, or null for any
        // The buy row carries its key in the body as requestKey. The offer, respond and choose
        // rows are also given a key, yet their bodies must not contain it.
        const char* body;   // exact body, or null for none
    } cases[] = {
        {"market", [](auto& r) -> QCoro::Task<void> { auto t = r.market("READY_CLIP", "  ", QString("TIPS"), std::nullopt); co_await std::move(t); }, "GET",
         "/api/v1/creator/market", "section=READY_CLIP&topic=TIPS&limit=30&offset=0", nullptr},
        {"market q", [](auto& r) -> QCoro::Task<void> { auto t = r.market("PRODUCT_AD", " kettle ", std::nullopt, QString("SQUARE")); co_await std::move(t); },
         "GET", "/api/v1/creator/market", "section=PRODUCT_AD&q=kettle&orientation=SQUARE&limit=30&offset=0", nullptr},
        {"products", [](auto& r) -> QCoro::Task<void> { auto t = r.products(""); co_await std::move(t); }, "GET", "/api/v1/creator/products", "q=", nullptr},
        {"detail", [](auto& r) -> QCoro::Task<void> { auto t = r.detail("a/b"); co_await std::move(t); }, "GET", "/api/v1/creator/listings/a/b", nullptr, nullptr},
        {"buy", [](auto& r) -> QCoro::Task<void> { auto t = r.buy("L1", "COPY", "k-1"); co_await std::move(t); }, "POST", "/api/v1/creator/listings/L1/buy",
         nullptr, R"({"kind":"COPY","requestKey":"k-1"})"},
        {"offer", [](auto& r) -> QCoro::Task<void> { auto t = r.offer("L1", "EXCLUSIVE", 2500, "  hi ", "k"); co_await std::move(t); }, "POST",
         "/api/v1/creator/listings/L1/offers", nullptr, R"({"kind":"EXCLUSIVE","amountMinor":"2500","message":"hi"})"},
        {"offer blank", [](auto& r) -> QCoro::Task<void> { auto t = r.offer("L1", "COPY", 0, "   ", "k"); co_await std::move(t); }, "POST",
         "/api/v1/creator/listings/L1/offers", nullptr, R"({"kind":"COPY","amountMinor":"0"})"},
        {"purchases", [](auto& r) -> QCoro::Task<void> { auto t = r.purchases(); co_await std::move(t); }, "GET", "/api/v1/creator/purchases/mine", "limit=50",
         nullptr},
        {"rate", [](auto& r) -> QCoro::Task<void> { auto t = r.rate("P1", 4, " "); co_await std::move(t); }, "POST", "/api/v1/creator/purchases/P1/rate", nullptr,
         R"({"stars":4})"},
        {"complain", [](auto& r) -> QCoro::Task<void> { auto t = r.complain("P1", " bad "); co_await std::move(t); }, "POST",
         "/api/v1/creator/purchases/P1/complain", nullptr, R"({"text":" bad "})"},
        {"report", [](auto& r) -> QCoro::Task<void> { auto t = r.report("L1", "MINE", ""); co_await std::move(t); }, "POST", "/api/v1/creator/listings/L1/report",
         nullptr, R"({"kind":"MINE"})"},
        {"cancelOffer", [](auto& r) -> QCoro::Task<void> { auto t = r.cancelOffer("O1"); co_await std::move(t); }, "POST", "/api/v1/creator/offers/O1/cancel",
         nullptr, nullptr},
        {"respond", [](auto& r) -> QCoro::Task<void> { auto t = r.respond("O1", "COUNTER", QString("  "), 1250, "k"); co_await std::move(t); }, "POST",
         "/api/v1/creator/offers/O1/respond", nullptr, R"({"action":"COUNTER","counterAmountMinor":"1250"})"},
        {"update", [](auto& r) -> QCoro::Task<void> {
             CreatorListingUpdate u;
             u.copyPriceMinor = 500;
             // Clearing wins over a new price: with 500 set as well, copyPriceMinor goes out as
             // null. A field that was never set is left out instead, which is why the empty update
             // in the next row sends "{}".
             u.clearCopy = true;
             u.exclusivePriceMinor = 9000;
             u.priceFinal = false;
             auto t = r.updateListing("L1", u); co_await std::move(t);
         },
         "PATCH", "/api/v1/creator/listings/L1", nullptr, R"({"copyPriceMinor":null,"exclusivePriceMinor":"9000","priceFinal":false})"},
        {"update empty", [](auto& r) -> QCoro::Task<void> { auto t = r.updateListing("L1", {}); co_await std::move(t); }, "PATCH", "/api/v1/creator/listings/L1",
         nullptr, "{}"},
        {"listing with product id", [](auto& r) -> QCoro::Task<void> {
             CreatorListingDraft d;
             d.reelId = 101;
             d.section = "PRODUCT_AD";
             // With a product id present the name is not sent at all, neither beside the id nor as
             // a new product.
             d.productId = QString("p9");
             d.productName = QString("name");
             // Zero is a price, not a missing one, so it goes out as "0", while the exclusive
             // price that was never set has no key in the body.
             d.copyPriceMinor = 0;
             auto t = r.createListing(d); co_await std::move(t);
         },
         "POST", "/api/v1/creator/listings", nullptr,
         R"({"reelId":101,"section":"PRODUCT_AD","productId":"p9","copyPriceMinor":"0","priceFinal":false,"expertBadge":false,"selfShot":true,"peopleConsent":true,"challengeEntry":false})"},
        {"listing new product", [](auto& r) -> QCoro::Task<void> {
             CreatorListingDraft d;
             d.reelId = 7;
             d.section = "PRODUCT_AD";
             // Without an id the name is trimmed and nested as newProduct.nameAr. The blank model
             // beside it is dropped rather than sent as empty text.
             d.productName = QString(" Kettle ");
             d.productModel = " ";
             d.exclusivePriceMinor = 15000;
             d.challengeEntry = true;
             auto t = r.createListing(d); co_await std::move(t);
         },
         "POST", "/api/v1/creator/listings", nullptr,
         R"({"reelId":7,"section":"PRODUCT_AD","newProduct":{"nameAr":"Kettle"},"exclusivePriceMinor":"15000","priceFinal":false,"expertBadge":false,"selfShot":true,"peopleConsent":true,"challengeEntry":true})"},
        {"listing blank product", [](auto& r) -> QCoro::Task<void> {
             CreatorListingDraft d;
             d.reelId = 7;
             d.section = "READY_CLIP";
             // A name of spaces counts as no name, so the whole newProduct object is missing from
             // the body and the topic goes out alone.
             d.productName = QString("  ");
             d.topic = QString("OTHER");
             auto t = r.createListing(d); co_await std::move(t);
         },
         "POST", "/api/v1/creator/listings", nullptr,
         R"({"reelId":7,"section":"READY_CLIP","topic":"OTHER","priceFinal":false,"expertBadge":false,"selfShot":true,"peopleConsent":true,"challengeEntry":false})"},
        {"myVideos", [](auto& r) -> QCoro::Task<void> { auto t = r.myVideos(); co_await std::move(t); }, "GET", "/api/v1/creator/mine/videos", "", nullptr},
        {"sales", [](auto& r) -> QCoro::Task<void> { auto t = r.sales(); co_await std::move(t); }, "GET", "/api/v1/creator/mine/sales", "limit=50", nullptr},
        {"requests", [](auto& r) -> QCoro::Task<void> { auto t = r.requests(false); co_await std::move(t); }, "GET", "/api/v1/creator/requests/open", nullptr,
         nullptr},
        {"createRequest", [](auto& r) -> QCoro::Task<void> {
             CreatorRequestDraft d;
             // The description is trimmed, the blank product name is left out, and the two fields
             // not set here still go out with their defaults, productAccess as CREATOR_HAS and
             // allowMarketSale as false.
             d.description = " shoot it ";
             d.productName = "  ";
             d.templateId = QString("t1");
             d.budgetMinor = 150000;
             auto t = r.createRequest(d); co_await std::move(t);
         },
         "POST", "/api/v1/creator/requests", nullptr,
         R"({"templateId":"t1","description":"shoot it","budgetMinor":"150000","productAccess":"CREATOR_HAS","allowMarketSale":false})"},
        {"apply", [](auto& r) -> QCoro::Task<void> { auto t = r.apply("R1", 0, "  "); co_await std::move(t); }, "POST", "/api/v1/creator/requests/R1/apply",
         nullptr, R"({"priceMinor":"0"})"},
        {"choose", [](auto& r) -> QCoro::Task<void> { auto t = r.choose("R1", "A1", "k"); co_await std::move(t); }, "POST",
         "/api/v1/creator/requests/R1/choose", nullptr, R"({"applicationId":"A1"})"},
    };
    for (const auto& c : cases) {
        // Clearing before the call makes the size check below mean exactly one request for this
        // row. The check is an ASSERT because the lines after it read the last entry of the log.
        backend->clearLog();
        runTask(c.run(*repo));
        ASSERT_EQ(backend->log().size(), 1) << c.name;
        EXPECT_EQ(last().method, QByteArray(c.method)) << c.name;
        EXPECT_EQ(last().path, QString::fromUtf8(c.path)) << c.name;
        if (c.query) {
            // The query is parsed and written out again before the comparison, so the order of the
            // parameters counts but a different escaping of the same text need not fail the row.
            EXPECT_EQ(QUrlQuery(QString::fromUtf8(last().query)).toString(), QString::fromUtf8(c.query)) << c.name;
        }
        if (c.body) {
            // Both sides are parsed first, so spacing in the expected text is free. The raw body
            // is printed on failure to show what was really sent.
            EXPECT_EQ(json::parse(last().body).value, json::parse(c.body).value) << c.name << " " << last().body.toStdString();
        } else {
            // Applies to a POST as well: cancelling an offer must go out with no body, not with an
            // empty object.
            EXPECT_TRUE(last().body.isEmpty()) << c.name;
        }
    }
    // Only the money writes carry a key of their own.
    runTask(repo->acceptCounter("O1", "key-9"));
    // The key given by the caller must arrive unchanged, since a repeat with the same key is how a
    // server can recognise the same payment.
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("key-9"));
    runTask(repo->detail("L1"));
    EXPECT_FALSE(last().header("Idempotency-Key"));
}

TEST_F(CreatorRepositoryTest, RepliesAreReadToleranty) {
    // A success reply with no data at all is read as defaults: an empty list, not purchased, an
    // empty status. The missing id is the odd one, because it becomes the text "null" and so
    // cannot be found by testing for an empty string.
    answer(R"({"success":true})");
    EXPECT_EQ(runTask(repo->detail("L1")).card.id, QStringLiteral("null"));
    EXPECT_TRUE(runTask(repo->market("READY_CLIP", "", std::nullopt, std::nullopt)).empty());
    EXPECT_FALSE(runTask(repo->offer("L1", "COPY", 1, "", "k")).purchased);
    EXPECT_EQ(runTask(repo->respond("O1", "REJECT", std::nullopt, std::nullopt, "k")), QString());
    // One object answers several different calls, each reading its own fields from it. It has no
    // success flag, and the calls must accept it all the same.
    answer(R"({"data":{"purchased":true,"status":"ACCEPTED","url":"https://x/y","items":[{"id":1},5,{"id":"b"}]}})");
    EXPECT_TRUE(runTask(repo->offer("L1", "COPY", 1, "", "k")).purchased);
    EXPECT_EQ(runTask(repo->respond("O1", "ACCEPT", std::nullopt, std::nullopt, "k")), QStringLiteral("ACCEPTED"));
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("k"));
    EXPECT_EQ(runTask(repo->downloadUrl("L1")), QStringLiteral("https://x/y"));
    // Entries that are not objects are skipped: of the three items the bare 5 goes, and the two
    // with an id stay, whether that id is a number or text.
    EXPECT_EQ(runTask(repo->myVideos()).size(), 2u);
    // The reply holds no public id, so the one that was asked for is used.
    EXPECT_EQ(runTask(repo->creatorPage("KX-1")).publicId, QStringLiteral("KX-1"));
    answer(R"([1,2])");
    // Tolerance ends at the outer shape: a reply whose top level is a list throws instead of
    // giving an empty clip.
    EXPECT_THROW(runTask(repo->detail("L1")), CreatorReplyShapeError);
}

TEST_F(CreatorRepositoryTest, FailuresBecomeTheMarketsCodeAndDetails) {
    // The code and the details are read independently. An empty code, a numeric one such as 42 or
    // a body that is not JSON gives "unavailable", yet the details that came with the empty code
    // are kept and count 1. Details that are a list instead of an object count 0, while their code
    // CLIP_NOT_FOUND still comes through.
    struct Case {
        int status;
        const char* body;
        const char* code;
        int details;
    } cases[] = {
        {422, R"({"error":{"code":"INSUFFICIENT_WALLET_BALANCE","details":{"requiredMinor":"5000","availableMinor":4950}}})",
         "INSUFFICIENT_WALLET_BALANCE", 2},
        {400, R"({"error":{"code":"","details":{"a":1}}})", "unavailable", 1},
        {400, R"({"error":{"code":42}})", "unavailable", 0},
        {404, R"({"error":{"code":"CLIP_NOT_FOUND","details":[1]}})", "CLIP_NOT_FOUND", 0},
        {500, R"(nope)", "unavailable", 0},
    };
    for (const auto& c : cases) {
        answer(c.body, c.status);
        try {
            runTask(repo->detail("L1"));
            // A call that returns normally would otherwise skip all the checks in the handler and
            // let the row pass.
            ADD_FAILURE() << c.body;
        } catch (const CreatorException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << c.body;
            EXPECT_EQ(e.details().size(), c.details) << c.body;
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("CreatorException(") + e.code() + QLatin1Char(')'));
        }
    }
    // A connection dropped with no reply must look the same to the caller as an unreadable error
    // body.
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(creatorCodeOf([this]() -> QCoro::Task<void> { auto t = repo->challenge(); co_await std::move(t); }), QStringLiteral("unavailable"));
    // Ids that would name another route are refused before anything leaves.
    backend->clearLog();
    EXPECT_EQ(creatorCodeOf([this]() -> QCoro::Task<void> { auto t = repo->detail(".."); co_await std::move(t); }), QStringLiteral("unavailable"));
    EXPECT_EQ(creatorCodeOf([this]() -> QCoro::Task<void> { auto t = repo->respond("", "ACCEPT", std::nullopt, std::nullopt, "k"); co_await std::move(t); }),
              QStringLiteral("unavailable"));
    // The empty log is what proves the ids were refused locally. The server still drops each
    // connection here, and that alone would give the same "unavailable" code.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(CreatorRepositoryTest, ACancelledMoneyExitSendsNothing) {
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    auto client = buildPlainClient(o);
    // An empty result stands for a viewer who backed out of the authorization.
    const MoneyExitAuthorizer refuse = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    // The first function supplies the authorizer and the second decides, from method and path,
    // whether a request is a money exit under the wallet's route table. A route that the table
    // does not know is not held back.
    client->addInterceptor(std::make_shared<MoneyExitInterceptor>(
        [refuse] { return refuse; },
        [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); }));
    HttpCreatorRepository gated(client);
    backend->clearLog();
    const QString cancelled = QStringLiteral("ACTION_AUTHORIZATION_CANCELLED");
    EXPECT_EQ(creatorCodeOf([&]() -> QCoro::Task<void> { auto t = gated.buy("L1", "COPY", "k"); co_await std::move(t); }), cancelled);
    EXPECT_EQ(creatorCodeOf([&]() -> QCoro::Task<void> { auto t = gated.offer("L1", "COPY", 100, "", "k"); co_await std::move(t); }), cancelled);
    EXPECT_EQ(creatorCodeOf([&]() -> QCoro::Task<void> { auto t = gated.acceptCounter("O1", "k"); co_await std::move(t); }), cancelled);
    EXPECT_TRUE(backend->log().isEmpty());
    // The control for the three refusals above: a plain read through the same gated client still
    // reaches the server.
    runTask(gated.detail("L1"));
    EXPECT_EQ(backend->log().size(), 1);
}

namespace {

// The earnings tab adds up the sales tab: what reached the wallet, what is held and what this
// month brought are the nets of the sales, and a sale held for 24 hours has reached the wallet.
TEST(CreatorSampleEarnings, AreTheSumOfTheSalesTheyCount) {
    // A fixed moment keeps the month and the holding time independent of the day the test runs.
    const QDateTime now = QDateTime(QDate(2026, 12, 27), QTime(12, 0), QTimeZone::utc());
    const auto sale = [](const char* status, const char* net, const QDateTime& at) {
        CreatorSale s;
        s.status = QString::fromLatin1(status);
        s.netMinor = QString::fromLatin1(net);
        s.at = at.toString(Qt::ISODate);
        return s;
    };
    // Seen from 27 December, the four sales fall three hours ago, on 14 December, on 23 December
    // and on 17 November, so the last one lies outside the current month.
    const std::vector<CreatorSale> sales = {sale("HELD", "3200", now.addSecs(-3 * 3600)), sale("HELD", "1000", now.addDays(-13)),
                                            sale("RELEASED", "3200", now.addDays(-4)), sale("RELEASED", "2000", now.addDays(-40))};
    const std::vector<CreatorSale> shown = SampleCreatorRepository::salesAt(sales, now);
    EXPECT_EQ(shown[0].status, QStringLiteral("HELD"));
    EXPECT_EQ(shown[1].status, QStringLiteral("RELEASED")) << "a sale of two weeks ago is no longer held";
    // Gets the stored sales, not the adjusted list, so it must apply the 24 hour rule itself.
    // Pending is the 3200 of three hours ago, released is 1000 + 3200 + 2000 = 6200, and the month
    // is 3200 + 1000 + 3200 = 7400, held money included.
    const CreatorEarnings e = SampleCreatorRepository::earningsOf(sales, now);
    EXPECT_EQ(e.pendingMinor, QStringLiteral("3200"));
    EXPECT_EQ(e.releasedMinor, QStringLiteral("6200"));
    EXPECT_EQ(e.thisMonthMinor, QStringLiteral("7400"));
    EXPECT_EQ(e.salesCount, 4);

    // The dev run's own figures agree with its own sales.
    SampleCreatorRepository repo;
    const std::vector<CreatorSale> devSales = runTask(repo.sales());
    const CreatorEarnings dev = runTask(repo.earnings());
    qint64 total = 0;
    // The nets are text, and text that is not a number would add 0 here.
    for (const CreatorSale& s : devSales) total += s.netMinor.toLongLong();
    // Compares the sum of both parts, which stays the same if a sale passes from held to released
    // between the two reads.
    EXPECT_EQ(dev.releasedMinor.toLongLong() + dev.pendingMinor.toLongLong(), total);
    EXPECT_EQ(dev.salesCount, qint64(devSales.size()));
}

}  // namespace
