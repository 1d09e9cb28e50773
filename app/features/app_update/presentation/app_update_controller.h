#pragma once

#include <functional>
#include <memory>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/app_update/data/app_update_repository.h"

// The platform's application-version service: name and build number of the running build.
using AppVersionSource = std::function<QCoro::Task<AppVersion>()>;
QCoro::Task<AppVersion> readPlatformAppVersion();
inline const di::Provider<AppVersionSource> appVersionSourceProvider{
    "appVersionSourceProvider", [](di::Ref&) -> AppVersionSource { return &readPlatformAppVersion; }};

// The running build, read once.
QCoro::Task<AppVersion> loadCurrentAppVersion(AppVersionSource source);
inline const di::FutureProvider<AppVersion> appCurrentVersionProvider{
    "appCurrentVersionProvider",
    [](di::Ref& ref) { return loadCurrentAppVersion(ref.watch(appVersionSourceProvider)); }};

// Compares the manifest with the running build once per run.
class AppUpdateController : public di::StateNotifier<di::AsyncValue<AppUpdateState>> {
public:
    AppUpdateController(AppVersionSource version, std::shared_ptr<AppUpdateRepository> repository,
                        std::shared_ptr<UpdateDismissalStore> store);

    // Starts the one check; called by the provider.
    void build();
    // "Later" on the optional banner: stores the latest code, then hides the banner.
    QCoro::Task<> dismissOptional();

private:
    QCoro::Task<> run();

    AppVersionSource version_;
    std::shared_ptr<AppUpdateRepository> repository_;
    std::shared_ptr<UpdateDismissalStore> store_;
};

inline const di::StateNotifierProvider<AppUpdateController> appUpdateControllerProvider{
    "appUpdateControllerProvider", [](di::Ref& ref) {
        auto c = std::make_shared<AppUpdateController>(ref.watch(appVersionSourceProvider),
                                                       ref.watch(appUpdateRepositoryProvider),
                                                       ref.watch(updateDismissalStoreProvider));
        c->build();
        return c;
    }};
