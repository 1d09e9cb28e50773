/*
 * Adds extra JSON fields to sample reel records by list position, and maps a sample reel id to a
 * showroom slug. The two functions are linked only by convention: the record at index 0 gets a
 * showroom button without a target id, and its destination comes from the lookup by reel id. If
 * the samples are reordered, the indexes and the ids written here have to move together.
 */
#include "app/features/reels/actions/reel_action_samples.h"

#include "app/core/l10n/runtime_localizations.h"

// Writes into the caller's record, and an index outside 0 to 4 leaves that record as it was.
void addReelActionSampleFields(json::Object& r, int index) {
    // Holds the record by reference, so each call changes the caller's object directly.
    const auto put = [&r](const char* key, json::Value v) { r.insert(QString::fromLatin1(key), std::move(v)); };
    switch (index) {
        case 0:
            put("viewCount", qint64(12480));
            put("soundId", QStringLiteral("snd_oud_01"));
            put("soundTitle", tr2(QStringLiteral("عود عند الغروب"), QStringLiteral("Oud at dusk")));
            put("tags", json::Array{QStringLiteral("escrow"), QStringLiteral("safe_deals")});
            put("ctaType", QStringLiteral("SHOWROOM"));
            put("ctaLabel", tr2(QStringLiteral("زُر المعرض"), QStringLiteral("Visit the showroom")));
            break;
        case 1:
            // The description is written in the other language, so the panel offers "Translate".
            put("viewCount", qint64(3120));
            put("description", tr2(QStringLiteral("A handmade genuine leather bag from Khan el-Khalili, for work and travel."),
                                   tr2(QStringLiteral("حقيبة جلد طبيعي مصنوعة يدويًا في خان الخليلي، تصلح للعمل والسفر."), QStringLiteral("A handmade genuine leather bag from Khan el-Khalili, for work and travel."))));
            put("tags", json::Array{QStringLiteral("leather"), QStringLiteral("handmade"), QStringLiteral("khan_el_khalili")});
            put("ctaType", QStringLiteral("DEAL_TEMPLATE"));
            // The target is the shared sample product id from the header, so it must stay an id
            // that the sample products know.
            put("ctaTargetId", kReelSampleDealId);
            put("ctaLabel", tr2(QStringLiteral("اشترِ الآن"), QStringLiteral("Buy now")));
            break;
        case 2:
            put("viewCount", qint64(860));
            put("postKind", QStringLiteral("TESTIMONIAL"));
            // Goes with the TESTIMONIAL kind above; this record has no call to action.
            put("verifiedDealSellerId", QStringLiteral("seller_3"));
            put("description", tr2(QStringLiteral("وصلت الأدوات كما في الصور، والمبلغ بقي في الضمان حتى الاستلام."),
                                   QStringLiteral("The goods arrived as pictured, and the money stayed in escrow until delivery.")));
            break;
        case 3:
            put("viewCount", qint64(1045));
            put("ctaType", QStringLiteral("DEAL_TEMPLATE"));
            // This record sets a type and a target but no ctaLabel, unlike the other two records
            // with a call to action.
            put("ctaTargetId", kReelSampleSoldOutDealId);
            break;
        case 4:
            put("viewCount", qint64(2290));
            put("postKind", QStringLiteral("BUY_REQUEST"));
            put("authorUserId", QStringLiteral("user_buyer_7"));
            // A member's clip: it answers the first sample, has answers of its own and is
            // the second episode of a series, so its creator bar shows every chip.
            put("source", QStringLiteral("USER"));
            put("overlayText", tr2(QStringLiteral("اطلب الضمان في كل صفقة"), QStringLiteral("Ask for escrow on every deal")));
            put("overlayPos", QStringLiteral("TOP"));
            put("seriesId", QStringLiteral("series-1"));
            put("seriesTitle", tr2(QStringLiteral("أساسيات الضمان"), QStringLiteral("Escrow basics")));
            put("seriesPos", 2);
            // The same id that reelSampleCtaSlug tests for, so both must change if the first
            // sample is renamed.
            put("replyToReelId", QStringLiteral("reel_eg_001"));
            put("replyCount", 2);
            break;
        default: break;
    }
}

// The match is exact and case-sensitive; any other id gives none.
std::optional<QString> reelSampleCtaSlug(const QString& reelId) {
    // The first sample reel's showroom button opens its business's page.
    if (reelId == QLatin1String("reel_eg_001")) return QStringLiteral("nile-escrow");
    return std::nullopt;
}
