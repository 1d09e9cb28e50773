/*
 * Declares the marketing repository as an interface, its HTTP implementation and the provider that
 * hands it out. Screens hold a MarketerRepository and await its tasks, so the API and the samples
 * can stand in for each other. In the API version the requests go through the private call, apart
 * from fetchCorvelCutBps, over a client shared with other features.
 */
#pragma once

// The marketing API, both sides: the marketer's opportunities, links, channels and earnings,
// and the merchant's offers to marketers, its promoters and their requests. Over the shared
// client; "dev" binds the samples below. Every HTTP failure is a MarketerException.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/features/marketer/data/marketer_records.h"

// Ids and other arguments are taken by value on purpose: a coroutine keeps its own copies of value
// parameters, while a reference could dangle once the caller's statement ends and the task is
// still suspended. Keep this in new methods and overrides.
class MarketerRepository {
public:
    virtual ~MarketerRepository() = default;
    // The marketer's side.
    virtual QCoro::Task<MarketerVisit> visit(QString token) = 0;
    // An empty list is a normal result, not a failure; failures arrive as exceptions when the task
    // is awaited.
    virtual QCoro::Task<std::vector<Opportunity>> fetchOpportunities() = 0;
    // The new link's token, or none when a request now waits for the merchant.
    virtual QCoro::Task<std::optional<QString>> takeLink(QString promotableId) = 0;
    virtual QCoro::Task<std::vector<MarketerLink>> fetchLinks() = 0;
    virtual QCoro::Task<void> stopLink(QString linkId) = 0;
    virtual QCoro::Task<std::vector<LinkChannel>> fetchChannels(QString linkId) = 0;
    virtual QCoro::Task<LinkChannel> addChannel(QString linkId, PromoChannel channel) = 0;
    virtual QCoro::Task<std::vector<MarketerCommissionRow>> fetchCommissions() = 0;
    virtual QCoro::Task<std::vector<MarketerAttribution>> fetchAttributions() = 0;
    // The platform's cut in basis points; none on any failure.
    virtual QCoro::Task<std::optional<qint64>> fetchCorvelCutBps() = 0;
    virtual QCoro::Task<MarketerPerformance> fetchPerformance() = 0;
    // None means there is no rating to show; a failed request still throws, unlike the cut above.
    virtual QCoro::Task<std::optional<MarketerRating>> fetchRating() = 0;
    // The merchant's side.
    virtual QCoro::Task<std::vector<Promotable>> fetchMyPromotables() = 0;
    virtual QCoro::Task<std::vector<Promoter>> fetchPromoters() = 0;
    virtual QCoro::Task<std::vector<PromotionRequest>> fetchIncomingRequests() = 0;
    // itemId and promotionMode are both plain texts side by side, as are the two optional amounts
    // in type, so the compiler does not notice swapped arguments. Fixed amounts are minor units,
    // percentages basis points: 250 is 2.5 %.
    virtual QCoro::Task<void> upsertPromotable(std::optional<qint64> fixedMinor, QString mode, std::optional<qint64> pctBps,
                                               QString itemId, QString promotionMode) = 0;
    virtual QCoro::Task<void> stopPromotable(QString promotableId) = 0;
    virtual QCoro::Task<void> decideRequest(QString requestId, bool accept) = 0;
};

class ApiMarketerRepository : public MarketerRepository {
public:
    explicit ApiMarketerRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<MarketerVisit> visit(QString token) override;
    QCoro::Task<std::vector<Opportunity>> fetchOpportunities() override;
    QCoro::Task<std::optional<QString>> takeLink(QString promotableId) override;
    QCoro::Task<std::vector<MarketerLink>> fetchLinks() override;
    QCoro::Task<void> stopLink(QString linkId) override;
    QCoro::Task<std::vector<LinkChannel>> fetchChannels(QString linkId) override;
    QCoro::Task<LinkChannel> addChannel(QString linkId, PromoChannel channel) override;
    QCoro::Task<std::vector<MarketerCommissionRow>> fetchCommissions() override;
    QCoro::Task<std::vector<MarketerAttribution>> fetchAttributions() override;
    QCoro::Task<std::optional<qint64>> fetchCorvelCutBps() override;
    QCoro::Task<MarketerPerformance> fetchPerformance() override;
    QCoro::Task<std::optional<MarketerRating>> fetchRating() override;
    QCoro::Task<std::vector<Promotable>> fetchMyPromotables() override;
    QCoro::Task<std::vector<Promoter>> fetchPromoters() override;
    QCoro::Task<std::vector<PromotionRequest>> fetchIncomingRequests() override;
    QCoro::Task<void> upsertPromotable(std::optional<qint64> fixedMinor, QString mode, std::optional<qint64> pctBps, QString itemId,
                                       QString promotionMode) override;
    QCoro::Task<void> stopPromotable(QString promotableId) override;
    QCoro::Task<void> decideRequest(QString requestId, bool accept) override;

private:
    // Sends the request and gives back the reply's `data` alone, throwing MarketerException on an
    // HTTP failure. The value may be null or of any kind, so each caller checks it.
    QCoro::Task<json::Value> call(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

std::shared_ptr<MarketerRepository> makeMarketerRepository(di::Ref& ref);

// The `extern` matters: a const object at namespace scope is otherwise private to each source
// file, and this one has to be a single provider for the whole program.
extern const di::Provider<std::shared_ptr<MarketerRepository>> marketerRepositoryProvider;
