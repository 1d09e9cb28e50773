/*
 * Checks how the store and QR repositories turn calls into requests and replies into records, with
 * a fake backend in place of the server. A test queues a reply for a method and path, runs the
 * repository's task to its end, then compares the returned record and the logged query, target or
 * body. Failures are compared as short codes through codeOf. The record tests need no backend and
 * feed JSON straight into fromJson, to fix which odd values are tolerated and which are read
 * errors.
 */
#include <gtest/gtest.h>

#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// Each test gets its own backend, so its log and queued replies start fresh.
class OpsRepositoryTest : public ::testing::Test {
protected:
    // The backend has to be started first, because the client is made from its address. Both
    // repositories share that one client and so write to the same log.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = sharedClientFor(backend->baseUrl());
        ops = std::make_shared<ApiMerchantStoreOpsRepository>(client);
        qr = std::make_shared<HttpMerchantQrRepository>(client);
    }
    // Runs a task and gives its outcome as text: the code of a MerchantDataException, "(read
    // error)" for a field of the wrong type, or "(none)" when nothing was thrown. The brackets
    // keep the last two apart from real codes. Any other exception passes through and fails the
    // test.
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
    // Needs at least one logged request; after several it speaks of the latest only.
    QByteArray lastBody() const { return backend->log().back().body; }
    // Members are destroyed in reverse order, so standing first keeps the backend alive until the
    // client and repositories have let go.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<ApiMerchantStoreOpsRepository> ops;
    std::shared_ptr<HttpMerchantQrRepository> qr;
};

// Wraps raw JSON text in the success envelope: "[]" becomes {"success":true,"data":[]}. The text
// is pasted in as it is, so it has to be valid JSON by itself, quotes included for a string.
QByteArray opsData(const char* data) { return QByteArray(R"({"success":true,"data":)") + data + "}"; }

}  // namespace

TEST_F(OpsRepositoryTest, AlertRowsComeFromEveryShapeTheServerSends) {
    // The bare 3 is not an object and is skipped, which is why this list counts as one row.
    const char* one = R"([{"notificationId":7,"category":"STOCK"},3])";
    const struct {
        QByteArray data;
        std::size_t rows;
    } cases[] = {
        {one, 1},
        {QByteArray(R"({"notifications":)") + one + "}", 1},
        {QByteArray(R"({"notifications":{"items":)") + one + "}}", 1},
        {QByteArray(R"({"items":)") + one + "}", 1},
        {QByteArray(R"({"notifications":null,"items":)") + one + "}", 1},
        {R"({"other":[{"notificationId":1}]})", 0},
        {R"("text")", 0},
    };
    // The list may be the data itself, or sit under notifications, notifications.items or items; a
    // null notifications falls through to items. A list under another key, or data that is plain
    // text, gives no rows and no error.
    for (const auto& k : cases) {
        backend->queue("GET", "/api/v1/merchant/notifications", FakeReply::json(200, opsData(k.data.constData())));
        const std::vector<MerchantNotification> rows = runTask(ops->fetchNotifications(true));
        // Stops the test here on a wrong count, since the first row is read next.
        ASSERT_EQ(rows.size(), k.rows) << k.data.constData();
        if (k.rows) {
            // The server sent the number 7; ids are kept as text.
            EXPECT_EQ(rows[0].notificationId, QStringLiteral("7"));
        }
        EXPECT_EQ(backend->log().back().query, QByteArray("unreadOnly=true"));
    }
    backend->queue("GET", "/api/v1/merchant/notifications", FakeReply::json(200, opsData("[]")));
    runTask(ops->fetchNotifications(false));
    // The filter is written out for false as well, not left off.
    EXPECT_EQ(backend->log().back().query, QByteArray("unreadOnly=false"));
}

