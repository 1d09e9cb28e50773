/*
 * Holds the basket arithmetic, the restock-waiting state and the providers that lead to the
 * merchant store repository. A basket change computes a new list from the current one and hands it
 * to the showroom's notifier as a single replacement. The restock notifier starts loading its
 * answer on construction, and later changes state after a repository write has succeeded. Its
 * coroutines check an alive token after waiting, before they touch the notifier.
 */
#include "app/features/merchant/data/merchant_store_providers.h"

#include <algorithm>

#include "app/core/di/provider_container.h"

// Sums whole minor units, so no rounding enters: 2 at 1500 plus 1 at 250 gives 3250. An empty
// basket gives 0.
qint64 cartTotalMinor(const std::vector<CartLine>& lines) {
    qint64 total = 0;
    for (const CartLine& l : lines) total += l.product.priceMinor * l.quantity;
    return total;
}

qint64 cartItemCount(const std::vector<CartLine>& lines) {
    qint64 n = 0;
    for (const CartLine& l : lines) n += l.quantity;
    return n;
}

std::vector<CartLine> cartWithAdded(std::vector<CartLine> lines, const MerchantProduct& product, qint64 quantity) {
    // The floor of 1 keeps the clamp range valid, since std::clamp is undefined when its low bound
    // exceeds its high one. With a limit of 5, a line of 4 plus 3 more becomes 5.
    const qint64 limit = std::max<qint64>(1, product.quantityLimit());
    auto it = std::find_if(lines.begin(), lines.end(), [&](const CartLine& l) { return l.product.id == product.id; });
    if (it == lines.end()) {
        lines.push_back(CartLine{product, std::clamp<qint64>(quantity, 1, limit)});
    } else {
        *it = CartLine{product, std::clamp<qint64>(it->quantity + quantity, 1, limit)};
    }
    return lines;
}

void addToCart(di::ProviderContainer& container, const QString& slug, const MerchantProduct& product, qint64 quantity) {
    const std::shared_ptr<ShowroomCart>& cart = container.read(showroomCartProvider.notifier(slug));
    cart->replace(cartWithAdded(cart->state(), product, quantity));
}

RestockWaitingNotifier::RestockWaitingNotifier(std::shared_ptr<MerchantStoreRepository> repo, QString productId)
    : StateNotifier(di::AsyncValue<bool>::loading()), repo_(std::move(repo)), productId_(std::move(productId)) {
    load(aliveToken(), this, repo_, productId_);
}

// Static, with its inputs passed by value: they live in the coroutine frame, so the wait can
// finish even after the notifier is destroyed.
QCoro::Task<void> RestockWaitingNotifier::load(std::weak_ptr<void> alive, RestockWaitingNotifier* self,
                                               std::shared_ptr<MerchantStoreRepository> repo, QString productId) {
    di::AsyncValue<bool> next = di::AsyncValue<bool>::loading();
    try {
        auto t = repo->isWaitingForRestock(productId);
        next = di::AsyncValue<bool>::data(co_await std::move(t));
    } catch (const std::exception& e) {
        next = di::AsyncValue<bool>::error(std::current_exception(), QString::fromUtf8(e.what()));
    }
    // `self` is a raw pointer and may dangle after the wait; an expired token means it must not be
    // used.
    if (alive.expired()) co_return;
    self->setState(std::move(next));
}

QCoro::Task<void> RestockWaitingNotifier::setWaiting(bool value) {
    // The token, repository and id are copied before the first wait, because `this` may be gone
    // when the coroutine resumes.
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<MerchantStoreRepository> repo = repo_;
    const QString id = productId_;
    if (value) {
        auto t = repo->notifyWhenAvailable(id);
        co_await std::move(t);
    } else {
        auto t = repo->stopNotifyWhenAvailable(id);
        co_await std::move(t);
    }
    // The repository write has already gone through at this point; with the notifier gone, just
    // the state change is skipped.
    if (alive.expired()) co_return;
    setState(di::AsyncValue<bool>::data(value));
}

const di::FutureProvider<std::vector<MerchantProduct>> merchantProductsProvider{
    "merchantProductsProvider", [](di::Ref& ref) { return ref.read(merchantStoreRepositoryProvider)->fetchProducts(); }};

const di::FutureProviderFamily<PublicShowroom, QString> publicShowroomProvider{
    "publicShowroomProvider",
    [](di::Ref& ref, const QString& slug) { return ref.watch(merchantStoreRepositoryProvider)->fetchPublicShowroom(slug); }, true};

const di::FutureProviderFamily<std::vector<ShowroomQuestionDto>, QString> productQuestionsProvider{
    "productQuestionsProvider",
    [](di::Ref& ref, const QString& id) { return ref.watch(merchantStoreRepositoryProvider)->fetchProductQuestions(id); }, true};

const di::FutureProviderFamily<std::optional<ReelDeal>, QString> reelDealProvider{
    "reelDealProvider", [](di::Ref& ref, const QString& id) { return ref.watch(merchantStoreRepositoryProvider)->fetchReelDeal(id); },
    true};

const di::FutureProvider<std::optional<StoreProfile>> storeProfileProvider{
    "storeProfileProvider", [](di::Ref& ref) { return ref.watch(merchantStoreRepositoryProvider)->fetchStoreProfile(); }, true};

const di::FutureProvider<SellerLocation> sellerLocationProvider{
    "sellerLocationProvider", [](di::Ref& ref) { return ref.watch(merchantStoreRepositoryProvider)->fetchSellerLocation(); }, true};

const di::FutureProvider<std::vector<MerchantCampaign>> merchantCampaignsProvider{
    "merchantCampaignsProvider", [](di::Ref& ref) { return ref.read(merchantStoreRepositoryProvider)->fetchCampaigns(); }};

const di::FutureProvider<std::vector<MerchantAdvert>> merchantAdvertsProvider{
    "merchantAdvertsProvider", [](di::Ref& ref) { return ref.read(merchantStoreRepositoryProvider)->fetchAdverts(); }};

const di::StateNotifierProviderFamily<ShowroomCart, QString> showroomCartProvider{
    "showroomCartProvider", [](di::Ref&, const QString&) { return std::make_shared<ShowroomCart>(); }, true};

const di::StateNotifierProviderFamily<RestockWaitingNotifier, QString> restockWaitingProvider{
    "restockWaitingProvider",
    [](di::Ref& ref, const QString& id) { return std::make_shared<RestockWaitingNotifier>(ref.read(merchantStoreRepositoryProvider), id); },
    true};
