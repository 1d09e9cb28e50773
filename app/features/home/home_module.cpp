#include "app/features/home/home_module.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/home/presentation/account_page.h"
#include "app/features/home/presentation/home_shell_screen.h"

namespace {

class HomeScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    HomeScopedPage(QString name, Build build) : build_(std::move(build)) {
        setObjectName(std::move(name));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    bool event(QEvent* e) override {
        if (!built_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
            if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
                built_ = true;
                layout()->addWidget(build_(*c));
            }
        }
        return QWidget::event(e);
    }

private:
    Build build_;
    bool built_ = false;
};

AuthUser homeSceneUser(KycStatus kyc) {
    AuthUser u;
    u.userId = QStringLiteral("u-1");
    u.phoneNumber = QStringLiteral("+201001234567");
    u.displayName = QStringLiteral("Mona Adel");
    u.kycStatus = kyc;
    return u;
}

class HomeModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("home"); }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("WorkspaceHomeGate"), [](const PageRequest&) -> QWidget* {
            return new HomeScopedPage(QStringLiteral("HomePage"), [](di::ProviderContainer& c) { return buildWorkspaceHomeGate(c); });
        });
        screens.setScreen(QStringLiteral("AccountProfileScreen"), [](const PageRequest&) -> QWidget* {
            return new HomeScopedPage(QStringLiteral("AccountPage"), [](di::ProviderContainer& c) { return new AccountPage(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        const auto scene = [](const char* name, KycStatus kyc) {
            return ScreenScene{QString::fromLatin1(name), 420, 1100, [kyc](di::ProviderContainer&) -> QWidget* {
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

const FeatureModule& homeModule() {
    static const HomeModule module;
    return module;
}
