/*
 * Implements the market's repository over HTTP. Each operation builds a request with the small
 * helpers, sends it through call(), and parses the `data` object of the reply into records or a
 * single text. CREATOR_CALL wraps that middle step: it declares `data`, awaits the call and turns
 * an HttpFailure raised while building or sending into a CreatorException. Operations that carry
 * an intent key pass it on, so a repeat of the same action can be recognised. Amounts in minor
 * units leave as decimal text.
 */
#include "app/features/creator_market/data/creator_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"

namespace {

const QString kCreatorBase = QStringLiteral("/api/v1/creator");

// Paths are given relative to the base: "/market" becomes "/api/v1/creator/market".
HttpRequest creatorGet(const QString& path, std::vector<std::pair<QString, QString>> query = {}) {
    HttpRequest r;
    r.method = "GET";
    r.path = kCreatorBase + path;
    r.query = std::move(query);
    return r;
}

// Without a body the request's body stays at its default instead of becoming an empty object. The
// method can be replaced, which is how updateListing sends a PATCH through the same builder.
HttpRequest creatorPost(const QString& path, std::optional<json::Object> body = std::nullopt, QByteArray method = "POST") {
    HttpRequest r;
    r.method = std::move(method);
    r.path = kCreatorBase + path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

// Takes the request by value and returns it, so it can wrap a creatorPost expression. A retry of
// one action has to pass the same key again; a new key makes it a new action to the server.
HttpRequest creatorKeyed(HttpRequest r, const QString& key) {
    r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
    return r;
}

// Leaves the field out when the value is unset or blank, so the server sees no empty text: " hi "
// is sent as "hi", while "   " adds nothing.
void creatorPutTrimmed(json::Object& o, const char* key, const std::optional<QString>& value) {
    if (!value) return;
    const QString t = value->trimmed();
    if (!t.isEmpty()) o.insert(QString::fromLatin1(key), t);
}

template <class T>
std::vector<T> creatorItems(const json::Object& data) {
    return ContractRead::listOf(data[QStringLiteral("items")], [](const json::Object& o) { return T::fromJson(o); });
}

// A field without usable text gives an empty string instead of an error, so callers that need the
// value must check for empty.
QString creatorDataText(const json::Object& data, const char* key) {
    return ContractRead::anyTextOrNullOf(data[QString::fromLatin1(key)]).value_or(QString());
}

}  // namespace

// Reads the code and details from a body shaped like {"error": {"code": "...", "details": {...}}}.
// Each part is checked by itself: a failure with no response, a body of another shape or an empty
// code keeps "unavailable", and details can be taken even when the code was not usable. The money
// outcome is worked out from the failure itself in every case.
CreatorException HttpCreatorRepository::toCreatorException(const HttpFailure& failure) {
    QString code = QStringLiteral("unavailable");
    json::Object details;
    if (failure.response() && failure.response()->body.isObject()) {
        const json::Value& error = failure.response()->body[QStringLiteral("error")];
        if (error.isObject()) {
            const json::Value& c = error[QStringLiteral("code")];
            if (c.isString() && !c.toString().isEmpty()) code = c.toString();
            const json::Value& d = error[QStringLiteral("details")];
            if (d.isObject()) details = d.toObject();
        }
    }
    return CreatorException(code, details, moneyOutcomeOf(failure));
}

QCoro::Task<json::Object> HttpCreatorRepository::call(HttpRequest request) {
    // The coroutine holds its own reference to the client, so the client outlives the request even
    // if the repository is released while waiting.
    std::shared_ptr<HttpClient> client = client_;
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& f) { return toCreatorException(f); });
    HttpResponse reply = co_await std::move(sending);
    // A successful reply with no content counts as an empty object, which lets operations that
    // ignore the data succeed. Any other body that is not an object, such as an array, is an
    // error.
    if (reply.body.isNull()) co_return json::Object();
    if (!reply.body.isObject()) throw CreatorReplyShapeError();
    co_return ContractRead::objectOrEmptyOf(reply.body[QStringLiteral("data")]);
}

