#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"
#include "app/core/network/network_providers.h"
#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

class HttpClient;

// Whether each sale's price goes straight to the payout account.
struct ProceedsChoice {
    bool proceedsToAccount = false;
    bool payoutDirect = false;
    bool hasPayableAccount = false;
    static ProceedsChoice fromJson(const json::Object& data);
    bool operator==(const ProceedsChoice&) const = default;
};

// What a send from the deal wallet to the payout account would cost; minor units.
struct DealWalletSendQuote {
    bool identityVerified = true;
    bool available = false;
    qint64 balanceMinor = 0;
    qint64 minMinor = 0;
    qint64 amountMinor = 0;
    qint64 feeMinor = 0;
    qint64 netMinor = 0;
    std::optional<QString> maskedRef;
    std::optional<QString> accountName;
    bool ibanAccount = false;
    std::optional<qint64> inFlightMinor;
    static DealWalletSendQuote fromJson(const json::Object& data);
    bool operator==(const DealWalletSendQuote&) const = default;
};

// `outcomeUnknown`: no answer came (time-out, dropped connection, a server failure), so the
// money may have left; only a refusal of the server itself says nothing was sent.
class DealWalletSendException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    explicit DealWalletSendException(QString code, bool outcomeUnknown = false)
        : std::runtime_error(("DealWalletSendException(" + code + ")").toStdString()),
          code_(std::move(code)),
          outcome_(outcomeUnknown ? MoneyOutcome::unknown : MoneyOutcome::refused) {}
    // The send went through (2xx) but its reply could not be read.
    static DealWalletSendException doneUnreadable() {
        DealWalletSendException e(QStringLiteral("deal_wallet_send_unreadable"));
        e.outcome_ = MoneyOutcome::done;
        return e;
    }
    QString code() const override { return code_; }
    bool outcomeUnknown() const { return outcome_ == MoneyOutcome::unknown; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    MoneyOutcome outcome_;
};

// The deal wallet's money leaving to the user's own payout account.
class DealWalletSendRepository {
public:
    virtual ~DealWalletSendRepository() = default;
    virtual QCoro::Task<ProceedsChoice> proceeds() = 0;
    virtual QCoro::Task<bool> setProceeds(bool toAccount) = 0;
    virtual QCoro::Task<DealWalletSendQuote> quote(std::optional<qint64> amountMinor = std::nullopt) = 0;
    // The amount that reaches the account. One confirmed send keeps its idempotency key
    // for every repeat, so the server moves the money at most once.
    virtual QCoro::Task<qint64> send(qint64 amountMinor, QString idempotencyKey) = 0;
};

// A transport failure as the repository's exception.
DealWalletSendException mapDealWalletSendFailure(const HttpFailure& failure);

class HttpDealWalletSendRepository : public DealWalletSendRepository {
public:
    explicit HttpDealWalletSendRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<ProceedsChoice> proceeds() override;
    QCoro::Task<bool> setProceeds(bool toAccount) override;
    QCoro::Task<DealWalletSendQuote> quote(std::optional<qint64> amountMinor = std::nullopt) override;
    QCoro::Task<qint64> send(qint64 amountMinor, QString idempotencyKey) override;

private:
    static QCoro::Task<HttpResponse> call(std::shared_ptr<HttpClient> client, HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

class SampleWorld;

// "dev": the deal wallet and the payout account of the run's sample world. It answers as the
// server does: an unverified person is told so and sends nothing, a send asks for the PIN first
// and books its amount out of the deal wallet. Without a world (tests) it offers nothing.
class MockDealWalletSendRepository : public DealWalletSendRepository {
public:
    explicit MockDealWalletSendRepository(std::shared_ptr<SampleWorld> world = nullptr) : world_(std::move(world)) {}
    QCoro::Task<ProceedsChoice> proceeds() override;
    QCoro::Task<bool> setProceeds(bool toAccount) override;
    QCoro::Task<DealWalletSendQuote> quote(std::optional<qint64> amountMinor = std::nullopt) override;
    QCoro::Task<qint64> send(qint64 amountMinor, QString idempotencyKey) override;

    static constexpr qint64 kSampleMinMinor = 10000;
    static constexpr qint64 kSampleFeeMinor = 500;

private:
    std::shared_ptr<SampleWorld> world_;
    bool toAccount_ = false;
    QHash<QString, qint64> done_;  // idempotency key -> what reached the account
};

extern const di::Provider<std::shared_ptr<DealWalletSendRepository>> dealWalletSendRepositoryProvider;

QCoro::Task<DealWalletSendQuote> loadDealWalletSendQuote(std::shared_ptr<DealWalletSendRepository> repository);
QCoro::Task<ProceedsChoice> loadProceedsChoice(std::shared_ptr<DealWalletSendRepository> repository);

// Never fail: a failure gives the default quote / the empty choice.
extern const di::FutureProvider<DealWalletSendQuote> dealWalletSendQuoteProvider;
extern const di::FutureProvider<ProceedsChoice> proceedsChoiceProvider;
