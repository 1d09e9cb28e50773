#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/auth/domain/account_profile.h"
#include "app/features/profile/account/domain/picked_image.h"
#include "app/features/profile/account/domain/profile_exception.h"

// The signed-in account: loading it and changing its names, photo and lifecycle. Failures
// are ProfileException; a failure that is not the HTTP client's passes through unchanged.
class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;
    virtual QCoro::Task<AccountProfile> fetchCurrentAccount() = 0;
    // Returns the saved profile.
    virtual QCoro::Task<AccountProfile> updateProfile(std::optional<QString> displayName, std::optional<QString> firstName,
                                                      std::optional<QString> lastName) = 0;
    // Both return the reloaded profile.
    virtual QCoro::Task<AccountProfile> updateAccountAvatar(account::PickedImage image) = 0;
    virtual QCoro::Task<AccountProfile> removeAccountAvatar() = 0;
    virtual QCoro::Task<> requestDeactivation() = 0;
};
