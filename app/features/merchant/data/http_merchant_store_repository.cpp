/*
 * Carries the merchant's store calls over HTTP: products, profile, showroom, deals, questions,
 * campaigns, adverts and clips. A method builds a request with storeRequest, or storeRequestFor
 * when an outside value enters the path, sends it through call(), and decodes the "data" member
 * that call() returns. File bytes take another way, through put() and a second client, to an
 * address that uploadIntent() obtained beforehand. Failed exchanges surface as
 * MerchantDataException with a short code chosen by codeOf(). What an absent or odd "data" means
 * is decided method by method: an empty result, a default or an exception.
 */
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "app/core/contracts/contract_read.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/merchant/data/merchant_store_repository.h"

#include "app/core/money/money_write.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/core/network/mapped_send.h"

namespace {


const QString kStoreTemplates = QStringLiteral("/api/v1/business/templates");
const QString kStoreCampaigns = QStringLiteral("/api/v1/business/campaigns");
const QString kStoreReels = QStringLiteral("/api/v1/business/reels");
const QString kStoreProfile = QStringLiteral("/api/v1/business/profile");
const QString kStoreQuestions = QStringLiteral("/api/v1/business/questions");
// Ends in a slash, unlike the roots above, so showroomDealPath appends the segment directly.
const QString kShowroomDeal = QStringLiteral("/api/v1/showroom/deal/");

// Every id enters a path as one segment; "", "." and ".." are refused before anything is sent.
QString templatePath(const QString& id) { return kStoreTemplates + QLatin1Char('/') + pathSegment(id); }
QString templatePinPath(const QString& id) { return templatePath(id) + QStringLiteral("/pin"); }
QString campaignPath(const QString& id) { return kStoreCampaigns + QLatin1Char('/') + pathSegment(id); }
QString reelPath(const QString& id) { return kStoreReels + QLatin1Char('/') + pathSegment(id); }
// The tail is appended as it stands, without pathSegment, so it has to be fixed text that starts
// with a slash: id "p1" and tail "/questions" give "/api/v1/showroom/deal/p1/questions".
QString showroomDealPath(const QString& id, const QString& tail = QString()) { return kShowroomDeal + pathSegment(id) + tail; }
QString ratingPhotosPath(const QString& id) {
    return QStringLiteral("/api/v1/reputation/trades/") + pathSegment(id) + QStringLiteral("/ratings/photos");
}

HttpRequest storeRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// A request whose path is made from outside values; a refused segment fails like an
// exchange that never took place.
template <class PathFn>
HttpRequest storeRequestFor(const char* method, PathFn path, std::optional<json::Value> body = std::nullopt) {
    // The path arrives as a function so that it is built inside this try. Built by the caller as a
    // plain argument, a refused segment would throw HttpFailure before the try was entered, and
    // callers that catch MerchantDataException would miss it. The function runs at once, so
    // lambdas that capture by reference are not kept.
    try {
        return storeRequest(method, path(), std::move(body));
    } catch (const HttpFailure& f) {
        throw MerchantDataException(HttpMerchantStoreRepository::codeOf(f));
    }
}

// Points into data and copies nothing, so the value passed in must outlive the pointer; callers
// keep it in a local of the coroutine.
const json::Object* objectOf(const json::Value& data) { return data.isObject() ? &data.toObject() : nullptr; }

// Despite the name the result can be empty: a value that is not a string comes back as an empty
// text, the same as an empty string. Callers therefore need one isEmpty() test for both cases.
QString nonEmptyText(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

json::Object clipBody(const QString& style, std::optional<qint64> variant) {
    json::Object body{{QStringLiteral("style"), style}};
    // The test is for presence, so variant 0 is sent as 0, and an unset variant leaves the key
    // out.
    if (variant) body.insert(QStringLiteral("variant"), *variant);
    return body;
}

}  // namespace

// Settings for the client that talks to upload addresses: 15 s to connect, 60 s to receive, 30 s
// idle, and replies capped at 1024 * 1024 = 1,048,576 bytes. The headers are replaced with an
// empty set, so the ones an upload needs are given on its own request.
HttpOptions merchantUploadClientOptions() {
    HttpOptions o;
    o.connectTimeoutMs = 15000;
    o.receiveTimeoutMs = 60000;
    o.idleTimeoutMs = 30000;
    o.maxReplyBytes = 1024 * 1024;
    o.headers = HttpHeaders{};
    return o;
}

// Takes two clients that must not be swapped: client serves the API calls, uploads serves put().
// The check is what put() consults before it lets an address through.
HttpMerchantStoreRepository::HttpMerchantStoreRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploads,
                                                         TransferAddressCheck check)
    : client_(std::move(client)), uploads_(std::move(uploads)), check_(std::move(check)) {}

