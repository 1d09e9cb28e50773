/*
 * Builds the market's records from JSON objects. Each fromJson reads its fields by key through
 * ContractRead, handing over a fallback for text the record must have and leaving an optional
 * unset where absence has a meaning. Larger records reuse the smaller readers: a detail, a
 * purchase, a request and a creator page all build their cards with ClipCard::fromJson, which
 * reads the creator and product in turn. The remaining functions make the market's web links and
 * get the error code out of a caught exception.
 */
#include "app/features/creator_market/domain/creator_records.h"
#include "app/core/contracts/contract_read.h"

#include <QUrl>

#include <cmath>
#include <limits>

#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/router/web_hosts.h"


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
// Makes a reader for a single lookup, which suits small nested objects such as history rows. The
// reader is gone on return, so this relies on the returned reference not pointing into it.
template <std::size_t N>
const json::Value& creatorAt(const json::Object& o, const char (&key)[N]) {
    return json::MemberReader(o)[key];
}
// Works with all three kinds of source above, as the overload of creatorAt is chosen by the type
// of o. The optional lets a caller tell a missing text from one that was given.
template <class Members, std::size_t N>
std::optional<QString> creatorOpt(const Members& o, const char (&key)[N]) {
    return ContractRead::anyTextOrNullOf(creatorAt(o, key));
}

// T needs a static fromJson that takes the object alone, so CreatorPage, which also wants the
// asked id, cannot be read this way.
template <class T>
std::vector<T> creatorListOf(const json::Value& v) {
    return ContractRead::listOf(v, [](const json::Object& o) { return T::fromJson(o); });
}

}  // namespace

ClipProduct ClipProduct::fromJson(const json::Object& object) {
    // Built once, on the first call, and shared by later ones. A field added to this reader needs
    // its key in this set as well as a line below.
    static const json::KeySet keys{"id", "nameAr", "nameEn", "model", "videoCount"};
    const json::KeyedMembers o(object, keys);
    ClipProduct p;
    // The fallback is the word "null", not an empty text, so testing the id for emptiness does not
    // find a missing one.
    p.id = ContractRead::anyTextOf(creatorAt(o, "id"), QStringLiteral("null"));
    p.nameAr = creatorOpt(o, "nameAr");
    p.nameEn = creatorOpt(o, "nameEn");
    p.model = creatorOpt(o, "model");
    p.videoCount = ContractRead::wholeOrTextOf(creatorAt(o, "videoCount"));
    return p;
}

// Tries the name in the asked language, then the other one, treating an empty name like a missing
// one. With arabic true, an empty nameAr, nameEn "Kettle" and model "K2", the label is "Kettle ·
// K2".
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
    c.name = ContractRead::anyTextOf(creatorAt(o, "name"), QString());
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
    c.id = ContractRead::anyTextOf(creatorAt(o, "id"), QStringLiteral("null"));
    // The member still holds its default from the struct here. Passing it back as the fallback
    // keeps that default written in one place; the same is done wherever a reader hands over a
    // record's own field.
    c.section = ContractRead::anyTextOf(creatorAt(o, "section"), c.section);
    c.status = ContractRead::anyTextOf(creatorAt(o, "status"), c.status);
    c.creator = ClipCreator::fromJson(creatorAt(o, "creator").toObject());  // empty when not an object
    c.topic = creatorOpt(o, "topic");
    c.title = creatorOpt(o, "title");
    c.previewUrl = creatorOpt(o, "previewUrl");
    c.thumbnailUrl = creatorOpt(o, "thumbnailUrl");
    c.orientation = creatorOpt(o, "orientation");
    // Tested for null first so that a missing length stays unset instead of becoming a number.
    if (const json::Value& duration = creatorAt(o, "durationSeconds"); !duration.isNull()) c.durationSeconds = ContractRead::wholeOrTextOf(duration);
    c.copyPriceMinor = creatorOpt(o, "copyPriceMinor");
    c.exclusivePriceMinor = creatorOpt(o, "exclusivePriceMinor");
    c.currency = ContractRead::anyTextOf(creatorAt(o, "currency"), c.currency);
    c.priceFinal = ContractRead::isTrueOf(creatorAt(o, "priceFinal"));
    c.copiesSold = ContractRead::wholeOrTextOf(creatorAt(o, "copiesSold"));
    c.expertBadge = ContractRead::isTrueOf(creatorAt(o, "expertBadge"));
    c.rejectionReason = creatorOpt(o, "rejectionReason");
    c.demandCount = ContractRead::wholeOrTextOf(creatorAt(o, "demandCount"));
    // Set only for a real object: displayTitle prefers a product whenever one is set, so a blank
    // product made from null would hide the card's own title.
    if (const json::Value& product = creatorAt(o, "product"); product.isObject()) c.product = ClipProduct::fromJson(product.toObject());
    return c;
}

