/*
 * Carries out the vault's operations over HTTP. For JSON calls, vaultRequest builds the request,
 * vaultCall sends it and unwraps the reply's data object, and a fromJson or a field check turns
 * that into a result. File bytes travel separately through bare_, to full addresses that check_
 * must allow first. Long id lists handled by vaultPostBatches go out one batch after another, so a
 * failure can leave earlier batches applied. Ids placed in a path go through vaultPathId, which
 * throws before anything is sent.
 */
#include <QRegularExpression>

#include "app/core/network/chunked_body_device.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/transfer_address.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/data/vault_repository.h"

namespace {
const QString kVaultBase = QStringLiteral("/api/v1/chat/vault");

json::Array vaultIdArray(const QStringList& ids) {
    json::Array a;
    for (const QString& id : ids) a.push_back(json::Value(id));
    return a;
}

// Gives an explicit JSON null for no value. Callers use it where the key must be present either
// way, and skip the key themselves where it may be absent.
json::Value vaultOptText(const std::optional<QString>& v) { return v ? json::Value(*v) : json::Value(nullptr); }

HttpRequest vaultRequest(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Takes the client and the request by value, so both live in the coroutine frame across the
// suspension. A failure thrown by send passes straight to the caller.
QCoro::Task<json::Object> vaultCall(std::shared_ptr<HttpClient> client, HttpRequest request) {
    auto task = client->send(std::move(request));
    HttpResponse reply = co_await std::move(task);
    co_return vaultData(reply.body);
}

// Sends `ids` in consecutive batches under `key`; gives the number of ids sent.
QCoro::Task<int> vaultPostBatches(std::shared_ptr<HttpClient> client, QString path, QStringList ids, int size) {
    // Counts ids posted, not ids the server says it changed: batches of 2, 2 and 1 take it to 2, 4
    // and then 5. If a batch throws, the count is lost while the earlier batches have already been
    // sent.
    int sent = 0;
    // Named, not a temporary of the loop: temporaries across a suspension are not safe with GCC 12.
    const std::vector<QStringList> batches = vaultBatches(ids, size);
    for (std::size_t n = 0; n < batches.size(); ++n) {
        const QStringList batch = batches[n];
        HttpRequest request = vaultRequest("POST", path, json::Value(json::Object{{"ids", vaultIdArray(batch)}}));
        auto task = vaultCall(client, std::move(request));
        // Waits for each batch before starting the next, so the server receives them in list
        // order.
        co_await std::move(task);
        sent += int(batch.size());
    }
    co_return sent;
}
// The strict form of the address check, for transfers that must not go on without an allowed
// address. The thumbnail in addPaper calls allowsTransfer directly instead, because there a
// refusal is not fatal.
void vaultRequireTransfer(const TransferAddressCheck& check, const QString& url) {
    if (!allowsTransfer(check, url)) throw VaultStateError(QStringLiteral("refused_address"));
}
}  // namespace

// Makes an id fit to stand as one segment of a request path. An empty id, one longer than 200
// characters or one with a slash fails the pattern and throws bad_id, so the request is never
// built.
QString vaultPathId(const QString& id) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.~-]{1,200}$"));
    if (!isAllowedPathSegment(id) || !allowed.match(id).hasMatch())
        throw VaultStateError(QStringLiteral("bad_id"));
    return pathSegment(id);
}

// A body or a data field that is not an object gives an empty object, not an error. It is then up
// to the code reading the fields to accept or reject what is absent.
json::Object vaultData(const json::Value& body) {
    if (!body.isObject()) return {};
    const json::Value& d = body[u"data"];
    return d.isObject() ? d.toObject() : json::Object{};
}

// A null bare client is replaced by one from makeBareClient, so fetchBytes and the uploads can
// rely on having one.
HttpVaultRepository::HttpVaultRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> bare,
                                         TransferAddressCheck check)
    : api_(std::move(api)), bare_(bare ? std::move(bare) : makeBareClient()), check_(std::move(check)) {}

QString HttpVaultRepository::publicPath(const QString& token) {
    return QStringLiteral("/api/v1/public/vault/") + vaultPathId(token);
}