// Picks the most specific code available. A 404 whose body holds an error code "sold_out" gives
// "sold_out", a 404 without one gives "not_found", and a 500 without one gives "unavailable", as
// does a failure with no reply at all. The order matters: testing the status first would hide the
// server's own code.
QString HttpMerchantStoreRepository::codeOf(const HttpFailure& failure) {
    if (const auto& reply = failure.response()) {
        const json::Value& error = reply->body.toObject().value(u"error");
        if (error.isObject()) {
            const json::Value& code = error.toObject().value(u"code");
            if (code.isString() && !code.toString().isEmpty()) return code.toString();
        }
        if (reply->status == 404) return QStringLiteral("not_found");
    }
    return QStringLiteral("unavailable");
}

QCoro::Task<json::Value> HttpMerchantStoreRepository::call(HttpRequest request) {
    // A local share of the client keeps it alive across the wait even if the repository is
    // destroyed meanwhile. The error mapping needs no member either, since codeOf is static.
    auto client = client_;
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& f) { return MerchantDataException(codeOf(f)); });
    HttpResponse reply = co_await std::move(sending);
    // Returned as a value of its own, because reply ends with this coroutine and a reference into
    // it would dangle.
    co_return json::Value(reply.body.toObject().value(u"data"));
}

// Callers fill in the headers and the body; the method and the address are set here and overwrite
// what the request held. The address is checked before anything is sent. A refused address and a
// failed transfer give the same code, "upload_failed", so a server's own error code does not reach
// the caller. The reply to a successful upload is ignored.
QCoro::Task<void> HttpMerchantStoreRepository::put(QString uploadUrl, HttpRequest request) {
    // Presigned addresses come from a reply: https only, and never with the session.
    if (!allowsTransfer(check_, uploadUrl)) throw MerchantDataException(QStringLiteral("upload_failed"));
    auto uploads = uploads_;
    request.method = "PUT";
    request.path = uploadUrl;
    try {
        auto t = uploads->send(std::move(request));
        co_await std::move(t);
    } catch (const HttpFailure&) {
        throw MerchantDataException(QStringLiteral("upload_failed"));
    }
}

// Products.

QCoro::Task<std::vector<MerchantProduct>> HttpMerchantStoreRepository::fetchProducts() {
    auto call1 = call(storeRequest("GET", kStoreTemplates));
    const json::Value data = co_await std::move(call1);
    std::vector<MerchantProduct> out;
    for (const json::Object& o : ContractRead::objectsOf(data)) out.push_back(MerchantProduct::fromJson(o));
    co_return out;
}

QCoro::Task<void> HttpMerchantStoreRepository::createProduct(MerchantProductDraft draft) {
    auto call2 = call(storeRequest("POST", kStoreTemplates, json::Value(draft.toJson(false))));
    co_await std::move(call2);
}

QCoro::Task<void> HttpMerchantStoreRepository::updateProduct(QString productId, MerchantProductDraft draft) {
    // toJson gets true here and false in createProduct, so the draft takes a different form for a
    // change than for a new product; the flag has to match the call.
    auto call3 = call(storeRequestFor("PATCH", [&] { return templatePath(productId); }, json::Value(draft.toJson(true))));
    co_await std::move(call3);
}

QCoro::Task<void> HttpMerchantStoreRepository::deactivateProduct(QString productId) {
    auto call4 = call(storeRequestFor("DELETE", [&] { return templatePath(productId); }));
    co_await std::move(call4);
}

QCoro::Task<void> HttpMerchantStoreRepository::pinProduct(QString productId) {
    auto call5 = call(storeRequestFor("PATCH", [&] { return templatePinPath(productId); }));
    co_await std::move(call5);
}

QCoro::Task<void> HttpMerchantStoreRepository::setProductActive(QString productId, bool active) {
    // Same method and address as updateProduct, but the body names isActive alone, so no draft is
    // needed to switch a product on or off.
    auto call6 = call(storeRequestFor("PATCH", [&] { return templatePath(productId); },
                                  json::Value(json::Object{{QStringLiteral("isActive"), active}})));
    co_await std::move(call6);
}

