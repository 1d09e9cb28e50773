#include "app/features/reels/actions/reel_deals.h"

#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/l10n/runtime_localizations.h"


qint64 reelDealPriceMinor(const QString& priceMinor) {
    const auto parsed = parseDecimalInteger(priceMinor);
    if (!parsed || *parsed > MinorUnits(std::numeric_limits<qint64>::max()) || *parsed < MinorUnits(std::numeric_limits<qint64>::min()))
        return 0;
    return parsed->convert_to<qint64>();
}

QString reelDealPriceText(const QString& priceMinor) {
    return plainMoneyText(parseDecimalInteger(priceMinor).value_or(MinorUnits(0))) + QLatin1Char(' ') + displayCurrency(QStringLiteral("EGP"));
}

QCoro::Task<std::optional<ReelDeal>> StoreReelDealRepository::fetchReelDeal(QString templateId) {
    auto t = store_->fetchReelDeal(templateId);
    co_return co_await std::move(t);
}

QCoro::Task<bool> StoreReelDealRepository::isWaitingForRestock(QString templateId) {
    try {
        auto t = store_->isWaitingForRestock(templateId);
        co_return co_await std::move(t);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> StoreReelDealRepository::setRestockWaiting(QString templateId, bool waiting) {
    auto t = waiting ? store_->notifyWhenAvailable(templateId) : store_->stopNotifyWhenAvailable(templateId);
    co_await std::move(t);
}

MockReelDealRepository::MockReelDealRepository() {
    // The reels' offerings are the sample showrooms' own: the same title, price and store.
    for (const QString& id : {kReelSampleDealId, kReelSampleSoldOutDealId}) {
        const SampleShowroomProduct* p = sampleShowroomProduct(id);
        const SampleShowroom* store = sampleShowroomOf(id);
        if (!p || !store) continue;
        ReelDeal d;
        d.id = p->id;
        d.title = tr2(p->titleAr, p->titleEn);
        d.priceMinor = QString::number(p->priceMinor);
        d.sellerName = tr2(store->nameAr, store->nameEn);
        d.sellerSlug = store->slug;
        d.soldOut = p->availableQty && *p->availableQty <= 0;
        put(d);
    }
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

const di::Provider<std::shared_ptr<ReelDealRepository>> reelDealRepositoryProvider{
    "reelDealRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelDealRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<StoreReelDealRepository>(ref.watch(merchantStoreRepositoryProvider));
        return std::make_shared<MockReelDealRepository>();
    }};
