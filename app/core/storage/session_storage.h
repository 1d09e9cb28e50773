#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"

// The session tokens and the signed-in user (as JSON text). Failures reach the caller.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;
    virtual QCoro::Task<std::optional<QString>> readToken() = 0;
    virtual QCoro::Task<> writeToken(QString token) = 0;
    virtual QCoro::Task<std::optional<QString>> readRefreshToken() = 0;
    virtual QCoro::Task<> writeRefreshToken(QString token) = 0;
    virtual QCoro::Task<std::optional<QString>> readUser() = 0;
    virtual QCoro::Task<> writeUser(QString userJson) = 0;
    // A signed-in session, and a rotation of its tokens: each one store write, so a crash
    // or a failure never keeps a new access token with a spent refresh token.
    virtual QCoro::Task<> writeSession(QString token, QString refreshToken, QString userJson) = 0;
    virtual QCoro::Task<> writeTokens(QString token, QString refreshToken) = 0;
    virtual QCoro::Task<> clear() = 0;
};

std::shared_ptr<SessionStorage> createSessionStorage(std::shared_ptr<ProtectedStore> store);
extern const di::Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider;