// First step of both kinds of upload: it announces type, size and name, and gets back the address
// to send the bytes to plus a handle for the stored file. handleKey names the reply field that
// holds the handle, "publicUrl" for product images and "objectKey" for adverts. The path is used
// as given, so it must be one of the fixed ones.
QCoro::Task<MerchantUploadIntent> HttpMerchantStoreRepository::uploadIntent(QString path, QString contentType, QString fileName,
                                                                           qint64 sizeBytes, QString handleKey) {
    const json::Object body{{QStringLiteral("contentType"), contentType}, {QStringLiteral("sizeBytes"), sizeBytes},
                            {QStringLiteral("filename"), fileName}};
    auto sent = call(storeRequest("POST", path, json::Value(body)));
    const json::Value data = co_await std::move(sent);
    const json::Object* o = objectOf(data);
    // Both fields have to be strings before an intent is returned; a reply with an address but no
    // handle would let the bytes be uploaded with nothing to refer to them by.
    if (!o || !o->value(u"uploadUrl").isString() || !o->value(handleKey).isString()) throw MerchantDataException(QStringLiteral("malformed"));
    co_return MerchantUploadIntent{o->value(u"uploadUrl").toString(), o->value(handleKey).toString()};
}

QCoro::Task<MerchantUploadIntent> HttpMerchantStoreRepository::createProductImageIntent(QString contentType, QString fileName,
                                                                                       qint64 sizeBytes) {
    return uploadIntent(kStoreTemplates + QStringLiteral("/image-intent"), contentType, fileName, sizeBytes, QStringLiteral("publicUrl"));
}

QCoro::Task<void> HttpMerchantStoreRepository::uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) {
    HttpRequest r;
    // The size is read before the bytes are moved into the body on the next line; in the other
    // order the header would describe a moved-from array.
    r.headers = {{"content-type", contentType.toUtf8()}, {"content-length", QByteArray::number(bytes.size())}};
    r.rawBody = std::move(bytes);  // one chunk
    auto sending = put(uploadUrl, std::move(r));
    co_await std::move(sending);
}

// Store profile.

QCoro::Task<std::optional<StoreProfile>> HttpMerchantStoreRepository::fetchStoreProfile() {
    auto call8 = call(storeRequest("GET", kStoreProfile));
    const json::Value data = co_await std::move(call8);
    // No object means there is no profile to show and gives an empty optional, while a failed
    // request still throws out of call(). The caller can tell the two apart.
    if (!data.isObject()) co_return std::nullopt;
    co_return StoreProfile::fromJson(data.toObject());
}

// Sends the object exactly as given, so the caller decides which keys the PATCH contains.
QCoro::Task<void> HttpMerchantStoreRepository::saveStoreProfile(json::Object changes) {
    auto call9 = call(storeRequest("PATCH", kStoreProfile, json::Value(std::move(changes))));
    co_await std::move(call9);
}

QCoro::Task<void> HttpMerchantStoreRepository::setOpeningHours(OpeningHours hours) {
    auto call10 = call(storeRequest("PUT", kStoreProfile + QStringLiteral("/hours"),
                               json::Value(json::Object{{QStringLiteral("hours"), openingHoursJson(hours)}})));
    co_await std::move(call10);
}

QCoro::Task<void> HttpMerchantStoreRepository::setAway(std::optional<QDateTime> until, std::optional<QString> note) {
    // Without an end time the key is still sent, as an explicit null. A given time is converted to
    // UTC first, so 15:00 at +03:00 goes out as 12:00:00.000Z.
    json::Object body{{QStringLiteral("until"), until ? json::Value(until->toUTC().toString(Qt::ISODateWithMs)) : json::Value(nullptr)}};
    if (const auto n = merchantTrimmedOrNone(note)) body.insert(QStringLiteral("note"), *n);
    auto call11 = call(storeRequest("PUT", kStoreProfile + QStringLiteral("/away"), json::Value(std::move(body))));
    co_await std::move(call11);
}

QCoro::Task<SellerLocation> HttpMerchantStoreRepository::fetchSellerLocation() {
    auto call12 = call(storeRequest("GET", kStoreProfile + QStringLiteral("/location")));
    const json::Value data = co_await std::move(call12);
    // Falls back to a default-built location, so a caller cannot tell from the type alone that
    // nothing was stored.
    if (!data.isObject()) co_return SellerLocation{};
    co_return SellerLocation::fromJson(data.toObject());
}

