#include "app/features/auth/auth_module.h"

#include "app/core/router/screen_registry.h"
#include "app/core/session/sign_in_status.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/auth/presentation/auth_scenes.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/screens/auth_entry_screen.h"
#include "app/features/auth/presentation/screens/login_pin_screen.h"
#include "app/features/auth/presentation/screens/otp_screen.h"
#include "app/features/auth/presentation/screens/phone_form_screen.h"
#include "app/features/auth/presentation/screens/splash_screen.h"

namespace {
class AuthModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("auth"); }
    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // The controller is the one source of the sign-in state.
        out.push_back(currentAuthStateProvider.overrideWith(
            [](di::Ref& ref) { return ref.watch(authControllerProvider); }));
        // Core (router, shell) follows the status only, so it never sees the user record.
        out.push_back(signInStatusProvider.overrideWith(
            [](di::Ref& ref) { return ref.watch(currentAuthStateProvider).status; }));
        out.push_back(signedInUserIdProvider.overrideWith([](di::Ref& ref) {
            const AuthState& s = ref.watch(currentAuthStateProvider);
            return s.status == AuthStatus::authenticated && s.user ? s.user->userId : QString();
        }));
        out.push_back(signedInPhoneProvider.overrideWith([](di::Ref& ref) {
            const AuthState& s = ref.watch(currentAuthStateProvider);
            return s.status == AuthStatus::authenticated && s.user ? s.user->phoneNumber.trimmed() : QString();
        }));
    }
    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("SplashScreen"), [](const PageRequest&) { return new SplashScreen(nullptr, SplashScreen::quietFirst); });
        screens.setScreen(QStringLiteral("AuthEntryScreen"), [](const PageRequest&) { return new AuthEntryScreen; });
        screens.setScreen(QStringLiteral("LoginScreen"), [](const PageRequest&) { return new LoginScreen; });
        screens.setScreen(QStringLiteral("RegisterScreen"), [](const PageRequest&) { return new RegisterScreen; });
        screens.setScreen(QStringLiteral("OtpScreen"), [](const PageRequest&) { return new OtpScreen; });
        screens.setScreen(QStringLiteral("LoginPinScreen"), [](const PageRequest&) { return new LoginPinScreen; });
    }
    void addScenes(std::vector<ScreenScene>& out) const override { addAuthScenes(*this, out); }
};
}  // namespace

const FeatureModule& authModule() {
    static const AuthModule module;
    return module;
}
