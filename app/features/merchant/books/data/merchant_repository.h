#pragma once

// The read side of the merchant's books: every figure the merchant workspace shows about
// money that moved, money held in deals, customers, reviews, reports and stats. No writes.
// HTTP in "staging" and "prod", fixed samples otherwise; nothing is retried or cached here.

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/books/data/merchant_books_http.h"
#include "app/features/merchant/books/domain/books_records.h"

class TradeRepository;

struct LedgerQuery {
    std::optional<QString> cursor;
    int limit = 30;
    std::optional<LedgerCategory> category;
    std::optional<QString> from;
    std::optional<QString> to;
    // limit, cursor, category, from, to: in that order, each only when given.
    std::vector<std::pair<QString, QString>> queryItems() const;
};

class MerchantRepository {
public:
    virtual ~MerchantRepository() = default;
    virtual QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery query) = 0;
    virtual QCoro::Task<std::vector<MerchantReview>> fetchReviews(int limit) = 0;
    virtual QCoro::Task<DailyBrief> fetchBrief() = 0;
    virtual QCoro::Task<std::vector<DailySummary>> fetchDailySummaries(int days) = 0;
    virtual QCoro::Task<MerchantReports> fetchReports(int days) = 0;
    virtual QCoro::Task<EscrowSummary> fetchEscrow() = 0;
    virtual QCoro::Task<std::vector<InstalmentPlan>> fetchInstalmentPlans() = 0;
    virtual QCoro::Task<std::vector<MerchantCustomer>> fetchCustomers() = 0;
    virtual QCoro::Task<MerchantStats> fetchStats() = 0;
};


class HttpMerchantRepository : public MerchantRepository {
public:
    explicit HttpMerchantRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery query) override;
    QCoro::Task<std::vector<MerchantReview>> fetchReviews(int limit) override;
    QCoro::Task<DailyBrief> fetchBrief() override;
    QCoro::Task<std::vector<DailySummary>> fetchDailySummaries(int days) override;
    QCoro::Task<MerchantReports> fetchReports(int days) override;
    QCoro::Task<EscrowSummary> fetchEscrow() override;
    QCoro::Task<std::vector<InstalmentPlan>> fetchInstalmentPlans() override;
    QCoro::Task<std::vector<MerchantCustomer>> fetchCustomers() override;
    QCoro::Task<MerchantStats> fetchStats() override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MerchantCollectRepository;
class SampleWorld;

class MockMerchantRepository : public MerchantRepository {
public:
    // `shiftDays` moves every sample date that many days (the dev run dates them by its own
    // clock); the fixed samples below stay as written.
    explicit MockMerchantRepository(qint64 shiftDays = 0) : shiftDays_(shiftDays) {}
    // The run's deal list ("dev"): the money held in escrow is then that of the deals the
    // person sells that are under way, as the deal list shows them, not a figure of its own.
    void useTrades(std::shared_ptr<TradeRepository> trades) { trades_ = std::move(trades); }
    // The person's one verification level ("dev"), which the store header tells too.
    void useVerified(std::function<bool()> verified) { verified_ = std::move(verified); }
    // The store's invoices and instalment plans ("dev"): the customers and the reports count
    // them, not figures of their own.
    void useCollect(std::shared_ptr<MerchantCollectRepository> collect) { collect_ = std::move(collect); }
    // The samples' "today" ("dev"), which the reports' due-soon window counts from.
    void useToday(std::function<QDate()> today) { today_ = std::move(today); }
    // The samples' "today" of `world`, for useToday.
    static std::function<QDate()> todayIn(const std::shared_ptr<SampleWorld>& world);

    QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery query) override;
    QCoro::Task<std::vector<MerchantReview>> fetchReviews(int limit) override;
    QCoro::Task<DailyBrief> fetchBrief() override;
    QCoro::Task<std::vector<DailySummary>> fetchDailySummaries(int days) override;
    QCoro::Task<MerchantReports> fetchReports(int days) override;
    QCoro::Task<EscrowSummary> fetchEscrow() override;
    QCoro::Task<std::vector<InstalmentPlan>> fetchInstalmentPlans() override;
    QCoro::Task<std::vector<MerchantCustomer>> fetchCustomers() override;
    QCoro::Task<MerchantStats> fetchStats() override;

    static MerchantLedgerPage sampleLedger();
    static MerchantReports sampleReports();
    static DailyBrief sampleBrief();
    static std::vector<DailySummary> sampleSummaries();
    // The day the fixed samples were written against, their "today".
    static QDate samplesWritten();

private:
    QString dated(const QString& iso) const;
    qint64 shiftDays_ = 0;
    std::shared_ptr<TradeRepository> trades_;
    std::function<bool()> verified_;
    std::shared_ptr<MerchantCollectRepository> collect_;
    std::function<QDate()> today_;
};

extern const di::Provider<std::shared_ptr<MerchantRepository>> merchantRepositoryProvider;

// The first ledger page with the default query; the money-views refresher invalidates it.
extern const di::FutureProvider<MerchantLedgerPage> merchantLedgerProvider;

extern const di::FutureProvider<EscrowSummary> merchantEscrowProvider;

extern const di::FutureProvider<std::vector<InstalmentPlan>> merchantInstalmentsProvider;

extern const di::FutureProvider<std::vector<MerchantCustomer>> merchantCustomersProvider;

extern const di::FutureProvider<MerchantStats> merchantStatsProvider;
