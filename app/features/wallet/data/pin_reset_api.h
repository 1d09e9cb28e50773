#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

class HttpClient;

// A failed PIN-reset request; `serverCode` is the body's `error.code` when there is one.
class PinResetFailure : public std::runtime_error {
public:
    explicit PinResetFailure(std::optional<QString> serverCode)
        : std::runtime_error("PinResetFailure"), serverCode_(std::move(serverCode)) {}
    const std::optional<QString>& serverCode() const { return serverCode_; }

private:
    std::optional<QString> serverCode_;
};

// The PIN-reset requests under /api/v1/wallet/auth/pin/reset, over the shared client.
namespace pin_reset_api {

// Asks for a one-time code; gives the development code a non-production backend echoes.
QCoro::Task<std::optional<QString>> start(std::shared_ptr<HttpClient> client);
QCoro::Task<> reset(std::shared_ptr<HttpClient> client, QString otp, QString pin);
// The end of the money-exit hold in local time; nothing when none, unreadable or failed.
QCoro::Task<std::optional<QDateTime>> holdUntil(std::shared_ptr<HttpClient> client);
// Freezes the account: it was not the owner who changed the PIN.
QCoro::Task<> notMe(std::shared_ptr<HttpClient> client);

}  // namespace pin_reset_api
