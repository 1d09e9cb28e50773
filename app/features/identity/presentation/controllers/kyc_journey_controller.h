/*
 * Declares the moves of the journey, mostly as one-line calls that name a page and hand it to
 * go(). Several names share one move, so changing startJourney, for example, changes
 * goJourneyStart too.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/core/di/state_notifier.h"
#include "app/features/identity/data/kyc_journey_repository.h"

// Moves the scripted journey from page to page; "back" returns to exactly the state left.
class KycJourneyController : public di::StateNotifier<KycJourneyState> {
public:
    explicit KycJourneyController(std::shared_ptr<const KycJourneyRepository> repository);

    // Oldest first and without the current page; the reference shows later moves as well, so copy
    // it to keep a snapshot.
    const std::vector<KycJourneyState>& history() const { return history_; }

    void startJourney() { go(base(KycStateKind::journeyStart)); }
    void beginConsent() { go(base(KycStateKind::consent)); }
    void acceptConsent() { go(base(KycStateKind::documentFront)); }
    void captureFront();
    void captureBack();
    void prevCheckContinue() { go(base(KycStateKind::dataReview)); }
    void prevCheckRetake() { goReupload(KycReuploadType::documentFront); }
    void prevCheckToReview() { go(base(KycStateKind::humanReview)); }
    void confirmData();
    // Shares the re-upload page with prevCheckRetake; only the record fetched for the type
    // differs.
    void requestDataCorrection() { goReupload(KycReuploadType::dataCorrection); }
    void rejectAndRetake();
    void captureLiveness();
    void goReupload(KycReuploadType type);
    // Goes to the provider check whatever type was re-uploaded, and leaves the capture flags as
    // they were.
    void submitReupload() { go(base(KycStateKind::providerCheck)); }
    void goPreviousAccount(PreviousAccountOutcome outcome);
    void goRejected(KycResolution resolution);
    void completeForContext();
    void setServiceContext(KycServiceContext context);
    void goStatusEntry() { go(base(KycStateKind::statusEntry)); }
    void goJourneyStart() { startJourney(); }
    void goConsent() { beginConsent(); }
    void goDocumentFront() { acceptConsent(); }
    // Only changes the page: unlike captureFront, it does not mark the front as captured.
    void goDocumentBack() { go(base(KycStateKind::documentBack)); }
    void goDataReview() { prevCheckContinue(); }
    // Likewise leaves dataConfirmed alone, where confirmData sets it on the way to the same page.
    void goLiveness() { go(base(KycStateKind::liveness)); }
    void goProviderCheck() { submitReupload(); }
    void goHumanReview() { prevCheckToReview(); }
    void goVerifiedPending() { go(base(KycStateKind::verifiedPendingPolicy)); }
    void goResumePrevious() { go(base(KycStateKind::resumePrevious)); }
    void back();

private:
    // The page with the current context and flags, and no page records.
    KycJourneyState base(KycStateKind kind) const;
    // Every forward move must pass through here, or back() would skip the page it left.
    void go(KycJourneyState next);

    std::shared_ptr<const KycJourneyRepository> repository_;
    // Whole states, not just page kinds, so back() also brings back flags, context and records; a
    // move to the page already shown adds an entry too.
    std::vector<KycJourneyState> history_;
};

extern const di::StateNotifierProvider<KycJourneyController> kycJourneyControllerProvider;
