#pragma once

// The store's providers. Screens watch them and invalidate them after a write; the money
// views refresh (the merchant module's `merchantShowroomRefreshProvider` step) invalidates
// the products after every money write.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/async_value.h"
#include "app/core/di/provider.h"
#include "app/core/di/state_notifier.h"
#include "app/features/merchant/data/merchant_store_repository.h"

extern const di::FutureProvider<std::vector<MerchantProduct>> merchantProductsProvider;

// Dropped when no screen shows it, so every visit loads the showroom again.
extern const di::FutureProviderFamily<PublicShowroom, QString> publicShowroomProvider;

extern const di::FutureProviderFamily<std::vector<ShowroomQuestionDto>, QString> productQuestionsProvider;

extern const di::FutureProviderFamily<std::optional<ReelDeal>, QString> reelDealProvider;

extern const di::FutureProvider<std::optional<StoreProfile>> storeProfileProvider;

extern const di::FutureProvider<SellerLocation> sellerLocationProvider;

extern const di::FutureProvider<std::vector<MerchantCampaign>> merchantCampaignsProvider;

extern const di::FutureProvider<std::vector<MerchantAdvert>> merchantAdvertsProvider;

// One line of a showroom's basket.
struct CartLine {
    MerchantProduct product;
    qint64 quantity = 1;
};

// The basket of one showroom: replaced whole by its writers.
class ShowroomCart : public di::StateNotifier<std::vector<CartLine>> {
public:
    ShowroomCart() : StateNotifier({}) {}
    void replace(std::vector<CartLine> lines) { setState(std::move(lines)); }
};

// One in-memory basket per showroom address, forgotten once nothing shows it.
extern const di::StateNotifierProviderFamily<ShowroomCart, QString> showroomCartProvider;

qint64 cartTotalMinor(const std::vector<CartLine>& lines);
qint64 cartItemCount(const std::vector<CartLine>& lines);
// Adds to the basket of `slug`: an existing line keeps its place and takes the newer record;
// quantities stay between 1 and the product's limit.
void addToCart(di::ProviderContainer& container, const QString& slug, const MerchantProduct& product, qint64 quantity);
std::vector<CartLine> cartWithAdded(std::vector<CartLine> lines, const MerchantProduct& product, qint64 quantity);

// Whether the signed-in buyer waits for a product's restock. No optimism: the state moves
// only once the server took the change.
class RestockWaitingNotifier : public di::StateNotifier<di::AsyncValue<bool>> {
public:
    RestockWaitingNotifier(std::shared_ptr<MerchantStoreRepository> repo, QString productId);
    // Fails with the repository's error, the state left as it was.
    QCoro::Task<void> setWaiting(bool value);

private:
    static QCoro::Task<void> load(std::weak_ptr<void> alive, RestockWaitingNotifier* self, std::shared_ptr<MerchantStoreRepository> repo,
                                  QString productId);
    std::shared_ptr<MerchantStoreRepository> repo_;
    QString productId_;
};

extern const di::StateNotifierProviderFamily<RestockWaitingNotifier, QString> restockWaitingProvider;
