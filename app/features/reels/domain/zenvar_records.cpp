/*
 * Turns decoded JSON objects into the records of the social layer, with two grades of strictness.
 * Places and interests check value types themselves, skip entries that do not fit and fall back to
 * defaults. Persons, blocked members and deals go through ReelRead instead and ask for their id as
 * a required text. The discovery and connection lists pass their entries to ReelPerson::fromJson
 * through zenvarList, so a change to that reader reaches both.
 */
#include "app/features/reels/domain/zenvar_records.h"
#include "app/core/contracts/contract_read.h"

#include "app/features/reels/domain/feed_reel.h"

namespace {

QString zenvarTextOrEmpty(const json::Object& m, const char* key, const char* what) {
    return ReelRead::text(m, key, what).value_or(QString());
}

// Names ReelPerson as the record being read, so it suits only that record's counts; a count that
// is not there reads as 0.
qint64 zenvarCount(const json::Object& m, const char* key) {
    return ReelRead::number(m, key, "ReelPerson").value_or(0);
}

// A name that is present but not a text is shown as its text form.
QString zenvarPlaceName(const json::Object& m, const char* key, const QString& code) {
    const json::Value* v = m.find(key);
    // Only a missing or null name falls back to the code: an empty text stays empty, the number 12
    // becomes "12", and a list or object is shown as its JSON.
    if (!v || v->isNull()) return code;
    if (v->isString()) return v->toString();
    if (v->isNumber()) return QString::fromUtf8(v->numberText());
    if (v->isBool()) return v->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromUtf8(json::serialize(*v));
}

}  // namespace

const QStringList& reelCategoryCodes() {
    static const QStringList codes{QStringLiteral("ENTERTAINMENT"), QStringLiteral("COOKING"), QStringLiteral("SPORTS"),
                                   QStringLiteral("FAITH"),         QStringLiteral("EDUCATION"), QStringLiteral("TRAVEL"),
                                   QStringLiteral("TECH"),          QStringLiteral("FASHION"), QStringLiteral("CARS"),
                                   QStringLiteral("REAL_ESTATE"),   QStringLiteral("BUSINESS"), QStringLiteral("HEALTH"),
                                   QStringLiteral("FAMILY"),        QStringLiteral("SHOPPING")};
    return codes;
}

ReelPlaces ReelPlaces::fromJson(const json::Object& data) {
    ReelPlaces out;
    if (const json::Value& list = data.value(u"places"); list.isArray())
        for (const auto& item : list.toArray()) {
            if (!item.isObject()) continue;
            const json::Object& m = item.toObject();
            // The code is also the fallback for both names, so an entry whose code is not a text
            // is dropped, for example one with the number 7.
            if (!m.value(u"code").isString()) continue;
            const QString code = m.value(u"code").toString();
            out.places.push_back({code, zenvarPlaceName(m, "nameAr", code), zenvarPlaceName(m, "nameEn", code)});
        }
    if (const json::Value& mine = data.value(u"mine"); mine.isString()) out.mine = mine.toString();
    return out;
}

ReelInterests ReelInterests::fromJson(const json::Object& data) {
    ReelInterests out;
    const auto texts = [](const json::Value& v) {
        QStringList list;
        if (v.isArray())
            for (const auto& item : v.toArray())
                if (item.isString()) list << item.toString();
        return list;
    };
    out.categories = texts(data.value(u"categories"));
    // A list without a single text, such as [1, 2], is empty by now and gets the defaults too;
    // `mine` has no such fallback and may stay empty.
    if (out.categories.isEmpty()) out.categories = reelCategoryCodes();
    out.mine = texts(data.value(u"mine"));
    return out;
}

ReelPerson ReelPerson::fromJson(const json::Object& m) {
    ReelPerson p;
    p.userId = ReelRead::requiredText(m, "userId", "ReelPerson");
    p.displayName = zenvarTextOrEmpty(m, "displayName", "ReelPerson");
    p.avatarUrl = ReelRead::text(m, "avatarUrl", "ReelPerson");
    p.isVerified = ContractRead::isTrueOf(m.value(u"isVerified"));
    p.completedDeals = zenvarCount(m, "completedDeals");
    p.clipCount = zenvarCount(m, "clipCount");
    return p;
}

ReelDiscover ReelDiscover::fromJson(const json::Object& data) {
    // Filled by position: the three lists share one type, so a swapped order would still compile
    // and put people in the wrong list.
    return {zenvarList<ReelPerson>(data, "trusted"), zenvarList<ReelPerson>(data, "newVerified"),
            zenvarList<ReelPerson>(data, "suggested")};
}

ReelConnections ReelConnections::fromJson(const json::Object& data) {
    return {zenvarList<ReelPerson>(data, "connections"), zenvarList<ReelPerson>(data, "incoming")};
}

ReelBlockedKnight ReelBlockedKnight::fromJson(const json::Object& m) {
    return {ReelRead::requiredText(m, "userId", "ReelBlockedKnight"), zenvarTextOrEmpty(m, "displayName", "ReelBlockedKnight"),
            ReelRead::text(m, "avatarUrl", "ReelBlockedKnight")};
}

TestimonialDeal TestimonialDeal::fromJson(const json::Object& m) {
    return {ReelRead::requiredText(m, "tradeId", "TestimonialDeal"), zenvarTextOrEmpty(m, "title", "TestimonialDeal"),
            zenvarTextOrEmpty(m, "sellerName", "TestimonialDeal")};
}
