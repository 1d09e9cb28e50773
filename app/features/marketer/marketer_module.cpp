/*
 * Connects the marketer feature to the app: its repository override, its screens and its sample
 * scenes. In the dev environment the repository provider is redirected to one shared sample
 * repository, and in other environments it is left alone. Screens and scenes are registered as
 * builders that receive a container, so widgets come into being only when a builder runs.
 */
#include "app/features/marketer/marketer_module.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/screen_registry.h"
#include "app/core/samples/sample_world.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/marketer/presentation/marketer_board_screen.h"
#include "app/features/marketer/presentation/marketer_earnings_screen.h"
#include "app/features/marketer/presentation/marketer_link_screen.h"
#include "app/features/marketer/presentation/marketer_performance_screen.h"
#include "app/features/marketer/presentation/marketer_links_screen.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// "dev": the samples, one set for the run, so a taken link shows up in "My links".
const di::Provider<std::shared_ptr<SampleMarketerRepository>> marketerDevSamplesProvider{
    "marketerDevSamplesProvider", [](di::Ref& ref) {
        // The pictures go into the cache the board screen hands to its card list, and they are put
        // there before the repository that lists the offers is returned.
        seedMarketerSamplePictures(*ref.read(imageCacheProvider));
        const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        // With a sample world the earnings and attributions are dated back from that world's
        // start. Without one the default argument applies, which is the current time in UTC when
        // the repository is made.
        return world ? std::make_shared<SampleMarketerRepository>(world->start()) : std::make_shared<SampleMarketerRepository>();
    }};

// Registers a screen that needs nothing from its request. The same name serves as the registry key
// and as the name given to the page. A screen that reads arguments cannot use this helper, because
// the PageRequest is dropped.
void marketerAddScreen(ScreenRegistry& screens, const char* page, std::function<QWidget*(di::ProviderContainer&)> build) {
    const QString name = QString::fromLatin1(page);
    screens.setScreen(name, [name, build](const PageRequest&) -> QWidget* { return new ContainerScopedPage(name, build); });
}

class MarketerModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("marketer"); }

    // Outside dev nothing is appended, so marketerRepositoryProvider keeps its own definition.
    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        if (config.env() != AppEnv::dev) return;
        // The repository is taken from the provider above, not constructed here, so whoever reads
        // it shares the same links and channels. The explicit return type converts the sample
        // pointer to the interface pointer.
        out.push_back(marketerRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<MarketerRepository> { return ref.watch(marketerDevSamplesProvider); }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        marketerAddScreen(screens, "MarketerBoardScreen", [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerBoardScreen(c); });
        marketerAddScreen(screens, "MarketerLinksScreen", [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerLinksScreen(c); });
        marketerAddScreen(screens, "MarketerEarningsScreen",
                          [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerEarningsScreen(c); });
        marketerAddScreen(screens, "MarketerPerformanceScreen",
                          [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerPerformanceScreen(c); });
        // Registered by hand because this page needs the token from its request. The token is
        // copied into the inner builder, which therefore holds no reference to the request and can
        // run after it is gone.
        screens.setScreen(QStringLiteral("MarketerLinkScreen"), [](const PageRequest& r) -> QWidget* {
            const QString token = r.arg(QStringLiteral("token")).toString();
            return new ContainerScopedPage(QStringLiteral("MarketerLinkScreen"),
                                           [token](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerLinkScreen(c, token); });
        });
    }

    // A scene fixes its inputs in its builder, since no route supplies them. The data comes from
    // whichever repository the given container provides.
    void addScenes(std::vector<ScreenScene>& out) const override {
        // The workspace's pages in their frame, the marketer's workspace chosen.
        const QString workspace = QStringLiteral("MARKETER");
        out.push_back(workspaceScene("marketer_board", 1100, workspace, [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerBoardScreen(c); }));
        out.push_back(workspaceScene("marketer_links", 900, workspace, [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerLinksScreen(c); }));
        // The sheet is shown on its own, not through workspaceScene, and the link whose channels
        // it lists is chosen here by id.
        out.push_back({QStringLiteral("marketer_channels"), 420, 700, [](di::ProviderContainer& c) -> QWidget* {
                           return new marketer::LinkChannelsSheet(c, QStringLiteral("ln-1"));
                       }});
        out.push_back(workspaceScene("marketer_earnings", 900, workspace,
                                     [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerEarningsScreen(c); }));
        out.push_back(workspaceScene("marketer_performance", 1250, workspace,
                                     [](di::ProviderContainer& c) -> QWidget* { return new marketer::MarketerPerformanceScreen(c); }));
        // A sample link (no router here, so the page stays on its first state) and one that leads nowhere.
        out.push_back({QStringLiteral("marketer_visit"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return new marketer::MarketerLinkScreen(c, QStringLiteral("mk7Qa2"));
                       }});
        out.push_back({QStringLiteral("marketer_visit_gone"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return new marketer::MarketerLinkScreen(c, QStringLiteral("gone-link"));
                       }});
    }
};

}  // namespace

// The module is built on the first call and lives until the program ends, so the reference can be
// kept and must not be deleted. Later calls return the same object.
const FeatureModule& marketerModule() {
    static const MarketerModule module;
    return module;
}
