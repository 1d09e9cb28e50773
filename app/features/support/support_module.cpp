/*
 * Registers the support pages with the app in two ways: as screens looked up by name and as
 * fixed-size scenes. Both routes hold only factories, so no widget exists until one of them is
 * called, and each screen is built with the container its wrapping page passes in.
 */
#include "app/features/support/support_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_frames.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/features/support/presentation/support_screens.h"

namespace {

using SupportScopedPage = ContainerScopedPage;

class SupportModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("support"); }

    // The page is ignored as an argument: neither screen takes anything from the request, and each
    // call builds a new page.
    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("ComplaintsScreen"), [](const PageRequest&) -> QWidget* {
            return new SupportScopedPage(QStringLiteral("ComplaintsPage"), [](di::ProviderContainer& c) { return new ComplaintsScreen(c); });
        });
        screens.setScreen(QStringLiteral("RegionStatusScreen"), [](const PageRequest&) -> QWidget* {
            return new SupportScopedPage(QStringLiteral("RegionStatusPage"), [](di::ProviderContainer& c) { return new RegionStatusScreen(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        // The complaints and the fees open over the account page.
        const auto scene = [](const char* name, bool pushed, std::function<QWidget*(di::ProviderContainer&)> build) {
            // The name is turned into a QString right away, while the builder and the flag are
            // captured by copy, because the factory runs after this function has returned.
            return ScreenScene{QString::fromLatin1(name), 420, 720, [build, pushed](di::ProviderContainer&) -> QWidget* {
                auto* page = new ScenePage({}, build);
                return pushed ? pushedScenePage(page) : page;
            }};
        };
        out.push_back(scene("complaints", true, [](di::ProviderContainer& c) { return new ComplaintsScreen(c); }));
        out.push_back(scene("fees", true, [](di::ProviderContainer& c) { return new FeesScreen(c); }));
        out.push_back(scene("region_status", false, [](di::ProviderContainer& c) { return new RegionStatusScreen(c); }));
    }
};

}  // namespace

// The module is built on the first call and lives until the program ends, so callers may keep the
// reference.
const FeatureModule& supportModule() {
    static const SupportModule module;
    return module;
}
