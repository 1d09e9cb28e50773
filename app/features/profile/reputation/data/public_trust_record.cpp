/*
 * Loads the public trust record of an account and builds its link and picture name. The provider
 * chooses the source by environment: the server, or in dev a record composed here. Both sources
 * end in PublicTrustRecordDto::fromJson, so sample data passes the same reading rules as a server
 * reply. An empty optional stands for a failed request as well as for an unreadable record, and
 * the caller cannot tell the two apart.
 */
#include "app/features/profile/reputation/data/public_trust_record.h"

#include "app/core/router/app_routes.h"

#include <QUrl>

#include "app/core/config/app_config.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/core/router/web_hosts.h"
#include "app/core/samples/sample_world.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/core/l10n/runtime_localizations.h"

// The values fill the struct by position, so their order must match the field order in the header;
// both are integers, and the compiler would not notice a swap.
PublicTrustScoreDto PublicTrustScoreDto::fromJson(const json::Object& o) {
    return {ContractRead::integer(o, u"score"), ContractRead::integer(o, u"completed_trades")};
}

std::optional<PublicTrustRecordDto> PublicTrustRecordDto::fromJson(const json::Object& o) {
    PublicTrustRecordDto r;
    r.publicAccountId = ContractRead::str(o, u"public_account_id");
    r.standing = ContractRead::str(o, u"standing");
    r.displayName = ContractRead::strOrNull(o, u"display_name");
    r.verified = ContractRead::boolean(o, u"verified");
    r.memberSince = ContractRead::dateTime(o, u"member_since");
    r.trust = ContractRead::object(o, u"trust", PublicTrustScoreDto::fromJson);
    // Ratings that are absent, null or not an object leave the field empty and the record still
    // counts as read; only an average given as unreadable text rejects it.
    const json::Value& ratings = o.value(u"ratings");
    if (ratings.isObject()) {
        const json::Value& average = ratings.toObject().value(u"average_score");
        // A text that is not a number makes the whole record unreadable.
        if (average.isString() && !ContractRead::numberOrNull(ratings.toObject(), u"average_score")) return std::nullopt;
        r.ratings = PublicTrustRatingsDto::fromJson(ratings.toObject());
    }
    r.recentReviews = ContractRead::list(o, u"recent_reviews", PublicTrustReviewDto::fromJson);
    r.lastCompletedTradeAt = ContractRead::strOrNull(o, u"last_completed_trade_at");
    return r;
}