// Builds the client for file transfers, whose requests give a full address in place of a path. It
// starts with empty default headers; put adds the ones an upload needs.
std::shared_ptr<HttpClient> HttpVaultRepository::makeBareClient() {
    HttpOptions o;
    o.baseUrl = QString();
    o.headers = HttpHeaders{};
    o.connectTimeoutMs = 20000;
    // Ten minutes (600000 ms) for sending, far more than the 20 seconds for connecting, because a
    // large file may go out over a slow line.
    o.sendTimeoutMs = 10 * 60 * 1000;
    o.receiveTimeoutMs = 60000;  // restarts on every byte received: an inactivity limit
    return HttpClient::create(o);
}

QCoro::Task<VaultHome> HttpVaultRepository::home() {
    // The local copy keeps the client alive while the coroutine is suspended, even if the
    // repository is destroyed in the meantime. The other request methods start the same way.
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("GET", kVaultBase));
    const json::Object d = co_await std::move(task);
    co_return VaultHome::fromJson(d);
}

// Sends only the filters that differ from the default: newest order, a zero offset and a blank
// search are left out. A search for "  rent " goes out as q=rent.
QCoro::Task<VaultItemsPage> HttpVaultRepository::items(VaultItemsQuery q) {
    auto client = api_;
    HttpRequest r = vaultRequest("GET", kVaultBase + QStringLiteral("/items"));
    if (q.folderId) r.query.emplace_back(QStringLiteral("folderId"), *q.folderId);
    if (q.query && !q.query->trimmed().isEmpty()) r.query.emplace_back(QStringLiteral("q"), q.query->trimmed());
    if (q.before) r.query.emplace_back(QStringLiteral("before"), *q.before);
    if (q.sort != VaultSort::newest) r.query.emplace_back(QStringLiteral("sort"), VaultSortWire::wire(q.sort));
    if (q.kind) r.query.emplace_back(QStringLiteral("kind"), vaultKindWire(*q.kind));
    if (q.offset && *q.offset > 0) r.query.emplace_back(QStringLiteral("offset"), QString::number(*q.offset));
    auto task = vaultCall(client, std::move(r));
    const json::Object d = co_await std::move(task);
    VaultItemsPage page;
    for (const auto& o : VaultStrict::objects(d, u"items")) page.items.push_back(VaultItem::fromJson(o));
    const json::Value& before = d[u"nextBefore"];
    // The two cursors are read with different strictness: a nextBefore that is neither text nor
    // null throws, while a nextOffset that is not a number is ignored and the page keeps its
    // default.
    if (before.isString()) page.nextBefore = before.toString();
    else if (!before.isNull()) throw VaultTypeError("nextBefore is not a text");
    const json::Value& offset = d[u"nextOffset"];
    if (offset.isNumber()) page.nextOffset = int(ContractRead::integerOf(offset));
    co_return page;
}

QCoro::Task<VaultItem> HttpVaultRepository::item(QString id) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("GET", kVaultBase + QStringLiteral("/items/") + vaultPathId(id)));
    const json::Object d = co_await std::move(task);
    co_return VaultItem::fromJson(d);
}

// Asks for an address at which the item's file can be fetched; the bytes themselves come through
// fetchBytes. An absent or null url is the state error no_url, while a value of another type is a
// type error, so callers can tell the two apart.
QCoro::Task<QString> HttpVaultRepository::itemUrl(QString id, bool download) {
    auto client = api_;
    HttpRequest r = vaultRequest("GET", kVaultBase + QStringLiteral("/items/") + vaultPathId(id) + QStringLiteral("/url"));
    if (download) r.query.emplace_back(QStringLiteral("download"), QStringLiteral("1"));
    auto task = vaultCall(client, std::move(r));
    const json::Object d = co_await std::move(task);
    const json::Value* url = d.find(u"url");
    if (!url || url->isNull()) throw VaultStateError(QStringLiteral("no_url"));
    if (!url->isString()) throw VaultTypeError("url is not a text");
    co_return QString(url->toString());
}

QCoro::Task<QByteArray> HttpVaultRepository::fetchBytes(QString url) {
    auto bare = bare_;
    // Checked before the request is built, so a refused address is never contacted.
    vaultRequireTransfer(check_, url);
    HttpRequest r = vaultRequest("GET", url);
    // Limits how much of a reply is accepted, with a cap derived from the largest file the vault
    // takes.
    r.maxReplyBytes = downloadReplyCap(kVaultMaxFileBytes);
    auto task = bare->send(std::move(r));
    HttpResponse reply = co_await std::move(task);
    // Uses the raw body, since the reply is a file and not JSON with a data object; that is also
    // why vaultCall is not used here.
    co_return QByteArray(reply.rawBody);
}