// The title is used only when there is no product; it does not stand in for a product whose label
// is empty.
QString ClipCard::displayTitle(bool arabic) const {
    if (product) return product->label(arabic);
    return title.value_or(QString());
}

ClipDetail ClipDetail::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipDetail d;
    // The card's fields lie beside the detail's own at the top level, so the same object is read a
    // second time, as a card.
    d.card = ClipCard::fromJson(object);
    d.isOwner = ContractRead::isTrueOf(creatorAt(o, "isOwner"));
    d.isCreator = ContractRead::isTrueOf(creatorAt(o, "isCreator"));
    // A missing rating is read as an empty object, so the two lookups below need no test of their
    // own.
    const json::Object rating = ContractRead::objectOrEmptyOf(creatorAt(o, "creatorRating"));
    d.ratingAverage = ContractRead::realOrTextOf(rating[QStringLiteral("average")]);
    d.ratingCount = ContractRead::wholeOrTextOf(rating[QStringLiteral("count")]);
    // Rows are added in the order they arrive; nothing is sorted here. The values fill the row by
    // position, so they must follow the order of its members.
    for (const auto& h : ContractRead::objectsOf(creatorAt(o, "history")))
        d.history.push_back({ContractRead::anyTextOf(creatorAt(h, "event"), QString()), creatorOpt(h, "priceMinor"), creatorOpt(h, "at")});
    // Left unset unless an object was sent, so a set myPurchase means that the answer carried a
    // purchase. Its values are given by position: three of them are plain texts, and swapping two
    // would still compile.
    if (const json::Value& purchase = creatorAt(o, "myPurchase"); purchase.isObject()) {
        const json::Object& p = purchase.toObject();
        d.myPurchase = ClipMyPurchase{ContractRead::anyTextOf(creatorAt(p, "id"), QStringLiteral("null")), ContractRead::anyTextOf(creatorAt(p, "kind"), QString()),
                                      ContractRead::anyTextOf(creatorAt(p, "status"), QString()), creatorOpt(p, "holdUntil")};
    }
    // The same rule as for the purchase. The two counter fields stay optional, so an offer without
    // a counter is distinct from one countered with an amount of "0".
    if (const json::Value& offer = creatorAt(o, "myOffer"); offer.isObject()) {
        const json::Object& p = offer.toObject();
        d.myOffer = ClipMyOffer{ContractRead::anyTextOf(creatorAt(p, "id"), QStringLiteral("null")), ContractRead::anyTextOf(creatorAt(p, "amountMinor"), QStringLiteral("0")),
                                ContractRead::anyTextOf(creatorAt(p, "status"), QString()), creatorOpt(p, "counterAmountMinor"),
                                creatorOpt(p, "counterMessage")};
    }
    return d;
}

ClipPurchase ClipPurchase::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipPurchase p;
    p.kind = ContractRead::anyTextOf(creatorAt(o, "kind"), p.kind);
    p.status = ContractRead::anyTextOf(creatorAt(o, "status"), p.status);
    p.priceMinor = ContractRead::anyTextOf(creatorAt(o, "priceMinor"), p.priceMinor);
    // Here the card is nested under "clip", unlike in ClipDetail. Without it the purchase is still
    // returned, with a card made of fallbacks.
    p.clip = ClipCard::fromJson(ContractRead::objectOrEmptyOf(creatorAt(o, "clip")));
    return p;
}

