/*
 * Declares an AuthRepository that issues and checks its own one-time codes but keeps the session
 * in the SessionStorage it is given. All methods but submitLoginPin call shared_from_this, so an
 * instance must be owned by a shared_ptr before they are used.
 */
#pragma once

#include <QHash>

#include <memory>

#include "app/core/storage/session_storage.h"
#include "app/features/auth/data/auth_repository.h"

// Sign-in in memory for the development environment only.
class MockAuthRepository : public AuthRepository, public std::enable_shared_from_this<MockAuthRepository> {
public:
    explicit MockAuthRepository(std::shared_ptr<SessionStorage> storage) : storage_(std::move(storage)) {}

    QCoro::Task<std::optional<QString>> requestOtp(CountryCode country, QString phone) override;
    QCoro::Task<AuthSession> verifyOtp(QString code, CountryCode country, std::optional<RegistrationDraft> draft,
                                       QString phone) override;
    // Always fails with login_expired, whatever the arguments; verifyOtp completes the sign-in by
    // itself.
    QCoro::Task<AuthSession> submitLoginPin(QString challenge, CountryCode country, QString pin) override;
    QCoro::Task<std::optional<AuthSession>> restoreSession() override;
    QCoro::Task<std::optional<AuthUser>> storedSession() override;
    QCoro::Task<> logout() override;

private:
    std::shared_ptr<SessionStorage> storage_;
    QHash<QString, QString> issued_;  // phone as typed -> code
};
