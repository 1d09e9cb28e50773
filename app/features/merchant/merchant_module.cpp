#include "app/features/merchant/merchant_module.h"

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/router/screen_registry.h"
#include "app/features/merchant/data/merchant_rating_photos.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"

namespace {

class MerchantModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("merchant"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // After every money write the store's views load again.
        out.push_back(merchantShowroomRefreshProvider.overrideWithValue(
            MoneyViewStep([](di::ProviderContainer& c) { c.invalidate(merchantProductsProvider); })));
        out.push_back(ratingPhotoStoreProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<RatingPhotoStore> {
            if (!merchantStoreUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<MockRatingPhotoStore>();
            return std::make_shared<MerchantRatingPhotoStore>(ref.watch(merchantStoreRepositoryProvider));
        }));
    }

    void registerScreens(ScreenRegistry&) const override {}

    void addScenes(std::vector<ScreenScene>&) const override {}
};

}  // namespace

const FeatureModule& merchantModule() {
    static const MerchantModule module;
    return module;
}
