/*
 * Quotes, starts, lists and stops paid reel campaigns, either against the server or on samples
 * held in memory. The HTTP calls all pass through promoteSend, which sends the request, turns
 * failures into PromoteException and returns the reply's `data` object. Each exception carries a
 * refusal reason and, where known, whether money moved, which matters for start and stop because
 * they charge and refund. The mock keeps to the same exceptions and changes its own campaign list,
 * so a started or stopped campaign shows up in the next mine().
 */
#include "app/features/reels/live/data/promotion_repository.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/contracts/contract_read.h"

#include "app/core/money/money_amount.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/domain/zenvar_records.h"
#include "app/core/network/mapped_send.h"


PromoteQuote PromoteQuote::fromJson(const json::Object& d) {
    PromoteQuote q;
    // A price that cannot be read as whole digits becomes 0, so a quote of zeros can also mean an
    // empty reply.
    q.viewPricePer1000Minor = ContractRead::integerDigitsOf(d.value(u"viewPricePer1000Minor")).value_or(0);
    q.clickPriceMinor = ContractRead::integerDigitsOf(d.value(u"clickPriceMinor")).value_or(0);
    q.minBudgetMinor = ContractRead::integerDigitsOf(d.value(u"minBudgetMinor")).value_or(0);
    return q;
}

KnightCampaign KnightCampaign::fromJson(const json::Object& m) {
    KnightCampaign c;
    const json::Value& id = m.value(u"id");
    // A null id becomes the text "null", not an empty one; status below follows the same rule.
    c.id = id.isNull() ? QStringLiteral("null") : ContractRead::strOf(id);
    const json::Value& title = m.value(u"reelTitle");
    if (title.isString()) c.reelTitle = title.toString();
    // Anything but the exact text CLICK, a missing value included, is taken as paid by view.
    c.byClick = m.value(u"pricing").isString() && m.value(u"pricing").toString() == QLatin1String("CLICK");
    c.budgetMinor = promotionWholeOf(m.value(u"budgetMinor"));
    c.spentMinor = promotionWholeOf(m.value(u"spentMinor"));
    c.paidViews = promotionWholeOf(m.value(u"paidViews"));
    c.paidClicks = promotionWholeOf(m.value(u"paidClicks"));
    const json::Value& status = m.value(u"status");
    c.status = status.isNull() ? QStringLiteral("null") : ContractRead::strOf(status);
    // None of the three is kept in the record, so these reads matter only where ReelRead::text
    // rejects a value.
    for (const char* key : {"thumbnailUrl", "targetPlace", "targetCategory"}) ReelRead::text(m, key, "KnightCampaign");
    return c;
}

QString promoteRefusalName(PromoteRefusal r) {
    // Indexed by the enum's value, so the names must stand in the order of PromoteRefusal and a
    // new enumerator needs its name at the same place. budgetTooLow is 1 and gives
    // "PromoteRefusal.budgetTooLow", which is also what PromoteException::what returns.
    static const char* names[] = {"cancelled", "budgetTooLow", "notEnoughBalance", "frozen", "alreadyPromoted", "notApproved", "unknown"};
    return QStringLiteral("PromoteRefusal.") + QString::fromLatin1(names[int(r)]);
}

