/*
 * Plugs the merchant store into the app: it supplies provider overrides, builds the showroom and
 * offer link pages, and adds the merchant scenes. The merchant home part has its own registration,
 * and each hook here passes its call on to it. Two overrides hand functions to other parts of the
 * app, one that finds the seller of a deal template and one that reloads the store's views.
 */
#include "app/features/merchant/merchant_module.h"

#include "app/core/router/router_provider.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/async_completion.h"
#include "app/core/router/screen_registry.h"
#include "app/features/merchant/data/merchant_rating_photos.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/data/home_providers.h"
#include "app/features/merchant/home/merchant_home_registration.h"
#include "app/features/merchant/merchant_scenes.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/merchant/presentation/showroom/public_showroom_screen.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"

namespace {

// The seller's slug of a deal template for the marketer's visit page: the template read once
// through its provider; a failed read throws.
QCoro::Task<std::optional<QString>> merchantOfferSellerSlug(di::ProviderContainer* c, QString templateId) {
    using Read = di::AsyncValue<std::optional<ReelDeal>>;
    // The same member is used for the listener and both reads, so they all look at one template's
    // state.
    const auto member = reelDealProvider(templateId);
    net::SharedCompletion<bool> settled;
    // Listening starts before the state is tested, so a read that settles in between isn't missed.
    // keep must live until the end: it holds the subscription across the wait.
    di::Subscription keep = c->listen<Read, QString>(member, [settled](const Read*, const Read& next) mutable {
        if (!next.isLoading()) settled.complete(true);
    });
    // A template that has already been read skips the wait.
    if (c->read(member).isLoading()) co_await settled.wait();
    const Read& value = c->read(member);
    if (value.hasError()) std::rethrow_exception(value.error());
    // Two kinds of nothing are possible, no value at all and a value that says there is no such
    // deal; both give nullopt. Only an error throws.
    const std::optional<ReelDeal>* deal = value.valueOrNull();
    if (!deal || !*deal) co_return std::nullopt;
    co_return (*deal)->sellerSlug;
}

class MerchantModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("merchant"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        merchantHomeRegistration().addOverrides(config, out);
        // The dev store's products keep their short sample ids: showroom links may name them there.
        if (config.env() == AppEnv::dev)
            out.push_back(devSampleOfferIdsProvider.overrideWithValue(QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
        out.push_back(marketerOfferSellerSlugProvider.overrideWithValue(MarketerOfferSellerSlug(&merchantOfferSellerSlug)));
        // After every money write the store's views load again.
        out.push_back(merchantShowroomRefreshProvider.overrideWithValue(MoneyViewStep([](di::ProviderContainer& c) {
            // Products and showroom are separate providers, so both must be invalidated or one
            // view would keep the old figures.
            c.invalidate(merchantProductsProvider);
            c.invalidate(merchantShowroomProvider);
        })));
        out.push_back(ratingPhotoStoreProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<RatingPhotoStore> {
            // The choice follows the app config: without a backend the mock store is used, and the
            // store repository isn't asked for.
            if (!merchantStoreUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<MockRatingPhotoStore>();
            return std::make_shared<MerchantRatingPhotoStore>(ref.watch(merchantStoreRepositoryProvider));
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        merchantHomeRegistration().registerScreens(screens);
        screens.setScreen(QStringLiteral("PublicShowroomScreen"), [](const PageRequest& r) -> QWidget* {
            // The arguments are copied out here and captured by value, because the request is only
            // a reference and the inner function must not depend on its lifetime.
            const QString slug = r.arg(QStringLiteral("slug")).toString();
            const QString status = r.arg(QStringLiteral("status")).toString();
            const QString offer = r.arg(QStringLiteral("offer")).toString();
            return new ContainerScopedPage(QStringLiteral("PublicShowroomPage"), [slug, status, offer](di::ProviderContainer& c) {
                return new PublicShowroomScreen(c, slug, status, offer);
            });
        });
        screens.setScreen(QStringLiteral("OfferLinkScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("templateId")).toString();
            return new ContainerScopedPage(QStringLiteral("OfferLinkPage"), [id](di::ProviderContainer& c) { return new OfferLinkScreen(c, id); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        addMerchantScenes(out);
        merchantHomeRegistration().addScenes(out);
    }
};

}  // namespace

// Created on the first call and kept until the program ends, so callers may hold on to the
// reference.
const FeatureModule& merchantModule() {
    static const MerchantModule module;
    return module;
}
