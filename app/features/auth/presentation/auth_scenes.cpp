/*
 * Builds the sign-in pages as standalone pictures, with no real sign-in behind them. addAuthScenes
 * prepares an AuthState per page and authScene wraps it in a ScreenScene whose build function
 * creates the widget later. At that moment authSceneOverrides adds an in-memory store, the current
 * locale and a controller seeded with the state, so a page draws its content from the state
 * prepared here.
 */
#include "app/features/auth/presentation/auth_scenes.h"

#include "app/core/bootstrap/scene_page.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/screens/auth_entry_screen.h"
#include "app/features/auth/presentation/screens/login_pin_screen.h"
#include "app/features/auth/presentation/screens/otp_screen.h"
#include "app/features/auth/presentation/screens/phone_form_screen.h"
#include "app/features/auth/presentation/screens/splash_screen.h"

namespace {
std::vector<di::Override> authSceneOverrides(const FeatureModule& module, const AuthState& state) {
    std::vector<di::Override> o;
    module.addOverrides(AppConfig::developmentDefault(), o);
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    // The tool picks the language of each picture; the stored choice must not win.
    o.push_back(activeLocaleProvider.overrideWithValue(RuntimeLocalizations::localeCode()));
    // The factory copies the captured state on each call, so a controller made for one container
    // cannot alter the starting state of another.
    o.push_back(authControllerProvider.overrideWithNotifier(
        [state](di::Ref&) -> std::shared_ptr<AuthController> { return std::make_shared<SeededAuthController>(state); }));
    return o;
}

template <class Screen>
ScreenScene authScene(const FeatureModule& module, const char* name, AuthState state, int height = 720) {
    ScreenScene s;
    s.name = QString::fromLatin1(name);
    s.width = 420;
    s.height = height;
    // The module is held by pointer and must outlive the scene, because build runs after this
    // function has returned. The state is captured by value, so the caller may reuse its variable.
    // Overrides are made inside build, which means the locale is read when the picture is made,
    // not when the scene is registered.
    s.build = [module = &module, state](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(authSceneOverrides(*module, state), [](di::ProviderContainer&) { return new Screen; });
    };
    return s;
}

AuthState authSceneState(AuthStatus status) {
    AuthState s;
    s.status = status;
    return s;
}
}  // namespace

void addAuthScenes(const FeatureModule& module, std::vector<ScreenScene>& out) {
    out.push_back(authScene<AuthEntryScreen>(module, "auth_entry", authSceneState(AuthStatus::unauthenticated)));
    AuthState refused = authSceneState(AuthStatus::unauthenticated);
    refused.errorKey = QStringLiteral("rate_limited");
    out.push_back(authScene<LoginScreen>(module, "auth_login", refused));
    out.push_back(authScene<RegisterScreen>(module, "auth_register", authSceneState(AuthStatus::unauthenticated), 800));
    AuthState otp = authSceneState(AuthStatus::otpRequired);
    otp.pendingPhone = QStringLiteral("1001234567");
    otp.pendingCountry = CountryCode::eg;
    otp.pendingMode = AuthMode::login;
    otp.devOtp = QStringLiteral("482913");
    out.push_back(authScene<OtpScreen>(module, "auth_otp", otp));
    // The PIN page follows the code page, so it keeps the phone, country and mode of that state
    // and replaces the status, challenge and error.
    AuthState pin = otp;
    pin.status = AuthStatus::loginPinRequired;
    pin.pendingChallenge = QStringLiteral("challenge");
    pin.errorKey = QStringLiteral("pin_incorrect");
    out.push_back(authScene<LoginPinScreen>(module, "auth_login_pin", pin));
    out.push_back(authScene<SplashScreen>(module, "auth_splash_retry", authSceneState(AuthStatus::restoreFailed)));
}