namespace {

// Maps the code in the body's `error` object to a refusal. A body that is not an object, a missing
// error or a code not listed here ends as unknown, still with the caller's outcome.
PromoteException promoteRefusalOf(const json::Value& body, std::optional<MoneyOutcome> outcome) {
    const json::Value& error = body.isObject() && body["error"].isObject() ? body["error"] : json::Value();
    const QString code = error.isObject() ? ContractRead::strOf(error["code"]) : QString();
    // The one case that ignores the outcome passed in: a cancelled authorization is always
    // reported as refused.
    if (code == QLatin1String("ACTION_AUTHORIZATION_CANCELLED")) return PromoteException(PromoteRefusal::cancelled, std::nullopt, MoneyOutcome::refused);
    if (code == QLatin1String("BUDGET_BELOW_MINIMUM")) {
        std::optional<qint64> min;
        const json::Value& meta = error["meta"];
        if (meta.isObject()) {
            const QString text = ContractRead::strOf(meta["minBudgetMinor"]);
            // The minimum is set only when its text is a plain integer without spaces around it:
            // "5000" gives 5000, while " 5000" leaves it unset and the exception then carries no
            // minimum.
            if (!text.isEmpty() && text.trimmed() == text && parseDecimalInteger(text)) min = ContractRead::integerDigitsOf(meta["minBudgetMinor"]).value_or(0);
        }
        return PromoteException(PromoteRefusal::budgetTooLow, min, outcome);
    }
    if (code == QLatin1String("INSUFFICIENT_WALLET_BALANCE")) return PromoteException(PromoteRefusal::notEnoughBalance, std::nullopt, outcome);
    if (code == QLatin1String("ACCOUNT_FROZEN")) return PromoteException(PromoteRefusal::frozen, std::nullopt, outcome);
    if (code == QLatin1String("REEL_ALREADY_PROMOTED")) return PromoteException(PromoteRefusal::alreadyPromoted, std::nullopt, outcome);
    if (code == QLatin1String("REEL_NOT_FOUND_OR_NOT_YOURS")) return PromoteException(PromoteRefusal::notApproved, std::nullopt, outcome);
    return PromoteException(PromoteRefusal::unknown, std::nullopt, outcome);
}

// The arguments are taken by value because the coroutine outlives the call expression and must own
// them while it waits. `refusalCounts` is true for start and stop; with false, a reply marked
// success: false is not thrown but read like any other.
QCoro::Task<json::Object> promoteSend(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                                      std::optional<json::Value> body, QString idempotencyKey, bool refusalCounts) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    // Only start passes a key; the other calls pass an empty one and send no such header.
    if (!idempotencyKey.isEmpty()) r.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
    auto sending = sendMapped(client, std::move(r), [&](const HttpFailure& f) { return HttpPromotionRepository::failureOf(f); });
    HttpResponse reply = co_await std::move(sending);
    // A refusal in a 2xx envelope started nothing and refunded nothing.
    if (refusalCounts && reply.body.isObject() && reply.body["success"].isBool() && !reply.body["success"].toBool())
        throw promoteRefusalOf(reply.body, MoneyOutcome::refused);
    // Missing or non-object data becomes an empty object, so callers fall to their own defaults:
    // zero prices, no campaigns, a refund of 0.
    const json::Value& data = reply.body["data"];
    co_return data.isObject() ? data.toObject() : json::Object();
}

}  // namespace

PromoteException HttpPromotionRepository::failureOf(const HttpFailure& f) {
    const json::Value& body = f.body();
    // Here the outcome is worked out from the failure itself, because a failed request does not by
    // itself prove that the server did nothing.
    return promoteRefusalOf(body, moneyOutcomeOf(f));
}

QCoro::Task<PromoteQuote> HttpPromotionRepository::quote() {
    auto task = promoteSend(client_, "GET", QStringLiteral("/api/v1/reels/promote/quote"), std::nullopt, QString(), false);
    co_return PromoteQuote::fromJson(co_await std::move(task));
}

QCoro::Task<QString> HttpPromotionRepository::start(PromoteStart s, QString idempotencyKey) {
    QString path;
    try {
        path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(s.reelId) + QStringLiteral("/promote");
    } catch (const HttpFailure& f) {
        // pathSegment can throw before anything is sent; mapping it here gives callers the same
        // exception type as a failed request.
        throw failureOf(f);
    }
    json::Object body{{QStringLiteral("budgetMinor"), json::Value(s.budgetMinor)},
                      {QStringLiteral("pricing"), QString::fromLatin1(s.byClick ? "CLICK" : "VIEW")}};
    // Targets that are not set are left out of the body, not sent as null.
    if (s.targetPlace) body.insert(QStringLiteral("targetPlace"), *s.targetPlace);
    if (s.targetCategory) body.insert(QStringLiteral("targetCategory"), *s.targetCategory);
    auto task = promoteSend(client_, "POST", path, json::Value(body), moneyKeyOr(idempotencyKey), true);
    const json::Object data = co_await std::move(task);
    const json::Value& id = data.value(u"campaignId");
    co_return id.isNull() ? QStringLiteral("null") : ContractRead::strOf(id);
}

QCoro::Task<std::vector<KnightCampaign>> HttpPromotionRepository::mine() {
    auto task = promoteSend(client_, "GET", QStringLiteral("/api/v1/reels/promotions/mine"), std::nullopt, QString(), false);
    const json::Object data = co_await std::move(task);
    // Entries that are not objects are skipped, and a reply without a campaign list gives an empty
    // result.
    co_return zenvarList<KnightCampaign>(data, "campaigns");
}

QCoro::Task<qint64> HttpPromotionRepository::stop(QString campaignId) {
    QString path;
    try {
        path = QStringLiteral("/api/v1/reels/promotions/") + pathSegment(campaignId) + QStringLiteral("/stop");
    } catch (const HttpFailure& f) {
        throw failureOf(f);
    }
    auto task = promoteSend(client_, "POST", path, std::nullopt, QString(), true);
    const json::Object data = co_await std::move(task);
    // The refund is the server's figure, not budget minus spent worked out here; an unreadable one
    // counts as 0.
    co_return ContractRead::integerDigitsOf(data.value(u"refundedMinor")).value_or(0);
}

// ---- dev --------------------------------------------------------------------------------

