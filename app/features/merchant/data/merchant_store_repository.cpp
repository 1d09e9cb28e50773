/*
 * Picks the repository for the configured environment, HTTP or an in-memory mock, and joins the
 * mock to the sample world and the mock trades, so that sample showroom deals land among the
 * sample deals.
 */
#include "app/features/merchant/data/merchant_store_repository.h"

#include "app/core/network/image_cache.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/samples/sample_world.h"
#include "app/features/trades/data/trade_repository_provider.h"

void wireDevShowroomDeals(MockMerchantStoreRepository& store, di::Ref& ref) {
    // A deal started in another sample store is that store's deal in the deals' samples.
    if (const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider))
        store.setOwnStoreVerified([weak = std::weak_ptr<SampleWorld>(world)] {
            // The weak pointer keeps the store from holding the world alive; once the world is
            // gone, the answer is unverified.
            const auto w = weak.lock();
            return w && w->verified();
        });
    auto trades = std::dynamic_pointer_cast<MockTradeRepository>(ref.watch(tradeRepositoryProvider));
    // With another kind of trade repository the wiring stops here, and the store gets neither a
    // deal list nor a deal starter.
    if (!trades) return;
    store.useOwnDeals(trades);
    std::weak_ptr<MockTradeRepository> weak = trades;
    store.setShowroomDealStarter([weak](const QString& sellerAr, const QString& ar, const QString& en, qint64 amount) {
        const std::shared_ptr<MockTradeRepository> deals = weak.lock();
        return deals ? deals->addShowroomDeal(sellerAr, ar, en, amount) : QString();
    });
}

const di::Provider<std::shared_ptr<MerchantStoreRepository>> merchantStoreRepositoryProvider{
    "merchantStoreRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantStoreRepository> {
        if (!merchantStoreUsesBackend(ref.watch(appConfigProvider))) {
            auto mock = std::make_shared<MockMerchantStoreRepository>();
            wireDevShowroomDeals(*mock, ref);
            seedSampleShowroomPictures(*ref.read(imageCacheProvider));
            return mock;
        }
        // Two clients are passed in order: the app's shared one, then a plain one for uploads.
        return std::make_shared<HttpMerchantStoreRepository>(ref.watch(dioProvider), buildPlainClient(merchantUploadClientOptions()));
    }};
