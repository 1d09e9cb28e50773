#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/network/server_refusals.h"

// The one failure of the profile, e-mail verification and login-device repositories.
class ProfileException : public std::runtime_error, public CodedError {
public:
    explicit ProfileException(QString code)
        : std::runtime_error(("ProfileException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};
