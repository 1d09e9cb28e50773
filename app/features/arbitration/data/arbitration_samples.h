#pragma once

// The arbitrator service as "dev" and the tests play it, kept for the run: two offered
// cases, one accepted case with a stored draft, and a deal party's ratings. Accepting an offer
// moves it to the cases with the whole file; a sent recommendation can no longer change.

#include <QHash>
#include <QSet>

#include "app/features/arbitration/data/arbitrator_repository.h"

namespace arbitration {

inline constexpr const char* kSampleDraftDispute = "dsp-101";
inline constexpr const char* kSampleOfferAssignment = "asg-201";
inline constexpr const char* kSampleOfferDispute = "dsp-201";

class SampleArbitratorRepository : public ArbitratorRepository {
public:
    SampleArbitratorRepository();
    QCoro::Task<std::vector<ArbitrationCase>> offers() override;
    QCoro::Task<std::vector<ArbitrationCase>> cases() override;
    QCoro::Task<void> respond(QString assignmentId, bool accept) override;
    QCoro::Task<ArbitrationCaseFile> openCase(QString disputeId) override;
    QCoro::Task<std::optional<ArbitratorRecommendation>> recommendation(QString disputeId) override;
    QCoro::Task<void> writeRecommendation(QString disputeId, RecommendationInput input) override;
    QCoro::Task<void> sendRecommendation(QString disputeId) override;
    QCoro::Task<void> apply(ArbitratorApplicationInput input) override;
    QCoro::Task<std::vector<ArbitrationCategory>> categories() override;
    QCoro::Task<void> rateArbitrator(QString disputeId, int rating, QString comment) override;

    // What was sent, for tests.
    int ratingsSent() const { return int(rated_.size()); }
    std::optional<ArbitratorApplicationInput> lastApplication;

private:
    // The case record of a dispute in the language shown now.
    ArbitrationCase caseOf(const QString& assignmentId, const QString& disputeId) const;
    QStringList offered_;   // assignment ids still offered, in order
    QStringList accepted_;  // dispute ids, newest first
    QHash<QString, ArbitratorRecommendation> recommendations_;
    QSet<QString> rated_;
};

}  // namespace arbitration
