#include "app/features/creator_market/domain/creator_records.h"
#include "app/core/contracts/contract_read.h"

#include <QUrl>

#include <cmath>
#include <limits>

#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/router/web_hosts.h"

namespace creator_read {

std::optional<QString> s(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    return ContractRead::anyTextOf(v);
}

qint64 i(const json::Value& v) {
    if (v.isNumber()) {
        return ContractRead::wholeOf(v).value_or(0);
    }
    bool ok = false;
    const qint64 n = s(v).value_or(QString()).toLongLong(&ok, 10);
    return ok ? n : 0;
}

double d(const json::Value& v) {
    if (v.isNumber()) return v.toDouble().value_or(0.0);
    bool ok = false;
    const double n = s(v).value_or(QString()).toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0.0;
}

json::Object m(const json::Value& v) { return ContractRead::objectOrEmptyOf(v); }

std::vector<json::Object> l(const json::Value& v) { return ContractRead::objectsOf(v); }

bool flag(const json::Value& v) { return ContractRead::isTrueOf(v); }

QString id(const json::Value& v) { return s(v).value_or(QStringLiteral("null")); }

QString text(const json::Value& v, const QString& fallback) { return s(v).value_or(fallback); }

}  // namespace creator_read

namespace {

// Keys are ASCII literals: looked up as they are, no string built and no length counted per field.
template <std::size_t N>
const json::Value& creatorAt(const json::MemberReader& o, const char (&key)[N]) {
    return o[key];
}
template <std::size_t N>
const json::Value& creatorAt(const json::KeyedMembers& o, const char (&key)[N]) {
    return o[key];
}
template <std::size_t N>
const json::Value& creatorAt(const json::Object& o, const char (&key)[N]) {
    return json::MemberReader(o)[key];
}
template <class Members, std::size_t N>
std::optional<QString> creatorOpt(const Members& o, const char (&key)[N]) {
    return creator_read::s(creatorAt(o, key));
}

template <class T>
std::vector<T> creatorListOf(const json::Value& v) {
    return creator_read::items<T>(v);
}

}  // namespace

ClipProduct ClipProduct::fromJson(const json::Object& object) {
    static const json::KeySet keys{"id", "nameAr", "nameEn", "model", "videoCount"};
    const json::KeyedMembers o(object, keys);
    ClipProduct p;
    p.id = creator_read::id(creatorAt(o, "id"));
    p.nameAr = creatorOpt(o, "nameAr");
    p.nameEn = creatorOpt(o, "nameEn");
    p.model = creatorOpt(o, "model");
    p.videoCount = creator_read::i(creatorAt(o, "videoCount"));
    return p;
}

QString ClipProduct::label(bool arabic) const {
    const auto& first = arabic ? nameAr : nameEn;
    const auto& second = arabic ? nameEn : nameAr;
    QString name = first && !first->isEmpty() ? *first : second && !second->isEmpty() ? *second : QString();
    if (model && !model->isEmpty()) name += QStringLiteral(" · ") + *model;
    return name;
}

ClipCreator ClipCreator::fromJson(const json::Object& object) {
    static const json::KeySet keys{"publicId", "name", "avatarUrl"};
    const json::KeyedMembers o(object, keys);
    ClipCreator c;
    c.publicId = creatorOpt(o, "publicId");
    c.name = creator_read::text(creatorAt(o, "name"), QString());
    c.avatarUrl = creatorOpt(o, "avatarUrl");
    return c;
}

ClipCard ClipCard::fromJson(const json::Object& object) {
    // Read in one pass over the card's members: a market page has a thousand cards.
    static const json::KeySet keys{"id", "section", "status", "creator", "topic", "title", "previewUrl", "thumbnailUrl",
                                   "orientation", "durationSeconds", "copyPriceMinor", "exclusivePriceMinor", "currency",
                                   "priceFinal", "copiesSold", "expertBadge", "rejectionReason", "demandCount", "product"};
    const json::KeyedMembers o(object, keys);
    ClipCard c;
    c.id = creator_read::id(creatorAt(o, "id"));
    c.section = creator_read::text(creatorAt(o, "section"), c.section);
    c.status = creator_read::text(creatorAt(o, "status"), c.status);
    c.creator = ClipCreator::fromJson(creatorAt(o, "creator").toObject());  // empty when not an object
    c.topic = creatorOpt(o, "topic");
    c.title = creatorOpt(o, "title");
    c.previewUrl = creatorOpt(o, "previewUrl");
    c.thumbnailUrl = creatorOpt(o, "thumbnailUrl");
    c.orientation = creatorOpt(o, "orientation");
    if (const json::Value& duration = creatorAt(o, "durationSeconds"); !duration.isNull()) c.durationSeconds = creator_read::i(duration);
    c.copyPriceMinor = creatorOpt(o, "copyPriceMinor");
    c.exclusivePriceMinor = creatorOpt(o, "exclusivePriceMinor");
    c.currency = creator_read::text(creatorAt(o, "currency"), c.currency);
    c.priceFinal = creator_read::flag(creatorAt(o, "priceFinal"));
    c.copiesSold = creator_read::i(creatorAt(o, "copiesSold"));
    c.expertBadge = creator_read::flag(creatorAt(o, "expertBadge"));
    c.rejectionReason = creatorOpt(o, "rejectionReason");
    c.demandCount = creator_read::i(creatorAt(o, "demandCount"));
    if (const json::Value& product = creatorAt(o, "product"); product.isObject()) c.product = ClipProduct::fromJson(product.toObject());
    return c;
}