QCoro::Task<void> HttpMerchantStoreRepository::saveSellerLocation(std::optional<double> latitude, std::optional<double> longitude) {
    // Each coordinate is added by itself and tested for presence, so 0.0 is sent like any other
    // value and an unset one is left out.
    json::Object body;
    if (latitude) body.insert(QStringLiteral("geoLat"), *latitude);
    if (longitude) body.insert(QStringLiteral("geoLng"), *longitude);
    auto call13 = call(storeRequest("PATCH", kStoreProfile + QStringLiteral("/location"), json::Value(std::move(body))));
    co_await std::move(call13);
}

// Showroom.

QCoro::Task<PublicShowroom> HttpMerchantStoreRepository::fetchPublicShowroom(QString slug) {
    auto call14 = call(storeRequestFor("GET", [&] { return QStringLiteral("/api/v1/showroom/") + pathSegment(slug); }));
    const json::Value data = co_await std::move(call14);
    // Stricter than fetchStoreProfile: a showroom that was asked for by its slug must come back as
    // an object, so there is no empty result here.
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
    co_return PublicShowroom::fromJson(data.toObject());
}

QCoro::Task<std::optional<ReelDeal>> HttpMerchantStoreRepository::fetchReelDeal(QString productId) {
    HttpRequest request = storeRequestFor("GET", [&] { return showroomDealPath(productId); });
    // Sends directly instead of using call(), because call() reduces the failure to a code and the
    // status would be lost: a 404 with its own error code could no longer be recognised by
    // codeOf's "not_found". Everything except the 404 is then mapped as call() would map it.
    auto client = client_;
    HttpResponse reply;
    try {
        auto t = client->send(std::move(request));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        // The one read where a gone product is an answer, not a failure.
        if (f.status() == 404) co_return std::nullopt;
        throw MerchantDataException(codeOf(f));
    }
    const json::Value& data = reply.body.toObject().value(u"data");
    // A successful reply without an object counts the same as the 404 above: no deal for this
    // product.
    if (!data.isObject()) co_return std::nullopt;
    co_return ReelDeal::fromJson(data.toObject());
}

QCoro::Task<QStringList> HttpMerchantStoreRepository::fetchRatingPhotos(QString tradeId) {
    auto call15 = call(storeRequestFor("GET", [&] { return ratingPhotosPath(tradeId); }));
    const json::Value data = co_await std::move(call15);
    QStringList out;
    // Null means no photos and gives an empty list, but any other value that is not an object
    // throws. Inside the list the reading is lenient: "a", 5, "b" gives "a" and "b".
    if (data.isNull()) co_return out;
    if (!data.isObject()) throw MerchantReadError(QStringLiteral("data"));
    if (const json::Value& photos = data.toObject().value(u"photos"); photos.isArray())
        for (const json::Value& p : photos.toArray())
            if (p.isString()) out.append(p.toString());
    co_return out;
}

QCoro::Task<void> HttpMerchantStoreRepository::setRatingPhotos(QString tradeId, QStringList photoUrls) {
    // The whole list goes out in one PUT, so the caller passes all the photos that should be
    // there, not just the added ones. An empty list is sent as an empty array.
    json::Array list;
    for (const QString& u : photoUrls) list.push_back(u);
    auto call16 = call(storeRequestFor("PUT", [&] { return ratingPhotosPath(tradeId); },
                                  json::Value(json::Object{{QStringLiteral("photoUrls"), std::move(list)}})));
    co_await std::move(call16);
}

// Deals.

namespace {

// Draws the new deal's id out of a reply and never returns an empty one. The exception type
// depends on the fault: null or a missing id gives MerchantDataException "malformed", while a list
// or a plain value gives MerchantReadError, so a caller that catches one type does not get the
// other.
QString merchantTradeIdOf(const json::Value& data) {
    if (data.isNull()) throw MerchantDataException(QStringLiteral("malformed"));
    if (!data.isObject()) throw MerchantReadError(QStringLiteral("data"));
    const QString id = nonEmptyText(data.toObject(), u"tradeId");
    if (id.isEmpty()) throw MerchantDataException(QStringLiteral("malformed"));
    return id;
}

}  // namespace

QCoro::Task<QString> HttpMerchantStoreRepository::startDealFromCart(std::vector<CartItem> lines) {
    json::Array items;
    // A line contributes its product and quantity and no price, so an amount shown in the cart is
    // not part of the request.
    for (const CartItem& l : lines)
        items.push_back(json::Object{{QStringLiteral("templateId"), l.templateId}, {QStringLiteral("quantity"), l.quantity}});
    auto call17 = call(
        storeRequest("POST", QStringLiteral("/api/v1/trades/from-cart"), json::Value(json::Object{{QStringLiteral("items"), std::move(items)}})));
    const json::Value data = co_await std::move(call17);
    co_return merchantTradeIdOf(data);
}

