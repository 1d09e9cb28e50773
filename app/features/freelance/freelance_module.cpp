/*
 * Plugs the freelance feature into the application through the FeatureModule interface. Screens
 * and scenes are passed on to the functions of freelance_scenes, while repository overrides are
 * added only in the dev environment. There, both repository interfaces resolve to one sample
 * backend, so a change made through one can be seen through the other.
 */
#include "app/features/freelance/freelance_module.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/samples/sample_world.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/data/freelance_samples.h"
#include "app/features/freelance/freelance_scenes.h"

namespace {

// One sample server for the run, behind both repositories.
const di::Provider<std::shared_ptr<FreelanceSampleBackend>> freelanceDevSampleProvider{
    "freelanceDevSampleProvider", [](di::Ref& ref) {
        // Without a sample world the backend gets a null QDateTime as its start.
        const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        return std::make_shared<FreelanceSampleBackend>(world ? world->start() : QDateTime());
    }};

class FreelanceModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("freelance"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The backend in "staging" and "prod"; "dev" walks the pages on the samples.
        if (config.env() != AppEnv::dev) return;
        out.push_back(freelancerRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<FreelancerRepository> { return ref.watch(freelanceDevSampleProvider); }));
        out.push_back(freelanceDealRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<FreelanceDealRepository> { return ref.watch(freelanceDevSampleProvider); }));
    }

    void registerScreens(ScreenRegistry& screens) const override { registerFreelanceScreens(screens); }

    void addScenes(std::vector<ScreenScene>& out) const override { addFreelanceScenes(out); }
};

}  // namespace

const FeatureModule& freelanceModule() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that store it.
    static const FreelanceModule module;
    return module;
}
