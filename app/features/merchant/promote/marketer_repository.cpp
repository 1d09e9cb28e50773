/*
 * Talks to the marketer endpoints over HTTP and turns their JSON into the offers, promoters and
 * requests of the merchant's promotion pages. The API methods build a request with
 * `marketerRequest`, send it through `call`, which unwraps `data` and turns an `HttpFailure` into
 * a `MarketerException`, and the fetches then pass the list entries to the `fromJson` readers.
 * Offers and promoters are read leniently, with defaults for missing or odd values, while
 * promotion requests are read strictly. A second repository answers from fixed samples without any
 * network, and the provider at the end hands out the API one.
 */
#include "app/features/merchant/promote/marketer_repository.h"

#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/features/merchant/data/merchant_store_repository.h"

namespace {

// Snake case first, then camel case; null counts as absent.
const json::Value* marketerKey(const json::Object& o, const char* snake, const char* camel = nullptr) {
    // A null under the snake key falls through to the camel key, so `{"item_id": null, "itemId":
    // "x"}` gives "x". A non-null value of the wrong kind is still returned here and hides the
    // camel key; the typed readers then report it as absent.
    if (const json::Value* v = o.find(snake); v && !v->isNull()) return v;
    if (camel)
        if (const json::Value* v = o.find(camel); v && !v->isNull()) return v;
    return nullptr;
}

std::optional<QString> marketerText(const json::Object& o, const char* snake, const char* camel = nullptr) {
    const json::Value* v = marketerKey(o, snake, camel);
    if (v && v->isString()) return v->toString();
    return std::nullopt;
}

// Accepts a number or a text holding one: 750 and " 750 " both give 750, while "7.5", an empty
// text or a boolean gives nothing. A number that `toInt64` can't deliver also counts as absent, so
// bad amounts never raise an error here.
std::optional<qint64> marketerInteger(const json::Object& o, const char* snake, const char* camel = nullptr) {
    const json::Value* v = marketerKey(o, snake, camel);
    if (!v) return std::nullopt;
    if (v->isNumber()) {
        if (auto n = v->toInt64()) return n;
        return std::nullopt;
    }
    if (v->isString()) {
        bool ok = false;
        const qint64 n = v->toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// The list is `data` itself or `data.<key>`; object entries only.
std::vector<json::Object> marketerList(const json::Value& data, const char* key) {
    const json::Value& list = data.isArray() ? data : data[key];
    std::vector<json::Object> out;
    // Any other shape gives an empty list rather than a failure, so callers can't tell a missing
    // list from an empty one.
    if (!list.isArray()) return out;
    for (const json::Value& e : list.toArray())
        if (e.isObject()) out.push_back(e.toObject());
    return out;
}

// Strictly a text: absent gives none, any other kind fails the read.
std::optional<QString> marketerStrictText(const json::Object& o, const char* key) {
    // Looks the key up directly, not through `marketerKey`: an explicit null is a present value
    // that isn't a text, so it throws where the lenient readers would see nothing.
    const json::Value* v = o.find(key);
    if (!v) return std::nullopt;
    if (!v->isString()) throw MarketerException(QStringLiteral("malformed"));
    return v->toString();
}

// Picks the one code a caller sees, in order: the server's own non-empty `error.code`, then
// "not_found" for a 404 without one, then "unavailable". A failure that carries no response, and
// so no status, also ends as "unavailable".
QString marketerCodeOf(const HttpFailure& f) {
    if (const auto& reply = f.response()) {
        const json::Value& code = reply->body["error"]["code"];
        if (code.isString() && !code.toString().isEmpty()) return code.toString();
        if (reply->status == 404) return QStringLiteral("not_found");
    }
    return QStringLiteral("unavailable");
}

HttpRequest marketerRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// An id from outside enters a path as one segment, or nothing is sent.
QString marketerPath(const QString& base, const QString& id, const QString& tail) {
    try {
        return base + pathSegment(id) + tail;
    } catch (const HttpFailure& f) {
        // `pathSegment` refuses an id with an `HttpFailure`. It is translated here because this
        // runs before `call`, whose own catch wouldn't cover it.
        throw MarketerException(marketerCodeOf(f));
    }
}

}  // namespace

PromoteCommission PromoteCommission::fromJson(const json::Object& o) {
    PromoteCommission c;
    const QString mode = marketerText(o, "mode", "commissionMode").value_or(QString());
    // Only an exact, case-sensitive match is taken over; "pct" or a new server mode leaves `mode`
    // at "unknown". The amounts below are read whatever the mode.
    for (const char* known : {"FIXED", "PCT", "FIXED_PCT", "TIERED_QTY"})
        if (mode == QLatin1String(known)) c.mode = mode;
    c.fixedMinor = marketerInteger(o, "fixed_minor", "fixedMinor");
    c.pctBps = marketerInteger(o, "pct_bps", "pctBps");
    return c;
}

Promotable Promotable::fromJson(const json::Object& o) {
    Promotable p;
    p.id = marketerText(o, "id").value_or(QString());
    p.itemId = marketerText(o, "item_id", "itemId").value_or(QString());
    // Falling back to the field's own value keeps the default from the struct when the key is
    // absent or not a text.
    p.itemType = marketerText(o, "item_type", "itemType").value_or(p.itemType);
    p.promotionMode = marketerText(o, "promotion_mode", "promotionMode").value_or(p.promotionMode);
    // The commission as its own object, or flat on the offer.
    if (const json::Value* c = marketerKey(o, "commission"); c && c->isObject()) {
        p.commission = PromoteCommission::fromJson(c->toObject());
    } else {
        // Reached when `commission` is absent, null or not an object. The flat keys carry a
        // `commission` prefix, so `PromoteCommission::fromJson` can't read them, and the list of
        // known modes must be kept the same in both places.
        p.commission.mode = QStringLiteral("unknown");
        const QString mode = marketerText(o, "commission_mode", "commissionMode").value_or(QString());
        for (const char* known : {"FIXED", "PCT", "FIXED_PCT", "TIERED_QTY"})
            if (mode == QLatin1String(known)) p.commission.mode = mode;
        p.commission.fixedMinor = marketerInteger(o, "commission_fixed_minor", "commissionFixedMinor");
        p.commission.pctBps = marketerInteger(o, "commission_pct_bps", "commissionPctBps");
    }
    const json::Value* active = marketerKey(o, "is_active", "isActive");
    // Only an explicit `false` makes the offer inactive. A missing flag, a null, 0 or the text
    // "false" leaves it active.
    p.isActive = !(active && active->isBool() && !active->toBool());
    p.remainingQty = marketerInteger(o, "remaining_qty", "remainingQty");
    return p;
}

Promoter Promoter::fromJson(const json::Object& o) {
    Promoter p;
    p.id = marketerText(o, "id").value_or(QString());
    p.status = marketerText(o, "status").value_or(p.status);
    p.openCount = marketerInteger(o, "open_count", "openCount").value_or(0);
    p.marketerName = marketerText(o, "marketer_name");
    // The account id stands in when the name is absent, null or not a text. An empty text counts
    // as a name and is kept.
    if (!p.marketerName) p.marketerName = marketerText(o, "marketer_account_id");
    p.itemTitle = marketerText(o, "item_title");
    return p;
}

PromotionRequest PromotionRequest::fromJson(const json::Object& o) {
    PromotionRequest r;
    r.id = marketerStrictText(o, "id").value_or(QString());
    r.status = marketerStrictText(o, "status").value_or(r.status);
    r.marketerName = marketerStrictText(o, "marketer_name");
    // Read even when a name is present, so a malformed account id fails the entry in either case.
    const auto account = marketerStrictText(o, "marketer_account_id");
    if (!r.marketerName) r.marketerName = account;
    r.itemTitle = marketerStrictText(o, "item_title");
    return r;
}

// Shared by all API methods. The request is taken by value so that the coroutine frame owns it
// while suspended. Exceptions other than `HttpFailure` pass through unchanged.
QCoro::Task<json::Value> ApiMarketerRepository::call(HttpRequest request) {
    // A local copy of the shared pointer keeps the client alive until the reply arrives, even if
    // the repository is destroyed meanwhile.
    auto client = client_;
    HttpResponse reply;
    try {
        auto t = client->send(std::move(request));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw MarketerException(marketerCodeOf(f));
    }
    // Builds a value of its own, since `reply` ends with this coroutine.
    co_return json::Value(reply.body["data"]);
}

QCoro::Task<std::vector<Promotable>> ApiMarketerRepository::fetchMyPromotables() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/promotables")));
    const json::Value data = co_await std::move(sent);
    std::vector<Promotable> out;
    for (const json::Object& o : marketerList(data, "promotables")) out.push_back(Promotable::fromJson(o));
    co_return out;
}

QCoro::Task<std::vector<Promoter>> ApiMarketerRepository::fetchPromoters() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/promoters")));
    const json::Value data = co_await std::move(sent);
    std::vector<Promoter> out;
    for (const json::Object& o : marketerList(data, "promoters")) out.push_back(Promoter::fromJson(o));
    co_return out;
}

