#pragma once

// The pay links of "dev" and the screenshot scenes: a few links that keep what the owner
// creates and archives for the run. Nothing here is used in "staging" or "prod".

#include <vector>

#include "app/features/cashpoint/data/ccash_links_repository.h"

namespace ccash {

class CcashSampleLinks : public CcashLinksRepository {
public:
    CcashSampleLinks();
    QCoro::Task<CcashLifetimeStats> fetchLifetimeStats() override;
    QCoro::Task<LinksSummary> fetchSummary() override;
    QCoro::Task<std::vector<CcashLink>> fetchLinks(LinkTab tab) override;
    QCoro::Task<void> archiveLink(QString linkId) override;
    QCoro::Task<LinkShare> fetchShare(QString linkId) override;
    QCoro::Task<std::vector<LinkPayment>> fetchPayments(QString linkId) override;
    QCoro::Task<CcashLink> createLink(NewLink link) override;

private:
    std::vector<CcashLink> links_;
    int nextId_ = 10;
};

}  // namespace ccash
