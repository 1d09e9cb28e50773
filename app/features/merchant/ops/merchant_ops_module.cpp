/*
 * Connects the store operations feature to the app by registering five screens, passing on its
 * preview scenes and, in the dev environment, replacing three repositories with in-memory samples.
 * The work hangs on one stateless module object, which callers reach through merchantOpsModule().
 * Screens and samples are not built here: the module hands over functions that build them later,
 * when a page or a provider is needed.
 */
#include "app/features/merchant/ops/merchant_ops_module.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "app/features/merchant/ops/data/ops_dev_store.h"
#include "app/features/merchant/ops/merchant_ops_scenes.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "app/features/merchant/ops/presentation/notifications_screen.h"
#include "app/features/merchant/ops/presentation/questions_screen.h"
#include "app/features/merchant/ops/presentation/settings_screen.h"
#include "app/features/merchant/ops/presentation/stores_screen.h"

namespace {

// Binds a screen name to a function that builds its widget. The inner page is named after the
// screen, so "MerchantQrScreen" gives "MerchantQrScreenPage".
void opsPage(ScreenRegistry& screens, const char* name, QWidget* (*make)(di::ProviderContainer&)) {
    const QString page = QString::fromLatin1(name);
    // page and make are captured by value because the registry keeps this function after opsPage
    // has returned; capturing by reference would leave it pointing at dead locals.
    screens.setScreen(page, [page, make](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(page + QStringLiteral("Page"), [make](di::ProviderContainer& c) { return make(c); });
    });
}

class MerchantOpsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("merchant ops"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // In any other environment nothing is added, so these providers keep the repositories they
        // already have.
        if (config.env() != AppEnv::dev) return;
        // The samples keep what the merchant does for the run.
        out.push_back(merchantQrRepositoryProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<MerchantQrRepository> { return std::make_shared<SampleMerchantQrRepository>(); }));
        out.push_back(merchantStoreOpsRepositoryProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<MerchantStoreOpsRepository> { return std::make_shared<SampleMerchantStoreOpsRepository>(); }));
        // The store's own samples keep the settings and the questions for the run too.
        out.push_back(merchantStoreRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<MerchantStoreRepository> {
                auto store = std::make_shared<OpsDevStoreRepository>();
                // The store is wired while its concrete type is still at hand, since the return
                // turns it into the interface pointer.
                wireDevShowroomDeals(*store, ref);
                return store;
            }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        opsPage(screens, "MerchantQrScreen", &makeMerchantQrScreen);
        opsPage(screens, "MerchantStoresScreen", &makeMerchantStoresScreen);
        opsPage(screens, "MerchantSettingsScreen", &makeMerchantSettingsScreen);
        opsPage(screens, "MerchantQuestionsScreen", &makeMerchantQuestionsScreen);
        opsPage(screens, "MerchantNotificationsScreen", &makeMerchantNotificationsScreen);
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addMerchantOpsScenes(out); }
};

}  // namespace

const FeatureModule& merchantOpsModule() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and every caller gets the same object.
    static const MerchantOpsModule module;
    return module;
}