TEST(OpsRecordsTest, AlertsReadStrictlyAndKnowWhatIsCritical) {
    const struct {
        const char* json;
        bool critical;
        bool read;
    } cases[] = {
        {R"({"category":"security_CRITICAL"})", true, false},
        {R"({"category":"STOCK","severity":"Critical"})", true, false},
        {R"({"category":"STOCK","severity":"high"})", false, false},
        {R"({"category":"STOCK","read":"true"})", false, false},
        {R"({"category":"STOCK","read":true})", false, true},
    };
    // Critical comes from either the category or the severity, in any letter case, while "high" is
    // not enough. Only a JSON true marks an alert as read; the text "true" leaves it unread.
    for (const auto& k : cases) {
        const MerchantNotification n = MerchantNotification::fromJson(json::parse(k.json).value.toObject());
        EXPECT_EQ(n.isCritical(), k.critical) << k.json;
        EXPECT_EQ(n.read, k.read) << k.json;
    }
    const MerchantNotification at = MerchantNotification::fromJson(json::parse(R"({"at":"2026-12-15T09:00:00Z","title":"T"})").value.toObject());
    EXPECT_EQ(at.at, QStringLiteral("2026-12-15T09:00:00Z"));
    // Unlike the read flag, a title of the wrong type is not passed over: the whole record is
    // refused.
    EXPECT_THROW(MerchantNotification::fromJson(json::parse(R"({"title":5})").value.toObject()), MerchantReadError);
}

TEST_F(OpsRepositoryTest, FailuresMapWithTheMuteReasonFirst) {
    const struct {
        FakeReply reply;
        // The first thing present wins: the reason, then a non-empty error code, then the status,
        // where 404 gives "not_found" and the others tried here give "unavailable". A dropped
        // connection has no status and ends in "unavailable" too.
        const char* code;
    } cases[] = {
        {FakeReply::json(409, R"({"error":{"code":"FORBIDDEN","reason":"critical_not_muteable"}})"), "critical_not_muteable"},
        {FakeReply::json(409, R"({"error":{"code":"FORBIDDEN"}})"), "FORBIDDEN"},
        {FakeReply::json(404, R"({"error":{"code":""}})"), "not_found"},
        {FakeReply::json(409, R"({"error":{"code":""}})"), "unavailable"},
        {FakeReply::json(500, "{}"), "unavailable"},
        {FakeReply::drop(), "unavailable"},
    };
    for (const auto& k : cases) {
        backend->queue("POST", "/api/v1/merchant/notifications/mute", k.reply);
        EXPECT_EQ(codeOf(ops->setMuted(QStringLiteral("SECURITY_CRITICAL"), true)), QString::fromLatin1(k.code)) << k.code;
    }
    EXPECT_EQ(lastBody(), QByteArray(R"({"category":"SECURITY_CRITICAL","muted":true})"));
}

TEST_F(OpsRepositoryTest, IdsAreOneSegmentAndEmptyOnesAreNeverSent) {
    // Every request would be answered with success, so a call that wrongly went out would show up
    // as "(none)" and as a longer log.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, opsData("{}")); });
    runTask(ops->markRead(QStringLiteral("a/../b")));
    // The slashes are escaped, so the id stays one path segment and its dots cannot climb to
    // another path.
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/merchant/notifications/a%2F..%2Fb/read"));
    // None of the six calls below may add to this count. Besides empty ids they try "." and "..",
    // which have a meaning of their own in a path and so cannot stand as an id.
    const int before = int(backend->log().size());
    EXPECT_EQ(codeOf(ops->markRead(QString())), QStringLiteral("unavailable"));
    EXPECT_EQ(codeOf(ops->fetchPublicStore(QStringLiteral(".."))), QStringLiteral("unavailable"));
    EXPECT_EQ(codeOf(ops->collectForProduct(QString(), CollectMethod::invoice)), QStringLiteral("unavailable"));
    EXPECT_EQ(codeOf(qr->cancelDynamic(QString())), QStringLiteral("unavailable"));
    EXPECT_EQ(codeOf(qr->setStaticActive(QStringLiteral("."), true)), QStringLiteral("unavailable"));
    EXPECT_EQ(codeOf(qr->regenerateStatic(QString())), QStringLiteral("unavailable"));
    EXPECT_EQ(int(backend->log().size()), before);
}