// Uploads one block of bytes to a full address. It does not check the address itself, so each
// caller must do so first.
QCoro::Task<void> HttpVaultRepository::put(std::shared_ptr<HttpClient> bare, QString url, QByteArray bytes,
                                           QString contentType, VaultProgress onProgress) {
    HttpRequest r = vaultRequest("PUT", url);
    r.headers.set("Content-Type", contentType.toUtf8());
    // The body is a stream, so its length is stated here from the byte array.
    r.headers.set("Content-Length", QByteArray::number(bytes.size()));
    // 64 KiB chunks read as the body goes out, each reported to `onProgress` once sent.
    r.bodyStream = [bytes, onProgress]() -> QIODevice* {
        return new ChunkedBodyDevice(bytes, ChunkedBodyDevice::kChunkBytes, onProgress);
    };
    auto task = bare->send(std::move(r));
    co_await std::move(task);
}

// Works in a fixed order: ask for upload addresses, upload the file, try the thumbnail, then save
// the item under the returned object key. If the file's upload fails, the exception leaves before
// the save, so no item points at a file that did not arrive.
QCoro::Task<VaultItem> HttpVaultRepository::addPaper(VaultNewPaper p) {
    auto client = api_;
    auto bare = bare_;
    const bool withThumb = p.thumbJpeg.has_value();
    auto intentTask = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/items/upload-intent"),
                                                     json::Value(json::Object{{"contentType", p.contentType},
                                                                              {"sizeBytes", qint64(p.bytes.size())},
                                                                              {"withThumb", withThumb}})));
    const json::Object intent = co_await std::move(intentTask);
    const json::Value& uploadUrl = intent[u"uploadUrl"];
    const json::Value& objectKey = intent[u"objectKey"];
    if (!uploadUrl.isString() || !objectKey.isString()) throw VaultStateError(QStringLiteral("no_upload_intent"));
    // The address comes out of a reply, so it is checked before the paper's bytes are sent to it.
    vaultRequireTransfer(check_, uploadUrl.toString());
    auto putTask = put(bare, uploadUrl.toString(), p.bytes, p.contentType, p.onProgress);
    co_await std::move(putTask);
    std::optional<QString> thumbKey;
    const json::Value& thumbUrl = intent[u"thumbUploadUrl"];
    const json::Value& thumbKeyValue = intent[u"thumbKey"];
    // A thumbnail address that is refused only costs the thumbnail.
    if (withThumb && thumbUrl.isString() && thumbKeyValue.isString() && allowsTransfer(check_, thumbUrl.toString())) {
        try {
            auto thumbTask = put(bare, thumbUrl.toString(), *p.thumbJpeg, QStringLiteral("image/jpeg"), {});
            co_await std::move(thumbTask);
            // Set only after the upload has succeeded. A failed thumbnail leaves it empty, and
            // both thumbKey and thumbV then stay out of the save request.
            thumbKey = thumbKeyValue.toString();
        } catch (const HttpFailure&) {
            // The paper is saved without its thumbnail.
        }
    }
    json::Object body{{"objectKey", objectKey.toString()}};
    if (thumbKey) body.insert(QStringLiteral("thumbKey"), *thumbKey);
    body.insert(QStringLiteral("contentType"), p.contentType);
    body.insert(QStringLiteral("title"), p.title);
    // Always sent, as null when the paper belongs to no folder, unlike the optional fields below,
    // which are left out when unset.
    body.insert(QStringLiteral("folderId"), vaultOptText(p.folderId));
    body.insert(QStringLiteral("source"), p.source);
    if (p.pageCount) body.insert(QStringLiteral("pageCount"), *p.pageCount);
    if (p.sha256) body.insert(QStringLiteral("contentSha256"), *p.sha256);
    if (thumbKey) body.insert(QStringLiteral("thumbV"), 2);
    if (p.noteText) body.insert(QStringLiteral("noteText"), *p.noteText);
    auto saveTask = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/items"), json::Value(body)));
    const json::Object d = co_await std::move(saveTask);
    co_return VaultItem::fromJson(d);
}

