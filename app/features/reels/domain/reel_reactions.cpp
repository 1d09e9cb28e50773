/*
 * Reads the list of reaction types and works out what to show for a reel while local changes lie
 * over the values from its record. ReactionTypesResponse finds the list in one of several reply
 * shapes, reads each entry through ReactionType, then sorts and removes duplicates. The functions
 * in reel_reactions take the overlays and the reel's own values as arguments and change neither;
 * an overlay entry, found by a key made of reel id and code, wins over the reel's value.
 */
#include "app/features/reels/domain/reel_reactions.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/features/reels/domain/feed_reel.h"

namespace {

// Tries the keys in order and skips blank or non-text values, so a blank "code" beside a "type" of
// "HELPFUL" gives "HELPFUL".
QString reactionText(const json::Object& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const json::Value* v = map.find(key);
        if (v && v->isString() && !v->toString().trimmed().isEmpty()) return v->toString().trimmed();
    }
    return {};
}

// Takes the first key with a readable number, sent as a number or as text: "7" gives 7 and "1.5"
// gives 1.5. Unreadable values pass on to the next key.
std::optional<double> reactionNumber(const json::Object& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const json::Value* v = map.find(key);
        if (!v) continue;
        std::optional<double> n;
        if (v->isNumber()) {
            n = v->toDouble();
        } else if (v->isString()) {
            const QString s = v->toString().trimmed();
            bool ok = false;
            const qint64 i = s.toLongLong(&ok);
            if (ok) n = double(i);
            else {
                const double d = s.toDouble(&ok);
                if (ok) n = d;
            }
        }
        if (!n) continue;
        // Text such as "inf" parses as a double, so it gets this far. It throws and does not try
        // the next key, and ReactionTypesResponse then drops the entry.
        if (!std::isfinite(*n)) throw ReelFormatError("ReactionType number must be finite");
        return n;
    }
    return std::nullopt;
}

// A lower number is preferred: HELPFUL is 0, WILL_TRY is 3, and a code not in the list gets 5,
// after all listed ones.
int reactionPreference(const QString& code) {
    static const QStringList order{QStringLiteral("HELPFUL"), QStringLiteral("BUSINESS_USEFUL"), QStringLiteral("SAVED_ME_MONEY"),
                                   QStringLiteral("WILL_TRY"), kReactionLike};
    const int i = int(order.indexOf(code));
    return i < 0 ? int(order.size()) : i;
}

}  // namespace

// Only the code is required; missing texts stay empty and missing numbers keep their defaults.
ReactionType ReactionType::fromJson(const json::Object& map) {
    ReactionType t;
    t.code = reactionText(map, {"code", "reactionCode", "type"});
    if (t.code.isEmpty()) throw ReelFormatError("ReactionType.code must be a non-empty string");
    t.category = reactionText(map, {"category", "categoryCode", "category_code"});
    t.emoji = reactionText(map, {"emoji", "icon", "glyph"});
    t.labelAr = reactionText(map, {"labelAr", "label_ar"});
    t.labelEn = reactionText(map, {"labelEn", "label_en"});
    // An order beyond an int's range is no order.
    if (const auto n = reactionNumber(map, {"sortOrder", "sort_order"}); n && std::fabs(*n) < 2147483648.0) t.sortOrder = int(std::trunc(*n));
    if (const auto n = reactionNumber(map, {"rankWeight", "rank_weight"})) t.rankWeight = *n;
    return t;
}

json::Object ReactionType::toJson() const {
    return json::Object{{QStringLiteral("code"), code},           {QStringLiteral("category"), category},
                        {QStringLiteral("emoji"), emoji},         {QStringLiteral("labelAr"), labelAr},
                        {QStringLiteral("labelEn"), labelEn},     {QStringLiteral("sortOrder"), json::Value(qint64(sortOrder))},
                        {QStringLiteral("rankWeight"), json::Value(rankWeight)}};
}

// Any language code that begins with "ar", in either case, prefers the Arabic label. If the
// preferred label is blank the other one is used, and the code is the last resort.
QString ReactionType::localizedLabel(const QString& languageCode) const {
    const QString ar = labelAr.trimmed();
    const QString en = labelEn.trimmed();
    const QString preferred = languageCode.toLower().startsWith(QLatin1String("ar")) ? ar : en;
    if (!preferred.isEmpty()) return preferred;
    if (!ar.isEmpty()) return ar;
    if (!en.isEmpty()) return en;
    return code;
}

size_t qHash(const ReactionType& t, size_t seed) {
    return qHashMulti(seed, t.code, t.category, t.emoji, t.labelAr, t.labelEn, t.sortOrder, t.rankWeight);
}