QString ClipCard::displayTitle(bool arabic) const {
    if (product) return product->label(arabic);
    return title.value_or(QString());
}

ClipDetail ClipDetail::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipDetail d;
    d.card = ClipCard::fromJson(object);
    d.isOwner = creator_read::flag(creatorAt(o, "isOwner"));
    d.isCreator = creator_read::flag(creatorAt(o, "isCreator"));
    const json::Object rating = creator_read::m(creatorAt(o, "creatorRating"));
    d.ratingAverage = creator_read::d(rating[QStringLiteral("average")]);
    d.ratingCount = creator_read::i(rating[QStringLiteral("count")]);
    for (const auto& h : creator_read::l(creatorAt(o, "history")))
        d.history.push_back({creator_read::text(creatorAt(h, "event"), QString()), creatorOpt(h, "priceMinor"), creatorOpt(h, "at")});
    if (const json::Value& purchase = creatorAt(o, "myPurchase"); purchase.isObject()) {
        const json::Object& p = purchase.toObject();
        d.myPurchase = ClipMyPurchase{creator_read::id(creatorAt(p, "id")), creator_read::text(creatorAt(p, "kind"), QString()),
                                      creator_read::text(creatorAt(p, "status"), QString()), creatorOpt(p, "holdUntil")};
    }
    if (const json::Value& offer = creatorAt(o, "myOffer"); offer.isObject()) {
        const json::Object& p = offer.toObject();
        d.myOffer = ClipMyOffer{creator_read::id(creatorAt(p, "id")), creator_read::text(creatorAt(p, "amountMinor"), QStringLiteral("0")),
                                creator_read::text(creatorAt(p, "status"), QString()), creatorOpt(p, "counterAmountMinor"),
                                creatorOpt(p, "counterMessage")};
    }
    return d;
}

ClipPurchase ClipPurchase::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipPurchase p;
    p.kind = creator_read::text(creatorAt(o, "kind"), p.kind);
    p.status = creator_read::text(creatorAt(o, "status"), p.status);
    p.priceMinor = creator_read::text(creatorAt(o, "priceMinor"), p.priceMinor);
    p.clip = ClipCard::fromJson(creator_read::m(creatorAt(o, "clip")));
    return p;
}

ClipOffer ClipOffer::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipOffer f;
    f.id = creator_read::id(creatorAt(o, "id"));
    f.listingId = creator_read::id(creatorAt(o, "listingId"));
    f.kind = creator_read::text(creatorAt(o, "kind"), f.kind);
    f.amountMinor = creator_read::text(creatorAt(o, "amountMinor"), f.amountMinor);
    f.status = creator_read::text(creatorAt(o, "status"), f.status);
    f.message = creatorOpt(o, "message");
    f.counterAmountMinor = creatorOpt(o, "counterAmountMinor");
    f.fromCorvel = creator_read::flag(creatorAt(o, "fromCorvel"));
    f.buyerName = creatorOpt(o, "buyerName");
    f.listPriceMinor = creatorOpt(o, "listPriceMinor");
    f.title = creatorOpt(o, "title");
    return f;
}

ClipApplication ClipApplication::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipApplication a;
    a.id = creator_read::id(creatorAt(o, "id"));
    a.priceMinor = creator_read::text(creatorAt(o, "priceMinor"), a.priceMinor);
    a.status = creator_read::text(creatorAt(o, "status"), a.status);
    const json::Object creator = creator_read::m(creatorAt(o, "creator"));
    a.creator = ClipCreator::fromJson(creator);
    a.message = creatorOpt(o, "message");
    a.rating = creator_read::d(creator[QStringLiteral("rating")]);
    a.ratingCount = creator_read::i(creator[QStringLiteral("ratingCount")]);
    a.soldCount = creator_read::i(creator[QStringLiteral("soldCount")]);
    const json::Value& samples = creator[QStringLiteral("samples")];
    if (samples.isArray())
        for (const auto& item : samples.toArray()) a.samples << creator_read::s(item).value_or(QStringLiteral("null"));
    return a;
}

