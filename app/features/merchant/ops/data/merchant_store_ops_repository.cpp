/*
 * Holds the request helpers shared with the pay-code repository and, on top of them, the HTTP side
 * of alerts, stores and product collection. An operation goes from opsRequest through call() to
 * ops_http::data, which sends it, maps a failure and hands back the reply's `data` for parsing.
 * The error mapping is passed down as a function pointer: this repository gives its own codeOf,
 * which looks for one special reason before falling back on plainCode. The providers at the end
 * tie the lists to the repository and to the unread filter.
 */
#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"

#include "app/core/network/path_segment.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/ops/data/ops_http.h"
#include "app/core/network/mapped_send.h"

namespace ops_http {

// Sets only method, path and body; an operation with query values adds them to the returned
// request before sending it.
HttpRequest request(const char* method, QString path, std::optional<json::Value> body) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// The result refers into `data`, so the value passed in must outlive its use; the callers keep it
// in a named local or parameter.
const json::Object& record(const json::Value& data) {
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
    return data.toObject();
}

// Nothing is inserted between the parts, so the base must end with a slash and the tail bring its
// own. The refusal of an id is rethrown as MerchantDataException, so callers handle one exception
// type whether the id or the exchange failed.
QString idPath(const QString& base, const QString& id, const QString& tail, QString (*codeOf)(const HttpFailure&)) {
    try {
        return base + pathSegment(id) + tail;
    } catch (const HttpFailure& f) {
        throw MerchantDataException(codeOf(f));
    }
}

QCoro::Task<json::Value> data(std::shared_ptr<HttpClient> client, HttpRequest request, QString (*codeOf)(const HttpFailure&)) {
    // The lambda holds codeOf by reference, which is sound because the parameter and the sending
    // task both stay in this coroutine's frame until the wait is over.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& f) { return MerchantDataException(codeOf(f)); });
    HttpResponse reply = co_await std::move(sending);
    // Only the envelope is removed here; whether `data` has the right shape is left to the
    // callers, through record() or the list readers.
    co_return json::Value(reply.body.toObject().value(u"data"));
}

// Goes through the full exception just to take its code, which keeps the mapping rules in one
// place.
QString plainCode(const HttpFailure& failure) { return merchantDataExceptionOf(failure).code(); }

}  // namespace ops_http

namespace {

const QString kOpsNotifications = QStringLiteral("/api/v1/merchant/notifications");
const QString kOpsStores = QStringLiteral("/api/v1/merchant/stores");

using ops_http::record;

HttpRequest opsRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    return ops_http::request(method, std::move(path), std::move(body));
}

// Uses codeOf of this repository, so a refused id is mapped by the same rules as a failed
// exchange.
QString opsPath(const QString& base, const QString& id, const QString& tail = QString()) {
    return ops_http::idPath(base, id, tail, &ApiMerchantStoreOpsRepository::codeOf);
}

}  // namespace

// Reads error.reason ahead of error.code: {"error": {"code": "X", "reason":
// "critical_not_muteable"}} gives "critical_not_muteable", while another reason, a reason that is
// not text or a failure without a response gets its plain code.
QString ApiMerchantStoreOpsRepository::codeOf(const HttpFailure& failure) {
    if (const auto& reply = failure.response()) {
        const json::Value& error = reply->body[u"error"];
        const json::Value& reason = error[u"reason"];
        if (error.isObject() && reason.isString() && reason.toString() == QLatin1String("critical_not_muteable")) return reason.toString();
    }
    return ops_http::plainCode(failure);
}

QCoro::Task<json::Value> ApiMerchantStoreOpsRepository::call(HttpRequest request) {
    auto t = ops_http::data(client_, std::move(request), &ApiMerchantStoreOpsRepository::codeOf);
    co_return co_await std::move(t);
}

QCoro::Task<std::vector<MerchantNotification>> ApiMerchantStoreOpsRepository::fetchNotifications(bool unreadOnly) {
    HttpRequest r = opsRequest("GET", kOpsNotifications);
    // The flag is sent as text in both cases, and the filtering is left to the backend: the rows
    // that come back are not filtered again.
    r.query = {{QStringLiteral("unreadOnly"), unreadOnly ? QStringLiteral("true") : QStringLiteral("false")}};
    auto t = call(std::move(r));
    const json::Value data = co_await std::move(t);
    std::vector<MerchantNotification> out;
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::innermostOf(data, {"notifications", "items"}))) out.push_back(MerchantNotification::fromJson(o));
    co_return out;
}

