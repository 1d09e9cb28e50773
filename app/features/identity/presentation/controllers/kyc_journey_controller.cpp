/*
 * Builds the state of each next page from the current one and stacks the states left behind.
 * Forward moves all end in go(), which pushes and then sets; back() pops without pushing, so there
 * is no way forward again except a new move. No move checks which page it starts from.
 */
#include "app/features/identity/presentation/controllers/kyc_journey_controller.h"

// The base is initialised before the member, so the repository is read before it is moved from; it
// must not be null.
KycJourneyController::KycJourneyController(std::shared_ptr<const KycJourneyRepository> repository)
    : StateNotifier(repository->initialState()), repository_(std::move(repository)) {}

KycJourneyState KycJourneyController::base(KycStateKind kind) const {
    // Fields not copied below take their defaults, so a new flag that must survive a page change
    // has to be added here.
    KycJourneyState s;
    s.kind = kind;
    s.serviceContext = state().serviceContext;
    s.documentFrontCaptured = state().documentFrontCaptured;
    s.documentBackCaptured = state().documentBackCaptured;
    s.dataConfirmed = state().dataConfirmed;
    s.livenessCaptured = state().livenessCaptured;
    return s;
}

void KycJourneyController::go(KycJourneyState next) {
    history_.push_back(state());
    setState(std::move(next));
}

void KycJourneyController::captureFront() { go(base(KycStateKind::documentBack).copyWith({.documentFrontCaptured = true})); }

void KycJourneyController::captureBack() {
    go(base(KycStateKind::previousAccountCheck)
           .copyWith({.documentBackCaptured = true, .previousAccount = repository_->previousAccount(PreviousAccountOutcome::none)}));
}

void KycJourneyController::confirmData() { go(base(KycStateKind::liveness).copyWith({.dataConfirmed = true})); }

void KycJourneyController::rejectAndRetake() {
    // Starts from a fresh state and not from base(), which drops the capture and confirmation
    // flags; back() still restores them from the history.
    KycJourneyState s;
    s.kind = KycStateKind::documentFront;
    s.serviceContext = state().serviceContext;
    go(std::move(s));
}

void KycJourneyController::captureLiveness() { go(base(KycStateKind::providerCheck).copyWith({.livenessCaptured = true})); }

void KycJourneyController::goReupload(KycReuploadType type) {
    go(base(KycStateKind::targetedReupload).copyWith({.reupload = repository_->reupload(type)}));
}

void KycJourneyController::goPreviousAccount(PreviousAccountOutcome outcome) {
    go(base(KycStateKind::previousAccountCheck).copyWith({.previousAccount = repository_->previousAccount(outcome)}));
}

void KycJourneyController::goRejected(KycResolution resolution) {
    go(base(KycStateKind::rejectedOrBlocked).copyWith({.rejection = repository_->rejection(resolution)}));
}

void KycJourneyController::completeForContext() {
    // The unlocked service follows the current context, so setServiceContext has to come before
    // this.
    go(base(KycStateKind::completed).copyWith({.completion = repository_->completion(kycUnlockedServiceFor(state().serviceContext))}));
}

void KycJourneyController::setServiceContext(KycServiceContext context) {
    KycJourneyState s;
    s.serviceContext = context;
    go(std::move(s));
}

void KycJourneyController::back() {
    if (history_.empty()) return;
    // After pages A, B and C the history is A, B: this shows B and leaves A.
    KycJourneyState previous = std::move(history_.back());
    history_.pop_back();
    setState(std::move(previous));
}

const di::StateNotifierProvider<KycJourneyController> kycJourneyControllerProvider{
    "kycJourneyControllerProvider",
    [](di::Ref& ref) { return std::make_shared<KycJourneyController>(ref.watch(kycJourneyRepositoryProvider)); }, true};
