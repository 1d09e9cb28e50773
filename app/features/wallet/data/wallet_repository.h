#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/features/wallet/domain/wallet_records.h"

class HttpClient;

// One row of GET /api/v1/wallet/transactions.
struct WalletTransactionDto {
    QString id;
    QString entryType;
    QString side;
    QString amountEgp;
    std::optional<QDateTime> createdAt;
    std::optional<QString> tradeId;
    std::optional<QString> tradeDescription;
    std::optional<QString> dealName;
    std::optional<QString> counterpartyPhone;
    std::optional<QString> counterpartyName;
    std::optional<QString> counterpartyAccount;
    std::optional<QString> walletType;

    static WalletTransactionDto fromJson(const json::Object& json);
};

// The read side of the wallet: balances and recent activity as one snapshot.
class WalletRepository {
public:
    virtual ~WalletRepository() = default;
    // Fails with WalletException.
    virtual QCoro::Task<WalletSnapshot> fetchSnapshot() = 0;
    // The newest movements as the server sends them (what a lost answer is looked for in).
    // Fails when they cannot be read; none by default.
    virtual QCoro::Task<std::vector<WalletTransactionDto>> fetchMovements();
};

// The newest movement that looks like the transfer of `intent` (money out to its number, of its
// amount): a hint to show the user, never the transfer's answer, since an equal transfer made
// minutes apart is another payment.
std::optional<WalletTransactionDto> walletMovementLike(const std::vector<WalletTransactionDto>& rows, const MoneyIntent& intent);

// The display row of a transaction; nothing for a row without an id. Texts in the
// runtime language.
std::optional<TxItem> mapWalletTransaction(const WalletTransactionDto& row);

class HttpWalletRepository : public WalletRepository {
public:
    explicit HttpWalletRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<WalletSnapshot> fetchSnapshot() override;
    QCoro::Task<std::vector<WalletTransactionDto>> fetchMovements() override;

private:
    static QCoro::Task<WalletSnapshot> fetch(std::shared_ptr<HttpClient> client);
    static QCoro::Task<std::vector<TxItem>> fetchTransactions(std::shared_ptr<HttpClient> client);
    std::shared_ptr<HttpClient> client_;
};

class SampleWorld;

// Fixed sample data for the "dev" environment and tests. With the run's sample world the
// figures and the newest activity are the world's, so every dev money move shows here.
class MockWalletRepository : public WalletRepository {
public:
    explicit MockWalletRepository(std::shared_ptr<SampleWorld> world = nullptr) : world_(std::move(world)) {}
    QCoro::Task<WalletSnapshot> fetchSnapshot() override;
    // The run's transfers, so a lost answer's transfer is found where the server would show it.
    QCoro::Task<std::vector<WalletTransactionDto>> fetchMovements() override;
    const std::shared_ptr<SampleWorld>& world() const { return world_; }
    static WalletSnapshot sample();
    // A sample row's day and time as the list reads it: "18 December · 10:42 AM", the year only
    // when the row's is not the year of `today`.
    static QString sampleWhen(const QDateTime& at, const QDate& today);
    // A transfer of the "dev" send: first in the list and off the spendable balance, for the run.
    void recordSent(const QString& toPhone, MinorUnits amount);

private:
    std::shared_ptr<SampleWorld> world_;
    std::vector<TxItem> sent_;
    std::vector<WalletTransactionDto> sentMovements_;
    MinorUnits sentTotal_ = 0;
};
