#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <vector>

#include "app/core/di/provider.h"

class QWidget;
class ScreenRegistry;
class AppConfig;
struct MoneyExitRoute;
namespace di {
class ProviderContainer;
}

// A screen as the screenshot tool renders it, once in Arabic and once in English, in a
// container of the "dev" environment (mock repositories).
struct ScreenScene {
    QString name;     // PNG file stem, unique in the application
    int width = 420;  // logical pixels
    int height = 0;   // 0: the widget's own height for that width
    std::function<QWidget*(di::ProviderContainer&)> build;
};

// One user-scoped clean-up that sign-out runs; failures are ignored by the caller.
struct SignOutStep {
    QString name;
    std::function<QCoro::Task<void>(di::ProviderContainer&)> run;
};

// Everything one feature adds to the application, in one place. The composition root
// (app/app_modules.cpp) lists the modules in order; core includes no feature, so what core
// needs of a feature is an interface or provider in core that a module fills here.
class FeatureModule {
public:
    virtual ~FeatureModule() = default;
    virtual QString name() const = 0;
    // Overrides of core or feature providers for the root container.
    virtual void addOverrides(const AppConfig&, std::vector<di::Override>&) const {}
    // The feature's screens, by the page names the route table uses.
    virtual void registerScreens(ScreenRegistry&) const {}
    // Rows of the money-exit table, in the order they are tried.
    virtual void addMoneyExitRoutes(std::vector<MoneyExitRoute>&) const {}
    // Sign-out clean-up, in the order the modules are listed.
    virtual void addSignOutSteps(std::vector<SignOutStep>&) const {}
    // Scenes for the screenshot tool.
    virtual void addScenes(std::vector<ScreenScene>&) const {}
};
