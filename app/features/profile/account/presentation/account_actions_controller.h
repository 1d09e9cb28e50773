#pragma once

// Every change to the own account goes through here; each one but the deletion request then
// reloads the one cached profile, so every reader shows the server's new state.

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/profile/account/data/email_verification_repository.h"

class QWidget;

class AccountActionsController {
public:
    explicit AccountActionsController(di::ProviderContainer& container);
    ~AccountActionsController();

    // The three texts as typed (the repository trims them and sends blanks as null).
    QCoro::Task<> updateProfile(QString displayName, QString firstName, QString lastName);
    // False when the user closed the picker; true when the photo changed.
    QCoro::Task<bool> changeAccountAvatar(QWidget* context);
    QCoro::Task<> removeAccountAvatar();
    QCoro::Task<EmailVerificationRequest> requestEmailVerification(QString email);
    QCoro::Task<> verifyEmail(QString code);
    // Leaves the cached profile as it is.
    QCoro::Task<> requestDeactivation();

private:
    di::ProviderContainer* container_;
    // Cleared when the controller goes, so a change that finishes later touches nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

extern const di::Provider<std::shared_ptr<AccountActionsController>> accountActionsControllerProvider;
