#include "app/features/reels/actions/reel_deals.h"

#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {
QString dealPath(const QString& id) { return QStringLiteral("/api/v1/showroom/deal/") + pathSegment(id); }

}  // namespace


qint64 reelDealPriceMinor(const QString& priceMinor) {
    const auto parsed = parseDecimalInteger(priceMinor);
    if (!parsed || *parsed > MinorUnits(std::numeric_limits<qint64>::max()) || *parsed < MinorUnits(std::numeric_limits<qint64>::min()))
        return 0;
    return parsed->convert_to<qint64>();
}

QString reelDealPriceText(const QString& priceMinor) {
    // Whole pounds and piastres from the integer, never through a floating value.
    const auto parsed = parseDecimalInteger(priceMinor);
    const MinorUnits minor = parsed.value_or(MinorUnits(0));
    const MinorUnits magnitude = minor < 0 ? MinorUnits(-minor) : minor;
    const MinorUnits whole = magnitude / 100;
    const int cents = (magnitude % 100).convert_to<int>();
    const QString number = (minor < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(whole.str()) + QLatin1Char('.') +
                           QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    return number + QLatin1Char(' ') + displayCurrency(QStringLiteral("EGP"));
}

QCoro::Task<std::optional<ReelDeal>> HttpReelDealRepository::fetchReelDeal(QString templateId) {
    HttpRequest r;
    r.path = dealPath(templateId);
    HttpResponse reply;
    try {
        reply = co_await client_->send(std::move(r));
    } catch (const HttpFailure& f) {
        if (f.status() == 404) co_return std::nullopt;
        throw;
    }
    if (!reply.body["data"].isObject()) co_return std::nullopt;
    co_return ReelDeal::fromJson(reply.body["data"].toObject());
}

QCoro::Task<bool> HttpReelDealRepository::isWaitingForRestock(QString templateId) {
    HttpRequest r;
    r.path = dealPath(templateId) + QStringLiteral("/notify-me");
    try {
        const HttpResponse reply = co_await client_->send(std::move(r));
        const json::Value& w = reply.body["data"]["waiting"];
        co_return (w.isBool() && w.toBool()) || (w.isString() && w.toString() == QLatin1String("true"));
    } catch (const HttpFailure&) {
        co_return false;
    }
}

QCoro::Task<> HttpReelDealRepository::setRestockWaiting(QString templateId, bool waiting) {
    HttpRequest r;
    r.method = waiting ? "POST" : "DELETE";
    r.path = dealPath(templateId) + QStringLiteral("/notify-me");
    co_await client_->send(std::move(r));
}

MockReelDealRepository::MockReelDealRepository() {
    ReelDeal bag;
    bag.id = kReelSampleDealId;
    bag.title = tr2(QStringLiteral("حقيبة يد من جلد طبيعي"), QStringLiteral("Genuine leather handbag"));
    bag.priceMinor = QStringLiteral("150000");
    bag.sellerName = tr2(QStringLiteral("خيوط الزمالك"), QStringLiteral("Zamalek Threads"));
    bag.sellerSlug = QStringLiteral("zamalek-threads");
    put(bag);
    ReelDeal lamp;
    lamp.id = kReelSampleSoldOutDealId;
    lamp.title = tr2(QStringLiteral("مصباح نحاسي مخرّم"), QStringLiteral("Pierced brass lamp"));
    lamp.priceMinor = QStringLiteral("42050");
    lamp.sellerName = tr2(QStringLiteral("أدوات دلتا المنزلية"), QStringLiteral("Delta Home Goods"));
    lamp.sellerSlug = QStringLiteral("delta-home");
    lamp.soldOut = true;
    put(lamp);
}

QCoro::Task<std::optional<ReelDeal>> MockReelDealRepository::fetchReelDeal(QString templateId) {
    const auto it = deals_.constFind(templateId);
    if (it == deals_.constEnd()) co_return std::nullopt;
    co_return *it;
}

QCoro::Task<bool> MockReelDealRepository::isWaitingForRestock(QString templateId) { co_return waiting_.contains(templateId); }

QCoro::Task<> MockReelDealRepository::setRestockWaiting(QString templateId, bool waiting) {
    if (waiting) waiting_.insert(templateId);
    else waiting_.remove(templateId);
    co_return;
}