QCoro::Task<QString> HttpMerchantStoreRepository::startDealFromTemplate(QString productId, std::optional<qint64> customAmountMinor,
                                                                        std::optional<QString> fromStatusId,
                                                                        std::optional<QString> note, qint64 quantity) {
    json::Object body{{QStringLiteral("templateId"), productId}};
    // Sent from 2 upwards: quantity 3 adds the key, quantity 1 leaves it out. The other optional
    // fields go by presence alone, so a custom amount of 0 is still sent.
    if (quantity > 1) body.insert(QStringLiteral("quantity"), quantity);
    if (customAmountMinor) body.insert(QStringLiteral("customAmount"), *customAmountMinor);
    if (note) body.insert(QStringLiteral("note"), *note);
    if (fromStatusId) body.insert(QStringLiteral("fromStatusId"), *fromStatusId);
    auto call18 = call(storeRequest("POST", QStringLiteral("/api/v1/trades/from-template"), json::Value(std::move(body))));
    const json::Value data = co_await std::move(call18);
    // Tested ahead of merchantTradeIdOf, so a list in the reply ends as "malformed" here, where
    // startDealFromCart would let MerchantReadError through.
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
    co_return merchantTradeIdOf(data);
}

QCoro::Task<ReadyDealInvite> HttpMerchantStoreRepository::createInviteDeal(QString productId) {
    auto call19 = call(storeRequestFor("POST", [&] { return templatePath(productId) + QStringLiteral("/deal"); }));
    const json::Value data = co_await std::move(call19);
    const json::Object* o = objectOf(data);
    if (!o) throw MerchantDataException(QStringLiteral("malformed"));
    // This reply spells its keys with underscores, unlike the "tradeId" read by merchantTradeIdOf,
    // so that helper cannot be used on it.
    ReadyDealInvite invite{nonEmptyText(*o, u"trade_id"), nonEmptyText(*o, u"share_link"), nonEmptyText(*o, u"public_trade_number")};
    // The id and the link are required, since an invitation is useless without them; the public
    // number may stay empty.
    if (invite.tradeId.isEmpty() || invite.shareLink.isEmpty()) throw MerchantDataException(QStringLiteral("malformed"));
    co_return invite;
}

QCoro::Task<void> HttpMerchantStoreRepository::inviteToDeal(QString tradeId, std::optional<QString> accountNumber,
                                                            std::optional<QString> phone) {
    // Exactly one of the two keys is sent, and the phone wins when both are given.
    const json::Object body = phone ? json::Object{{QStringLiteral("phone"), *phone}}
                                    : json::Object{{QStringLiteral("account_number"), accountNumber.value_or(QString())}};
    auto call20 = call(storeRequestFor("POST", [&] { return QStringLiteral("/api/v1/trades/") + pathSegment(tradeId) + QStringLiteral("/invite"); },
                                  json::Value(body)));
    co_await std::move(call20);
}

// Questions and restock.

QCoro::Task<BizQuestionsDto> HttpMerchantStoreRepository::fetchSellerQuestions() {
    auto call21 = call(storeRequest("GET", kStoreQuestions));
    const json::Value data = co_await std::move(call21);
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
    co_return BizQuestionsDto::fromJson(data.toObject());
}

QCoro::Task<void> HttpMerchantStoreRepository::answerQuestion(QString questionId, QString answer) {
    auto call22 = call(storeRequestFor("POST", [&] { return kStoreQuestions + QLatin1Char('/') + pathSegment(questionId) + QStringLiteral("/answer"); },
                                  json::Value(json::Object{{QStringLiteral("answer"), answer}})));
    co_await std::move(call22);
}

QCoro::Task<void> HttpMerchantStoreRepository::hideQuestion(QString questionId) {
    auto call23 = call(storeRequestFor("POST", [&] { return kStoreQuestions + QLatin1Char('/') + pathSegment(questionId) + QStringLiteral("/hide"); }));
    co_await std::move(call23);
}