// Path ids go through pathSegment inside each operation's body, so a refused id fails as the
// market's "unavailable" with nothing sent.
#define CREATOR_CALL(request_expr)                                \
    json::Object data;                                            \
    try {                                                         \
        auto creatorTask = call(request_expr);                    \
        data = co_await std::move(creatorTask);                   \
    } catch (const HttpFailure& f) {                              \
        throw toCreatorException(f);                              \
    }

QCoro::Task<std::vector<ClipCard>> HttpCreatorRepository::market(QString section, QString search,
                                                                 std::optional<QString> topic,
                                                                 std::optional<QString> orientation) {
    // The section is sent in every case, the other filters when they are given. A search of " cup
    // " goes out as q=cup, and a blank one adds no q at all. The limit and offset are fixed, so a
    // call returns at most the first page.
    std::vector<std::pair<QString, QString>> q{{QStringLiteral("section"), section}};
    if (!search.trimmed().isEmpty()) q.emplace_back(QStringLiteral("q"), search.trimmed());
    if (topic) q.emplace_back(QStringLiteral("topic"), *topic);
    if (orientation) q.emplace_back(QStringLiteral("orientation"), *orientation);
    q.emplace_back(QStringLiteral("limit"), QStringLiteral("30"));
    q.emplace_back(QStringLiteral("offset"), QStringLiteral("0"));
    CREATOR_CALL(creatorGet(QStringLiteral("/market"), q));
    co_return creatorItems<ClipCard>(data);
}

QCoro::Task<std::vector<ClipProduct>> HttpCreatorRepository::products(QString search) {
    // Unlike in market(), the search text is sent as typed, even when it is empty.
    CREATOR_CALL(creatorGet(QStringLiteral("/products"), {{QStringLiteral("q"), search}}));
    co_return creatorItems<ClipProduct>(data);
}

QCoro::Task<ClipDetail> HttpCreatorRepository::detail(QString listingId) {
    CREATOR_CALL(creatorGet(QStringLiteral("/listings/") + pathSegment(listingId)));
    co_return ClipDetail::fromJson(data);
}

QCoro::Task<CreatorPage> HttpCreatorRepository::creatorPage(QString publicId) {
    CREATOR_CALL(creatorGet(QStringLiteral("/c/") + pathSegment(publicId)));
    co_return CreatorPage::fromJson(data, publicId);
}

QCoro::Task<ClipChallenge> HttpCreatorRepository::challenge() {
    CREATOR_CALL(creatorGet(QStringLiteral("/challenge")));
    co_return ClipChallenge::fromJson(data);
}

QCoro::Task<ClipBuyResult> HttpCreatorRepository::buy(QString listingId, QString kind, QString requestKey) {
    // The key of a purchase travels in the body as requestKey, not in the Idempotency-Key header
    // that the other keyed operations use.
    json::Object body{{QStringLiteral("kind"), kind}, {QStringLiteral("requestKey"), moneyKeyOr(requestKey)}};
    CREATOR_CALL(creatorPost(QStringLiteral("/listings/") + pathSegment(listingId) + QStringLiteral("/buy"), body));
    Q_UNUSED(data);
    // A failed purchase has already left through an exception, so reaching this line is what
    // counts as bought; the reply's data is not read.
    co_return ClipBuyResult{true};
}

QCoro::Task<ClipBuyResult> HttpCreatorRepository::offer(QString listingId, QString kind, qint64 amountMinor, QString message,
                                                        QString key) {
    // As text the amount does not pass through a double, which holds whole numbers exactly up to
    // 2^53; 1250 is sent as "1250".
    json::Object body{{QStringLiteral("kind"), kind}, {QStringLiteral("amountMinor"), QString::number(amountMinor)}};
    creatorPutTrimmed(body, "message", message);
    CREATOR_CALL(creatorKeyed(creatorPost(QStringLiteral("/listings/") + pathSegment(listingId) + QStringLiteral("/offers"), body), key));
    // Making an offer does not by itself mean a purchase, so here the result follows the reply's
    // `purchased` flag.
    co_return ClipBuyResult{ContractRead::isTrueOf(data[QStringLiteral("purchased")])};
}

