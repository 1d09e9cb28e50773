#pragma once

// The "dev" stand-in for the freelancer server, kept for the run: the user's own quotes,
// services and profile, the quotes sent to the user (by Mona Adel, "KX-7Q4M2B", and Karim
// Nabil) and the work handed over in their deals. Accepting a sample quote opens its sample
// deal on the deal page ("trade-freelance-1" and the others the trades samples know).

#include <QDateTime>
#include <QSet>

#include <map>
#include <vector>

#include "app/features/freelance/data/freelance_repository.h"

class FreelanceSampleBackend : public FreelancerRepository, public FreelanceDealRepository {
public:
    // `start`: the samples' clock; validity and due dates lie ahead of it (now when invalid).
    explicit FreelanceSampleBackend(QDateTime start = {});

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

    QCoro::Task<std::vector<Deliverable>> list(QString dealId) override;
    QCoro::Task<> submit(QString dealId, QString kind, std::optional<qint64> milestoneNum, std::optional<QString> note,
                         std::optional<QString> ref) override;
    QCoro::Task<> requestRevision(QString deliverableId, QString reason) override;
    QCoro::Task<QString> openDeal(QString quoteId) override;

    // The samples as a fresh run starts them.
    static std::vector<FreelancerQuote> sampleOwnQuotes(const QDateTime& start);
    static std::vector<FreelancerQuote> sampleQuotesForMe(const QDateTime& start);

private:
    FreelancerQuote* findQuote(const QString& id);

    QDateTime start_;
    std::vector<FreelancerQuote> own_;
    std::vector<FreelancerQuote> forMe_;
    std::map<QString, QuoteDetail> details_;
    std::vector<FreelancerService> services_;
    std::optional<FreelancerPortfolio> portfolio_;
    std::map<QString, std::vector<Deliverable>> work_;
    // What the user wrote (record ids, "<service>/name", "portfolio"): shown as typed, in any language.
    QSet<QString> typed_;
    int counter_ = 0;
};