ClipRequest ClipRequest::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipRequest r;
    r.id = creator_read::id(creatorAt(o, "id"));
    r.productName = creator_read::text(creatorAt(o, "productName"), QString());
    r.description = creator_read::text(creatorAt(o, "description"), QString());
    r.productAccess = creator_read::text(creatorAt(o, "productAccess"), r.productAccess);
    r.status = creator_read::text(creatorAt(o, "status"), r.status);
    r.deadline = creatorOpt(o, "deadline");
    r.budgetMinor = creatorOpt(o, "budgetMinor");
    r.allowMarketSale = creator_read::flag(creatorAt(o, "allowMarketSale"));
    r.direct = creator_read::flag(creatorAt(o, "direct"));
    r.applicants = creator_read::i(creatorAt(o, "applicants"));
    r.applied = creator_read::flag(creatorAt(o, "applied"));
    r.tradeId = creatorOpt(o, "tradeId");
    r.isMerchant = creator_read::flag(creatorAt(o, "isMerchant"));
    r.applications = creatorListOf<ClipApplication>(creatorAt(o, "applications"));
    r.readyVideos = creatorListOf<ClipCard>(creatorAt(o, "readyVideos"));
    return r;
}

ClipChallenge ClipChallenge::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    return ClipChallenge{creator_read::flag(creatorAt(o, "active")), creator_read::flag(creatorAt(o, "entered")), creator_read::i(creatorAt(o, "maxWinners"))};
}

CreatorEarnings CreatorEarnings::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    CreatorEarnings e;
    e.pendingMinor = creator_read::text(creatorAt(o, "pendingMinor"), e.pendingMinor);
    e.releasedMinor = creator_read::text(creatorAt(o, "releasedMinor"), e.releasedMinor);
    e.thisMonthMinor = creator_read::text(creatorAt(o, "thisMonthMinor"), e.thisMonthMinor);
    e.owedMinor = creator_read::text(creatorAt(o, "owedMinor"), e.owedMinor);
    e.salesCount = creator_read::i(creatorAt(o, "salesCount"));
    return e;
}

CreatorSale CreatorSale::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    CreatorSale s;
    s.listingId = creator_read::id(creatorAt(o, "listingId"));
    s.kind = creator_read::text(creatorAt(o, "kind"), s.kind);
    s.priceMinor = creator_read::text(creatorAt(o, "priceMinor"), s.priceMinor);
    s.commissionMinor = creator_read::text(creatorAt(o, "commissionMinor"), s.commissionMinor);
    s.netMinor = creator_read::text(creatorAt(o, "netMinor"), s.netMinor);
    s.status = creator_read::text(creatorAt(o, "status"), s.status);
    s.boughtByCorvel = creator_read::flag(creatorAt(o, "boughtByCorvel"));
    s.title = creatorOpt(o, "title");
    s.at = creatorOpt(o, "at");
    return s;
}

CreatorPage CreatorPage::fromJson(const json::Object& object, const QString& askedId) {
    const json::MemberReader o(object);
    CreatorPage p;
    p.publicId = creator_read::text(creatorAt(o, "publicId"), askedId);
    p.name = creator_read::text(creatorAt(o, "name"), QString());
    p.avatarUrl = creatorOpt(o, "avatarUrl");
    p.isExpert = creator_read::flag(creatorAt(o, "isExpert"));
    p.soldCount = creator_read::i(creatorAt(o, "soldCount"));
    const json::Object rating = creator_read::m(creatorAt(o, "rating"));
    p.ratingAverage = creator_read::d(rating[QStringLiteral("average")]);
    p.ratingCount = creator_read::i(rating[QStringLiteral("count")]);
    p.shareUrl = creator_read::text(creatorAt(o, "shareUrl"), creatorMarketWebOrigin());
    p.items = creatorListOf<ClipCard>(creatorAt(o, "items"));
    return p;
}

QString creatorMarketWebOrigin() { return QStringLiteral("https://") + web_hosts::creatorMarket; }

QString clipShareLink(const QString& listingId) {
    return creatorMarketWebOrigin() + QStringLiteral("/v/") + QString::fromLatin1(QUrl::toPercentEncoding(listingId));
}

CreatorOwnClip CreatorOwnClip::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    CreatorOwnClip c;
    c.id = creator_read::id(creatorAt(o, "id"));
    c.title = creator_read::text(creatorAt(o, "title"), QString());
    c.thumbnailUrl = creatorOpt(o, "thumbnailUrl");
    c.durationSeconds = creator_read::i(creatorAt(o, "durationSeconds"));
    c.status = creator_read::text(creatorAt(o, "status"), c.status);
    return c;
}

CreatorException::CreatorException(QString code, json::Object details, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("CreatorException(" + code + ")").toStdString()),
      code_(std::move(code)),
      details_(std::move(details)),
      outcome_(outcome) {}

QString creatorErrorCode(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const CreatorException& e) {
        return e.code();
    } catch (...) {
    }
    return {};
}
