#pragma once

// The point's pay links under "/api/v1/ccash/links": totals, the summary, the list by tab, a
// link's share text and payments, creating and archiving. One form over the shared client in
// every environment; failures are CcashException, link ids one path segment each.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/network_providers.h"
#include "app/features/cashpoint/domain/ccash_links.h"

class HttpClient;

namespace ccash {

class CcashLinksRepository {
public:
    virtual ~CcashLinksRepository() = default;
    virtual QCoro::Task<CcashLifetimeStats> fetchLifetimeStats() = 0;
    virtual QCoro::Task<LinksSummary> fetchSummary() = 0;
    virtual QCoro::Task<std::vector<CcashLink>> fetchLinks(LinkTab tab) = 0;
    virtual QCoro::Task<void> archiveLink(QString linkId) = 0;
    virtual QCoro::Task<LinkShare> fetchShare(QString linkId) = 0;
    virtual QCoro::Task<std::vector<LinkPayment>> fetchPayments(QString linkId) = 0;
    virtual QCoro::Task<CcashLink> createLink(NewLink link) = 0;
};

class ApiCcashLinksRepository : public CcashLinksRepository {
public:
    explicit ApiCcashLinksRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<CcashLifetimeStats> fetchLifetimeStats() override;
    QCoro::Task<LinksSummary> fetchSummary() override;
    QCoro::Task<std::vector<CcashLink>> fetchLinks(LinkTab tab) override;
    QCoro::Task<void> archiveLink(QString linkId) override;
    QCoro::Task<LinkShare> fetchShare(QString linkId) override;
    QCoro::Task<std::vector<LinkPayment>> fetchPayments(QString linkId) override;
    QCoro::Task<CcashLink> createLink(NewLink link) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// The links page's tab, kept for the run.
class CcashLinkTabController : public di::StateNotifier<LinkTab> {
public:
    CcashLinkTabController() : di::StateNotifier<LinkTab>(LinkTab::all) {}
    void select(LinkTab tab) {
        if (tab != state()) setState(tab);
    }
};

extern const di::Provider<std::shared_ptr<CcashLinksRepository>> ccashLinksRepositoryProvider;
extern const di::StateNotifierProvider<CcashLinkTabController> linkTabProvider;
extern const di::FutureProvider<CcashLifetimeStats> lifetimeStatsProvider;
extern const di::FutureProvider<LinksSummary> linksSummaryProvider;
extern const di::FutureProvider<std::vector<CcashLink>> ccashLinksV2Provider;
extern const di::FutureProviderFamily<std::vector<LinkPayment>, QString> linkPaymentsProvider;

}  // namespace ccash