QCoro::Task<std::vector<ShowroomQuestionDto>> HttpMerchantStoreRepository::fetchProductQuestions(QString productId) {
    auto call24 = call(storeRequestFor("GET", [&] { return showroomDealPath(productId, QStringLiteral("/questions")); }));
    const json::Value data = co_await std::move(call24);
    std::vector<ShowroomQuestionDto> out;
    // A reply without an object reads as no questions, whereas fetchSellerQuestions treats the
    // same reply as malformed.
    if (!data.isObject()) co_return out;
    out = ContractRead::list(data.toObject(), u"questions", [](const json::Object& q) {
        return ShowroomQuestionDto{ContractRead::str(q, u"question"), ContractRead::str(q, u"answer")};
    });
    co_return out;
}

QCoro::Task<void> HttpMerchantStoreRepository::askProductQuestion(QString productId, QString question) {
    auto call25 = call(storeRequestFor("POST", [&] { return showroomDealPath(productId, QStringLiteral("/questions")); },
                                  json::Value(json::Object{{QStringLiteral("question"), question}})));
    co_await std::move(call25);
}

QCoro::Task<bool> HttpMerchantStoreRepository::isWaitingForRestock(QString productId) {
    // Declared outside the try so that the decoding below is not covered by the catch. The request
    // is built inside it, so a refused product id also answers false, the same as a failed
    // exchange.
    json::Value data;
    try {
        auto call26 = call(storeRequestFor("GET", [&] { return showroomDealPath(productId, QStringLiteral("/notify-me")); }));
        data = co_await std::move(call26);
    } catch (const MerchantDataException&) {
        co_return false;  // unknown reads as not asked
    }
    co_return data.isObject() && ContractRead::boolean(data.toObject(), u"waiting");
}

QCoro::Task<void> HttpMerchantStoreRepository::notifyWhenAvailable(QString productId) {
    // Asking, signing up and signing off share one address, and the method alone tells them apart:
    // GET, POST and DELETE.
    auto call27 = call(storeRequestFor("POST", [&] { return showroomDealPath(productId, QStringLiteral("/notify-me")); }));
    co_await std::move(call27);
}

QCoro::Task<void> HttpMerchantStoreRepository::stopNotifyWhenAvailable(QString productId) {
    auto call28 = call(storeRequestFor("DELETE", [&] { return showroomDealPath(productId, QStringLiteral("/notify-me")); }));
    co_await std::move(call28);
}

// Campaigns, adverts and reel buttons.

QCoro::Task<std::vector<MerchantCampaign>> HttpMerchantStoreRepository::fetchCampaigns() {
    auto call29 = call(storeRequest("GET", kStoreCampaigns));
    const json::Value data = co_await std::move(call29);
    std::vector<MerchantCampaign> out;
    for (const json::Object& o : ContractRead::objectsOf(data)) out.push_back(MerchantCampaign::fromJson(o));
    co_return out;
}

QCoro::Task<void> HttpMerchantStoreRepository::startCampaign(qint64 budgetMinor, QString productId) {
    // The key is chosen inside this call and never shown to the caller. A retry that must repeat
    // the same key, so that the server can recognise it as the same order, has to go through
    // startCampaignKeyed with a key the caller keeps.
    return startCampaignKeyed(budgetMinor, std::move(productId), moneyKeyOr(QString()));
}

QCoro::Task<void> HttpMerchantStoreRepository::startCampaignKeyed(qint64 budgetMinor, QString productId, QString idempotencyKey) {
    HttpRequest r = storeRequest("POST", kStoreCampaigns,
                                 json::Value(json::Object{{QStringLiteral("templateId"), productId}, {QStringLiteral("budgetMinor"), budgetMinor}}));
    // Set on the finished request before it is moved into call(); r must not be touched after
    // that.
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto call30 = call(std::move(r));
    co_await std::move(call30);
}

QCoro::Task<void> HttpMerchantStoreRepository::setCampaignStatus(QString campaignId, QString status) {
    // Sends the status without an idempotency key and drops the reply. A cancellation that should
    // report its refund goes through cancelCampaign, which sends "CANCELLED" to the same address
    // with a key.
    auto call31 = call(storeRequestFor("PATCH", [&] { return campaignPath(campaignId); },
                                  json::Value(json::Object{{QStringLiteral("status"), status}})));
    co_await std::move(call31);
}

QCoro::Task<qint64> HttpMerchantStoreRepository::cancelCampaign(QString campaignId) {
    return cancelCampaignKeyed(std::move(campaignId), moneyKeyOr(QString()));
}

