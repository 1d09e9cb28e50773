#pragma once

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/account_profile.h"

// The load behind `accountProfileControllerProvider` (the home declares it; the profile
// module fills it): the repository's account, completed from the session user. It watches
// the repository, so a new repository (another user in "dev") loads again.
QCoro::Task<AccountProfile> loadAccountProfile(di::Ref& ref);

// Reloads the cached profile and waits for the new load to settle; never fails.
QCoro::Task<> refreshAccountProfile(di::ProviderContainer& container);
