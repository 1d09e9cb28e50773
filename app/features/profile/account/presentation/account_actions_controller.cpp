/*
 * Runs changes to the signed-in account as coroutines: read a repository from the container, await
 * its call, then invalidate the cached profile. A change may finish after the controller is gone,
 * so whatever is needed after the await, the shared alive flag and a LiveContainer handle, is
 * copied into the coroutine first. A repository exception goes straight to the caller and skips
 * the invalidation, so a failed change leaves the cache alone. The deactivation request touches
 * nothing after its await and takes neither copy.
 */
#include "app/features/profile/account/presentation/account_actions_controller.h"

#include "app/core/di/live_container.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/account/data/account_avatar_picker.h"
#include "app/features/profile/account/data/profile_providers.h"

AccountActionsController::AccountActionsController(di::ProviderContainer& container) : container_(&container) {}

// Writes through the shared flag, so a coroutine still waiting sees false in its own copy of the
// pointer.
AccountActionsController::~AccountActionsController() { *alive_ = false; }

namespace {
// Reads nothing of the controller: it may have gone with its container while the change ran; a
// caller holding the controller may also keep it past its container.
void accountActionsInvalidate(const std::shared_ptr<bool>& alive, const di::LiveContainer& container) {
    if (*alive) container.invalidate(accountProfileControllerProvider);
}
}  // namespace

// Members are read only before the first co_await, while the caller still holds the controller;
// after it the code uses locals alone. Reading container_ or alive_ later could touch a destroyed
// object.
QCoro::Task<> AccountActionsController::updateProfile(QString displayName, QString firstName, QString lastName) {
    const std::shared_ptr<bool> alive = alive_;
    const di::LiveContainer container(container_);
    std::shared_ptr<ProfileRepository> repo = container_->read(profileRepositoryProvider);
    auto save = repo->updateProfile(displayName, firstName, lastName);
    co_await std::move(save);
    accountActionsInvalidate(alive, container);
}

QCoro::Task<bool> AccountActionsController::changeAccountAvatar(QWidget* context) {
    const std::shared_ptr<bool> alive = alive_;
    const di::LiveContainer container(container_);
    std::shared_ptr<AccountAvatarPicker> picker = container_->read(accountAvatarPickerProvider);
    auto pick = picker->pickImage(context);
    std::optional<account::PickedImage> image = co_await std::move(pick);
    // The picker can stay open for long, so both controller and container are checked again before
    // the upload starts. False therefore also covers a page that went away meanwhile, and nothing
    // is uploaded then.
    if (!image || !*alive || !container) co_return false;
    // Goes through the handle just checked, not container_, which belongs to a controller that may
    // be gone.
    std::shared_ptr<ProfileRepository> repo = container.get()->read(profileRepositoryProvider);
    auto upload = repo->updateAccountAvatar(std::move(*image));
    co_await std::move(upload);
    accountActionsInvalidate(alive, container);
    co_return true;
}

QCoro::Task<> AccountActionsController::removeAccountAvatar() {
    const std::shared_ptr<bool> alive = alive_;
    const di::LiveContainer container(container_);
    std::shared_ptr<ProfileRepository> repo = container_->read(profileRepositoryProvider);
    auto remove = repo->removeAccountAvatar();
    co_await std::move(remove);
    accountActionsInvalidate(alive, container);
}

QCoro::Task<EmailVerificationRequest> AccountActionsController::requestEmailVerification(QString email) {
    const std::shared_ptr<bool> alive = alive_;
    const di::LiveContainer container(container_);
    std::shared_ptr<EmailVerificationRepository> repo = container_->read(emailVerificationRepositoryProvider);
    auto ask = repo->request(email);
    // The answer is kept in a local so the profile can be invalidated before the caller gets it.
    EmailVerificationRequest r = co_await std::move(ask);
    accountActionsInvalidate(alive, container);
    co_return r;
}

QCoro::Task<> AccountActionsController::verifyEmail(QString code) {
    const std::shared_ptr<bool> alive = alive_;
    const di::LiveContainer container(container_);
    std::shared_ptr<EmailVerificationRepository> repo = container_->read(emailVerificationRepositoryProvider);
    auto check = repo->verify(code);
    co_await std::move(check);
    accountActionsInvalidate(alive, container);
}

QCoro::Task<> AccountActionsController::requestDeactivation() {
    std::shared_ptr<ProfileRepository> repo = container_->read(profileRepositoryProvider);
    auto ask = repo->requestDeactivation();
    co_await std::move(ask);
}

const di::Provider<std::shared_ptr<AccountActionsController>> accountActionsControllerProvider{
    "accountActionsControllerProvider", [](di::Ref& ref) { return std::make_shared<AccountActionsController>(ref.container()); }};