QCoro::Task<std::vector<PromotionRequest>> ApiMarketerRepository::fetchIncomingRequests() {
    HttpRequest r = marketerRequest("GET", QStringLiteral("/api/v1/marketer/promotion-requests"));
    r.query = {{QStringLiteral("role"), QStringLiteral("owner")}};
    auto sent = call(std::move(r));
    const json::Value data = co_await std::move(sent);
    std::vector<PromotionRequest> out;
    // A "malformed" exception from one entry leaves the loop and reaches the awaiting caller, so
    // no partial list is returned.
    for (const json::Object& o : marketerList(data, "requests")) out.push_back(PromotionRequest::fromJson(o));
    co_return out;
}

QCoro::Task<void> ApiMarketerRepository::upsertPromotable(std::optional<qint64> fixedMinor, QString mode, std::optional<qint64> pctBps,
                                                          QString itemId, QString promotionMode) {
    // The body is written with camel case keys, and the item type is fixed. `mode` and
    // `promotionMode` are sent as given, without a check against the known values.
    json::Object body{{QStringLiteral("itemType"), QStringLiteral("DEAL_TEMPLATE")},
                      {QStringLiteral("itemId"), itemId},
                      {QStringLiteral("commissionMode"), mode}};
    // An absent amount leaves its key out instead of sending null: mode "PCT" with 750 and no
    // fixed amount sends `commissionPctBps` alone.
    if (fixedMinor) body.insert(QStringLiteral("commissionFixedMinor"), *fixedMinor);
    if (pctBps) body.insert(QStringLiteral("commissionPctBps"), *pctBps);
    body.insert(QStringLiteral("promotionMode"), promotionMode);
    auto sent = call(marketerRequest("PUT", QStringLiteral("/api/v1/marketer/promotables"), json::Value(std::move(body))));
    // The returned data is dropped; the await is still needed, as it is how a refusal reaches the
    // caller as an exception.
    co_await std::move(sent);
}

