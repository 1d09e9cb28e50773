/*
 * Connects the home to the app: it points the receive action at the wallet's sheet, registers the
 * home screen and adds two sample scenes that differ in the user's verification. Screens and
 * scenes are given as builders that receive their container when they are opened, so nothing is
 * built at registration.
 */
#include "app/features/home/home_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/home/data/home_services.h"
#include "app/features/wallet/presentation/widgets/wallet_receive_sheet.h"
#include "app/features/home/presentation/home_shell_screen.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

using HomeScopedPage = ContainerScopedPage;

AuthUser homeSceneUser(KycStatus kyc) {
    AuthUser u;
    u.userId = QStringLiteral("u-1");
    u.phoneNumber = QStringLiteral("+201001234567");
    u.displayName = tr2(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"));
    u.kycStatus = kyc;
    return u;
}

class HomeModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("home"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // "Receive" opens the wallet's receive sheet.
        out.push_back(homeReceiveSheetProvider.overrideWith([](di::Ref& ref) -> HomeReceiveSheet {
            // The returned function runs long after this callback, so it keeps the container's
            // address and not ref. The container has to outlive it.
            di::ProviderContainer* container = &ref.container();
            return [container](QWidget* page) {
                if (page) showReceiveSheet(page, *container);
            };
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("WorkspaceHomeGate"), [](const PageRequest&) -> QWidget* {
            return new HomeScopedPage(QStringLiteral("HomePage"), [](di::ProviderContainer& c) { return buildWorkspaceHomeGate(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        const auto scene = [](const char* name, KycStatus kyc) {
            return ScreenScene{QString::fromLatin1(name), 420, 1100, [kyc](di::ProviderContainer&) -> QWidget* {
                // The overrides are made anew inside the builder, so each opened scene starts with
                // its own empty memory store. The shell takes the scene page's container c, where
                // these overrides apply, and not the unnamed outer one.
                std::vector<di::Override> o;
                o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
                o.push_back(currentUserProvider.overrideWithValue(std::optional<AuthUser>(homeSceneUser(kyc))));
                return new ScenePage(std::move(o), [](di::ProviderContainer& c) { return new HomeShellScreen(c); });
            }};
        };
        out.push_back(scene("home_shell", KycStatus::notStarted));
        out.push_back(scene("home_shell_verified", KycStatus::verified));
    }
};

}  // namespace

// The module is created on the first call and lives until the program ends, so the reference may
// be kept.
const FeatureModule& homeModule() {
    static const HomeModule module;
    return module;
}
