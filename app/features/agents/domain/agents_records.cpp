/*
 * Reads places and reviews out of JSON that may use camel or snake case names, and writes a new
 * review back to JSON. Small readers at the top turn one value into text, a number or a cleaned
 * comment; the records build on them, and the bundles build on the records. Entries without the
 * required ids are skipped and missing optional fields stay empty, but text that should be a
 * decimal number and is not throws AgentsFormatError. The place list leaves here sorted by
 * distance.
 */
#include "app/features/agents/domain/agents_records.h"
#include "app/core/contracts/contract_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/sort/stable_sort_records.h"

namespace agents {

std::optional<QString> trimmedOrNull(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Blank text counts as missing, so a placeId of "  " beside a place_id of "p7" gives "p7".
std::optional<QString> alias(const json::Object& o, const char* camel, const char* snake) {
    if (auto a = trimmedOrNull(o.value(QString::fromLatin1(camel)))) return a;
    return trimmedOrNull(o.value(QString::fromLatin1(snake)));
}

// Absent, null and other non-text values give nothing, while text that does not parse, blank text
// included, throws. Nothing here catches it, so one such value ends the reading of the whole list.
// Qt also parses "nan", which is why the sort has to deal with NaN.
std::optional<double> asDouble(const json::Value& v) {
    if (v.isNumber()) return v.toDouble();
    if (!v.isString()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) throw AgentsFormatError(v.toString());
    return d;
}

// Never fails on bad text, unlike asDouble: "12" gives 12, while "4.5", "abc" or a missing value
// gives 0.
qint64 asInt(const json::Value& v) {
    if (v.isNumber()) {
        return ContractRead::wholeOf(v).value_or(0);
    }
    if (!v.isString()) return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

std::optional<QString> sanitizeComment(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    QString out;
    const QString& in = v.toString();
    out.reserve(in.size());
    bool blank = false;
    for (QChar c : in) {
        const ushort u = c.unicode();
        const bool space = u < 32 || u == 127 || c.isSpace();
        if (space) {
            blank = true;
            continue;
        }
        // A run of blanks or control characters is only remembered, and written as one space
        // before the next visible character. Leading and trailing blanks therefore vanish: " a\n\n
        // b " becomes "a b".
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    if (out.isEmpty()) return std::nullopt;
    if (out.size() > kCommentLimit) {
        // Never split a surrogate pair: half a character is no text.
        qsizetype cut = kCommentLimit;
        // A high surrogate in the last kept position has its other half just past the cut, so the
        // cut moves back by one. The ellipsis is added afterwards, so the result can be one unit
        // longer than kCommentLimit.
        if (out.at(cut - 1).isHighSurrogate()) --cut;
        out = out.left(cut) + QChar(0x2026);
    }
    return out;
}

}  // namespace agents

using namespace agents;

std::optional<AgentPlace> AgentPlace::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    auto id = alias(o, "placeId", "place_id");
    if (!id) return std::nullopt;
    AgentPlace p;
    p.placeId = *id;
    p.placeName = alias(o, "placeName", "place_name");
    p.address = trimmedOrNull(o.value(u"address"));
    // Falls back to the snake case name only when the camel case one is absent or null. Unlike
    // alias, it takes blank text as present, which asDouble then rejects and asInt reads as 0.
    const auto pick = [&o](const char* camel, const char* snake) -> const json::Value& {
        const json::Value* c = o.find(camel);
        if (c && !c->isNull()) return *c;
        return o.value(QString::fromLatin1(snake));
    };
    p.distanceKm = asDouble(pick("distanceKm", "distance_km"));
    p.hours = trimmedOrNull(o.value(u"hours"));
    p.ratingAvg = asDouble(pick("ratingAvg", "rating_avg"));
    p.ratingCount = asInt(pick("ratingCount", "rating_count"));
    p.linesAvailable = asInt(pick("linesAvailable", "lines_available"));
    // Not kept, but a malformed coordinate is a malformed place.
    (void)asDouble(pick("geoLat", "geo_lat"));
    (void)asDouble(pick("geoLng", "geo_lng"));
    const json::Value& services = o.value(u"services");
    if (services.isArray())
        for (const json::Value& s : services.toArray())
            if (auto t = trimmedOrNull(s)) p.services.push_back(*t);
    return p;
}

void sortAgentPlacesByDistance(std::vector<AgentPlace>& places) {
    const auto key = [](const AgentPlace& p) {
        // NaN has no order: it sorts with the places that have no distance.
        if (!p.distanceKm || std::isnan(*p.distanceKm)) return std::numeric_limits<double>::infinity();
        return *p.distanceKm;
    };
    stableSortRecords(places, [&key](const AgentPlace& a, const AgentPlace& b) { return key(a) < key(b); });
}

NearbyAgentsBundle NearbyAgentsBundle::fromJson(const json::Value& data) {
    NearbyAgentsBundle b;
    if (!data.isObject()) return b;
    const json::Object& o = data.toObject();
    const json::Value* list = o.find("agents");
    // "items" is used only when "agents" is absent or null; an "agents" of another type gives an
    // empty bundle.
    if (!list || list->isNull()) list = &o.value(u"items");
    if (!list->isArray()) return b;
    for (const json::Value& item : list->toArray())
        if (auto p = AgentPlace::tryFromJson(item)) b.agents.push_back(std::move(*p));
    sortAgentPlacesByDistance(b.agents);
    return b;
}

std::optional<AgentReview> AgentReview::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    // Both ids must be non-blank text for the entry to count as a review, though neither is kept.
    if (!trimmedOrNull(o.value(u"id")) || !alias(o, "placeId", "place_id")) return std::nullopt;
    AgentReview r;
    // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed to int: 9
    // becomes 5, and -1 or a missing rating becomes 0.
    r.rating = int(std::clamp<qint64>(asInt(o.value(u"rating")), 0, 5));
    r.comment = sanitizeComment(o.value(u"comment"));
    return r;
}

std::vector<AgentReview> AgentReview::listFromJson(const json::Value& v) {
    std::vector<AgentReview> out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray())
        if (auto r = tryFromJson(item)) out.push_back(std::move(*r));
    return out;
}

AgentReviewsBundle AgentReviewsBundle::fromJson(const json::Value& data) {
    AgentReviewsBundle b;
    if (data.isObject()) b.reviews = AgentReview::listFromJson(data.toObject().value(u"reviews"));
    return b;
}

json::Value NewAgentReview::toJson() const {
    json::Object o{{QStringLiteral("rating"), json::Value(rating)}};
    // A blank comment is left out altogether instead of being sent as empty text.
    if (comment) {
        const QString t = comment->trimmed();
        if (!t.isEmpty()) o.insert(QStringLiteral("comment"), json::Value(t));
    }
    return json::Value(std::move(o));
}

// Returns a copy with one more rating worked into the average: 4.6 over 23 ratings plus a 5 gives
// 110.8 / 24, about 4.62. A negative count is taken as 0, so the divisor is at least 1, and a
// first rating of 5 gives exactly 5.
AgentPlace AgentPlace::withReview(int rating) const {
    AgentPlace p = *this;
    const double before = ratingAvg.value_or(0) * double(std::max<qint64>(ratingCount, 0));
    p.ratingCount = std::max<qint64>(ratingCount, 0) + 1;
    p.ratingAvg = (before + rating) / double(p.ratingCount);
    return p;
}
