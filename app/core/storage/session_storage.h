#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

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
    virtual QCoro::Task<> clear() = 0;
};