MockPromotionRepository::MockPromotionRepository() {
    // By position: 2500 per 1000 views, 50 per click, smallest budget 5000. The samples below
    // agree with it: 1700 views cost 1700 * 2500 / 1000 = 4250, and 100 clicks cost 100 * 50 =
    // 5000, the whole budget of the completed one.
    sampleQuote = {2500, 50, 5000};
    KnightCampaign a;
    a.id = QStringLiteral("cmp-1");
    a.reelTitle = tr2(QStringLiteral(u"آيفون 13 برو، كالجديد"), QStringLiteral("iPhone 13 Pro, like new"));
    a.budgetMinor = 10000;
    a.spentMinor = 4250;
    a.paidViews = 1700;
    a.status = QStringLiteral("ACTIVE");
    KnightCampaign b;
    b.id = QStringLiteral("cmp-2");
    b.reelTitle = tr2(QStringLiteral(u"فوانيس رمضان"), QStringLiteral("Ramadan lanterns"));
    b.byClick = true;
    b.budgetMinor = 5000;
    b.spentMinor = 5000;
    b.paidClicks = 100;
    b.status = QStringLiteral("COMPLETED");
    campaigns = {a, b};
}

QCoro::Task<PromoteQuote> MockPromotionRepository::quote() {
    if (failQuote) throw PromoteException(PromoteRefusal::unknown);
    co_return PromoteQuote(sampleQuote);
}

QCoro::Task<QString> MockPromotionRepository::start(PromoteStart s, QString) {
    // The checks run in a fixed order: authorization, then `refuseStart`, then the budget. While
    // `refuseStart` is set, even a budget below the minimum is refused for that reason; once it is
    // cleared, 4999 is refused with the minimum attached and 5000 passes.
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("REEL_PROMOTE_PAY"), s.reelId);
    if (!co_await std::move(asked)) throw PromoteException(PromoteRefusal::cancelled, std::nullopt, MoneyOutcome::refused);
    if (refuseStart) throw PromoteException(*refuseStart, std::nullopt, MoneyOutcome::refused);
    if (s.budgetMinor < sampleQuote.minBudgetMinor)
        throw PromoteException(PromoteRefusal::budgetTooLow, sampleQuote.minBudgetMinor, MoneyOutcome::refused);
    KnightCampaign c;
    // Numbered from the list size, so the first start after the two samples gets "cmp-3". Stopping
    // only changes a status and removes nothing, which keeps these numbers from repeating.
    c.id = QStringLiteral("cmp-") + QString::number(campaigns.size() + 1);
    // PromoteStart carries no title, so the reel's id is shown in its place.
    c.reelTitle = s.reelId;
    c.byClick = s.byClick;
    c.budgetMinor = s.budgetMinor;
    c.status = QStringLiteral("ACTIVE");
    // Put at the front, so mine() lists the newest start first.
    campaigns.insert(campaigns.begin(), c);
    co_return c.id;
}

QCoro::Task<std::vector<KnightCampaign>> MockPromotionRepository::mine() {
    if (failList) throw PromoteException(PromoteRefusal::unknown);
    co_return std::vector<KnightCampaign>(campaigns);
}

QCoro::Task<qint64> MockPromotionRepository::stop(QString campaignId) {
    // Taken by reference so that the new status stays in the list. Stopping cmp-1 returns 10000 -
    // 4250 = 5750; a second stop throws, since CANCELLED no longer counts as running, and so does
    // an unknown id or the completed cmp-2.
    for (auto& c : campaigns)
        if (c.id == campaignId && c.running()) {
            c.status = QStringLiteral("CANCELLED");
            co_return c.budgetMinor - c.spentMinor;
        }
    throw PromoteException(PromoteRefusal::unknown, std::nullopt, MoneyOutcome::refused);
}

// Holds the repository by value in the coroutine, so it stays alive until mine() has finished,
// even if the provider lets go of it meanwhile.
QCoro::Task<std::vector<KnightCampaign>> loadMyCampaigns(std::shared_ptr<PromotionRepository> repository) {
    co_return co_await repository->mine();
}

const di::Provider<std::shared_ptr<PromotionRepository>> promotionRepositoryProvider{
    "promotionRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<PromotionRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpPromotionRepository>(ref.watch(dioProvider));
        // The mock's campaigns live in the instance, so a newly built one starts again from the
        // two samples.
        return std::make_shared<MockPromotionRepository>();
    }};

// Neither start nor stop touches this provider, so a caller that changes a campaign has to have
// the list loaded again to see it.
const di::FutureProvider<std::vector<KnightCampaign>> myCampaignsProvider{
    "myCampaignsProvider", [](di::Ref& ref) { return loadMyCampaigns(ref.watch(promotionRepositoryProvider)); },
    /*autoDispose=*/true};
