#pragma once

#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/network/transfer_address.h"
#include "app/features/profile/account/data/profile_repository.h"

class PresignedTransferClient;

// How a failure of the HTTP client reads for the account.
namespace profile_errors {
// No reply, a time-out or dropped connection, or a 5xx.
bool isTransient(const HttpFailure& failure);
QString mapError(const HttpFailure& failure);
QString mapAvatarError(const HttpFailure& failure);
}  // namespace profile_errors

class HttpProfileRepository : public ProfileRepository {
public:
    // The photo goes to the storage address through `transfer` (no session headers; only
    // addresses the check accepts).
    HttpProfileRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<PresignedTransferClient> transfer);

    QCoro::Task<AccountProfile> fetchCurrentAccount() override;
    QCoro::Task<AccountProfile> updateProfile(std::optional<QString> displayName, std::optional<QString> firstName,
                                              std::optional<QString> lastName) override;
    QCoro::Task<AccountProfile> updateAccountAvatar(account::PickedImage image) override;
    QCoro::Task<AccountProfile> removeAccountAvatar() override;
    QCoro::Task<> requestDeactivation() override;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<PresignedTransferClient> transfer_;
};
