/*
 * Declares the AuthRepository that works over HTTP. Every coroutine takes its arguments by value,
 * so its frame owns copies that outlive the caller's variables while it is suspended. The client,
 * the storage, the key store and the gate are held through shared pointers, so other owners may
 * use the same objects.
 */
#pragma once

#include <memory>

#include "app/core/network/async_completion.h"
#include "app/core/network/http_client.h"
#include "app/core/storage/session_storage.h"
#include "app/features/auth/data/auth_repository.h"
#include "app/features/auth/data/login_device_key_store.h"

// The sign-in endpoints under "/api/v1/auth/" over the shared client.
class HttpAuthRepository : public AuthRepository, public std::enable_shared_from_this<HttpAuthRepository> {
public:
    struct Tokens {
        QString accessToken;
        QString refreshToken;
    };

    // The key store and the gate may be left out and are then null. Passing a gate alone means
    // writing nullptr for the key store before it.
    HttpAuthRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<SessionStorage> storage,
                       std::shared_ptr<LoginDeviceKeyStore> keyStore = nullptr,
                       std::shared_ptr<net::AsyncMutex> refreshGate = nullptr);

    QCoro::Task<std::optional<QString>> requestOtp(CountryCode country, QString phone) override;
    QCoro::Task<AuthSession> verifyOtp(QString code, CountryCode country, std::optional<RegistrationDraft> draft,
                                       QString phone) override;
    QCoro::Task<AuthSession> submitLoginPin(QString challenge, CountryCode country, QString pin) override;
    QCoro::Task<std::optional<AuthSession>> restoreSession() override;
    QCoro::Task<std::optional<AuthUser>> storedSession() override;
    QCoro::Task<> logout() override;

    QCoro::Task<Tokens> refreshSession(QString refreshToken);
    QCoro::Task<json::Value> getCurrentUser();

private:
    QCoro::Task<AuthSession> signIn(json::Value data, AuthUser base, bool pinFromReply);
    QCoro::Task<> clearStorage();

    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<SessionStorage> storage_;
    std::shared_ptr<LoginDeviceKeyStore> keyStore_;
    // A mutex behind a shared pointer, so several objects can be given the same one and queue on
    // it.
    std::shared_ptr<net::AsyncMutex> refreshGate_;
};
