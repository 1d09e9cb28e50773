#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/money/money_write.h"
#include "app/core/network/http_types.h"
#include "app/core/network/server_refusals.h"

class HttpClient;

// A hosted card-checkout page the backend prepared.
struct DepositIntent {
    QString iframeUrl;  // never empty

    // The page may be opened outside only over https; anything else is refused.
    std::optional<QUrl> openableUrl() const;
    bool operator==(const DepositIntent&) const = default;
};

// `message` is the server's own, only for "validation".
class DepositException : public std::runtime_error, public CodedError {
public:
    explicit DepositException(QString code, std::optional<QString> message = std::nullopt)
        : std::runtime_error(("DepositException(" + code + ")").toStdString()),
          code_(std::move(code)),
          message_(std::move(message)) {}
    QString code() const override { return code_; }
    const std::optional<QString>& message() const { return message_; }

private:
    QString code_;
    std::optional<QString> message_;
};

// A deposit intent refused outright frees its key; a lost answer or an unreadable one keeps it
// (any other failure by its class, as every money write's).
MoneyOutcome depositMoneyOutcome(std::exception_ptr error);

class DepositRepository {
public:
    virtual ~DepositRepository() = default;
    // `amountEgp` in major units ("150.00"); `tradeId` ties the payment to one deal.
    // `idempotencyKey` travels as "Idempotency-Key": the same key gives the same checkout, so a
    // press after a lost answer or an unfinished checkout cannot open a second payment.
    virtual QCoro::Task<DepositIntent> createPaymentIntent(QString amountEgp, std::optional<QString> tradeId, QString idempotencyKey) = 0;
};

DepositException mapDepositFailure(const HttpFailure& failure, bool tiedToDeal);

class HttpDepositRepository : public DepositRepository {
public:
    explicit HttpDepositRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<DepositIntent> createPaymentIntent(QString amountEgp, std::optional<QString> tradeId, QString idempotencyKey) override;

private:
    static QCoro::Task<DepositIntent> post(std::shared_ptr<HttpClient> client, QString amountEgp,
                                           std::optional<QString> tradeId, QString idempotencyKey);
    std::shared_ptr<HttpClient> client_;
};

// Card payments are never available with mock data.
class MockDepositRepository : public DepositRepository {
public:
    QCoro::Task<DepositIntent> createPaymentIntent(QString amountEgp, std::optional<QString> tradeId, QString idempotencyKey) override;
};