namespace {

// Both parameters are taken by value, so the coroutine frame owns them while the request is
// pending and the caller's copies may go.
QCoro::Task<std::optional<PublicTrustRecordDto>> loadPublicTrustRecord(std::shared_ptr<HttpClient> client, QString id) {
    try {
        // The id is encoded as a single path segment, so a slash inside it cannot shift the
        // "/record" part that follows.
        const QString path = QStringLiteral("/api/v1/reputation/public/") + pathSegment(id) + QStringLiteral("/record");
        auto request = client->get(path);
        const HttpResponse reply = co_await std::move(request);
        if (!reply.body.isObject() || !reply.body.toObject().value(u"data").isObject()) co_return std::nullopt;
        co_return PublicTrustRecordDto::fromJson(reply.body.toObject().value(u"data").toObject());
    } catch (...) {
        // Network errors, error statuses raised as exceptions and parsing errors all end here, so
        // awaiting this task yields an empty optional instead of throwing.
        co_return std::nullopt;
    }
}


// "dev" has no server: every account shows the sample record of an active seller, under the
// name the other samples give that account; the signed-in person's own record is theirs (new,
// the one sale the deal list shows).
QCoro::Task<std::optional<PublicTrustRecordDto>> samplePublicTrustRecord(QString id, std::shared_ptr<SampleWorld> world,
                                                                         std::shared_ptr<TrustScoreRepository> trust) {
    // The general name is the default; the two known sample ids replace it below, and the
    // signed-in person's branch uses the name held by the sample world instead.
    QString name = tr2(QStringLiteral("مستخدم موثّق"), QStringLiteral("Verified user"));
    if (id == u"KX-7Q4M2B") name = tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel"));
    if (id == u"KX-4K9N3B") name = tr2(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil"));
    // Without a world or a trust repository the own account cannot be recognised or filled, and
    // the id gets the general sample record like the others.
    if (world && trust && id == world->me().account) {
        // the figures of the person's own trust card
        auto mine = trust->fetchMine();
        const TrustScoreSummary own = co_await std::move(mine);
        // There are no ratings, reviews or last trade here, so the ratings field stays empty. The
        // joining day becomes midnight UTC, which gives the text a "Z" ending: 5 March 2026 turns
        // into "2026-03-05T00:00:00Z".
        co_return PublicTrustRecordDto::fromJson(json::Object{
            {QStringLiteral("public_account_id"), id},
            {QStringLiteral("standing"), QStringLiteral("ACTIVE")},
            {QStringLiteral("display_name"), world->displayName()},
            {QStringLiteral("verified"), world->verified()},
            {QStringLiteral("member_since"), QDateTime(world->me().joined, QTime(0, 0), Qt::UTC).toString(Qt::ISODate)},
            {QStringLiteral("trust"), json::Object{{QStringLiteral("score"), own.score}, {QStringLiteral("completed_trades"), own.completedTrades}}}});
    }
    json::Array reviews{json::Object{{QStringLiteral("score"), 5},
                                     {QStringLiteral("text"), tr2(QStringLiteral("وصلت البضاعة كما في الاتفاق تمامًا."), QStringLiteral("The goods arrived exactly as agreed."))},
                                     {QStringLiteral("created_at"), QStringLiteral("2026-11-02T10:00:00Z")}},
                        json::Object{{QStringLiteral("score"), 4},
                                     {QStringLiteral("text"), tr2(QStringLiteral(u"توصيل سريع وتغليف جيد."), QStringLiteral("Fast delivery, well packed."))},
                                     {QStringLiteral("created_at"), QStringLiteral("2026-10-18T16:30:00Z")}}};
    // The average is a JSON number here, so the check for unreadable text in fromJson does not
    // apply to it.
    co_return PublicTrustRecordDto::fromJson(json::Object{
        {QStringLiteral("public_account_id"), id},
        {QStringLiteral("standing"), QStringLiteral("ACTIVE")},
        {QStringLiteral("display_name"), name},
        {QStringLiteral("verified"), true},
        {QStringLiteral("member_since"), QStringLiteral("2025-03-01T00:00:00Z")},
        {QStringLiteral("trust"), json::Object{{QStringLiteral("score"), 82}, {QStringLiteral("completed_trades"), 48}}},
        {QStringLiteral("ratings"), json::Object{{QStringLiteral("average_score"), 4.7}}},
        {QStringLiteral("recent_reviews"), std::move(reviews)},
        {QStringLiteral("last_completed_trade_at"), QStringLiteral("2026-12-01T12:00:00Z")}});
}

}  // namespace

const di::FutureProviderFamily<std::optional<PublicTrustRecordDto>, QString> publicTrustRecordProvider{
    "publicTrustRecordProvider",
    [](di::Ref& ref, const QString& id) {
        // Only dev uses the sample; any other environment asks the server.
        if (ref.read(appConfigProvider).env() == AppEnv::dev) return samplePublicTrustRecord(id, ref.read(sampleWorldProvider), ref.read(trustScoreRepositoryProvider));
        return loadPublicTrustRecord(ref.read(dioProvider), id);
    },
    true};

QString trustRecordUrl(const QString& publicAccountId) { return AppRoutes::publicProfileUrl(publicAccountId); }

// Plain ASCII ranges are compared, so letters of other scripts are dropped along with slashes,
// dots and spaces. "KX-7/Q.4" keeps "KX-7Q4"; an id with nothing to keep leaves just the prefix
// and ".png". Two ids that differ only in dropped characters get the same name.
QString trustRecordPictureName(const QString& publicAccountId) {
    QString kept;
    for (QChar c : publicAccountId)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-') kept.append(c);
    return QStringLiteral("corvel-trust-") + kept + QStringLiteral(".png");
}
