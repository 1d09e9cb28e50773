#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/network/http_types.h"
#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

class HttpClient;

// The receipt of a transfer; amounts in minor units as the server wrote them.
struct WalletSendResult {
    QString serialCode;
    QString amountMinor;
    QString feeMinor;
    QString netAmountMinor;
    QString senderDebitMinor;
    QString currency;
    bool operator==(const WalletSendResult&) const = default;
};

// A refused or failed transfer. `message` is the server's own, only for "validation".
class WalletSendException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    explicit WalletSendException(QString code, std::optional<QString> message = std::nullopt)
        : std::runtime_error(("WalletSendException(" + code + ")").toStdString()),
          code_(std::move(code)),
          message_(std::move(message)) {}
    QString code() const override { return code_; }
    const std::optional<QString>& message() const { return message_; }
    // An unreadable 2xx is a transfer that went through; a lost answer or a 5xx is not known.
    std::optional<MoneyOutcome> moneyOutcome() const override {
        if (code_ == QLatin1String("malformed_response")) return MoneyOutcome::done;
        if (code_ == QLatin1String("network_error") || code_ == QLatin1String("outcome_unknown") ||
            code_ == QLatin1String("server_error"))
            return MoneyOutcome::unknown;
        return MoneyOutcome::refused;
    }

private:
    QString code_;
    std::optional<QString> message_;
};

struct WalletSendRequest {
    QString amount;  // major units as typed, normalized ("150.5")
    QString idempotencyKey;
    QString note;
    QString paymentAuthorizationToken;
    QString toPhone;
};

class WalletSendRepository {
public:
    virtual ~WalletSendRepository() = default;
    // Fails with WalletSendException; never retries (the caller repeats with the same key).
    virtual QCoro::Task<WalletSendResult> send(WalletSendRequest request) = 0;
};

// The note as sent: trimmed, at most 200 UTF-16 units, never ending inside a surrogate pair.
QString clampWalletNote(const QString& note);
// A transport failure of the transfer as a client code.
WalletSendException mapWalletSendFailure(const HttpFailure& failure);

class HttpWalletSendRepository : public WalletSendRepository {
public:
    explicit HttpWalletSendRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<WalletSendResult> send(WalletSendRequest request) override;

private:
    static QCoro::Task<WalletSendResult> post(std::shared_ptr<HttpClient> client, WalletSendRequest request);
    std::shared_ptr<HttpClient> client_;
};

class MockWalletRepository;

// The "dev" transfers: they go through at once. A transfer to kLostAnswerPhone loses its answers the first time (the
// money moves, the page learns nothing), so the unknown outcome can be walked; like the server, the
// repeated key then gives that first transfer back.
class MockWalletSendRepository : public WalletSendRepository {
public:
    static inline const QString kLostAnswerPhone = QStringLiteral("01000000404");
    // With the "dev" wallet, a sent transfer shows in its transactions.
    explicit MockWalletSendRepository(std::shared_ptr<MockWalletRepository> wallet = nullptr) : wallet_(std::move(wallet)) {}
    // The signed-in person's number: a transfer to it is refused ("cannot_send_to_self"), as the
    // server refuses it, and moves nothing.
    void useOwnPhone(std::function<QString()> ownPhone) { ownPhone_ = std::move(ownPhone); }
    QCoro::Task<WalletSendResult> send(WalletSendRequest request) override;
    int transfers() const { return int(done_.size()); }

private:
    // Moves the money (in the sample world when there is one) and gives the transfer's reference.
    QString bookSend(const QString& toPhone, MinorUnits amount);
    std::shared_ptr<MockWalletRepository> wallet_;
    std::function<QString()> ownPhone_;
    int unnumbered_ = 0;
    std::map<QString, WalletSendResult> done_;
    std::map<QString, int> lostAttempts_;
};
