#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"
#include "app/features/profile/account/data/mock_profile_repository.h"

// The held development name edit; sign-out clears it.
extern const di::Provider<std::shared_ptr<MockProfileEditStore>> mockProfileEditStoreProvider;

// Where the "dev" profile keeps its name edit across restarts; none (the run only) unless the
// application root hands it the protected store.
extern const di::Provider<std::shared_ptr<ProtectedStore>> profileDevKeepStoreProvider;

// HTTP in "staging" and "prod", the sample account otherwise (rebuilt for each session user).
std::shared_ptr<ProfileRepository> buildProfileRepository(di::Ref& ref);
extern const di::Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider;
