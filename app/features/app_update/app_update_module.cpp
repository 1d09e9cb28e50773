/*
 * Registers one scene that shows the forced-update page alone, with a placeholder address and no
 * notes, so the page's default text appears without any update check.
 */
#include "app/features/app_update/app_update_module.h"

#include "app/core/bootstrap/scene_page.h"
#include "app/features/app_update/presentation/app_update_views.h"

namespace {
class AppUpdateModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("app_update"); }
    void addScenes(std::vector<ScreenScene>& out) const override {
        ScreenScene s;
        s.name = QStringLiteral("app_update_forced");
        s.width = 420;
        s.height = 640;
        s.build = [](di::ProviderContainer&) -> QWidget* {
            return new ScenePage({}, [](di::ProviderContainer&) {
                return new ForcedUpdateScreen(QStringLiteral("https://example.invalid/app"), std::nullopt);
            });
        };
        out.push_back(std::move(s));
    }
};
}  // namespace

const FeatureModule& appUpdateModule() {
    // Built on the first call and kept until exit, so the returned reference stays valid for
    // whoever holds it.
    static const AppUpdateModule module;
    return module;
}
