/*
 * Turns the build's definitions into a checked AppConfig and answers which features its
 * environment allows. fromBuild collects the definitions; resolveFrom then settles the
 * environment, picks the origin, builds the config and has assertProductionSafe examine it before
 * any caller sees it. A failed check throws an AppConfigError, whose kind tells which rule was
 * broken.
 */
#include "app/core/config/app_config.h"

#include <QRegularExpression>
#include <QUrl>

// The three switches and the development origin are build-time too; the build may
// pass them as definitions, otherwise these are this build's values.
#ifndef APP_ENABLE_CHAT_TOOLS
#define APP_ENABLE_CHAT_TOOLS 1
#endif
#ifndef APP_ENABLE_CHAT_TEMP_ID
#define APP_ENABLE_CHAT_TEMP_ID 1
#endif
#ifndef APP_ENABLE_CHAT_CALLS
#define APP_ENABLE_CHAT_CALLS 1
#endif
#ifndef API_DEV_ORIGIN_DEFAULT
// The text definitions must arrive as quoted string literals, because QStringLiteral turns them
// into strings at compile time.
#define API_DEV_ORIGIN_DEFAULT "https://api.dev.corvelpay.com"
#endif
#ifndef APP_ENV_DEFAULT
// Empty stands for a build that named no environment, which resolveEnv refuses.
#define APP_ENV_DEFAULT ""
#endif
#ifndef API_BASE_URL_DEFAULT
// Empty lets a dev build fall back to the development origin; resolveFrom refuses it for staging
// and prod.
#define API_BASE_URL_DEFAULT ""
#endif

namespace {
constexpr AppEnv kDev = AppEnv::dev;
constexpr AppEnv kStaging = AppEnv::staging;
constexpr AppEnv kProd = AppEnv::prod;

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
}  // namespace

// The match is exact and case-sensitive: "Prod" or "production" gives nothing, and resolveEnv then
// reports an unknown environment.
std::optional<AppEnv> appEnvFromName(QStringView name) {
    if (name == u"dev") return AppEnv::dev;
    if (name == u"staging") return AppEnv::staging;
    if (name == u"prod") return AppEnv::prod;
    return std::nullopt;
}

