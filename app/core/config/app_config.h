#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

#include "app/core/di/provider.h"

// A configuration that must not start: thrown by AppConfig::resolve() and left uncaught
// by main, so start-up stops before any window content exists.
class AppConfigError : public std::logic_error {
public:
    enum class Kind { MissingEnv, UnknownEnv, MissingOrigin, InsecureScheme, IpLiteral };
    AppConfigError(Kind kind, const QString& message)
        : std::logic_error(message.toStdString()), kind_(kind), message_(message) {}
    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

// The environments this application knows. Mock repositories exist only in dev.
enum class AppEnv { dev, staging, prod };

// "dev", "staging" or "prod"; nothing for any other text.
std::optional<AppEnv> appEnvFromName(QStringView name);
QString appEnvName(AppEnv env);

// The build-time inputs of a configuration; AppConfigBuildInputs::fromBuild() gives this build's.
struct AppConfigBuildInputs {
    QString env;
    QString apiBaseUrl;
    bool enableChatTools = false;
    bool enableChatTempId = false;
    bool enableChatCalls = false;

    static AppConfigBuildInputs fromBuild();
};

// The one configuration record, fixed at build time and resolved once at start-up.
class AppConfig {
public:
    AppConfig(QString apiBaseUrl, AppEnv env, bool enableChatTools, bool enableChatTempId, bool enableChatCalls)
        : apiBaseUrl_(std::move(apiBaseUrl)),
          env_(env),
          enableChatTools_(enableChatTools),
          enableChatTempId_(enableChatTempId),
          enableChatCalls_(enableChatCalls) {}

    const QString& apiBaseUrl() const { return apiBaseUrl_; }
    AppEnv env() const { return env_; }
    QString envName() const { return appEnvName(env_); }
    bool enableChatTools() const { return enableChatTools_; }
    bool enableChatTempId() const { return enableChatTempId_; }
    bool enableChatCalls() const { return enableChatCalls_; }

    bool chatCallsEnabled() const;
    bool chatToolsEnabled() const;
    bool chatMessageToolsEnabled() const;
    bool chatTempIdEnabled() const;
    bool dealChatEnabled() const;
    bool additionalEsimLineEnabled() const;

    // This build's configuration; throws AppConfigError.
    static AppConfig resolve();
    // The same checks for any inputs (what resolve() does with this build's).
    static AppConfig resolveFrom(const AppConfigBuildInputs& inputs);
    // Completes with resolve(); its error travels to the awaiting caller.
    static QCoro::Task<AppConfig> load();

    // appConfigProvider's own value, seen only where start-up did not override it.
    static AppConfig developmentDefault();
    // The origin used by "dev" when the build passes none.
    static QString developmentOrigin();

    bool operator==(const AppConfig&) const = default;

private:
    static AppEnv resolveEnv(const QString& buildEnv);
    static void assertProductionSafe(const AppConfig& config);

    QString apiBaseUrl_;
    AppEnv env_;
    bool enableChatTools_;
    bool enableChatTempId_;
    bool enableChatCalls_;
};

extern const di::Provider<AppConfig> appConfigProvider;
