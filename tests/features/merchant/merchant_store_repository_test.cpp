/*
 * Runs the HTTP merchant repository against a fake local server and checks both directions: which
 * request goes out, and what a reply or failure becomes. A test registers a reply for a method and
 * path, runs the repository call to its end, then compares the result, the error code or the last
 * logged request. The replies and the log belong to the backend, which is new for every test using
 * the fixture, so within a test the latest registration and the latest log entry are the ones that
 * matter. The sample repository is checked at the end without a server.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Gives each test its own server and repository, with API calls and uploads on separate clients so
// their timeouts can differ.
class MerchantStoreBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        // Short limits let the hanging replies end quickly; without them those cases would wait
        // for the clients' ordinary timeouts.
        o.receiveTimeoutMs = 1500;
        HttpOptions up = merchantUploadClientOptions();
        up.receiveTimeoutMs = 600;
        up.idleTimeoutMs = 600;
        // The third argument lets uploads reach the local server; the upload test below builds a
        // repository without it and is refused.
        repo = std::make_unique<HttpMerchantStoreRepository>(buildPlainClient(o), buildPlainClient(up), test_support::loopbackTransfers());
    }
    // Runs a call for its failure alone: the result is thrown away, a MerchantDataException yields
    // its code, and success yields "(none)". Other exceptions, such as a MerchantReadError that is
    // not of that type, leave the helper and fail the test.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const MerchantDataException& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    }
    // Parses the newest request's body, or gives a default value when nothing was sent, so a
    // missing request shows up as a failed comparison.
    json::Value lastBody() const {
        return backend->log().isEmpty() ? json::Value() : json::parse(backend->log().back().body).value;
    }
    QString upload(const QString& path) const { return backend->baseUrl() + path; }

    // Members are destroyed in reverse order, so the repository and its clients go before the
    // server they talk to.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<HttpMerchantStoreRepository> repo;
};

}  // namespace

TEST_F(MerchantStoreBackendTest, FailuresMapToOneCode) {
    const QString path = QStringLiteral("/api/v1/business/templates");
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // A non-empty code in the reply wins whatever the status, even beside "success":true. An empty
    // code, or an error that is not an object, falls back on the status: 404 gives not_found,
    // while 400 and 500 give unavailable. A dropped or hanging connection has no status and is
    // unavailable too.
    const Case cases[] = {
        {FakeReply::json(404, R"({"error":{"code":""}})"), "not_found"},
        {FakeReply::json(500, R"({"error":{"code":""}})"), "unavailable"},
        {FakeReply::json(404, R"({"error":"X"})"), "not_found"},
        {FakeReply::json(400, R"({"error":"X"})"), "unavailable"},
        {FakeReply::json(503, R"({"error":{"code":"STORE_CLOSED"}})"), "STORE_CLOSED"},
        {FakeReply::json(404, R"({"success":true,"error":{"code":"GONE"}})"), "GONE"},
        {FakeReply::drop(), "unavailable"},
        {FakeReply::hang(), "unavailable"},
    };
    for (const Case& c : cases) {
        // Registering the same path again replaces the previous reply, which is what lets one loop
        // cover all the cases.
        backend->on("GET", path, c.reply);
        EXPECT_EQ(codeOf(repo->fetchProducts()), QString::fromLatin1(c.code)) << c.code;
    }
}

TEST_F(MerchantStoreBackendTest, EachReadAnswersABadDataItsOwnWay) {
    const QByteArray noData = R"({"success":true})";
    // The product list must sit directly under data. A list wrapped in an object reads as empty,
    // not as an error, and stray entries such as the 3 are skipped.
    backend->on("GET", QStringLiteral("/api/v1/business/templates"), FakeReply::json(200, R"({"data":{"items":[{"id":"p"}]}})"));
    EXPECT_TRUE(runTask(repo->fetchProducts()).empty());
    backend->on("GET", QStringLiteral("/api/v1/business/templates"), FakeReply::json(200, R"({"data":[{"id":"p1"},3,{"id":"p2"}]})"));
    EXPECT_EQ(runTask(repo->fetchProducts()).size(), 2u);

    // A showroom or a question list has no sensible empty form, so missing or wrongly shaped data
    // is malformed.
    backend->on("GET", QStringLiteral("/api/v1/showroom/demo"), FakeReply::json(200, noData));
    EXPECT_EQ(codeOf(repo->fetchPublicShowroom(QStringLiteral("demo"))), QStringLiteral("malformed"));
    backend->on("GET", QStringLiteral("/api/v1/business/questions"), FakeReply::json(200, R"({"data":[]})"));
    EXPECT_EQ(codeOf(repo->fetchSellerQuestions()), QStringLiteral("malformed"));
    // By contrast a null profile means there is none yet, and missing location or visits data
    // reads as an empty record.
    backend->on("GET", QStringLiteral("/api/v1/business/profile"), FakeReply::json(200, R"({"data":null})"));
    EXPECT_FALSE(runTask(repo->fetchStoreProfile()));
    backend->on("GET", QStringLiteral("/api/v1/business/profile/location"), FakeReply::json(200, noData));
    EXPECT_FALSE(runTask(repo->fetchSellerLocation()).geoLat);
    backend->on("GET", QStringLiteral("/api/v1/business/visits"), FakeReply::json(200, R"({"data":null})"));
    EXPECT_EQ(runTask(repo->fetchVisits()).views, 0);
    // The seven-day window is part of the request, although the caller passes no argument for it.
    EXPECT_EQ(backend->log().back().query, QByteArray("days=7"));
    // The intent reply has an address but lacks other fields, and half an intent is of no use for
    // an upload.
    backend->on("POST", QStringLiteral("/api/v1/business/templates/image-intent"),
                FakeReply::json(200, R"({"data":{"uploadUrl":"https://u"}})"));
    EXPECT_EQ(codeOf(repo->createProductImageIntent(QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"), 10)), QStringLiteral("malformed"));
    // The commit succeeded even though its reply carries no data, so the status falls back to
    // PENDING. A title of only spaces is left out of the body.
    backend->on("POST", QStringLiteral("/api/v1/business/reels"), FakeReply::json(200, noData));
    EXPECT_EQ(runTask(repo->commitAdvert(QStringLiteral("k"), QStringLiteral("  "))), QStringLiteral("PENDING"));
    EXPECT_FALSE(lastBody().toObject().contains(u"title"));
    // The fraction is cut, not rounded: 37500.9 gives 37500.
    backend->on("PATCH", QStringLiteral("/api/v1/business/campaigns/c1"), FakeReply::json(200, R"({"data":{"refundedMinor":37500.9}})"));
    EXPECT_EQ(runTask(repo->cancelCampaign(QStringLiteral("c1"))), 37500);
    // An empty reel id is passed on as an empty string, but a number in its place fails with its
    // own code, UNEXPECTED.
    backend->on("POST", QStringLiteral("/api/v1/reels/from-product/p1"), FakeReply::json(200, R"({"data":{"reelId":""}})"));
    EXPECT_EQ(runTask(repo->productToClip(QStringLiteral("p1"), QStringLiteral("reveal"), std::nullopt)), QString());
    backend->on("POST", QStringLiteral("/api/v1/reels/from-product/p1"), FakeReply::json(200, R"({"data":{"reelId":5}})"));
    EXPECT_EQ(codeOf(repo->productToClip(QStringLiteral("p1"), QStringLiteral("reveal"), 2)), QStringLiteral("UNEXPECTED"));
    EXPECT_EQ(lastBody().toObject().value(u"variant").toInt64(), 2);
    backend->on("GET", QStringLiteral("/api/v1/reputation/trades/t1/ratings/photos"), FakeReply::json(200, R"({"data":{"photos":["a",3,"b"]}})"));
    EXPECT_EQ(runTask(repo->fetchRatingPhotos(QStringLiteral("t1"))), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Inside a photos list the 3 was skipped; a list where the data object belongs is a wrong kind
    // and throws.
    backend->on("GET", QStringLiteral("/api/v1/reputation/trades/t1/ratings/photos"), FakeReply::json(200, R"({"data":[1]})"));
    EXPECT_THROW(runTask(repo->fetchRatingPhotos(QStringLiteral("t1"))), MerchantReadError);
}

TEST_F(MerchantStoreBackendTest, ShowroomLookupsAndRestock) {
    // The address is one segment, whatever it holds.
    backend->on("GET", QStringLiteral("/api/v1/showroom/a b/c"), FakeReply::json(200, R"({"data":{"seller":{"businessName":"S"}}})"));
    // The space and the slash are escaped in the raw target, so "a b/c" cannot become two
    // segments. The reply is registered under the decoded path, while target holds what was really
    // sent.
    EXPECT_EQ(runTask(repo->fetchPublicShowroom(QStringLiteral("a b/c"))).businessName, QStringLiteral("S"));
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/showroom/a%20b%2Fc"));

    // A 404 means the product has no deal, whatever code comes with it. The same GONE under 410 is
    // a real failure and throws, so the status decides here.
    backend->on("GET", QStringLiteral("/api/v1/showroom/deal/p1"), FakeReply::json(404, R"({"error":{"code":"GONE"}})"));
    EXPECT_FALSE(runTask(repo->fetchReelDeal(QStringLiteral("p1"))));
    backend->on("GET", QStringLiteral("/api/v1/showroom/deal/p1"), FakeReply::json(410, R"({"error":{"code":"GONE"}})"));
    EXPECT_EQ(codeOf(repo->fetchReelDeal(QStringLiteral("p1"))), QStringLiteral("GONE"));

    const QString notify = QStringLiteral("/api/v1/showroom/deal/p1/notify-me");
    // The text "true" counts as waiting and the number 1 does not. A server error or lost
    // connection answers false, so this lookup does not throw for the failures listed here.
    for (const auto& [reply, waiting] : std::vector<std::pair<FakeReply, bool>>{{FakeReply::json(200, R"({"data":{"waiting":"true"}})"), true},
                                                                               {FakeReply::json(200, R"({"data":{"waiting":1}})"), false},
                                                                               {FakeReply::json(500, "{}"), false},
                                                                               {FakeReply::drop(), false}}) {
        backend->on("GET", notify, reply);
        EXPECT_EQ(runTask(repo->isWaitingForRestock(QStringLiteral("p1"))), waiting);
    }

    // Ids that would name another route are refused before anything is sent.
    backend->clearLog();
    // Escaping does not help with these: an empty segment vanishes and dots are legal characters,
    // so "." and ".." would be resolved to a different path.
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_EQ(codeOf(repo->fetchPublicShowroom(id)), QStringLiteral("unavailable"));
        EXPECT_EQ(codeOf(repo->inviteToDeal(id, QStringLiteral("KX-1"), std::nullopt)), QStringLiteral("unavailable"));
        EXPECT_EQ(codeOf(repo->pinProduct(id)), QStringLiteral("unavailable"));
    }
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(MerchantStoreBackendTest, DealBodies) {
    backend->on("POST", QStringLiteral("/api/v1/trades/from-template"), FakeReply::json(201, R"({"data":{"tradeId":"t9"}})"));
    // A quantity of 1 is the default and is not written, and unset options leave no keys behind.
    EXPECT_EQ(runTask(repo->startDealFromTemplate(QStringLiteral("p1"), std::nullopt, std::nullopt, std::nullopt, 1)), QStringLiteral("t9"));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"templateId":"p1"})"));
    // An amount of 0 is still sent, because being set is what counts, not being non-zero. The
    // comparison is on serialized text, so the key order is fixed as well.
    runTask(repo->startDealFromTemplate(QStringLiteral("p1"), 0, QStringLiteral("s1"), QStringLiteral("blue"), 2));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"templateId":"p1","quantity":2,"customAmount":0,"note":"blue","fromStatusId":"s1"})"));

    backend->on("POST", QStringLiteral("/api/v1/trades/from-cart"), FakeReply::json(200, R"({"data":{"tradeId":"t3"}})"));
    EXPECT_EQ(runTask(repo->startDealFromCart({{QStringLiteral("p1"), 1}, {QStringLiteral("p2"), 3}})), QStringLiteral("t3"));
    // Cart lines always spell out their quantity here, even 1, unlike the single-product body
    // above.
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"items":[{"templateId":"p1","quantity":1},{"templateId":"p2","quantity":3}]})"));
    // A deal without a usable id cannot be opened, so an empty tradeId and a missing data object
    // both end as malformed.
    backend->on("POST", QStringLiteral("/api/v1/trades/from-cart"), FakeReply::json(200, R"({"data":{"tradeId":""}})"));
    EXPECT_EQ(codeOf(repo->startDealFromCart({{QStringLiteral("p1"), 1}})), QStringLiteral("malformed"));
    backend->on("POST", QStringLiteral("/api/v1/trades/from-cart"), FakeReply::json(200, R"({"success":true})"));
    EXPECT_EQ(codeOf(repo->startDealFromCart({{QStringLiteral("p1"), 1}})), QStringLiteral("malformed"));

    backend->on("POST", QStringLiteral("/api/v1/business/templates/p1/deal"),
                FakeReply::json(200, R"({"data":{"trade_id":"t2","share_link":"https://x/d"}})"));
    // This reply uses snake_case keys, and the absent trade number becomes an empty string.
    const ReadyDealInvite invite = runTask(repo->createInviteDeal(QStringLiteral("p1")));
    EXPECT_EQ(invite.tradeId, QStringLiteral("t2"));
    EXPECT_EQ(invite.publicTradeNumber, QString());
    backend->on("POST", QStringLiteral("/api/v1/trades/t2/invite"), FakeReply::json(200, "{}"));
    // Only the phone reaches the body; the second argument does not appear there.
    runTask(repo->inviteToDeal(QStringLiteral("t2"), QStringLiteral("KX-1"), QStringLiteral("+201001234567")));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"phone":"+201001234567"})"));

    backend->on("PUT", QStringLiteral("/api/v1/business/profile/away"), FakeReply::json(200, "{}"));
    // Clearing the away date needs an explicit null, while a note of only spaces is dropped.
    runTask(repo->setAway(std::nullopt, QStringLiteral("   ")));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"until":null})"));
    // The local time is converted back to UTC with milliseconds before sending, so the 23:59 UTC
    // instant survives in any time zone, and the note is trimmed.
    runTask(repo->setAway(QDateTime(QDate(2026, 7, 2), QTime(23, 59), Qt::UTC).toLocalTime(), QStringLiteral(" back ")));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"until":"2026-07-02T23:59:00.000Z","note":"back"})"));
    backend->on("PATCH", QStringLiteral("/api/v1/business/profile/location"), FakeReply::json(200, "{}"));
    // Only the coordinate that is set is sent, with no null for the other.
    runTask(repo->saveSellerLocation(30.5, std::nullopt));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"geoLat":30.5})"));
    backend->on("PATCH", QStringLiteral("/api/v1/reels/mine/r1/deal"), FakeReply::json(200, "{}"));
    // Here the unset target and label do go out as nulls, so an earlier deal on the reel is
    // overwritten.
    runTask(repo->setUserReelDeal(QStringLiteral("NONE"), QStringLiteral("r1"), std::nullopt, std::nullopt));
    EXPECT_EQ(json::serialize(lastBody()), QByteArray(R"({"cta":"NONE","ctaTargetId":null,"ctaLabel":null})"));
}

TEST_F(MerchantStoreBackendTest, UploadsGoOutPlainAndEndOnAStall) {
    backend->on("PUT", QStringLiteral("/put/photo"), FakeReply::json(200, "{}"));
    runTask(repo->uploadProductImageBytes(upload(QStringLiteral("/put/photo")), QByteArray(1000, 'x'), QStringLiteral("image/jpeg")));
    const FakeRequest& photo = backend->log().back();
    EXPECT_EQ(photo.header("content-length"), QByteArray("1000"));
    EXPECT_EQ(photo.header("content-type"), QByteArray("image/jpeg"));
    // The upload client must not carry the session's authorization header to the storage address.
    EXPECT_FALSE(photo.header("authorization"));
    EXPECT_EQ(photo.body.size(), 1000);

    // A real file, streamed, its length announced.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip.mp4"));
    {
        // The inner scope closes the file, which flushes all 204800 bytes to disk before the
        // upload reads its length.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200 * 1024, 'v'));
    }
    backend->on("PUT", QStringLiteral("/put/video"), FakeReply::json(200, "{}"));
    runTask(repo->uploadAdvertFile(upload(QStringLiteral("/put/video")), file, QStringLiteral("video/mp4")));
    EXPECT_EQ(backend->log().back().header("content-length"), QByteArray::number(200 * 1024));
    EXPECT_EQ(backend->log().back().body.size(), 200 * 1024);
    // A file that does not exist fails with an exception, not with an empty upload.
    EXPECT_THROW(runTask(repo->uploadAdvertFile(upload(QStringLiteral("/put/video")), dir.filePath(QStringLiteral("gone.mp4")),
                                                QStringLiteral("video/mp4"))),
                 std::runtime_error);

    // Whatever the storage answers, a failed PUT is upload_failed; so is one that hangs.
    backend->on("PUT", QStringLiteral("/put/refused"), FakeReply::json(403, R"({"error":{"code":"DENIED"}})"));
    EXPECT_EQ(codeOf(repo->uploadProductImageBytes(upload(QStringLiteral("/put/refused")), "x", QStringLiteral("image/png"))),
              QStringLiteral("upload_failed"));
    // The fixture's 600 ms limits end this one.
    backend->on("PUT", QStringLiteral("/put/hang"), FakeReply::hang());
    EXPECT_EQ(codeOf(repo->uploadProductImageBytes(upload(QStringLiteral("/put/hang")), "x", QStringLiteral("image/png"))),
              QStringLiteral("upload_failed"));

    // Outside tests only https addresses receive bytes.
    HttpMerchantStoreRepository strict(buildPlainClient(apiClientOptions(backend->baseUrl())), buildPlainClient(merchantUploadClientOptions()));
    backend->clearLog();
    EXPECT_EQ(codeOf(strict.uploadProductImageBytes(upload(QStringLiteral("/put/photo")), "x", QStringLiteral("image/png"))),
              QStringLiteral("upload_failed"));
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST(MerchantStoreMock, AnswersAtOnceWithTheSamples) {
    MockMerchantStoreRepository mock;
    const auto products = runTask(mock.fetchProducts());
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].priceMinor, 125000);
    EXPECT_TRUE(products[0].isPinned);
    EXPECT_FALSE(products[1].category);
    // The sample answers even an empty cart with a fixed deal id.
    EXPECT_EQ(runTask(mock.startDealFromCart({})), QStringLiteral("00000000-0000-0000-0000-000000000003"));
    EXPECT_EQ(runTask(mock.fetchPublicShowroom(QStringLiteral("demo-store"))).businessSlug, QStringLiteral("demo-store"));
    EXPECT_EQ(runTask(mock.fetchPublicShowroom(QStringLiteral("nile-store"))).businessSlug, QStringLiteral("nile-store"));
    // An address no sample has is refused as the server refuses it, not answered with the dev store.
    EXPECT_THROW(runTask(mock.fetchPublicShowroom(QStringLiteral("any"))), MerchantDataException);
}