QCoro::Task<std::vector<ClipPurchase>> HttpCreatorRepository::purchases() {
    CREATOR_CALL(creatorGet(QStringLiteral("/purchases/mine"), {{QStringLiteral("limit"), QStringLiteral("50")}}));
    co_return creatorItems<ClipPurchase>(data);
}

QCoro::Task<void> HttpCreatorRepository::rate(QString purchaseId, int stars, QString comment) {
    json::Object body{{QStringLiteral("stars"), stars}};
    creatorPutTrimmed(body, "comment", comment);
    CREATOR_CALL(creatorPost(QStringLiteral("/purchases/") + pathSegment(purchaseId) + QStringLiteral("/rate"), body));
    Q_UNUSED(data);
}

QCoro::Task<void> HttpCreatorRepository::complain(QString purchaseId, QString text) {
    // The text goes out unchanged, without the trimming and blank check that the optional texts
    // get.
    json::Object body{{QStringLiteral("text"), text}};
    CREATOR_CALL(creatorPost(QStringLiteral("/purchases/") + pathSegment(purchaseId) + QStringLiteral("/complain"), body));
    Q_UNUSED(data);
}

QCoro::Task<QString> HttpCreatorRepository::downloadUrl(QString listingId) {
    CREATOR_CALL(creatorGet(QStringLiteral("/listings/") + pathSegment(listingId) + QStringLiteral("/download")));
    // Empty when the reply carries no url, so check the result before opening it.
    co_return creatorDataText(data, "url");
}

QCoro::Task<void> HttpCreatorRepository::report(QString listingId, QString kind, QString details) {
    json::Object body{{QStringLiteral("kind"), kind}};
    creatorPutTrimmed(body, "details", details);
    CREATOR_CALL(creatorPost(QStringLiteral("/listings/") + pathSegment(listingId) + QStringLiteral("/report"), body));
    Q_UNUSED(data);
}

QCoro::Task<std::vector<ClipOffer>> HttpCreatorRepository::offers(bool incoming) {
    CREATOR_CALL(creatorGet(incoming ? QStringLiteral("/offers/incoming") : QStringLiteral("/offers/mine")));
    co_return creatorItems<ClipOffer>(data);
}

QCoro::Task<void> HttpCreatorRepository::cancelOffer(QString offerId) {
    CREATOR_CALL(creatorPost(QStringLiteral("/offers/") + pathSegment(offerId) + QStringLiteral("/cancel")));
    Q_UNUSED(data);
}

QCoro::Task<void> HttpCreatorRepository::acceptCounter(QString offerId, QString key) {
    // The key wraps the finished request here; the path is still built inside the macro's try, so
    // a refused offer id is mapped as usual.
    CREATOR_CALL(creatorKeyed(creatorPost(QStringLiteral("/offers/") + pathSegment(offerId) + QStringLiteral("/accept-counter")), key));
    Q_UNUSED(data);
}

QCoro::Task<QString> HttpCreatorRepository::respond(QString offerId, QString action, std::optional<QString> counterMessage,
                                                    std::optional<qint64> counterAmountMinor, QString key) {
    json::Object body{{QStringLiteral("action"), action}};
    // The counter fields depend on whether they were passed, not on the action, so a caller leaves
    // them unset for answers that are not a counter-offer.
    if (counterAmountMinor) body.insert(QStringLiteral("counterAmountMinor"), QString::number(*counterAmountMinor));
    creatorPutTrimmed(body, "counterMessage", counterMessage);
    HttpRequest r;
    // The request is built before the macro because the key is added just for one action.
    // pathSegment can therefore throw outside the macro's own try, and this block gives that
    // failure the same mapping.
    try {
        r = creatorPost(QStringLiteral("/offers/") + pathSegment(offerId) + QStringLiteral("/respond"), body);
    } catch (const HttpFailure& f) {
        throw toCreatorException(f);
    }
    // Accepting charges the buyer: that one answer carries the key of its intent.
    if (action == QStringLiteral("ACCEPT")) r = creatorKeyed(std::move(r), key);
    // `key` was used just for the exact text "ACCEPT"; for any other action it is ignored.
    CREATOR_CALL(std::move(r));
    co_return creatorDataText(data, "status");
}