ClipOffer ClipOffer::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipOffer f;
    f.id = ContractRead::anyTextOf(creatorAt(o, "id"), QStringLiteral("null"));
    f.listingId = ContractRead::anyTextOf(creatorAt(o, "listingId"), QStringLiteral("null"));
    f.kind = ContractRead::anyTextOf(creatorAt(o, "kind"), f.kind);
    // Amounts stay as text and are not checked while reading. An unreadable one therefore reaches
    // the formatting code unchanged, where clipPrice shows a dash for it.
    f.amountMinor = ContractRead::anyTextOf(creatorAt(o, "amountMinor"), f.amountMinor);
    f.status = ContractRead::anyTextOf(creatorAt(o, "status"), f.status);
    f.message = creatorOpt(o, "message");
    f.counterAmountMinor = creatorOpt(o, "counterAmountMinor");
    f.fromCorvel = ContractRead::isTrueOf(creatorAt(o, "fromCorvel"));
    f.buyerName = creatorOpt(o, "buyerName");
    f.listPriceMinor = creatorOpt(o, "listPriceMinor");
    f.title = creatorOpt(o, "title");
    return f;
}

ClipApplication ClipApplication::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipApplication a;
    a.id = ContractRead::anyTextOf(creatorAt(o, "id"), QStringLiteral("null"));
    a.priceMinor = ContractRead::anyTextOf(creatorAt(o, "priceMinor"), a.priceMinor);
    a.status = ContractRead::anyTextOf(creatorAt(o, "status"), a.status);
    // Kept as an object because the rating, the counts and the samples are sent inside the creator
    // but stored on the application; ClipCreator takes only the id, name and avatar from it.
    const json::Object creator = ContractRead::objectOrEmptyOf(creatorAt(o, "creator"));
    a.creator = ClipCreator::fromJson(creator);
    a.message = creatorOpt(o, "message");
    a.rating = ContractRead::realOrTextOf(creator[QStringLiteral("rating")]);
    a.ratingCount = ContractRead::wholeOrTextOf(creator[QStringLiteral("ratingCount")]);
    a.soldCount = ContractRead::wholeOrTextOf(creator[QStringLiteral("soldCount")]);
    const json::Value& samples = creator[QStringLiteral("samples")];
    // An item without text is added as "null" and not skipped, so the list keeps the length and
    // positions of the array.
    if (samples.isArray())
        for (const auto& item : samples.toArray()) a.samples << ContractRead::anyTextOrNullOf(item).value_or(QStringLiteral("null"));
    return a;
}

ClipRequest ClipRequest::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    ClipRequest r;
    r.id = ContractRead::anyTextOf(creatorAt(o, "id"), QStringLiteral("null"));
    r.productName = ContractRead::anyTextOf(creatorAt(o, "productName"), QString());
    r.description = ContractRead::anyTextOf(creatorAt(o, "description"), QString());
    r.productAccess = ContractRead::anyTextOf(creatorAt(o, "productAccess"), r.productAccess);
    r.status = ContractRead::anyTextOf(creatorAt(o, "status"), r.status);
    r.deadline = creatorOpt(o, "deadline");
    r.budgetMinor = creatorOpt(o, "budgetMinor");
    r.allowMarketSale = ContractRead::isTrueOf(creatorAt(o, "allowMarketSale"));
    r.direct = ContractRead::isTrueOf(creatorAt(o, "direct"));
    r.applicants = ContractRead::wholeOrTextOf(creatorAt(o, "applicants"));
    r.applied = ContractRead::isTrueOf(creatorAt(o, "applied"));
    r.tradeId = creatorOpt(o, "tradeId");
    r.isMerchant = ContractRead::isTrueOf(creatorAt(o, "isMerchant"));
    // Each entry goes through its own type's reader, so applications and ready videos follow the
    // same fallbacks as they do elsewhere.
    r.applications = creatorListOf<ClipApplication>(creatorAt(o, "applications"));
    r.readyVideos = creatorListOf<ClipCard>(creatorAt(o, "readyVideos"));
    return r;
}

ClipChallenge ClipChallenge::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    // Filled by position: active and entered are both flags, so swapping them would compile and go
    // unnoticed.
    return ClipChallenge{ContractRead::isTrueOf(creatorAt(o, "active")), ContractRead::isTrueOf(creatorAt(o, "entered")), ContractRead::wholeOrTextOf(creatorAt(o, "maxWinners"))};
}

CreatorEarnings CreatorEarnings::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    CreatorEarnings e;
    e.pendingMinor = ContractRead::anyTextOf(creatorAt(o, "pendingMinor"), e.pendingMinor);
    e.releasedMinor = ContractRead::anyTextOf(creatorAt(o, "releasedMinor"), e.releasedMinor);
    e.thisMonthMinor = ContractRead::anyTextOf(creatorAt(o, "thisMonthMinor"), e.thisMonthMinor);
    e.owedMinor = ContractRead::anyTextOf(creatorAt(o, "owedMinor"), e.owedMinor);
    e.salesCount = ContractRead::wholeOrTextOf(creatorAt(o, "salesCount"));
    return e;
}

