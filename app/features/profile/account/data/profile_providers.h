#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/profile/account/data/mock_profile_repository.h"

// The held development name edit; sign-out clears it.
inline const di::Provider<std::shared_ptr<MockProfileEditStore>> mockProfileEditStoreProvider{
    "mockProfileEditStoreProvider", [](di::Ref&) { return std::make_shared<MockProfileEditStore>(); }};

// HTTP in "staging" and "prod", the sample account otherwise (rebuilt for each session user).
std::shared_ptr<ProfileRepository> buildProfileRepository(di::Ref& ref);
inline const di::Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider{"profileRepositoryProvider",
                                                                                        buildProfileRepository};
