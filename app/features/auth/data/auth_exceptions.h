#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/network/server_refusals.h"

// A sign-in failure carrying one client code ("network_error", "invalid_otp", ...).
class AuthException : public std::runtime_error, public CodedError {
public:
    explicit AuthException(QString code)
        : std::runtime_error(("AuthException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

// The backend wants the login PIN before it signs this device in.
class LoginPinRequired : public std::runtime_error {
public:
    explicit LoginPinRequired(QString challenge)
        : std::runtime_error("LoginPinRequired()"), challenge_(std::move(challenge)) {}
    const QString& challenge() const { return challenge_; }

private:
    QString challenge_;
};

// The backend could not be reached during a session restore; nothing was deleted.
class RestoreTransientException : public std::runtime_error {
public:
    RestoreTransientException() : std::runtime_error("RestoreTransientException()") {}
};