// The price, commission and net are each read as sent. The net is not worked out from the other
// two, so nothing here checks that they add up.
CreatorSale CreatorSale::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    CreatorSale s;
    s.listingId = ContractRead::anyTextOf(creatorAt(o, "listingId"), QStringLiteral("null"));
    s.kind = ContractRead::anyTextOf(creatorAt(o, "kind"), s.kind);
    s.priceMinor = ContractRead::anyTextOf(creatorAt(o, "priceMinor"), s.priceMinor);
    s.commissionMinor = ContractRead::anyTextOf(creatorAt(o, "commissionMinor"), s.commissionMinor);
    s.netMinor = ContractRead::anyTextOf(creatorAt(o, "netMinor"), s.netMinor);
    s.status = ContractRead::anyTextOf(creatorAt(o, "status"), s.status);
    s.boughtByCorvel = ContractRead::isTrueOf(creatorAt(o, "boughtByCorvel"));
    s.title = creatorOpt(o, "title");
    s.at = creatorOpt(o, "at");
    return s;
}

// Takes the id the page was asked for, so that a page sent without one still carries an id that
// can be used to ask again.
CreatorPage CreatorPage::fromJson(const json::Object& object, const QString& askedId) {
    const json::MemberReader o(object);
    CreatorPage p;
    p.publicId = ContractRead::anyTextOf(creatorAt(o, "publicId"), askedId);
    p.name = ContractRead::anyTextOf(creatorAt(o, "name"), QString());
    p.avatarUrl = creatorOpt(o, "avatarUrl");
    p.isExpert = ContractRead::isTrueOf(creatorAt(o, "isExpert"));
    p.soldCount = ContractRead::wholeOrTextOf(creatorAt(o, "soldCount"));
    const json::Object rating = ContractRead::objectOrEmptyOf(creatorAt(o, "rating"));
    p.ratingAverage = ContractRead::realOrTextOf(rating[QStringLiteral("average")]);
    p.ratingCount = ContractRead::wholeOrTextOf(rating[QStringLiteral("count")]);
    // Without a link of its own the page shares the market's front address, so the field holds a
    // link and not an empty text.
    p.shareUrl = ContractRead::anyTextOf(creatorAt(o, "shareUrl"), creatorMarketWebOrigin());
    p.items = creatorListOf<ClipCard>(creatorAt(o, "items"));
    return p;
}

// Ends without a slash; clipShareLink relies on this when it adds "/v/".
QString creatorMarketWebOrigin() { return QStringLiteral("https://") + web_hosts::creatorMarket; }

// The id is percent-encoded so that it stays a single path segment: "a/b" becomes "a%2Fb". The
// encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
QString clipShareLink(const QString& listingId) {
    return creatorMarketWebOrigin() + QStringLiteral("/v/") + QString::fromLatin1(QUrl::toPercentEncoding(listingId));
}

CreatorOwnClip CreatorOwnClip::fromJson(const json::Object& object) {
    const json::MemberReader o(object);
    CreatorOwnClip c;
    c.id = ContractRead::anyTextOf(creatorAt(o, "id"), QStringLiteral("null"));
    c.title = ContractRead::anyTextOf(creatorAt(o, "title"), QString());
    c.thumbnailUrl = creatorOpt(o, "thumbnailUrl");
    // Not optional here, unlike the card's length, so there is no null test and a missing length
    // cannot be told apart afterwards.
    c.durationSeconds = ContractRead::wholeOrTextOf(creatorAt(o, "durationSeconds"));
    c.status = ContractRead::anyTextOf(creatorAt(o, "status"), c.status);
    return c;
}

// The base class is initialised before the members, so the message is built while code still holds
// its text; only then is code moved into code_. Moving it any earlier would leave the message
// without the code.
CreatorException::CreatorException(QString code, json::Object details, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("CreatorException(" + code + ")").toStdString()),
      code_(std::move(code)),
      details_(std::move(details)),
      outcome_(outcome) {}

// Rethrowing is how the type behind an exception_ptr is found. A null pointer must be turned away
// first, as it cannot be rethrown. Any other exception is swallowed and gives an empty code, so
// callers should read empty as "not a market error" and not as success.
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