QCoro::Task<qint64> HttpMerchantStoreRepository::cancelCampaignKeyed(QString campaignId, QString idempotencyKey) {
    HttpRequest r = storeRequestFor("PATCH", [&] { return campaignPath(campaignId); },
                                    json::Value(json::Object{{QStringLiteral("status"), QStringLiteral("CANCELLED")}}));
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto call32 = call(std::move(r));
    const json::Value data = co_await std::move(call32);
    // Without an object the refund reads as 0, so 0 does not prove that the server reported a
    // refund of nothing.
    if (!data.isObject()) co_return qint64(0);
    co_return ContractRead::integerOf(data.toObject().value(u"refundedMinor"));
}

QCoro::Task<std::vector<MerchantAdvert>> HttpMerchantStoreRepository::fetchAdverts() {
    auto call33 = call(storeRequest("GET", kStoreReels));
    const json::Value data = co_await std::move(call33);
    std::vector<MerchantAdvert> out;
    for (const json::Object& o : ContractRead::objectsOf(data)) out.push_back(MerchantAdvert::fromJson(o));
    co_return out;
}

QCoro::Task<MerchantUploadIntent> HttpMerchantStoreRepository::createAdvertUploadIntent(QString contentType, QString fileName,
                                                                                       qint64 sizeBytes) {
    return uploadIntent(kStoreReels + QStringLiteral("/upload-intent"), contentType, fileName, sizeBytes, QStringLiteral("objectKey"));
}

QCoro::Task<void> HttpMerchantStoreRepository::uploadAdvertFile(QString uploadUrl, QString filePath, QString contentType) {
    const QFileInfo info(filePath);
    // Tested before the address is used. This is a runtime_error and not a MerchantDataException,
    // so a caller that catches only the latter does not see an unreadable file.
    if (!info.isFile() || !info.isReadable()) throw std::runtime_error("advert file cannot be read");
    HttpRequest r;
    // The length is taken from the file's size now, while the content is read later, so the file
    // must not change until the upload has ended.
    r.headers = {{"content-type", contentType.toUtf8()}, {"content-length", QByteArray::number(info.size())}};
    // Streamed from disk, opened afresh for the attempt.
    r.bodyStream = [filePath] {
        // The path is captured by copy, so the stream can be opened at any later moment without
        // relying on this coroutine's locals.
        auto* file = new QFile(filePath);
        file->open(QIODevice::ReadOnly);
        return static_cast<QIODevice*>(file);
    };
    auto sending = put(uploadUrl, std::move(r));
    co_await std::move(sending);
}

QCoro::Task<QString> HttpMerchantStoreRepository::commitAdvert(QString objectKey, std::optional<QString> title) {
    // Last of three steps: createAdvertUploadIntent gives the object key, uploadAdvertFile sends
    // the bytes, and this turns the key into an advert. The type is fixed to "PRODUCT", and a
    // title that trims away to nothing is left out.
    json::Object body{{QStringLiteral("objectKey"), objectKey}, {QStringLiteral("reelType"), QStringLiteral("PRODUCT")}};
    if (const auto t = merchantTrimmedOrNone(title)) body.insert(QStringLiteral("title"), *t);
    auto call35 = call(storeRequest("POST", kStoreReels, json::Value(std::move(body))));
    const json::Value data = co_await std::move(call35);
    const QString status = data.isObject() ? nonEmptyText(data.toObject(), u"moderationStatus") : QString();
    // A reply that names no status counts as "PENDING", so an advert is never taken as approved
    // for want of an answer.
    co_return status.isEmpty() ? QStringLiteral("PENDING") : status;
}

QCoro::Task<void> HttpMerchantStoreRepository::deleteAdvert(QString advertId) {
    auto call36 = call(storeRequestFor("DELETE", [&] { return reelPath(advertId); }));
    co_await std::move(call36);
}

// All four parameters are plain strings, so swapped arguments still compile. The advert's id goes
// into the path and the product's id into "ctaTargetId".
QCoro::Task<void> HttpMerchantStoreRepository::setReelDeal(QString cta, QString label, QString advertId, QString productId) {
    auto call37 = call(storeRequestFor("PATCH", [&] { return reelPath(advertId); },
                                  json::Value(json::Object{{QStringLiteral("cta"), cta},
                                                           {QStringLiteral("ctaTargetId"), productId},
                                                           {QStringLiteral("ctaLabel"), label}})));
    co_await std::move(call37);
}