TEST_F(OpsRepositoryTest, StoresListCreateAndTheCustomersView) {
    backend->queue("GET", "/api/v1/merchant/stores",
                   FakeReply::json(200, opsData(R"({"stores":{"items":[{"storeId":4,"name":"A","products":"3","active":"no"},)"
                                                R"({"storeId":"s2","name":"B","active":false,"products":2.9,"description":""}]}})")));
    // The first store has odd types: a numeric id becomes "4", the text "3" is no product count
    // and gives 0, and "no" leaves the store active because only a JSON false turns it off. In the
    // second, 2.9 products are cut to 2.
    const std::vector<MerchantStore> stores = runTask(ops->fetchStores());
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0].storeId, QStringLiteral("4"));
    EXPECT_TRUE(stores[0].active);
    EXPECT_EQ(stores[0].products, 0);
    EXPECT_FALSE(stores[1].active);
    EXPECT_EQ(stores[1].products, 2);
    EXPECT_EQ(stores[1].description, QString());

    backend->queue("POST", "/api/v1/merchant/stores", FakeReply::json(201, opsData(R"({"storeId":"s3","name":"Corner"})")));
    EXPECT_EQ(runTask(ops->createStore(QStringLiteral("Corner"), std::nullopt)).storeId, QStringLiteral("s3"));
    // Without a description the key is left out, not sent as null or empty.
    EXPECT_EQ(lastBody(), QByteArray(R"({"name":"Corner"})"));
    backend->queue("POST", "/api/v1/merchant/stores", FakeReply::json(201, opsData("[]")));
    // The request succeeded, but a list cannot be read as a store, so the caller gets "malformed"
    // and not an empty store.
    EXPECT_EQ(codeOf(ops->createStore(QStringLiteral("Corner"), QStringLiteral("Desk"))), QStringLiteral("malformed"));
    EXPECT_EQ(lastBody(), QByteArray(R"({"name":"Corner","description":"Desk"})"));

    backend->queue("GET", "/api/v1/merchant/public/store/s3",
                   FakeReply::json(200, opsData(R"({"name":"Corner","products":[{"templateId":"t1"},1,{"templateId":"t2","priceMinor":125000,"title":"X"}]})")));
    const PublicStore p = runTask(ops->fetchPublicStore(QStringLiteral("s3")));
    // The bare 1 between the products is skipped. A missing price reads as "0", and a numeric one
    // is kept as text.
    ASSERT_EQ(p.products.size(), 2u);
    EXPECT_EQ(p.products[0].priceMinor, QStringLiteral("0"));
    EXPECT_EQ(p.products[1].priceMinor, QStringLiteral("125000"));
    backend->queue("GET", "/api/v1/merchant/public/store/s3", FakeReply::json(200, opsData(R"({"name":"Corner","products":{}})")));
    // Products that are not a list count as none; the store itself is still returned.
    EXPECT_TRUE(runTask(ops->fetchPublicStore(QStringLiteral("s3"))).products.empty());
    backend->queue("GET", "/api/v1/merchant/public/store/s3", FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf(ops->fetchPublicStore(QStringLiteral("s3"))), QStringLiteral("not_found"));
}

TEST_F(OpsRepositoryTest, CollectTakesTheFirstLinkPresent) {
    const struct {
        const char* data;
        std::optional<QString> link;
    } cases[] = {
        {R"({"payUrl":"u4","payload":"u2"})", QStringLiteral("u2")},
        {R"({"qrUrl":null,"url":"u3"})", QStringLiteral("u3")},
        {R"({"other":1})", std::nullopt},
    };
    // The order of preference lies in the key names and not in their place in the reply: payload
    // wins although payUrl is written first. A null qrUrl is passed over for url, and a reply with
    // no known key gives no link without failing.
    for (const auto& k : cases) {
        backend->queue("POST", "/api/v1/merchant/products/t1/collect", FakeReply::json(200, opsData(k.data)));
        const CollectResult r = runTask(ops->collectForProduct(QStringLiteral("t1"), CollectMethod::invoice));
        EXPECT_EQ(r.payUrl, k.link) << k.data;
        // The reply names no method, so this one is carried over from the call.
        EXPECT_EQ(r.method, CollectMethod::invoice);
    }
    EXPECT_EQ(lastBody(), QByteArray(R"({"method":"invoice"})"));
    backend->queue("POST", "/api/v1/merchant/products/t1/collect", FakeReply::json(200, opsData(R"({"payload":7})")));
    // A link of the wrong type is a read error, not treated as absent.
    EXPECT_EQ(codeOf(ops->collectForProduct(QStringLiteral("t1"), CollectMethod::dynamicQr)), QStringLiteral("(read error)"));
    EXPECT_EQ(lastBody(), QByteArray(R"({"method":"dynamic_qr"})"));
}

