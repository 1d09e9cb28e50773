#pragma once

#include <memory>

#include "app/core/storage/protected_store.h"
#include "app/core/storage/session_storage.h"

// The session over the protected store. Bounds nothing and catches nothing: callers put
// their own time limits around it.
class SecureSessionStorage : public SessionStorage {
public:
    static inline const QString kTokenKey = QStringLiteral("corvelpay.auth.token");
    static inline const QString kRefreshTokenKey = QStringLiteral("corvelpay.auth.refresh_token");
    static inline const QString kUserKey = QStringLiteral("corvelpay.auth.user");

    explicit SecureSessionStorage(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}

    QCoro::Task<std::optional<QString>> readToken() override;
    QCoro::Task<> writeToken(QString token) override;
    QCoro::Task<std::optional<QString>> readRefreshToken() override;
    QCoro::Task<> writeRefreshToken(QString token) override;
    QCoro::Task<std::optional<QString>> readUser() override;
    QCoro::Task<> writeUser(QString userJson) override;
    QCoro::Task<> writeSession(QString token, QString refreshToken, QString userJson) override;
    QCoro::Task<> writeTokens(QString token, QString refreshToken) override;
    // Deletes the access token, the refresh token and the user, in this order; the first
    // failure stops the rest and is thrown.
    QCoro::Task<> clear() override;

private:
    std::shared_ptr<ProtectedStore> store_;
};