QCoro::Task<QString> HttpCreatorRepository::createListing(CreatorListingDraft draft) {
    json::Object body{{QStringLiteral("reelId"), json::Value(draft.reelId)}, {QStringLiteral("section"), draft.section}};
    // An existing product wins: with a productId the typed names are ignored. Otherwise a name
    // that is not blank describes a new product, and with neither the body has no product field.
    if (draft.productId) {
        body.insert(QStringLiteral("productId"), *draft.productId);
    } else if (draft.productName && !draft.productName->trimmed().isEmpty()) {
        json::Object product{{QStringLiteral("nameAr"), draft.productName->trimmed()}};
        // The English name and the model go inside newProduct, so they are sent just when the main
        // name is present.
        creatorPutTrimmed(product, "nameEn", draft.productNameEn);
        creatorPutTrimmed(product, "model", draft.productModel);
        body.insert(QStringLiteral("newProduct"), json::Value(std::move(product)));
    }
    if (draft.topic) body.insert(QStringLiteral("topic"), *draft.topic);
    if (draft.copyPriceMinor) body.insert(QStringLiteral("copyPriceMinor"), QString::number(*draft.copyPriceMinor));
    if (draft.exclusivePriceMinor) body.insert(QStringLiteral("exclusivePriceMinor"), QString::number(*draft.exclusivePriceMinor));
    body.insert(QStringLiteral("priceFinal"), json::Value(draft.priceFinal));
    body.insert(QStringLiteral("expertBadge"), json::Value(draft.expertBadge));
    // This field and the next go out as true whatever the draft holds, so a caller has to obtain
    // both statements from the user before calling.
    body.insert(QStringLiteral("selfShot"), json::Value(true));
    body.insert(QStringLiteral("peopleConsent"), json::Value(true));
    body.insert(QStringLiteral("challengeEntry"), json::Value(draft.challengeEntry));
    CREATOR_CALL(creatorPost(QStringLiteral("/listings"), body));
    // The id of the new listing, or an empty string if the reply has none.
    co_return creatorDataText(data, "id");
}

QCoro::Task<void> HttpCreatorRepository::updateListing(QString listingId, CreatorListingUpdate u) {
    json::Object body;
    // Each price has three states: left out when nothing is set, decimal text for a new price, and
    // JSON null when its clear flag is set. Null and a missing field are different messages, so a
    // price cannot be removed by just leaving it unset.
    if (u.copyPriceMinor) body.insert(QStringLiteral("copyPriceMinor"), QString::number(*u.copyPriceMinor));
    if (u.clearCopy) body.insert(QStringLiteral("copyPriceMinor"), json::Value());
    if (u.exclusivePriceMinor) body.insert(QStringLiteral("exclusivePriceMinor"), QString::number(*u.exclusivePriceMinor));
    if (u.clearExclusive) body.insert(QStringLiteral("exclusivePriceMinor"), json::Value());
    if (u.priceFinal) body.insert(QStringLiteral("priceFinal"), json::Value(*u.priceFinal));
    if (u.visibility) body.insert(QStringLiteral("visibility"), *u.visibility);
    CREATOR_CALL(creatorPost(QStringLiteral("/listings/") + pathSegment(listingId), body, "PATCH"));
    Q_UNUSED(data);
}

QCoro::Task<std::vector<ClipCard>> HttpCreatorRepository::myVideos() {
    CREATOR_CALL(creatorGet(QStringLiteral("/mine/videos")));
    co_return creatorItems<ClipCard>(data);
}