QString appEnvName(AppEnv env) {
    switch (env) {
    case AppEnv::dev: return QStringLiteral("dev");
    case AppEnv::staging: return QStringLiteral("staging");
    case AppEnv::prod: return QStringLiteral("prod");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new environment is not handled.
    return {};
}

AppConfigBuildInputs AppConfigBuildInputs::fromBuild() {
    return AppConfigBuildInputs{QStringLiteral(APP_ENV_DEFAULT), QStringLiteral(API_BASE_URL_DEFAULT),
                                APP_ENABLE_CHAT_TOOLS != 0, APP_ENABLE_CHAT_TEMP_ID != 0,
                                APP_ENABLE_CHAT_CALLS != 0};
}

// Staging and prod have calls whatever the switch says; only dev heeds it, so a dev build with the
// switch at 0 has none.
bool AppConfig::chatCallsEnabled() const { return enableChatCalls_ || env_ == kStaging || env_ == kProd; }

// Dev ignores the switch, staging follows it, and prod stays off even with the switch at 1.
bool AppConfig::chatToolsEnabled() const {
    if (env_ == kDev) return true;
    if (env_ == kStaging) return enableChatTools_;
    return false;
}

bool AppConfig::chatMessageToolsEnabled() const { return env_ == kDev || env_ == kStaging; }

// Both conditions must hold: prod is off with the switch at 1, and dev and staging are off with it
// at 0.
bool AppConfig::chatTempIdEnabled() const { return (env_ == kDev || env_ == kStaging) && enableChatTempId_; }

bool AppConfig::dealChatEnabled() const { return env_ == kDev; }

bool AppConfig::additionalEsimLineEnabled() const { return env_ == kDev || env_ == kStaging; }

QString AppConfig::developmentOrigin() { return QStringLiteral(API_DEV_ORIGIN_DEFAULT); }

// With the three switches off in dev, chatCallsEnabled and chatTempIdEnabled give false, while
// chatToolsEnabled still gives true because dev does not ask its switch.
AppConfig AppConfig::developmentDefault() { return AppConfig(developmentOrigin(), kDev, false, false, false); }

// The kind of build is not looked at here: a dev build that goes through resolve must name "dev"
// as well.
AppEnv AppConfig::resolveEnv(const QString& buildEnv) {
    if (buildEnv.isEmpty())
        throw AppConfigError(
            AppConfigError::Kind::MissingEnv,
            QStringLiteral("Missing APP_ENV: a release build must pass -DAPP_ENV=staging (or prod). "
                           "Refusing to default to ") +
                quoted(appEnvName(kDev)) +
                QStringLiteral(" in release — that would ship mock auth/chat and an open chat.deal surface."));
    const std::optional<AppEnv> env = appEnvFromName(buildEnv);
    // A name outside the three has no rules of its own; start no build with one.
    if (!env)
        throw AppConfigError(AppConfigError::Kind::UnknownEnv,
                             QStringLiteral("Unknown APP_ENV ") + quoted(buildEnv) +
                                 QStringLiteral(": a build must pass -DAPP_ENV=dev, -DAPP_ENV=staging or "
                                                "-DAPP_ENV=prod."));
    return *env;
}

// Only prod is held to these rules; a dev or staging origin may use http or an IP address.
void AppConfig::assertProductionSafe(const AppConfig& config) {
    if (config.env_ != kProd) return;
    const QString& origin = config.apiBaseUrl_;
    if (!origin.startsWith(QStringLiteral("https://")))
        throw AppConfigError(AppConfigError::Kind::InsecureScheme,
                             QStringLiteral("Insecure production configuration: API_BASE_URL must be https:// for a "
                                            "prod build, but was ") +
                                 quoted(origin) +
                                 QStringLiteral(". Pass a secure origin via -DAPI_BASE_URL=https://..."));
    // A text that does not parse has no host, and so passes this check.
    const QUrl url(origin, QUrl::StrictMode);
    const QString host = url.isValid() ? url.host() : QString();
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    if (ipv4.match(host).hasMatch())
        throw AppConfigError(AppConfigError::Kind::IpLiteral,
                             QStringLiteral("Insecure production configuration: API_BASE_URL must be a real domain, "
                                            "not an IP literal (") +
                                 quoted(origin) +
                                 QStringLiteral("). A prod build must not depend on a local / LAN network address."));
}

// The environment is settled first because it decides what an empty origin means: with "dev" it
// becomes developmentOrigin(), with "staging" it throws MissingOrigin.
AppConfig AppConfig::resolveFrom(const AppConfigBuildInputs& inputs) {
    const AppEnv env = resolveEnv(inputs.env);
    if (env != kDev && inputs.apiBaseUrl.isEmpty())
        throw AppConfigError(AppConfigError::Kind::MissingOrigin,
                             QStringLiteral("Missing API_BASE_URL: a ") + quoted(appEnvName(env)) +
                                 QStringLiteral(" build must pass -DAPI_BASE_URL=https://... — the bundled dev "
                                                "default origin is never used for a staging / prod build."));
    AppConfig config(inputs.apiBaseUrl.isEmpty() ? developmentOrigin() : inputs.apiBaseUrl, env,
                     inputs.enableChatTools, inputs.enableChatTempId, inputs.enableChatCalls);
    assertProductionSafe(config);
    return config;
}

AppConfig AppConfig::resolve() { return resolveFrom(AppConfigBuildInputs::fromBuild()); }

// resolve() runs inside the coroutine, so its AppConfigError is kept in the task and reaches the
// caller at the co_await, not at the call.
QCoro::Task<AppConfig> AppConfig::load() { co_return resolve(); }

// Without an override a container runs on the development default, whatever environment and
// switches the build defines; a resolved config takes effect only when it is put in as an
// override.
const di::Provider<AppConfig> appConfigProvider{"appConfigProvider",
                                                       [](di::Ref&) { return AppConfig::developmentDefault(); }};