// Adds a thumbnail to an existing item in three steps: ask for an address, upload, then confirm.
// The confirmation must come last, since it tells the server that the bytes are in place.
QCoro::Task<std::optional<VaultItem>> HttpVaultRepository::addThumb(QString id, QByteArray jpegBytes) {
    auto client = api_;
    auto bare = bare_;
    const QString itemPath = kVaultBase + QStringLiteral("/items/") + vaultPathId(id);
    auto intentTask = vaultCall(client, vaultRequest("POST", itemPath + QStringLiteral("/thumb-intent")));
    const json::Object intent = co_await std::move(intentTask);
    const auto uploadUrl = ContractRead::filledTextOf(intent[u"uploadUrl"]);
    // Without a usable upload address nothing is uploaded and the caller gets nullopt; a refused
    // address or a failed upload throws, unlike in addPaper.
    if (!uploadUrl) co_return std::nullopt;
    vaultRequireTransfer(check_, *uploadUrl);
    auto putTask = put(bare, *uploadUrl, std::move(jpegBytes), QStringLiteral("image/jpeg"), {});
    co_await std::move(putTask);
    auto doneTask =
        vaultCall(client, vaultRequest("POST", itemPath + QStringLiteral("/thumb"), json::Value(json::Object{{"v", 2}})));
    const json::Object d = co_await std::move(doneTask);
    co_return std::optional<VaultItem>(VaultItem::fromJson(d));
}

// Joins the matches of all batches in the order they were asked for. One failing batch makes the
// whole call throw, and the matches found so far are dropped.
QCoro::Task<std::vector<VaultDuplicate>> HttpVaultRepository::duplicates(QStringList hashes) {
    auto client = api_;
    std::vector<VaultDuplicate> out;
    const std::vector<QStringList> batches = vaultBatches(hashes, kVaultDigestBatch);
    for (std::size_t n = 0; n < batches.size(); ++n) {
        HttpRequest request = vaultRequest("POST", kVaultBase + QStringLiteral("/items/duplicates"),
                                           json::Value(json::Object{{"hashes", vaultIdArray(batches[n])}}));
        auto task = vaultCall(client, std::move(request));
        const json::Object d = co_await std::move(task);
        for (const auto& o : VaultStrict::objects(d, u"duplicates")) out.push_back(VaultDuplicate::fromJson(o));
    }
    co_return out;
}

QCoro::Task<VaultItem> HttpVaultRepository::renameItem(QString id, QString title) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("PATCH", kVaultBase + QStringLiteral("/items/") + vaultPathId(id),
                                               json::Value(json::Object{{"title", title}})));
    const json::Object d = co_await std::move(task);
    co_return VaultItem::fromJson(d);
}

QCoro::Task<VaultItem> HttpVaultRepository::updateNote(QString id, QString text) {
    auto client = api_;
    auto task = vaultCall(client,
                          vaultRequest("PATCH", kVaultBase + QStringLiteral("/items/") + vaultPathId(id) + QStringLiteral("/note"),
                                       json::Value(json::Object{{"text", text}})));
    const json::Object d = co_await std::move(task);
    co_return VaultItem::fromJson(d);
}

// Ignores the reply's content, so a caller that needs the updated item has to fetch it.
QCoro::Task<void> HttpVaultRepository::pinItem(QString id, bool pinned) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("PATCH", kVaultBase + QStringLiteral("/items/") + vaultPathId(id),
                                               json::Value(json::Object{{"pinned", pinned}})));
    co_await std::move(task);
}

QCoro::Task<VaultItem> HttpVaultRepository::setExpiry(QString id, std::optional<QDate> date) {
    auto client = api_;
    // No date is sent as an explicit null, which keeps the expiresOn key in the request and
    // distinguishes clearing the date from not mentioning it.
    const json::Value value = date ? json::Value(vaultDayWire(*date)) : json::Value(nullptr);
    auto task = vaultCall(client, vaultRequest("PATCH", kVaultBase + QStringLiteral("/items/") + vaultPathId(id),
                                               json::Value(json::Object{{"expiresOn", value}})));
    const json::Object d = co_await std::move(task);
    co_return VaultItem::fromJson(d);
}

// Sends all ids in one request, without the batching used by markSent and others. No folder goes
// out as null.
QCoro::Task<void> HttpVaultRepository::moveItems(QStringList ids, std::optional<QString> folderId) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/items/move"),
                                               json::Value(json::Object{{"ids", vaultIdArray(ids)},
                                                                        {"folderId", vaultOptText(folderId)}})));
    co_await std::move(task);
}