QCoro::Task<CreatorEarnings> HttpCreatorRepository::earnings() {
    CREATOR_CALL(creatorGet(QStringLiteral("/mine/earnings")));
    co_return CreatorEarnings::fromJson(data);
}

QCoro::Task<std::vector<CreatorSale>> HttpCreatorRepository::sales() {
    // Asks for up to 50 sales with no offset, so older ones beyond that limit are not fetched.
    CREATOR_CALL(creatorGet(QStringLiteral("/mine/sales"), {{QStringLiteral("limit"), QStringLiteral("50")}}));
    co_return creatorItems<CreatorSale>(data);
}

QCoro::Task<std::vector<ClipRequest>> HttpCreatorRepository::requests(bool mine) {
    // The flag chooses between two endpoints, the user's own requests and the open ones; the reply
    // has the same shape for both.
    CREATOR_CALL(creatorGet(mine ? QStringLiteral("/requests/mine") : QStringLiteral("/requests/open")));
    co_return creatorItems<ClipRequest>(data);
}

QCoro::Task<ClipRequest> HttpCreatorRepository::request(QString requestId) {
    CREATOR_CALL(creatorGet(QStringLiteral("/requests/") + pathSegment(requestId)));
    co_return ClipRequest::fromJson(data);
}

QCoro::Task<CreatorCreatedRequest> HttpCreatorRepository::createRequest(CreatorRequestDraft d) {
    json::Object body;
    if (d.targetCreatorPublicId) body.insert(QStringLiteral("targetCreatorPublicId"), *d.targetCreatorPublicId);
    if (d.templateId) body.insert(QStringLiteral("templateId"), *d.templateId);
    creatorPutTrimmed(body, "productName", d.productName);
    // The description is a required field: it is trimmed but still sent when nothing remains,
    // whereas a blank product name is dropped.
    body.insert(QStringLiteral("description"), d.description.trimmed());
    if (d.budgetMinor) body.insert(QStringLiteral("budgetMinor"), QString::number(*d.budgetMinor));
    body.insert(QStringLiteral("productAccess"), d.productAccess);
    body.insert(QStringLiteral("allowMarketSale"), json::Value(d.allowMarketSale));
    CREATOR_CALL(creatorPost(QStringLiteral("/requests"), body));
    // The reply carries more than the new id: the clips under readyVideos are returned with it, so
    // the caller can show them without a second call.
    CreatorCreatedRequest out;
    out.id = creatorDataText(data, "id");
    for (const auto& item : ContractRead::objectsOf(data[QStringLiteral("readyVideos")])) out.ready.push_back(ClipCard::fromJson(item));
    co_return out;
}

QCoro::Task<void> HttpCreatorRepository::apply(QString requestId, qint64 priceMinor, QString message) {
    // The price follows the same rule as the other amounts: 4500 minor units are sent as "4500".
    json::Object body{{QStringLiteral("priceMinor"), QString::number(priceMinor)}};
    creatorPutTrimmed(body, "message", message);
    CREATOR_CALL(creatorPost(QStringLiteral("/requests/") + pathSegment(requestId) + QStringLiteral("/apply"), body));
    Q_UNUSED(data);
}

QCoro::Task<void> HttpCreatorRepository::cancelRequest(QString requestId) {
    CREATOR_CALL(creatorPost(QStringLiteral("/requests/") + pathSegment(requestId) + QStringLiteral("/cancel")));
    Q_UNUSED(data);
}

QCoro::Task<QString> HttpCreatorRepository::choose(QString requestId, QString applicationId, QString key) {
    json::Object body{{QStringLiteral("applicationId"), applicationId}};
    // Choosing an applicant carries an intent key in the header, which applying and cancelling do
    // not, so repeats of one choice must reuse the same key.
    CREATOR_CALL(creatorKeyed(creatorPost(QStringLiteral("/requests/") + pathSegment(requestId) + QStringLiteral("/choose"), body), key));
    // Returns the id of the resulting trade, or an empty string when the reply does not give one.
    co_return creatorDataText(data, "tradeId");
}

#undef CREATOR_CALL
