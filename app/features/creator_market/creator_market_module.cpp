#include "app/features/creator_market/creator_market_module.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include "app/features/creator_market/presentation/creator_market_pages.h"

namespace {

class CreatorMarketModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("creator_market"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The market has one HTTP repository; "dev" alone answers from samples so the market
        // can be walked without a backend.
        if (config.env() != AppEnv::dev) return;
        out.push_back(creatorRepositoryProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorRepository> { return std::make_shared<SampleCreatorRepository>(); }));
        out.push_back(creatorOwnClipsProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorOwnClips> { return std::make_shared<SampleCreatorOwnClips>(); }));
    }

    void registerScreens(ScreenRegistry& screens) const override { registerCreatorMarketPages(screens); }

    void addScenes(std::vector<ScreenScene>& out) const override { addCreatorMarketScenes(out); }
};

}  // namespace

const FeatureModule& creatorMarketModule() {
    static const CreatorMarketModule module;
    return module;
}