// Not a coroutine itself: it hands its own copies to vaultPostBatches, whose frame holds them
// until the last batch is done. The result is the number of ids posted.
QCoro::Task<int> HttpVaultRepository::markSent(QStringList ids) {
    return vaultPostBatches(api_, kVaultBase + QStringLiteral("/items/sent"), std::move(ids), kVaultSentBatch);
}

QCoro::Task<int> HttpVaultRepository::orderItems(QStringList ids) {
    return vaultPostBatches(api_, kVaultBase + QStringLiteral("/items/order"), std::move(ids), kVaultOrderBatch);
}

QCoro::Task<void> HttpVaultRepository::deleteItems(QStringList ids) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/items/delete"),
                                               json::Value(json::Object{{"ids", vaultIdArray(ids)}})));
    co_await std::move(task);
}

QCoro::Task<VaultTrashPage> HttpVaultRepository::trash() {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("GET", kVaultBase + QStringLiteral("/trash")));
    const json::Object d = co_await std::move(task);
    VaultTrashPage page;
    for (const auto& o : VaultStrict::objects(d, u"items")) page.items.push_back(VaultItem::fromJson(o));
    const json::Value& used = d[u"usedBytes"];
    // Null keeps the page's default, but any other value that is not a number throws, so a
    // malformed size is not passed off as a real one.
    if (used.isNumber()) page.usedBytes = ContractRead::integerOf(used);
    else if (!used.isNull()) throw VaultTypeError("usedBytes is not a number");
    co_return page;
}

QCoro::Task<int> HttpVaultRepository::restoreItems(QStringList ids) {
    return vaultPostBatches(api_, kVaultBase + QStringLiteral("/items/restore"), std::move(ids), kVaultRestoreBatch);
}

// Has three separate cases: no list erases everything, an empty list names nothing, and a filled
// list is sent in batches. The first two return 0, so 0 does not mean that nothing was erased.
QCoro::Task<int> HttpVaultRepository::deleteForever(std::optional<QStringList> ids) {
    auto client = api_;
    const QString path = kVaultBase + QStringLiteral("/items/delete-forever");
    // Only an absent list may lead here. Treating an empty list the same way would turn an empty
    // selection into erasing the whole trash.
    if (!ids) {
        auto task = vaultCall(client, vaultRequest("POST", path, json::Value(json::Object{{"all", true}})));
        co_await std::move(task);
        co_return 0;
    }
    if (ids->isEmpty()) {
        auto task = vaultCall(client, vaultRequest("POST", path, json::Value(json::Object{{"ids", json::Array{}}})));
        co_await std::move(task);
        co_return 0;
    }
    auto task = vaultPostBatches(client, path, *ids, kVaultEraseBatch);
    const int sent = co_await std::move(task);
    co_return sent;
}

QCoro::Task<VaultFolder> HttpVaultRepository::createFolder(QString name, std::optional<QString> icon,
                                                           std::optional<QString> parentId) {
    auto client = api_;
    json::Object body{{"name", name}};
    if (icon) body.insert(QStringLiteral("icon"), *icon);
    if (parentId) body.insert(QStringLiteral("parentId"), *parentId);
    auto task = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/folders"), json::Value(body)));
    const json::Object d = co_await std::move(task);
    co_return VaultFolder::fromJson(d);
}

// Sends only the fields that were given, so an unset one is simply not mentioned. With none given,
// the request still goes out with an empty object.
QCoro::Task<void> HttpVaultRepository::updateFolder(QString id, std::optional<QString> name, std::optional<QString> icon,
                                                    std::optional<bool> pinned) {
    auto client = api_;
    json::Object body;
    if (name) body.insert(QStringLiteral("name"), *name);
    if (icon) body.insert(QStringLiteral("icon"), *icon);
    if (pinned) body.insert(QStringLiteral("pinned"), *pinned);
    auto task = vaultCall(client, vaultRequest("PATCH", kVaultBase + QStringLiteral("/folders/") + vaultPathId(id),
                                               json::Value(body)));
    co_await std::move(task);
}

// Always sends parentId, with null for no parent. updateFolder has no such field, so moving a
// folder is done here.
QCoro::Task<void> HttpVaultRepository::moveFolder(QString id, std::optional<QString> parentId) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("PATCH", kVaultBase + QStringLiteral("/folders/") + vaultPathId(id),
                                               json::Value(json::Object{{"parentId", vaultOptText(parentId)}})));
    co_await std::move(task);
}

QCoro::Task<void> HttpVaultRepository::deleteFolder(QString id) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("DELETE", kVaultBase + QStringLiteral("/folders/") + vaultPathId(id)));
    co_await std::move(task);
}