QCoro::Task<void> ApiMerchantStoreOpsRepository::setMuted(QString category, bool muted) {
    // Muting and unmuting are the same POST and differ only in the `muted` flag.
    auto t = call(opsRequest("POST", kOpsNotifications + QStringLiteral("/mute"),
                             json::Value(json::Object{{QStringLiteral("category"), category}, {QStringLiteral("muted"), muted}})));
    co_await std::move(t);
}

QCoro::Task<void> ApiMerchantStoreOpsRepository::markRead(QString notificationId) {
    // The slash is added here because kOpsNotifications has none at its end: the id "n4" gives
    // "/api/v1/merchant/notifications/n4/read".
    auto t = call(opsRequest("POST", opsPath(kOpsNotifications + QLatin1Char('/'), notificationId, QStringLiteral("/read"))));
    co_await std::move(t);
}

QCoro::Task<std::vector<MerchantStore>> ApiMerchantStoreOpsRepository::fetchStores() {
    auto t = call(opsRequest("GET", kOpsStores));
    const json::Value data = co_await std::move(t);
    std::vector<MerchantStore> out;
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::innermostOf(data, {"stores", "items"}))) out.push_back(MerchantStore::fromJson(o));
    co_return out;
}

QCoro::Task<MerchantStore> ApiMerchantStoreOpsRepository::createStore(QString name, std::optional<QString> description) {
    json::Object body{{QStringLiteral("name"), name}};
    // Only an absent description leaves the key out; an empty one is sent as an empty string.
    if (description) body.insert(QStringLiteral("description"), *description);
    auto t = call(opsRequest("POST", kOpsStores, json::Value(std::move(body))));
    const json::Value data = co_await std::move(t);
    co_return MerchantStore::fromJson(record(data));
}

QCoro::Task<PublicStore> ApiMerchantStoreOpsRepository::fetchPublicStore(QString storeId) {
    auto t = call(opsRequest("GET", opsPath(QStringLiteral("/api/v1/merchant/public/store/"), storeId)));
    const json::Value data = co_await std::move(t);
    co_return PublicStore::fromJson(record(data));
}

QCoro::Task<CollectResult> ApiMerchantStoreOpsRepository::collectForProduct(QString templateId, CollectMethod method) {
    // Built before the request, so a refused id throws with no collection started.
    const QString path = opsPath(QStringLiteral("/api/v1/merchant/products/"), templateId, QStringLiteral("/collect"));
    auto t = call(opsRequest("POST", path, json::Value(json::Object{{QStringLiteral("method"), collectMethodWire(method)}})));
    const json::Value data = co_await std::move(t);
    // The requested method goes into the result together with the reply's record.
    co_return CollectResult::fromJson(method, record(data));
}

const di::Provider<std::shared_ptr<MerchantStoreOpsRepository>> merchantStoreOpsRepositoryProvider{
    "merchantStoreOpsRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<MerchantStoreOpsRepository> { return std::make_shared<ApiMerchantStoreOpsRepository>(ref.watch(dioProvider)); }};

const di::StateNotifierProvider<MerchantUnreadOnly> merchantUnreadOnlyProvider{
    "merchantUnreadOnlyProvider", [](di::Ref&) { return std::make_shared<MerchantUnreadOnly>(); }};

const di::FutureProvider<std::vector<MerchantNotification>> merchantNotificationsProvider{
    "merchantNotificationsProvider",
    [](di::Ref& ref) {
        // Watching the filter, not just reading it, ties the list to it: after set(true) the
        // alerts are fetched anew with unreadOnly "true".
        const bool unreadOnly = ref.watch(merchantUnreadOnlyProvider);
        return ref.watch(merchantStoreOpsRepositoryProvider)->fetchNotifications(unreadOnly);
    },
    true};

const di::FutureProvider<std::vector<MerchantStore>> merchantStoresProvider{
    "merchantStoresProvider", [](di::Ref& ref) { return ref.watch(merchantStoreOpsRepositoryProvider)->fetchStores(); }, true};

// Keyed by store id, so each public store has its own fetch and its own state.
const di::FutureProviderFamily<PublicStore, QString> publicStoreProvider{
    "publicStoreProvider", [](di::Ref& ref, const QString& id) { return ref.watch(merchantStoreOpsRepositoryProvider)->fetchPublicStore(id); },
    true};
