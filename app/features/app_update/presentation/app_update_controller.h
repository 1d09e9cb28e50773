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
extern const di::Provider<AppVersionSource> appVersionSourceProvider;

// The running build, read once.
QCoro::Task<AppVersion> loadCurrentAppVersion(AppVersionSource source);
extern const di::FutureProvider<AppVersion> appCurrentVersionProvider;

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

extern const di::StateNotifierProvider<AppUpdateController> appUpdateControllerProvider;