QCoro::Task<void> ApiMarketerRepository::stopPromotable(QString promotableId) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/promotables/"), promotableId, QStringLiteral("/stop"));
    auto sent = call(marketerRequest("POST", path));
    co_await std::move(sent);
}

QCoro::Task<void> ApiMarketerRepository::decideRequest(QString requestId, bool accept) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/promotion-requests/"), requestId, QStringLiteral("/decide"));
    // The flag travels as a word: true sends `{"decision": "accept"}`, false sends "reject".
    auto sent = call(marketerRequest(
        "POST", path, json::Value(json::Object{{QStringLiteral("decision"), accept ? QStringLiteral("accept") : QStringLiteral("reject")}})));
    co_await std::move(sent);
}

QCoro::Task<std::vector<Promotable>> SampleMarketerRepository::fetchMyPromotables() {
    // The products mock's two samples: one by percentage, one by a fixed amount and stopped.
    const std::vector<MerchantProduct> products = MockMerchantStoreRepository::sampleProducts();
    // Both entries start from the struct defaults, so the first stays active and the second keeps
    // the promotion mode "OPEN". Reading `products[0]` requires at least one sample product.
    std::vector<Promotable> out(2);
    out[0].id = QStringLiteral("promo-1");
    out[0].itemId = products[0].id;
    out[0].commission.mode = QStringLiteral("PCT");
    out[0].commission.pctBps = 750;
    out[0].promotionMode = QStringLiteral("NEEDS_APPROVAL");
    out[1].id = QStringLiteral("promo-2");
    // With a single sample product there is no index 1, so a placeholder id is used instead of
    // reading past the end.
    out[1].itemId = products.size() > 1 ? products[1].id : QStringLiteral("p-none");
    out[1].commission.mode = QStringLiteral("FIXED");
    out[1].commission.fixedMinor = 2500;
    out[1].isActive = false;
    co_return out;
}

QCoro::Task<std::vector<Promoter>> SampleMarketerRepository::fetchPromoters() {
    // The status isn't set, so it stays "ACTIVE" and `isActive()` is true.
    Promoter p;
    p.id = QStringLiteral("mk-1");
    p.openCount = 42;
    p.marketerName = QStringLiteral("سارة المسوّقة");
    p.itemTitle = MockMerchantStoreRepository::sampleProducts()[0].title;
    co_return std::vector<Promoter>{p};
}

QCoro::Task<std::vector<PromotionRequest>> SampleMarketerRepository::fetchIncomingRequests() {
    // The first request keeps the default "PENDING" and can still be decided. The second is
    // already accepted and has neither name nor title, which gives the pages a case with both
    // absent.
    std::vector<PromotionRequest> out(2);
    out[0].id = QStringLiteral("req-1");
    out[0].marketerName = QStringLiteral("Omar Links");
    out[0].itemTitle = MockMerchantStoreRepository::sampleProducts()[0].title;
    out[1].id = QStringLiteral("req-2");
    out[1].status = QStringLiteral("ACCEPTED");
    co_return out;
}

// Always the API, "dev" included (there the promotions page shows its failure note).
std::shared_ptr<MarketerRepository> makeMarketerRepository(di::Ref& ref) { return std::make_shared<ApiMarketerRepository>(ref.watch(dioProvider)); }

// A namespace-scope `const` is internal to its file by default; the `extern` declaration in the
// header is what lets other files link to this one.
const di::Provider<std::shared_ptr<MarketerRepository>> marketerRepositoryProvider{"marketerRepositoryProvider",
                                                                                          makeMarketerRepository};
