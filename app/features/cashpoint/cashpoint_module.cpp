/*
 * Feeds the cash-point workspace into the app through the FeatureModule interface. In dev it
 * replaces the repository providers with samples: five of them resolve to one shared backend
 * object, while the links get an object of their own. Pages and scenes are handed on to the
 * functions in cashpoint_scenes, so this code holds no screen logic. The module has no fields, and
 * its state lives in the providers.
 */
#include "app/features/cashpoint/cashpoint_module.h"

#include "app/core/samples/sample_world.h"

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/features/cashpoint/cashpoint_scenes.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/data/ccash_links_samples.h"
#include "app/features/cashpoint/data/ccash_samples.h"

namespace {

// One sample point for the run, behind all five repositories.
inline const di::Provider<std::shared_ptr<ccash::CcashSampleBackend>> ccashDevSampleProvider{
    "ccashDevSampleProvider", [](di::Ref& ref) {
        auto sample = std::make_shared<ccash::CcashSampleBackend>();
        // The world is attached before the pointer is handed out, so none of the repositories sees
        // the sample without it.
        sample->useWorld(ref.watch(sampleWorldProvider));
        return sample;
    }};

class CashpointModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("cashpoint"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The backend in "staging" and "prod"; "dev" walks the pages on the sample point.
        if (config.env() != AppEnv::dev) return;
        // Each lambda returns the same pointer as a different interface, so what is written
        // through one repository is held by the object behind the others.
        out.push_back(ccash::ccashRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ccash::CcashRepository> { return ref.watch(ccashDevSampleProvider); }));
        out.push_back(ccash::ccashBookRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ccash::CcashBookRepository> { return ref.watch(ccashDevSampleProvider); }));
        out.push_back(ccash::ccashDebtsRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ccash::CcashDebtsRepository> { return ref.watch(ccashDevSampleProvider); }));
        out.push_back(ccash::ccashPointRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ccash::CcashPointRepository> { return ref.watch(ccashDevSampleProvider); }));
        out.push_back(ccash::ccashOpsRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ccash::CcashOpsRepository> { return ref.watch(ccashDevSampleProvider); }));
        // The world's point opens in this run: its links have taken no money the wallet never saw.
        out.push_back(ccash::ccashLinksRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<ccash::CcashLinksRepository> {
            using Start = ccash::CcashSampleLinks::Start;
            // The start follows the world: a null one gives paidBefore, a set one nothingPaid.
            return std::make_shared<ccash::CcashSampleLinks>(ref.watch(sampleWorldProvider) ? Start::nothingPaid : Start::paidBefore);
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override { registerCashpointScreens(screens); }

    void addScenes(std::vector<ScreenScene>& out) const override { addCashpointScenes(out); }
};

}  // namespace

const FeatureModule& cashpointModule() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const CashpointModule module;
    return module;
}
