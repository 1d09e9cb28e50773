/*
 * Checks how build inputs become an AppConfig: which combinations of environment and origin are
 * refused and with what text, which are accepted, and which features follow from the environment
 * and the switches. The tables go through resolveFrom with made-up inputs, the derived features
 * through the constructor, and the last tests through the provider and the build's own inputs. The
 * refusal texts are compared in full, so rewording one means changing its row here too.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"

namespace {

// The switches default to on because the tables of origins and errors do not look at them; a test
// that does passes its own values.
AppConfigBuildInputs inputs(const char* env, const char* url, bool tools = true, bool tempId = true,
                            bool calls = true) {
    return AppConfigBuildInputs{QString::fromUtf8(env), QString::fromUtf8(url), tools, tempId, calls};
}

struct ErrorCase {
    const char* env;
    const char* url;
    AppConfigError::Kind kind;
    const char* message;
};

class AppConfigErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AppConfigErrors, RefusesWithFixedMessage) {
    const ErrorCase& c = GetParam();
    try {
        // The call is expected to throw. If it returns, the next line fails the test, and an
        // exception of another type is not caught here and fails it too.
        AppConfig::resolveFrom(inputs(c.env, c.url));
        FAIL() << "resolved " << c.env << " " << c.url;
    } catch (const AppConfigError& e) {
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        // what() is compared byte by byte with the UTF-8 literal, so characters beyond ASCII, such
        // as the dash in some messages, must survive the conversion from QString.
        EXPECT_STREQ(e.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppConfigErrors,
    ::testing::Values(
        ErrorCase{"", "https://api.example.com", AppConfigError::Kind::MissingEnv,
                  "Missing APP_ENV: a release build must pass -DAPP_ENV=staging (or prod). Refusing to default to "
                  "\"dev\" in release — that would ship mock auth/chat and an open chat.deal surface."},
        ErrorCase{"staging", "", AppConfigError::Kind::MissingOrigin,
                  "Missing API_BASE_URL: a \"staging\" build must pass -DAPI_BASE_URL=https://... — the bundled dev "
                  "default origin is never used for a staging / prod build."},
        ErrorCase{"prod", "", AppConfigError::Kind::MissingOrigin,
                  "Missing API_BASE_URL: a \"prod\" build must pass -DAPI_BASE_URL=https://... — the bundled dev "
                  "default origin is never used for a staging / prod build."},
        // An unknown name never reaches the mocks, whatever origin comes with it.
        ErrorCase{"production", "https://api.example.com", AppConfigError::Kind::UnknownEnv,
                  "Unknown APP_ENV \"production\": a build must pass -DAPP_ENV=dev, -DAPP_ENV=staging or "
                  "-DAPP_ENV=prod."},
        ErrorCase{"qa", "", AppConfigError::Kind::UnknownEnv,
                  "Unknown APP_ENV \"qa\": a build must pass -DAPP_ENV=dev, -DAPP_ENV=staging or -DAPP_ENV=prod."},
        ErrorCase{"Dev", "", AppConfigError::Kind::UnknownEnv,
                  "Unknown APP_ENV \"Dev\": a build must pass -DAPP_ENV=dev, -DAPP_ENV=staging or -DAPP_ENV=prod."},
        ErrorCase{" staging", "https://api.example.com", AppConfigError::Kind::UnknownEnv,
                  "Unknown APP_ENV \" staging\": a build must pass -DAPP_ENV=dev, -DAPP_ENV=staging or "
                  "-DAPP_ENV=prod."},
        ErrorCase{"prod", "http://api.example.com", AppConfigError::Kind::InsecureScheme,
                  "Insecure production configuration: API_BASE_URL must be https:// for a prod build, but was "
                  "\"http://api.example.com\". Pass a secure origin via -DAPI_BASE_URL=https://..."},
        ErrorCase{"prod", "HTTPS://api.example.com", AppConfigError::Kind::InsecureScheme,
                  "Insecure production configuration: API_BASE_URL must be https:// for a prod build, but was "
                  "\"HTTPS://api.example.com\". Pass a secure origin via -DAPI_BASE_URL=https://..."},
        ErrorCase{"prod", "https://10.0.0.5", AppConfigError::Kind::IpLiteral,
                  "Insecure production configuration: API_BASE_URL must be a real domain, not an IP literal "
                  "(\"https://10.0.0.5\"). A prod build must not depend on a local / LAN network address."},
        ErrorCase{"prod", "https://192.168.1.20:8443", AppConfigError::Kind::IpLiteral,
                  "Insecure production configuration: API_BASE_URL must be a real domain, not an IP literal "
                  "(\"https://192.168.1.20:8443\"). A prod build must not depend on a local / LAN network "
                  "address."}));

TEST(AppConfigResolve, AcceptedOrigins) {
    struct Case {
        const char* env;
        const char* url;
        QString expectedUrl;
    };
    // An empty origin falls back to the development one for dev alone; the error table shows
    // staging and prod refusing it. An origin that is accepted comes back unchanged, even one that
    // does not parse as a URL.
    const Case cases[] = {
        {"dev", "", AppConfig::developmentOrigin()},
        {"dev", "http://127.0.0.1:3000", QStringLiteral("http://127.0.0.1:3000")},
        {"staging", "http://10.0.0.2:8080", QStringLiteral("http://10.0.0.2:8080")},  // prod-only check
        {"prod", "https://api.example.com", QStringLiteral("https://api.example.com")},
        {"prod", "https://[::1]:8443", QStringLiteral("https://[::1]:8443")},  // IPv6 is not an IPv4 literal
        {"prod", "https://[not a uri", QStringLiteral("https://[not a uri")},  // unparsable: no host
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.url);
        const AppConfig config = AppConfig::resolveFrom(inputs(c.env, c.url));
        EXPECT_EQ(config.envName(), QString::fromUtf8(c.env));
        EXPECT_EQ(config.apiBaseUrl(), c.expectedUrl);
    }
}

TEST(AppConfigResolve, SwitchesTakeBuildValues) {
    // The middle switch differs from its neighbours, so mixing up the temp id value with either of
    // them would show.
    const AppConfig config = AppConfig::resolveFrom(inputs("staging", "https://s.example.com", true, false, true));
    EXPECT_TRUE(config.enableChatTools());
    EXPECT_FALSE(config.enableChatTempId());
    EXPECT_TRUE(config.enableChatCalls());
}

TEST(AppConfigDerived, FollowEnvironmentAndSwitches) {
    struct Case {
        // The environment and the three switches go in; the six values after them are the expected
        // answers of the derived getters.
        AppEnv env;
        bool tools, tempId, calls;
        bool chatCalls, chatTools, messageTools, tempIdOn, dealChat, esim;
    };
    // Calls follow their switch in dev but are on in staging and prod even with it off. Chat tools
    // are the reverse: on in dev regardless, following the switch in staging, and off in prod
    // although the switch is on. Message tools and the eSIM line are off in prod alone, deal chat
    // is on in dev alone, and the temp id follows its switch except in prod, where it stays off.
    const Case cases[] = {
        // env        switches            calls  tools  msg    tempId deal   esim
        {AppEnv::dev, false, false, false, false, true, true, false, true, true},
        {AppEnv::dev, true, true, true, true, true, true, true, true, true},
        {AppEnv::staging, true, true, true, true, true, true, true, false, true},
        {AppEnv::staging, false, false, false, true, false, true, false, false, true},
        {AppEnv::prod, true, true, false, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(appEnvName(c.env).toStdString() + " tools=" + std::to_string(c.tools) + " tempId=" +
                     std::to_string(c.tempId) + " calls=" + std::to_string(c.calls));
        // Constructed directly, so the checks of resolveFrom play no part and the getters are
        // tested by themselves.
        const AppConfig config(QStringLiteral("https://x.example.com"), c.env, c.tools, c.tempId, c.calls);
        EXPECT_EQ(config.chatCallsEnabled(), c.chatCalls);
        EXPECT_EQ(config.chatToolsEnabled(), c.chatTools);
        EXPECT_EQ(config.chatMessageToolsEnabled(), c.messageTools);
        EXPECT_EQ(config.chatTempIdEnabled(), c.tempIdOn);
        EXPECT_EQ(config.dealChatEnabled(), c.dealChat);
        EXPECT_EQ(config.additionalEsimLineEnabled(), c.esim);
    }
}

TEST(AppConfigProvider, DefaultIsDevelopmentAndOverridable) {
    {
        di::ProviderContainer container;
        const AppConfig& config = container.read(appConfigProvider);
        EXPECT_EQ(config.env(), AppEnv::dev);
        EXPECT_EQ(config.apiBaseUrl(), AppConfig::developmentOrigin());
        // In dev this getter and the temp id one mirror their switches, so the two false answers
        // show that the default has those switches off. Chat tools would be on in dev either way.
        EXPECT_FALSE(config.chatCallsEnabled());
        EXPECT_TRUE(config.dealChatEnabled());
        EXPECT_TRUE(config.chatToolsEnabled());
        EXPECT_FALSE(config.chatTempIdEnabled());
        EXPECT_TRUE(config.apiBaseUrl().startsWith(QStringLiteral("https://")));
    }
    const AppConfig staging(QStringLiteral("https://s.example.com"), AppEnv::staging, true, true, true);
    // The override replaces the default for this container, and the read must give back an equal
    // config.
    di::ProviderContainer container({appConfigProvider.overrideWithValue(staging)});
    EXPECT_EQ(container.read(appConfigProvider), staging);
}

// Catches the error inside the coroutine and passes its text out through a pointer, so the task
// finishes normally for the caller whether loading succeeds or is refused. Both pointers must stay
// valid until the task has ended.
QCoro::Task<> awaitLoad(std::optional<AppConfig>* out, QString* error) {
    try {
        *out = co_await AppConfig::load();
    } catch (const AppConfigError& e) {
        *error = e.message();
    }
}

TEST(AppConfigLoad, MatchesResolveOfThisBuild) {
    // This build's own inputs decide whether it resolves; load() must agree with resolve().
    std::optional<AppConfig> fromResolve;
    QString resolveError;
    try {
        fromResolve = AppConfig::resolve();
    } catch (const AppConfigError& e) {
        resolveError = e.message();
    }
    std::optional<AppConfig> fromLoad;
    QString loadError;
    // Blocks until the task is done, so the two locals it writes to outlive it and are ready to
    // compare. Whichever way this build goes, one of config and error text stays empty on both
    // sides, and both comparisons still hold.
    QCoro::waitFor(awaitLoad(&fromLoad, &loadError));
    EXPECT_EQ(fromResolve, fromLoad);
    EXPECT_EQ(resolveError, loadError);
}

}  // namespace
