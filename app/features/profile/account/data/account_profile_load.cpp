/*
 * Loads the account profile for its provider and offers a reload that can be awaited. The load
 * fetches the account from the repository and completes it with the session user. The reload
 * invalidates the provider, then waits until its state is no longer loading.
 */
#include "app/features/profile/account/data/account_profile_load.h"

#include <QObject>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/samples/sample_world.h"

#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/account/data/profile_providers.h"

namespace {
// Both parameters are taken by value, so the coroutine frame keeps the repository and the user
// alive across the suspension.
QCoro::Task<AccountProfile> accountProfileFetch(std::shared_ptr<ProfileRepository> repo, std::optional<AuthUser> user) {
    auto fetch = repo->fetchCurrentAccount();
    AccountProfile p = co_await std::move(fetch);
    co_return p.withSessionIdentity(user);
}
QCoro::Task<bool> accountProfileSettled(net::SharedCompletion<bool> done) { co_return co_await done.wait(); }
}  // namespace

// Not a coroutine itself: ref is used only before the task is returned, so nothing touches it
// after a suspension.
QCoro::Task<AccountProfile> loadAccountProfile(di::Ref& ref) {
    std::shared_ptr<ProfileRepository> repo = ref.watch(profileRepositoryProvider);
    // Read, not watched: a change of the session user alone does not start another load.
    std::optional<AuthUser> user = ref.read(currentUserProvider);
    // The dev samples name the person in the language shown: a switch reads the profile again,
    // after the switch has settled (it can come while another provider builds).
    if (ref.watch(sampleWorldProvider)) {
        di::ProviderContainer* container = &ref.container();
        // A queued language signal can arrive after this build is over. The weak token is tested
        // before the container pointer is used, so a late call does nothing.
        std::weak_ptr<void> alive = ref.buildToken();
        auto* languageWatch = new QObject;
        QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, languageWatch,
                         [container, alive] {
                             if (!alive.expired()) container->invalidate(accountProfileControllerProvider);
                         },
                         Qt::QueuedConnection);
        // Deleting the context object cuts its connection, so rebuilds do not pile up listeners.
        ref.onDispose([languageWatch] { delete languageWatch; });
    }
    return accountProfileFetch(std::move(repo), std::move(user));
}

QCoro::Task<> refreshAccountProfile(di::ProviderContainer& container) {
    try {
        container.invalidate(accountProfileControllerProvider);
        // Reading after the invalidation starts the new load. If it has already settled there is
        // no further change to wait for, so listening would only run into the time limit.
        if (!container.read(accountProfileControllerProvider).isLoading()) co_return;
        net::SharedCompletion<bool> done;
        di::Subscription s = container.listen<di::AsyncValue<AccountProfile>>(accountProfileControllerProvider,
                                                                              [done](const auto*, const auto& next) mutable {
                                                                                  // States that are still loading are passed over; a
                                                                                  // failed load completes the wait just as a
                                                                                  // successful one does.
                                                                                  if (!next.isLoading()) done.complete(true);
                                                                              });
        auto limited = net::awaitWithin(accountProfileSettled(done), 30000);
        co_await std::move(limited);
    } catch (...) {
        // The failure stays with the provider, where the page shows it.
    }
}