QCoro::Task<void> HttpMerchantStoreRepository::setUserReelDeal(QString cta, QString reelId, std::optional<QString> templateId,
                                                               std::optional<QString> label) {
    // A missing product or label is sent as an explicit null instead of being left out, so the
    // body has the same three keys whatever is set.
    const json::Object body{{QStringLiteral("cta"), cta},
                            {QStringLiteral("ctaTargetId"), templateId ? json::Value(*templateId) : json::Value(nullptr)},
                            {QStringLiteral("ctaLabel"), label ? json::Value(*label) : json::Value(nullptr)}};
    auto call38 = call(storeRequestFor("PATCH", [&] { return QStringLiteral("/api/v1/reels/mine/") + pathSegment(reelId) + QStringLiteral("/deal"); },
                                  json::Value(body)));
    co_await std::move(call38);
}

// Visits and clips.

QCoro::Task<BizVisitsDto> HttpMerchantStoreRepository::fetchVisits() {
    HttpRequest r = storeRequest("GET", QStringLiteral("/api/v1/business/visits"));
    r.query = {{QStringLiteral("days"), QStringLiteral("7")}};
    auto call39 = call(std::move(r));
    const json::Value data = co_await std::move(call39);
    // An empty object stands in when the reply has none, so fromJson decides what a week without
    // figures looks like and nothing is thrown here.
    co_return BizVisitsDto::fromJson(data.isObject() ? data.toObject() : json::Object());
}

QCoro::Task<std::vector<ProductClipCandidate>> HttpMerchantStoreRepository::productClipCandidates() {
    auto call40 = call(storeRequest("GET", QStringLiteral("/api/v1/reels/from-product/candidates")));
    const json::Value data = co_await std::move(call40);
    std::vector<ProductClipCandidate> out;
    if (!data.isObject()) co_return out;
    // Entries that tryParse rejects are skipped one by one, so a single bad product does not cost
    // the merchant the whole list; the rest keep the order of the reply.
    if (const json::Value& list = data.toObject().value(u"products"); list.isArray())
        for (const json::Value& e : list.toArray())
            if (auto c = ProductClipCandidate::tryParse(e)) out.push_back(std::move(*c));
    co_return out;
}

QCoro::Task<ClipStylePreviews> HttpMerchantStoreRepository::clipStylePreviews(QString productId, qint64 variant) {
    HttpRequest r = storeRequestFor("POST", [&] { return QStringLiteral("/api/v1/reels/from-product/") + pathSegment(productId) + QStringLiteral("/previews"); },
                                    json::Value(json::Object{{QStringLiteral("variant"), variant}}));
    // This call waits up to 45 s for its reply. The limit is set on the request, so other calls
    // keep their own.
    r.receiveTimeoutMs = 45000;
    auto call41 = call(std::move(r));
    const json::Value data = co_await std::move(call41);
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("UNEXPECTED"));
    co_return ClipStylePreviews::fromJson(data.toObject());
}

QCoro::Task<QString> HttpMerchantStoreRepository::productToClip(QString productId, QString style, std::optional<qint64> variant) {
    HttpRequest r = storeRequestFor("POST", [&] { return QStringLiteral("/api/v1/reels/from-product/") + pathSegment(productId); },
                                    json::Value(clipBody(style, variant)));
    // Making a clip may take up to 300,000 ms, which is 5 minutes, and the coroutine stays
    // suspended all that time. The caller's page may be gone when it resumes.
    r.receiveTimeoutMs = 300000;
    auto call42 = call(std::move(r));
    const json::Value data = co_await std::move(call42);
    const json::Value& reelId = data.toObject().value(u"reelId");
    // The code is "UNEXPECTED" for the clip calls, not the "malformed" used above, so callers that
    // match on the code have to know both.
    if (!data.isObject() || !reelId.isString()) throw MerchantDataException(QStringLiteral("UNEXPECTED"));
    co_return reelId.toString();
}

// Takes the same body and the same 5 minute limit as productToClip but addresses an existing reel,
// so there is no new id to return and the reply is dropped.
QCoro::Task<void> HttpMerchantStoreRepository::remakeClip(QString reelId, QString style, std::optional<qint64> variant) {
    HttpRequest r = storeRequestFor("POST", [&] { return QStringLiteral("/api/v1/reels/mine/") + pathSegment(reelId) + QStringLiteral("/remake"); },
                                    json::Value(clipBody(style, variant)));
    r.receiveTimeoutMs = 300000;
    auto call43 = call(std::move(r));
    co_await std::move(call43);
}