TEST(OpsRecordsTest, PayCodesReadTheirFieldsAsSent) {
    const auto code = [](const char* j) { return MerchantStaticCode::fromJson(json::parse(j).value.toObject()); };
    EXPECT_EQ(code(R"({"id":42})").codeId, QStringLiteral("42"));
    // id is only the fallback; codeId wins when both are sent.
    EXPECT_EQ(code(R"({"codeId":"c1","id":42})").codeId, QStringLiteral("c1"));
    // Only a JSON false switches a code off. A missing value, 0 and the text "false" all leave it
    // active.
    for (const char* live : {R"({})", R"({"active":0})", R"({"active":"false"})"}) EXPECT_TRUE(code(live).active) << live;
    EXPECT_FALSE(code(R"({"active":false})").active);
    EXPECT_EQ(code(R"({"feePreference":{"payerSide":"both"}})").feePayerSide, FeePayerSide::both);
    // A preference that is missing, not an object, or names an unknown side leaves the payer unset
    // and does not throw.
    for (const char* none : {R"({})", R"({"feePreference":"both"})", R"({"feePreference":{"payerSide":"shop"}})"})
        EXPECT_FALSE(code(none).feePayerSide) << none;
    EXPECT_THROW(code(R"({"shopName":3})"), MerchantReadError);

    const auto sale = [](const char* j) { return MerchantDynamicCode::fromJson(json::parse(j).value.toObject()); };
    // Amounts may come as a number or as text and are kept as text either way, with "0" when
    // missing.
    EXPECT_EQ(sale(R"({"amountMinor":1500})").amountMinor, QStringLiteral("1500"));
    EXPECT_EQ(sale(R"({"amountMinor":"1500"})").amountMinor, QStringLiteral("1500"));
    EXPECT_EQ(sale(R"({})").amountMinor, QStringLiteral("0"));
    EXPECT_EQ(sale(R"({})").currency, QStringLiteral("EGP"));
    EXPECT_TRUE(sale(R"({"status":"PAID"})").isPaid());
    // Throwing here keeps a broken payload apart from a sale that simply has none.
    EXPECT_THROW(sale(R"({"payload":{}})"), MerchantReadError);
}

TEST_F(OpsRepositoryTest, PayCodeListsAndWrites) {
    // Replies queued for the same path are used up in order, one for each fetch below.
    backend->queue("GET", "/api/v1/merchant/qr/static", FakeReply::json(200, opsData(R"([{"codeId":"a","payload":"P"}])")));
    backend->queue("GET", "/api/v1/merchant/qr/static", FakeReply::json(200, opsData(R"({"codes":[{"codeId":"a"}]})")));
    backend->queue("GET", "/api/v1/merchant/qr/static", FakeReply::json(200, opsData(R"({"codes":{"items":[{"codeId":"a"}]}})")));
    EXPECT_EQ(runTask(qr->fetchStatic()).size(), 1u);
    EXPECT_EQ(runTask(qr->fetchStatic()).size(), 1u);
    // The deeper codes.items shape is not looked into for pay codes, so it reads as an empty list,
    // although the store list does accept stores.items.
    EXPECT_TRUE(runTask(qr->fetchStatic()).empty());

    backend->queue("GET", "/api/v1/merchant/qr/dynamic", FakeReply::json(200, opsData(R"({"requests":[{"id":1},{"id":2}]})")));
    EXPECT_EQ(runTask(qr->fetchDynamic()).size(), 2u);
    EXPECT_EQ(backend->log().back().query, QByteArray("limit=50"));

    backend->queue("POST", "/api/v1/merchant/qr/static", FakeReply::json(201, opsData(R"({"codeId":"n"})")));
    runTask(qr->createStatic(FeePayerSide::customer, QStringLiteral("Shop")));
    EXPECT_EQ(lastBody(), QByteArray(R"({"shopName":"Shop","feePreference":{"payerSide":"customer"}})"));
    backend->queue("POST", "/api/v1/merchant/qr/static/n/regenerate", FakeReply::json(200, opsData(R"({"payload":"NEW"})")));
    EXPECT_EQ(runTask(qr->regenerateStatic(QStringLiteral("n"))), QStringLiteral("NEW"));
    // The change is done once the server answers with success: the body is not JSON, and the call
    // must still finish without throwing.
    backend->queue("PATCH", "/api/v1/merchant/qr/static/n", FakeReply::json(200, "not json"));
    runTask(qr->setStaticActive(QStringLiteral("n"), false));
    EXPECT_EQ(lastBody(), QByteArray(R"({"active":false})"));
    backend->queue("POST", "/api/v1/merchant/qr/dynamic/r1/cancel", FakeReply::json(200, "{}"));
    runTask(qr->cancelDynamic(QStringLiteral("r1")));
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/merchant/qr/dynamic/r1/cancel"));
}

