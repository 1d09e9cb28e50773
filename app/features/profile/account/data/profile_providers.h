#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/profile/account/data/mock_profile_repository.h"

// The held development name edit; sign-out clears it.
extern const di::Provider<std::shared_ptr<MockProfileEditStore>> mockProfileEditStoreProvider;

// HTTP in "staging" and "prod", the sample account otherwise (rebuilt for each session user).
std::shared_ptr<ProfileRepository> buildProfileRepository(di::Ref& ref);
extern const di::Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider;
