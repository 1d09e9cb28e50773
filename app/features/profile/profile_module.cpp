#include "app/features/profile/profile_module.h"

#include "app/core/router/screen_registry.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/account/data/account_profile_load.h"
#include "app/features/profile/account/data/profile_providers.h"
#include "app/features/profile/reputation/reputation_registration.h"

namespace {

class ProfileModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("profile"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The one cached profile the home header, the account pages and the identity checks read.
        out.push_back(accountProfileControllerProvider.overrideWith(di::FutureProvider<AccountProfile>::makeFactory(loadAccountProfile)));
        reputationRegistration().addOverrides(config, out);
    }

    void registerScreens(ScreenRegistry& screens) const override { reputationRegistration().registerScreens(screens); }

    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        steps.push_back({QStringLiteral("profile name edit"), [](di::ProviderContainer& c) -> QCoro::Task<void> {
                             c.read(mockProfileEditStoreProvider)->clear();
                             co_return;
                         }});
    }

    void addScenes(std::vector<ScreenScene>& scenes) const override { reputationRegistration().addScenes(scenes); }
};

}  // namespace

const FeatureModule& profileModule() {
    static const ProfileModule module;
    return module;
}
