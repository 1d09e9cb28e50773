/*
 * Supplies a profile repository whose replies, failures and delays are set from a test, and the
 * provider overrides that put it into a container. A test sets the public fields, passes the
 * repository to accountTestOverrides(), and afterwards reads the counters and recorded names.
 * Calls are counted before they wait or fail, so the counters show attempts and not successes.
 */
#pragma once

// A controllable profile repository and a container for the account tests.

#include <QTimer>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/storage/protected_store.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/account/data/account_profile_load.h"
#include "app/features/profile/account/data/profile_providers.h"
#include "support/run_task.h"

class ScriptedProfileRepository : public ProfileRepository {
public:
    // Handed out as a copy. The write methods do not change it, so a test that expects new data
    // after a write has to set it here.
    AccountProfile profile = [] {
        AccountProfile p;
        p.id = QStringLiteral("u-1");
        p.phone = QStringLiteral("+201001234567");
        p.publicAccountId = QStringLiteral("KX-AAA111");
        return p;
    }();
    std::optional<QString> failFetch;  // a ProfileException code
    // Covers the profile update, both avatar calls and deactivation, and stays in force until it
    // is reset.
    std::optional<QString> failWrite;
    // Applies to fetching and updating; the avatar and deactivation calls do not wait.
    int delayMs = 0;
    int fetches = 0, updates = 0, avatarUploads = 0, removals = 0, deactivations = 0;
    std::vector<std::array<std::optional<QString>, 3>> names;

    QCoro::Task<AccountProfile> fetchCurrentAccount() override {
        ++fetches;
        co_await wait();
        // Read after the wait, so a test can still change the outcome while the call is pending.
        if (failFetch) throw ProfileException(*failFetch);
        co_return AccountProfile(profile);
    }
    QCoro::Task<AccountProfile> updateProfile(std::optional<QString> d, std::optional<QString> f, std::optional<QString> l) override {
        ++updates;
        names.push_back({d, f, l});
        co_await wait();
        if (failWrite) throw ProfileException(*failWrite);
        co_return AccountProfile(profile);
    }
    QCoro::Task<AccountProfile> updateAccountAvatar(account::PickedImage) override {
        ++avatarUploads;
        if (failWrite) throw ProfileException(*failWrite);
        co_return AccountProfile(profile);
    }
    QCoro::Task<AccountProfile> removeAccountAvatar() override {
        ++removals;
        if (failWrite) throw ProfileException(*failWrite);
        co_return AccountProfile(profile);
    }
    QCoro::Task<> requestDeactivation() override {
        ++deactivations;
        if (failWrite) throw ProfileException(*failWrite);
        co_return;
    }

private:
    // The timer lives in the coroutine frame until it fires, which needs a running event loop.
    // Zero or less finishes without starting a timer.
    QCoro::Task<> wait() {
        if (delayMs <= 0) co_return;
        QTimer t;
        t.setSingleShot(true);
        t.start(delayMs);
        co_await t;
    }
};

// The list is returned by value, so a test can append its own overrides before it builds the
// container. The profile controller runs loadAccountProfile.
inline std::vector<di::Override> accountTestOverrides(std::shared_ptr<ProfileRepository> repo, AppEnv env = AppEnv::dev) {
    std::vector<di::Override> o;
    o.push_back(appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), env, false, false, false)));
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    o.push_back(profileRepositoryProvider.overrideWithValue(std::move(repo)));
    o.push_back(accountProfileControllerProvider.overrideWith(di::FutureProvider<AccountProfile>::makeFactory(loadAccountProfile)));
    return o;
}