TEST_F(OpsRepositoryTest, APerSaleCodeIsTheReplyLaidOverWhatWasSent) {
    // The reply says nothing, so amount and description come from the request and the sale counts
    // as active. The id stays empty and the payload unset, as only the server can supply them.
    backend->queue("POST", "/api/v1/merchant/qr/dynamic", FakeReply::json(201, opsData("{}")));
    MerchantDynamicCode c = runTask(qr->createDynamic(125050, QStringLiteral("Headset")));
    EXPECT_EQ(lastBody(), QByteArray(R"({"amountMinor":125050,"currency":"EGP","description":"Headset","ttlSeconds":900})"));
    EXPECT_EQ(c.amountMinor, QStringLiteral("125050"));
    EXPECT_EQ(c.description, QStringLiteral("Headset"));
    EXPECT_TRUE(c.isActive());
    EXPECT_EQ(c.requestId, QString());
    EXPECT_FALSE(c.payload);

    backend->queue("POST", "/api/v1/merchant/qr/dynamic",
                   FakeReply::json(201, opsData(R"({"requestId":"r9","amountMinor":99,"status":"SCANNED","payload":"PAY"})")));
    c = runTask(qr->createDynamic(700, std::nullopt));
    EXPECT_EQ(lastBody(), QByteArray(R"({"amountMinor":700,"currency":"EGP","ttlSeconds":900})"));
    EXPECT_EQ(c.requestId, QStringLiteral("r9"));
    // Where both sides have a value the reply wins: 700 was sent and 99 came back. The same goes
    // for the status, which is no longer the active one assumed for a silent reply.
    EXPECT_EQ(c.amountMinor, QStringLiteral("99"));
    EXPECT_EQ(c.status, QStringLiteral("SCANNED"));
    EXPECT_EQ(c.payload, QStringLiteral("PAY"));
    EXPECT_FALSE(c.description);

    backend->queue("POST", "/api/v1/merchant/qr/dynamic", FakeReply::json(201, opsData("[]")));
    // An empty object is accepted above, but a list is not an object to lay over the request, so
    // it is "malformed".
    EXPECT_EQ(codeOf(qr->createDynamic(700, std::nullopt)), QStringLiteral("malformed"));
    backend->queue("POST", "/api/v1/merchant/qr/dynamic", FakeReply::json(404, R"({"error":{"code":""}})"));
    EXPECT_EQ(codeOf(qr->createDynamic(700, std::nullopt)), QStringLiteral("not_found"));
    backend->queue("POST", "/api/v1/merchant/qr/dynamic", FakeReply::json(409, R"({"error":{"code":""}})"));
    // With an empty error code the status decides: the 404 just before gave "not_found", while a
    // 409 falls to "unavailable".
    EXPECT_EQ(codeOf(qr->createDynamic(700, std::nullopt)), QStringLiteral("unavailable"));
}