QCoro::Task<int> HttpVaultRepository::orderFolders(QStringList ids) {
    return vaultPostBatches(api_, kVaultBase + QStringLiteral("/folders/order"), std::move(ids), kVaultOrderBatch);
}

QCoro::Task<std::vector<VaultShare>> HttpVaultRepository::shares() {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("GET", kVaultBase + QStringLiteral("/shares")));
    const json::Object d = co_await std::move(task);
    std::vector<VaultShare> out;
    for (const auto& o : VaultStrict::objects(d, u"shares")) out.push_back(VaultShare::fromJson(o));
    co_return out;
}

// Limits that are not given stay out of the request. An empty password is treated as none, so an
// untouched text field does not ask for a protected share.
QCoro::Task<VaultShare> HttpVaultRepository::createShare(std::optional<QStringList> itemIds,
                                                         std::optional<QString> folderId,
                                                         std::optional<int> expiresInDays,
                                                         std::optional<QString> password) {
    auto client = api_;
    json::Object body;
    if (itemIds) body.insert(QStringLiteral("itemIds"), vaultIdArray(*itemIds));
    if (folderId) body.insert(QStringLiteral("folderId"), *folderId);
    if (expiresInDays) body.insert(QStringLiteral("expiresInDays"), *expiresInDays);
    if (password && !password->isEmpty()) body.insert(QStringLiteral("password"), *password);
    auto task = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/shares"), json::Value(body)));
    const json::Object d = co_await std::move(task);
    co_return VaultShare::fromJson(d);
}

QCoro::Task<void> HttpVaultRepository::stopShare(QString id) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("DELETE", kVaultBase + QStringLiteral("/shares/") + vaultPathId(id)));
    co_await std::move(task);
}

// With a password it posts to the unlock path and carries the password in the body, which keeps it
// out of the address. Without one it does a plain GET with view=1. Unlike createShare, an empty
// password is still sent.
QCoro::Task<VaultSharedPage> HttpVaultRepository::openShared(QString token, std::optional<QString> password) {
    auto client = api_;
    HttpRequest r;
    if (password) {
        r = vaultRequest("POST", publicPath(token) + QStringLiteral("/unlock"),
                         json::Value(json::Object{{"password", *password}}));
    } else {
        r = vaultRequest("GET", publicPath(token));
        r.query.emplace_back(QStringLiteral("view"), QStringLiteral("1"));
    }
    auto task = vaultCall(client, std::move(r));
    const json::Object d = co_await std::move(task);
    co_return VaultSharedPage::fromJson(d);
}

QCoro::Task<std::vector<VaultExportEntry>> HttpVaultRepository::exportAll() {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("GET", kVaultBase + QStringLiteral("/export")));
    const json::Object d = co_await std::move(task);
    std::vector<VaultExportEntry> out;
    for (const auto& o : VaultStrict::objects(d, u"items")) out.push_back(VaultExportEntry::fromJson(o));
    co_return out;
}

QCoro::Task<VaultLock> HttpVaultRepository::lockStatus() {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("GET", kVaultBase + QStringLiteral("/lock")));
    const json::Object d = co_await std::move(task);
    co_return VaultLock::fromJson(d);
}

// The enabled flag is always sent; method and pin go along only when given, so leaving them out
// says nothing about the ones already set.
QCoro::Task<VaultLock> HttpVaultRepository::setLock(bool enabled, std::optional<QString> method,
                                                    std::optional<QString> pin) {
    auto client = api_;
    json::Object body{{"enabled", enabled}};
    if (method) body.insert(QStringLiteral("method"), *method);
    if (pin) body.insert(QStringLiteral("pin"), *pin);
    auto task = vaultCall(client, vaultRequest("PUT", kVaultBase + QStringLiteral("/lock"), json::Value(body)));
    const json::Object d = co_await std::move(task);
    co_return VaultLock::fromJson(d);
}

// Returns no value and drops the reply, so a caller can learn of a rejected PIN only through an
// exception; finishing normally means accepted.
QCoro::Task<void> HttpVaultRepository::verifyLockPin(QString pin) {
    auto client = api_;
    auto task = vaultCall(client, vaultRequest("POST", kVaultBase + QStringLiteral("/lock/verify"),
                                               json::Value(json::Object{{"pin", pin}})));
    co_await std::move(task);
}
