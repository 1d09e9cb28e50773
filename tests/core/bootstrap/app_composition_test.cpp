/*
 * Builds an app composition out of sample modules, feeds its overrides to a provider container and
 * reads the providers back. A module contributes a provider override, a screen, a money exit route
 * and a sign-out step; its name shows up in the route and the step, its label in the screen, so a
 * result can be traced to the module that gave it. The second test composes no modules and checks
 * what the providers then give.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/core/bootstrap/app_composition.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/session/sign_out_steps.h"

namespace {

// A module standing for a feature: one of everything a feature can add.
class SampleModule : public FeatureModule {
public:
    SampleModule(QString name, QString label) : name_(std::move(name)), label_(std::move(label)) {}
    QString name() const override { return name_; }
    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        out.push_back(signInStatusProvider.overrideWithValue(AuthStatus::authenticated));
    }
    void registerScreens(ScreenRegistry& screens) const override {
        // The builder captures a copy of the text instead of `this`, so building the screen does
        // not depend on the module still being alive.
        const QString label = label_;
        screens.setScreen(QStringLiteral("SampleScreen"), [label](const PageRequest&) { return new QLabel(label); });
    }
    void addMoneyExitRoutes(std::vector<MoneyExitRoute>& out) const override {
        // For the name "second" the pattern becomes ^/api/v1/second/([^/]+)/pay$, whose one group
        // takes a single path segment as the id.
        out.push_back({"POST", QRegularExpression(QStringLiteral("^/api/v1/%1/([^/]+)/pay$").arg(name_)),
                       QStringLiteral("PAY_") + name_});
    }
    void addSignOutSteps(std::vector<SignOutStep>& out) const override {
        out.push_back({name_, [](di::ProviderContainer&) -> QCoro::Task<void> { co_return; }});
    }

private:
    QString name_;
    QString label_;
};

TEST(AppComposition, GathersEveryModuleInOrder) {
    const SampleModule first(QStringLiteral("first"), QStringLiteral("one"));
    const SampleModule second(QStringLiteral("second"), QStringLiteral("two"));
    const AppComposition c = composeModules(AppConfig::developmentDefault(), {&first, &second});
    di::ProviderContainer container(c.overrides);

    // Both modules override this provider with the same value; the container must accept the
    // repeated override.
    EXPECT_EQ(container.read(signInStatusProvider), AuthStatus::authenticated);
    const auto& exits = *container.read(moneyExitRoutesProvider);
    ASSERT_EQ(exits.size(), 2u);
    // The method matches although the route was added as "POST". The escaped slash keeps "a%2Fb"
    // one segment for the pattern, and the id is decoded to "a/b" only in the result.
    EXPECT_EQ(moneyExitFor("post", QStringLiteral("/api/v1/second/a%2Fb/pay"), exits),
              (MoneyExit{QStringLiteral("PAY_second"), QStringLiteral("a/b")}));
    const auto& steps = *container.read(signOutStepsProvider);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].name, QStringLiteral("first"));
    EXPECT_EQ(steps[1].name, QStringLiteral("second"));
    // The later module's screen wins for the same page.
    PageRequest request;
    request.page = QStringLiteral("SampleScreen");
    std::unique_ptr<QWidget> page(container.read(screenRegistryProvider)->build(request));
    // The label may be the page itself or sit inside a wrapper, so both shapes are accepted.
    ASSERT_TRUE(page->findChild<QLabel*>() || qobject_cast<QLabel*>(page.get()));
    auto* label = qobject_cast<QLabel*>(page.get()) ? qobject_cast<QLabel*>(page.get()) : page->findChild<QLabel*>();
    EXPECT_EQ(label->text(), QStringLiteral("two"));
}

TEST(AppComposition, WithoutModulesNothingIsAMoneyExit) {
    di::ProviderContainer container(composeModules(AppConfig::developmentDefault(), {}).overrides);
    EXPECT_TRUE(container.read(moneyExitRoutesProvider)->empty());
    EXPECT_EQ(container.read(signInStatusProvider), AuthStatus::restoring);
}

}  // namespace
