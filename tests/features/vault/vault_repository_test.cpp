/*
 * Runs the HTTP vault repository against a fake local server and checks both directions: the
 * requests it sends and what it makes of the replies. A test first scripts the replies, then
 * drives a repository task to its end with runTask, then reads the server's log for paths,
 * queries, headers and bodies. Replies given with queue are used up in order, while those given
 * with on answer repeatedly. The fixture is built anew for each test, so neither log nor replies
 * carry over; loops inside a test clear the log themselves.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/vault/data/vault_repository.h"
#include "app/features/vault/data/vault_thumb_cache.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

const QString kVaultTestBase = QStringLiteral("/api/v1/chat/vault");

// Members are destroyed in reverse order, so the repository and client go before the server they
// talk to.
class VaultHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must be running first, because its address is needed to build the client.
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
        repo = std::make_unique<HttpVaultRepository>(client);
    }
    // Needs a request at position n in the log. A body that fails to parse is not reported here,
    // and shows up only in the caller's comparison.
    json::Value bodyOf(int n) const { return json::parse(backend->log().at(n).body).value; }
    json::Value lastBody() const { return bodyOf(int(backend->log().size()) - 1); }
    // Pairs are percent-decoded and keep their order, so the expected lists also fix the order in
    // which parameters are sent.
    QList<QPair<QString, QString>> lastQuery() const {
        return QUrlQuery(QString::fromUtf8(backend->log().last().query)).queryItems(QUrl::FullyDecoded);
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::unique_ptr<HttpVaultRepository> repo;
};

// Every id is different, so a lost, doubled or misplaced one shows when lists are compared.
QStringList vaultTestIds(int n) {
    QStringList ids;
    for (int i = 0; i < n; ++i) ids << QStringLiteral("i-%1").arg(i);
    return ids;
}

}  // namespace

TEST_F(VaultHttpTest, ListingQueryParameters) {
    backend->on("GET", kVaultTestBase + "/items", FakeReply::json(200, R"({"data":{"items":[]}})"));
    using Q = QList<QPair<QString, QString>>;
    struct Case {
        VaultItemsQuery query;
        Q expected;
    };
    VaultItemsQuery full;
    full.kind = VaultKind::images;
    full.sort = VaultSort::size;
    full.offset = 40;
    full.folderId = QStringLiteral("f-1");
    full.query = QStringLiteral("  car  ");
    full.before = QStringLiteral("c9");
    // A search of spaces only and an offset of 0 mean the same as not setting them, so the request
    // goes out without any parameters.
    VaultItemsQuery blank;
    blank.query = QStringLiteral("   ");
    blank.offset = 0;
    const Case cases[] = {
        {VaultItemsQuery{}, Q{}},
        {blank, Q{}},
        {full, Q{{"folderId", "f-1"}, {"q", "car"}, {"before", "c9"}, {"sort", "size"}, {"kind", "images"}, {"offset", "40"}}},
    };
    for (const Case& c : cases) {
        runTask(repo->items(c.query));
        EXPECT_EQ(lastQuery(), c.expected);
    }
}

TEST_F(VaultHttpTest, ListingReplyReading) {
    // Four replies for the four calls below, in this order. A next offset of 40.0 is read as 40,
    // but the text "40" is no offset. A next cursor that is a number and an items field that is an
    // object both throw.
    backend->queue("GET", kVaultTestBase + "/items",
                   FakeReply::json(200, R"({"data":{"items":[{"id":"a"},1],"nextOffset":40.0,"nextBefore":"c"}})"));
    backend->queue("GET", kVaultTestBase + "/items", FakeReply::json(200, R"({"data":{"nextOffset":"40"}})"));
    backend->queue("GET", kVaultTestBase + "/items", FakeReply::json(200, R"({"data":{"nextBefore":5}})"));
    backend->queue("GET", kVaultTestBase + "/items", FakeReply::json(200, R"({"data":{"items":{}}})"));
    const VaultItemsPage p = runTask(repo->items({}));
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.nextOffset, 40);
    EXPECT_EQ(p.nextBefore, QStringLiteral("c"));
    EXPECT_EQ(runTask(repo->items({})).nextOffset, std::nullopt);
    EXPECT_THROW(runTask(repo->items({})), VaultTypeError);
    EXPECT_THROW(runTask(repo->items({})), VaultTypeError);
}

TEST_F(VaultHttpTest, HomeWithoutPayloadAndFailures) {
    backend->queue("GET", kVaultTestBase, FakeReply::json(200, R"({"success":true})"));
    backend->queue("GET", kVaultTestBase, FakeReply::json(200, R"({"data":[1]})"));
    backend->queue("GET", kVaultTestBase, FakeReply::json(500, R"({"error":{"code":"X"}})"));
    // A reply without data, or with data that is a list, gives an empty home instead of an error.
    // Only the HTTP status makes the third call fail.
    const VaultHome h = runTask(repo->home());
    EXPECT_TRUE(h.folders.empty() && h.recent.empty() && h.pinned.empty());
    EXPECT_EQ(h.usage.quotaBytes, 0);
    EXPECT_TRUE(runTask(repo->home()).folders.empty());
    try {
        runTask(repo->home());
        // FAIL returns from the test instead of throwing by default, so the handler below cannot
        // hide it.
        FAIL() << "a 500 must fail";
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.status(), 500);
    }
}

TEST_F(VaultHttpTest, ItemUrlNeedsAUrl) {
    backend->queue("GET", kVaultTestBase + "/items/i-1/url", FakeReply::json(200, R"({"data":{"url":"https://x/y"}})"));
    backend->queue("GET", kVaultTestBase + "/items/i-1/url", FakeReply::json(200, R"({"data":{}})"));
    EXPECT_EQ(runTask(repo->itemUrl(QStringLiteral("i-1"), true)), "https://x/y");
    EXPECT_EQ(lastQuery(), (QList<QPair<QString, QString>>{{"download", "1"}}));
    try {
        runTask(repo->itemUrl(QStringLiteral("i-1"), false));
        FAIL();
    } catch (const VaultStateError& e) {
        // A successful reply that lacks the address is still an error, so a caller never gets an
        // empty url to open.
        EXPECT_EQ(e.code(), "no_url");
    }
    // Without the download flag no parameter is sent at all, not a download of 0.
    EXPECT_TRUE(backend->log().last().query.isEmpty());
}

TEST_F(VaultHttpTest, UnsafeIdsNeverReachThePath) {
    // Each of these would change the path or need encoding: dots climb, a slash or question mark
    // splits, %2f decodes to a slash and an empty id leaves a gap. The last is one non-ASCII
    // character, so the texts are read as UTF-8.
    for (const char* bad : {"..", ".", "a/b", "", "a?b", "a%2fb", "\xd9\x85"}) {
        EXPECT_THROW(runTask(repo->item(QString::fromUtf8(bad))), VaultStateError) << bad;
        EXPECT_THROW(runTask(repo->openShared(QString::fromUtf8(bad), std::nullopt)), VaultStateError) << bad;
    }
    // The empty log shows that the ids were refused before any request, not by the server.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(VaultHttpTest, BodiesOfChanges) {
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"data":{}})"); });
    runTask(repo->moveFolder(QStringLiteral("f-1"), std::nullopt));
    EXPECT_EQ(backend->log().last().method, "PATCH");
    EXPECT_EQ(backend->log().last().path, kVaultTestBase + "/folders/f-1");
    EXPECT_TRUE(lastBody()["parentId"].isNull());
    // Reading a null does not by itself prove the key was sent, so its presence is checked too.
    // Moving to the top level needs an explicit null; a missing key would not say that the parent
    // changes.
    EXPECT_TRUE(lastBody().toObject().contains(u"parentId"));

    runTask(repo->moveItems({QStringLiteral("a")}, std::nullopt));
    EXPECT_TRUE(lastBody().toObject().contains(u"folderId"));

    runTask(repo->setExpiry(QStringLiteral("i-1"), QDate(2031, 3, 5)));
    EXPECT_EQ(lastBody()["expiresOn"].toString(), "2031-03-05");
    runTask(repo->setExpiry(QStringLiteral("i-1"), std::nullopt));
    EXPECT_TRUE(lastBody()["expiresOn"].isNull());

    // No list means everything, an empty list means nothing. The two must stay apart, or a call
    // with no ids selected would delete the whole trash.
    runTask(repo->deleteForever(std::nullopt));
    EXPECT_EQ(lastBody(), json::Value(json::Object{{"all", true}}));
    runTask(repo->deleteForever(QStringList{}));
    EXPECT_EQ(lastBody(), json::Value(json::Object{{"ids", json::Array{}}}));

    // Absent arguments and the empty last one are left out of the body, instead of being sent as
    // null or "".
    runTask(repo->createShare(std::nullopt, QStringLiteral("f-1"), std::nullopt, QString()));
    EXPECT_EQ(lastBody(), json::Value(json::Object{{"folderId", "f-1"}}));

    runTask(repo->updateFolder(QStringLiteral("f-1"), std::nullopt, std::nullopt, true));
    EXPECT_EQ(lastBody(), json::Value(json::Object{{"pinned", true}}));

    // Without a password the shared page is opened with view=1. With one, the request goes to the
    // unlock path and carries the password in its body, which keeps it out of the address.
    runTask(repo->openShared(QStringLiteral("tok"), std::nullopt));
    EXPECT_EQ(backend->log().last().path, "/api/v1/public/vault/tok");
    EXPECT_EQ(lastQuery(), (QList<QPair<QString, QString>>{{"view", "1"}}));
    runTask(repo->openShared(QStringLiteral("tok"), QStringLiteral("pw")));
    EXPECT_EQ(backend->log().last().path, "/api/v1/public/vault/tok/unlock");
    EXPECT_EQ(lastBody()["password"].toString(), "pw");
}

TEST_F(VaultHttpTest, CappedListsGoInBatches) {
    backend->fallback([](const FakeRequest&) {
        return FakeReply::json(200, R"({"data":{"duplicates":[{"sha256":"h","itemId":"i"}]}})");
    });
    // An empty list returns at once and sends nothing, unlike deleteForever, which does send an
    // empty list.
    EXPECT_EQ(runTask(repo->markSent({})), 0);
    EXPECT_TRUE(runTask(repo->duplicates({})).empty());
    EXPECT_EQ(runTask(repo->restoreItems({})), 0);
    EXPECT_TRUE(backend->log().isEmpty());

    struct Case {
        const char* path;
        std::function<QCoro::Task<int>(QStringList)> op;
        int count;
        std::vector<int> batches;
    };
    // The lambdas capture this plain pointer; the fixture owns the repository and outlives them.
    HttpVaultRepository* r = repo.get();
    // Restore and sent go out 200 ids at a time, the other three 500. So 450 splits into 200, 200
    // and 50, and 501 leaves a batch of one. The exact multiples, 200 and 1000, must not add an
    // empty batch at the end.
    const std::vector<Case> cases = {
        {"/items/restore", [r](QStringList ids) { return r->restoreItems(std::move(ids)); }, 450, {200, 200, 50}},
        {"/items/sent", [r](QStringList ids) { return r->markSent(std::move(ids)); }, 200, {200}},
        {"/items/order", [r](QStringList ids) { return r->orderItems(std::move(ids)); }, 600, {500, 100}},
        {"/folders/order", [r](QStringList ids) { return r->orderFolders(std::move(ids)); }, 501, {500, 1}},
        {"/items/delete-forever",
         [r](QStringList ids) { return r->deleteForever(std::optional<QStringList>(std::move(ids))); }, 1000, {500, 500}},
    };
    for (const Case& c : cases) {
        backend->clearLog();
        const QStringList ids = vaultTestIds(c.count);
        // The reply holds no count, so the result has to come from the ids that were sent.
        EXPECT_EQ(runTask(c.op(ids)), c.count) << c.path;
        // Stops here on a wrong number of requests, since the loop below reads the log by
        // position.
        ASSERT_EQ(backend->log().size(), qsizetype(c.batches.size())) << c.path;
        QStringList seen;
        for (int n = 0; n < int(c.batches.size()); ++n) {
            EXPECT_EQ(backend->log().at(n).path, kVaultTestBase + c.path);
            // Held by name so that the array taken from it stays valid through the loop.
            const json::Value body = bodyOf(n);
            const json::Array& sent = body["ids"].toArray();
            EXPECT_EQ(int(sent.size()), c.batches[n]) << c.path;
            for (const auto& v : sent) seen << v.toString();
        }
        // Joined in sending order, the batches must give back the original list, which matters for
        // the two order calls.
        EXPECT_EQ(seen, ids) << c.path;
    }

    backend->clearLog();
    // Hashes go 100 at a time, so 150 take two requests. Each reply names the same single
    // duplicate, and both are kept: the results are joined without merging equal entries.
    const auto dups = runTask(repo->duplicates(vaultTestIds(150)));
    EXPECT_EQ(backend->log().size(), 2);
    EXPECT_EQ(bodyOf(0)["hashes"].toArray().size(), 100u);
    EXPECT_EQ(dups.size(), 2u);
}

TEST_F(VaultHttpTest, ABatchThatFailsStopsAndFails) {
    backend->queue("POST", kVaultTestBase + "/items/restore", FakeReply::json(200, "{}"));
    backend->queue("POST", kVaultTestBase + "/items/restore", FakeReply::json(503, "{}"));
    // 600 ids would take three batches. The second fails, so the third is never sent, but the
    // first 200 ids have already been accepted: a failure here does not mean that nothing changed.
    EXPECT_THROW(runTask(repo->restoreItems(vaultTestIds(600))), HttpFailure);
    EXPECT_EQ(backend->count("POST", kVaultTestBase + "/items/restore"), 2);
}

TEST_F(VaultHttpTest, UploadsCarryTypeAndLengthWithoutTheSession) {
    HttpOptions options = apiClientOptions(backend->baseUrl());
    // Put on the API client only, to show below that it does not travel along to the upload
    // address.
    options.headers.set("Authorization", "Bearer secret");
    auto api = buildPlainClient(options);
    // The fake server speaks plain http, which a repository refuses for transfers by default;
    // loopbackTransfers() lets these addresses through.
    HttpVaultRepository withSession(api, nullptr, test_support::loopbackTransfers());
    const QString uploadUrl = backend->baseUrl() + "/upload/obj";
    const QString thumbUrl = backend->baseUrl() + "/upload/thumb";
    backend->on("POST", kVaultTestBase + "/items/upload-intent",
                FakeReply::json(200, QByteArray(R"({"data":{"uploadUrl":")") + uploadUrl.toUtf8() +
                                         R"(","objectKey":"k1","thumbUploadUrl":")" + thumbUrl.toUtf8() +
                                         R"(","thumbKey":"t1"}})"));
    backend->on("PUT", "/upload/obj", FakeReply::json(200, ""));
    backend->on("PUT", "/upload/thumb", FakeReply::json(500, ""));  // only drops the thumbnail
    backend->on("POST", kVaultTestBase + "/items", FakeReply::json(200, R"({"data":{"id":"i-9"}})"));

    // An empty file, exactly one 64 KiB chunk, and one byte more.
    for (const int size : {0, 65536, 65537}) {
        backend->clearLog();
        VaultNewPaper p;
        p.bytes = QByteArray(size, 'z');
        p.contentType = QStringLiteral("application/pdf");
        p.title = QStringLiteral("t");
        p.source = QStringLiteral("FILE");
        p.thumbJpeg = QByteArray("\xff\xd8jpeg");
        p.sha256 = QStringLiteral("abc");
        // Starts at -1 so that the empty file passes only if a progress of 0 is really reported.
        qint64 lastSent = -1;
        p.onProgress = [&lastSent](qint64 sent, qint64) { lastSent = sent; };
        EXPECT_EQ(runTask(withSession.addPaper(std::move(p))).id, "i-9");
        // Request 0 asks for the upload addresses and request 1 carries the file; the last one
        // saves the paper.
        const FakeRequest& put = backend->log().at(1);
        EXPECT_EQ(put.method, "PUT");
        EXPECT_EQ(put.body.size(), size);
        EXPECT_EQ(put.header("content-length"), QByteArray::number(size));
        EXPECT_EQ(put.header("content-type"), QByteArray("application/pdf"));
        EXPECT_FALSE(put.header("authorization").has_value());
        EXPECT_EQ(lastSent, size);
        EXPECT_EQ(bodyOf(0)["sizeBytes"].toInt64(), size);
        const json::Object saved = lastBody().toObject();
        // The thumbnail upload failed, so the paper is saved without any mention of it; otherwise
        // the record would point to an image that was never stored.
        EXPECT_FALSE(saved.contains(u"thumbKey"));
        EXPECT_FALSE(saved.contains(u"thumbV"));
        EXPECT_EQ(saved[u"contentSha256"].toString(), "abc");
        EXPECT_TRUE(saved[u"folderId"].isNull());
    }
}

// Server-given addresses that are not https are refused before any byte leaves: the
// paper, its thumbnail, a download.
TEST_F(VaultHttpTest, PlainHttpTransferAddressesAreRefusedUnsent) {
    const QByteArray plain = backend->baseUrl().toUtf8() + "/upload/obj";
    backend->on("POST", kVaultTestBase + "/items/upload-intent",
                FakeReply::json(200, R"({"data":{"uploadUrl":")" + plain + R"(","objectKey":"k1"}})"));
    backend->on("POST", kVaultTestBase + "/items/i-1/thumb-intent", FakeReply::json(200, R"({"data":{"uploadUrl":")" + plain + R"("}})"));
    // These routes would answer, so a transfer that did go out would be counted below instead of
    // failing unnoticed.
    backend->on("PUT", "/upload/obj", FakeReply::json(200, ""));
    backend->on("GET", "/upload/obj", FakeReply::text(200, "paper"));
    // Gives the code of a VaultStateError. Success and other exceptions both give an empty text,
    // which fails the comparison. It is generic because the tasks return different types.
    const auto refused = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (const VaultStateError& e) {
            return e.code();
        } catch (...) {
        }
        return QString();
    };
    VaultNewPaper p;
    p.bytes = "secret paper";
    p.contentType = QStringLiteral("application/pdf");
    EXPECT_EQ(refused(repo->addPaper(std::move(p))), QStringLiteral("refused_address"));
    EXPECT_EQ(refused(repo->addThumb(QStringLiteral("i-1"), "jpg")), QStringLiteral("refused_address"));
    EXPECT_EQ(refused(repo->fetchBytes(QString::fromUtf8(plain))), QStringLiteral("refused_address"));
    EXPECT_EQ(backend->count("PUT", "/upload/obj"), 0);
    EXPECT_EQ(backend->count("GET", "/upload/obj"), 0);

    // The thumbnail cache downloads by itself rather than through the repository, so the same rule
    // is checked there separately.
    VaultThumbCache thumbs([] { return std::nullopt; }, HttpVaultRepository::makeBareClient());
    EXPECT_EQ(refused(thumbs.bytes(QString::fromUtf8(plain))), QStringLiteral("refused_address"));
    EXPECT_EQ(backend->count("GET", "/upload/obj"), 0);
}

// The file goes out in 64 KiB chunks, and the progress follows each one (so the save
// button can say "Saving… 46٪"), not only at the start and the end.
TEST_F(VaultHttpTest, UploadsStreamInChunksWithProgress) {
    const QString uploadUrl = backend->baseUrl() + "/upload/obj";
    backend->on("POST", kVaultTestBase + "/items/upload-intent",
                FakeReply::json(200, QByteArray(R"({"data":{"uploadUrl":")") + uploadUrl.toUtf8() + R"(","objectKey":"k1"}})"));
    backend->on("PUT", "/upload/obj", FakeReply::json(200, ""));
    backend->on("POST", kVaultTestBase + "/items", FakeReply::json(200, R"({"data":{"id":"i-9"}})"));
    HttpVaultRepository loopback(client, nullptr, test_support::loopbackTransfers());
    // Progress is the running total after each chunk: 200000 is three chunks of 65536, which make
    // 196608, plus 3392. An empty file reports once with 0, and a full last chunk is not followed
    // by an empty one.
    const struct {
        int size;
        std::vector<qint64> progress;
    } cases[] = {
        {0, {0}},
        {65536, {65536}},
        {65537, {65536, 65537}},
        {200000, {65536, 131072, 196608, 200000}},
    };
    for (const auto& c : cases) {
        backend->clearLog();
        QByteArray bytes(c.size, Qt::Uninitialized);
        // The pattern repeats every 26 bytes, and 65536 leaves a remainder of 16 when divided by
        // 26, so a chunk sent twice or out of place changes the body.
        for (int i = 0; i < c.size; ++i) bytes[i] = char('a' + i % 26);
        VaultNewPaper p;
        p.bytes = bytes;
        p.contentType = QStringLiteral("application/pdf");
        p.title = QStringLiteral("t");
        p.source = QStringLiteral("FILE");
        std::vector<qint64> seen;
        std::vector<qint64> totals;
        // Capturing by reference works because runTask finishes the upload before these lists go
        // out of scope.
        p.onProgress = [&](qint64 sent, qint64 total) {
            seen.push_back(sent);
            totals.push_back(total);
        };
        EXPECT_EQ(runTask(loopback.addPaper(std::move(p))).id, "i-9");
        EXPECT_EQ(seen, c.progress) << c.size;
        // The total is the full file size in every report, so a percentage can be worked out from
        // the first one.
        EXPECT_EQ(totals, std::vector<qint64>(c.progress.size(), qint64(c.size))) << c.size;
        const FakeRequest& put = backend->log().at(1);
        EXPECT_EQ(put.body, bytes) << c.size;
        EXPECT_EQ(put.header("content-length"), QByteArray::number(c.size));
    }
}

TEST_F(VaultHttpTest, UploadIntentMustNameTheUpload) {
    // The object key is missing. The address is not https either, but the missing key is reported
    // first.
    backend->on("POST", kVaultTestBase + "/items/upload-intent", FakeReply::json(200, R"({"data":{"uploadUrl":"x"}})"));
    VaultNewPaper p;
    p.bytes = "abc";
    try {
        runTask(repo->addPaper(std::move(p)));
        FAIL();
    } catch (const VaultStateError& e) {
        EXPECT_EQ(e.code(), "no_upload_intent");
    }
}

TEST_F(VaultHttpTest, ThumbnailWithoutUploadAddressSendsNothingMore) {
    backend->on("POST", kVaultTestBase + "/items/i-1/thumb-intent", FakeReply::json(200, R"({"data":{}})"));
    // Here a missing address is not an error: the result is simply empty, and the request for the
    // address stays the only one.
    EXPECT_FALSE(runTask(repo->addThumb(QStringLiteral("i-1"), "jpg")).has_value());
    EXPECT_EQ(backend->log().size(), 1);
}

TEST_F(VaultHttpTest, StalledTransferOfTheBareClientEnds) {
    backend->on("GET", "/slow", FakeReply::hang());
    HttpOptions o;
    // Transfer addresses are complete, so this client needs no base, and it carries no default
    // headers.
    o.baseUrl = QString();
    o.headers = HttpHeaders{};
    o.connectTimeoutMs = 1000;
    // The server accepts the request but never answers, so this limit of 300 ms has to end it,
    // well before the 4000 given to runTask.
    o.receiveTimeoutMs = 300;
    HttpVaultRepository quick(client, HttpClient::create(o), test_support::loopbackTransfers());
    try {
        runTask(quick.fetchBytes(backend->baseUrl() + "/slow"), 4000);
        FAIL();
    } catch (const HttpFailure& f) {
        EXPECT_TRUE(f.isTimeout());
    }
    // The client used by default must have a limit for each phase. Only being above zero is
    // checked, so the limits can be tuned without touching this test.
    const HttpOptions bare = HttpVaultRepository::makeBareClient()->options();
    EXPECT_GT(bare.connectTimeoutMs, 0);
    EXPECT_GT(bare.receiveTimeoutMs, 0);
    EXPECT_GT(bare.sendTimeoutMs, 0);
    EXPECT_TRUE(bare.baseUrl.isEmpty());
}
