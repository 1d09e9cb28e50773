#pragma once

// The pay links of "dev" and the screenshot scenes: a few links that keep what the owner
// creates and archives for the run. Nothing here is used in "staging" or "prod".

#include <vector>

#include "app/features/cashpoint/data/ccash_links_repository.h"

namespace ccash {

class CcashSampleLinks : public CcashLinksRepository {
public:
    // How the links begin: with the payments of the screenshot scenes, or (in "dev", the sample
    // world's point opened in this run) with nothing paid yet. A link's payments are money in,
    // and the run's wallet and activity start without them.
    enum class Start { paidBefore, nothingPaid };
    explicit CcashSampleLinks(Start start = Start::paidBefore);
    QCoro::Task<CcashLifetimeStats> fetchLifetimeStats() override;
    QCoro::Task<LinksSummary> fetchSummary() override;
    QCoro::Task<std::vector<CcashLink>> fetchLinks(LinkTab tab) override;
    QCoro::Task<void> archiveLink(QString linkId) override;
    QCoro::Task<LinkShare> fetchShare(QString linkId) override;
    QCoro::Task<std::vector<LinkPayment>> fetchPayments(QString linkId) override;
    QCoro::Task<CcashLink> createLink(NewLink link) override;

private:
    Start start_;
    std::vector<CcashLink> links_;
    int nextId_ = 10;
};

}  // namespace ccash