ReactionTypesResponse ReactionTypesResponse::fromJson(const json::Object& map) {
    ReactionTypesResponse out;
    const json::Value* success = map.find("success");
    // Only an explicit false counts as failure; a missing or mistyped flag is success.
    out.success = !(success && success->isBool() && !success->toBool());
    const json::Value* data = map.find("data");
    // Without a usable "data" the reply itself is searched, so the list may sit at the top level.
    const json::Value payload = (data && !data->isNull()) ? *data : json::Value(map);
    json::Array list;
    if (payload.isArray()) {
        list = payload.toArray();
    } else if (payload.isObject()) {
        for (const char* key : {"types", "reactionTypes", "reactions", "items"}) {
            const json::Value* v = payload.toObject().find(key);
            // The first key that holds an array wins, even when that array is empty.
            if (v && v->isArray()) {
                list = v->toArray();
                break;
            }
        }
    }
    std::vector<ReactionType> read;
    for (const auto& item : list) {
        if (!item.isObject()) continue;
        // Caught per entry, so one bad type does not lose the others.
        try {
            read.push_back(ReactionType::fromJson(item.toObject()));
        } catch (const ReelFormatError&) {
        }
    }
    // Must come before duplicates are removed, since the first entry of a code is the one kept: a
    // code listed with orders 5 and 2 keeps the 2. Being stable, the sort lets the earlier entry
    // win when order and code are both equal.
    std::stable_sort(read.begin(), read.end(), [](const ReactionType& a, const ReactionType& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.code < b.code;
    });
    QStringList seen;
    for (auto& t : read) {
        if (seen.contains(t.code)) continue;
        // Copy the code before the entry is moved out.
        seen << t.code;
        out.types.push_back(std::move(t));
    }
    return out;
}

// `sequence` is left out, so overlays that differ only in it hash alike.
size_t qHash(const ReactionOverlay& o, size_t seed) { return qHashMulti(seed, o.count, o.reacted, o.pending); }
size_t qHash(const RepostOverlay& o, size_t seed) { return qHashMulti(seed, o.isReposted, o.repostCount, o.pending); }

namespace reel_reactions {

// Must match the prefix built in activeCodesIn. The bar ends the id, so reel "r1" does not pick up
// the key "r12|HELPFUL".
QString keyFor(const QString& reelId, const QString& code) { return reelId + QLatin1Char('|') + code; }

// Maps each active code to its sequence. The reel's own reactions start at 0; an overlay then adds
// or renumbers its code, or removes it when the reaction was taken back.
QMap<QString, int> activeCodesIn(const ReactionOverlays& overlays, const QString& reelId, const QStringList& myReactions) {
    QMap<QString, int> active;
    for (const auto& code : myReactions) active.insert(code, 0);
    const QString prefix = reelId + QLatin1Char('|');
    // Keys sort, so the reel's keys sit together from the prefix on.
    for (auto it = overlays.lowerBound(prefix); it != overlays.end() && it.key().startsWith(prefix); ++it) {
        const QString code = it.key().mid(prefix.size());
        if (it->reacted) active.insert(code, it->sequence);
        else active.remove(code);
    }
    return active;
}

// The highest sequence wins, and the preference order settles ties. Own reactions HELPFUL and
// WILL_TRY are both 0, so HELPFUL is chosen; an overlay with WILL_TRY at 3 turns that round.
// Nothing active gives nothing.
std::optional<QString> selectedCodeIn(const ReactionOverlays& overlays, const QString& reelId, const QStringList& myReactions) {
    const auto active = activeCodesIn(overlays, reelId, myReactions);
    std::optional<QString> best;
    int bestSeq = 0;
    for (auto it = active.begin(); it != active.end(); ++it) {
        const bool better = !best || it.value() > bestSeq ||
                            (it.value() == bestSeq && (reactionPreference(it.key()) < reactionPreference(*best) ||
                                                       (reactionPreference(it.key()) == reactionPreference(*best) && it.key() < *best)));
        if (better) {
            best = it.key();
            bestSeq = it.value();
        }
    }
    return best;
}

bool reactedFor(const ReactionOverlays& overlays, const QString& reelId, const QString& code, const QStringList& myReactions) {
    const auto it = overlays.find(keyFor(reelId, code));
    return it != overlays.end() ? it->reacted : myReactions.contains(code);
}

// The overlay's count is a full total that replaces the reel's count, not a difference to add.
qint64 countFor(const ReactionOverlays& overlays, const QString& reelId, const QString& code, qint64 reelCount) {
    const auto it = overlays.find(keyFor(reelId, code));
    return it != overlays.end() ? it->count : reelCount;
}

// Corrects by one only if the overlay differs from the reel's flag; once they agree, the reel's
// count already includes the change. 10 saves with a new bookmark show 11, and 0 with one removed
// stays 0.
qint64 shownSaveCount(qint64 reelSaveCount, bool reelBookmarked, const std::optional<BookmarkOverlay>& overlay) {
    if (!overlay || overlay->bookmarked == reelBookmarked) return std::max<qint64>(0, reelSaveCount);
    return std::max<qint64>(0, reelSaveCount + (overlay->bookmarked ? 1 : -1));
}

}  // namespace reel_reactions
