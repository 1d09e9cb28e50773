#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/money/money_amount.h"
#include "app/core/network/http_types.h"
#include "app/core/network/server_refusals.h"

class HttpClient;

// The wallet PIN state of the signed-in user.
struct WalletAuthStatus {
    bool hasPin = false;
    bool locked = false;
    std::optional<QString> lockedUntil;  // as the server wrote it
    bool operator==(const WalletAuthStatus&) const = default;
};

// The server's own code ("PIN_INCORRECT", "LOCKED", "WEAK_PIN", ...) or one of
// "validation", "session_expired", "network_error", "malformed_response".
class WalletAuthException : public std::runtime_error, public CodedError {
public:
    explicit WalletAuthException(QString code, std::optional<QString> message = std::nullopt)
        : std::runtime_error(("WalletAuthException(" + code + ")").toStdString()),
          code_(std::move(code)),
          message_(std::move(message)) {}
    QString code() const override { return code_; }
    const std::optional<QString>& message() const { return message_; }

private:
    QString code_;
    std::optional<QString> message_;
};

// The PIN, the one-use authorizations that money-moving requests carry, and this
// device's trusted-device key. A PIN passed in is sent once and not kept.
class WalletAuthRepository {
public:
    static constexpr int kDeviceKeyLength = 64;

    virtual ~WalletAuthRepository() = default;
    virtual QCoro::Task<WalletAuthStatus> fetchStatus() = 0;
    virtual QCoro::Task<> setPin(QString pin) = 0;
    virtual QCoro::Task<QString> issueTransferAuthorization(MinorUnits amountMinor, QString pin) = 0;
    virtual QCoro::Task<QString> issueTradePayAuthorization(MinorUnits amountMinor, QString pin, QString tradeId) = 0;
    // Exactly one of `pin` and `deviceKey` is used; the PIN when both are given.
    virtual QCoro::Task<QString> issueActionAuthorization(QString action, QString targetId, std::optional<QString> pin,
                                                          std::optional<QString> deviceKey) = 0;
    virtual QCoro::Task<QString> enrollTrustedDevice(QString pin) = 0;
};

// A transport failure of the wallet-authorization API as its exception.
WalletAuthException mapWalletAuthFailure(const HttpFailure& failure);

class HttpWalletAuthRepository : public WalletAuthRepository {
public:
    // `deviceLabel` names this device at enrolment (the client platform's name).
    HttpWalletAuthRepository(std::shared_ptr<HttpClient> client, QString deviceLabel)
        : client_(std::move(client)), deviceLabel_(std::move(deviceLabel)) {}

    QCoro::Task<WalletAuthStatus> fetchStatus() override;
    QCoro::Task<> setPin(QString pin) override;
    QCoro::Task<QString> issueTransferAuthorization(MinorUnits amountMinor, QString pin) override;
    QCoro::Task<QString> issueTradePayAuthorization(MinorUnits amountMinor, QString pin, QString tradeId) override;
    QCoro::Task<QString> issueActionAuthorization(QString action, QString targetId, std::optional<QString> pin,
                                                  std::optional<QString> deviceKey) override;
    QCoro::Task<QString> enrollTrustedDevice(QString pin) override;

private:
    static QCoro::Task<json::Value> call(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                                         std::optional<json::Value> body);
    static QCoro::Task<WalletAuthStatus> readStatus(std::shared_ptr<HttpClient> client);
    static QCoro::Task<> postPin(std::shared_ptr<HttpClient> client, QString pin);
    static QCoro::Task<QString> token(std::shared_ptr<HttpClient> client, QString path, json::Object body);
    static QCoro::Task<QString> enroll(std::shared_ptr<HttpClient> client, json::Object body);

    std::shared_ptr<HttpClient> client_;
    QString deviceLabel_;
};

// Answers at once for the "dev" environment and tests; never fails.
class MockWalletAuthRepository : public WalletAuthRepository {
public:
    QCoro::Task<WalletAuthStatus> fetchStatus() override;
    QCoro::Task<> setPin(QString pin) override;
    QCoro::Task<QString> issueTransferAuthorization(MinorUnits amountMinor, QString pin) override;
    QCoro::Task<QString> issueTradePayAuthorization(MinorUnits amountMinor, QString pin, QString tradeId) override;
    QCoro::Task<QString> issueActionAuthorization(QString action, QString targetId, std::optional<QString> pin,
                                                  std::optional<QString> deviceKey) override;
    QCoro::Task<QString> enrollTrustedDevice(QString pin) override;
};
