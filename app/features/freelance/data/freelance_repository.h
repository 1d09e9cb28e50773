#pragma once

// The freelancer's quotes, services and portfolio, and the work of a freelance deal, over the
// shared client. Both repositories talk HTTP in every environment; "dev" puts the samples of
// freelance_samples.h in their place. Every id enters a path as one `pathSegment`; an id that
// cannot ("", ".", "..") fails like a lost request, with nothing sent.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/freelance/domain/freelance_records.h"

class HttpClient;

namespace freelance {

// A list payload: the data itself, the data's `key`, or `items` of either; its object entries.
std::vector<json::Object> rowsOf(const json::Value& data, const char* key);
// The data's non-empty text `id`, else none.
std::optional<QString> createdIdOf(const json::Value& data);

}  // namespace freelance

class FreelancerRepository {
public:
    virtual ~FreelancerRepository() = default;
    virtual QCoro::Task<std::vector<FreelancerQuote>> fetchQuotes() = 0;
    virtual QCoro::Task<QString> createQuote(QuoteDraft draft) = 0;
    virtual QCoro::Task<> sendQuote(QString quoteId) = 0;
    virtual QCoro::Task<std::vector<FreelancerQuote>> fetchQuotesForMe() = 0;
    virtual QCoro::Task<QuoteDetail> fetchQuote(QString quoteId) = 0;
    virtual QCoro::Task<QuoteEligibility> fetchEligibility(QString quoteId) = 0;
    // The opened deal's id, or none (no failure).
    virtual QCoro::Task<std::optional<QString>> acceptQuote(QString quoteId) = 0;
    virtual QCoro::Task<> rejectQuote(QString quoteId) = 0;
    virtual QCoro::Task<std::vector<FreelancerService>> fetchServices() = 0;
    virtual QCoro::Task<QString> createService(ServiceDraft draft) = 0;
    virtual QCoro::Task<> updateService(QString serviceId, ServiceEdit edit) = 0;
    // None when there is no portfolio yet.
    virtual QCoro::Task<std::optional<FreelancerPortfolio>> fetchPortfolio() = 0;
    virtual QCoro::Task<> savePortfolio(FreelancerPortfolio portfolio) = 0;
};

class ApiFreelancerRepository : public FreelancerRepository {
public:
    explicit ApiFreelancerRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<FreelancerQuote>> fetchQuotes() override;
    QCoro::Task<QString> createQuote(QuoteDraft draft) override;
    QCoro::Task<> sendQuote(QString quoteId) override;
    QCoro::Task<std::vector<FreelancerQuote>> fetchQuotesForMe() override;
    QCoro::Task<QuoteDetail> fetchQuote(QString quoteId) override;
    QCoro::Task<QuoteEligibility> fetchEligibility(QString quoteId) override;
    QCoro::Task<std::optional<QString>> acceptQuote(QString quoteId) override;
    QCoro::Task<> rejectQuote(QString quoteId) override;
    QCoro::Task<std::vector<FreelancerService>> fetchServices() override;
    QCoro::Task<QString> createService(ServiceDraft draft) override;
    QCoro::Task<> updateService(QString serviceId, ServiceEdit edit) override;
    QCoro::Task<std::optional<FreelancerPortfolio>> fetchPortfolio() override;
    QCoro::Task<> savePortfolio(FreelancerPortfolio portfolio) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class FreelanceDealRepository {
public:
    virtual ~FreelanceDealRepository() = default;
    virtual QCoro::Task<std::vector<Deliverable>> list(QString dealId) = 0;
    virtual QCoro::Task<> submit(QString dealId, QString kind, std::optional<qint64> milestoneNum, std::optional<QString> note,
                                 std::optional<QString> ref) = 0;
    virtual QCoro::Task<> requestRevision(QString deliverableId, QString reason) = 0;
    // The opened deal's id; "malformed" without one.
    virtual QCoro::Task<QString> openDeal(QString quoteId) = 0;
};

class ApiFreelanceDealRepository : public FreelanceDealRepository {
public:
    explicit ApiFreelanceDealRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<Deliverable>> list(QString dealId) override;
    QCoro::Task<> submit(QString dealId, QString kind, std::optional<qint64> milestoneNum, std::optional<QString> note,
                         std::optional<QString> ref) override;
    QCoro::Task<> requestRevision(QString deliverableId, QString reason) override;
    QCoro::Task<QString> openDeal(QString quoteId) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// The submit body: `kind`, then `ref`, `note` and `milestoneNum` when given.
json::Object deliverableBody(const QString& kind, const std::optional<qint64>& milestoneNum, const std::optional<QString>& note,
                             const std::optional<QString>& ref);

extern const di::Provider<std::shared_ptr<FreelancerRepository>> freelancerRepositoryProvider;
extern const di::FutureProvider<std::vector<FreelancerQuote>> freelancerQuotesProvider;
extern const di::FutureProvider<std::vector<FreelancerQuote>> quotesForMeProvider;
extern const di::FutureProviderFamily<QuoteDetail, QString> quoteDetailProvider;
extern const di::FutureProviderFamily<QuoteEligibility, QString> quoteEligibilityProvider;
extern const di::FutureProvider<std::vector<FreelancerService>> freelancerServicesProvider;
extern const di::FutureProvider<std::optional<FreelancerPortfolio>> freelancerPortfolioProvider;

extern const di::Provider<std::shared_ptr<FreelanceDealRepository>> freelanceDealRepositoryProvider;
extern const di::FutureProviderFamily<std::vector<Deliverable>, QString> dealDeliverablesProvider;
