/*
 * Drives the free-line journey: user actions check the current state, call the repository or the
 * location service where needed, and replace the whole state through setState. Steps the user can
 * undo put the old state in history_ first; reservation and status replies replace the state
 * without a history entry. A reply's line state becomes a step through journeyStepForLineState,
 * and a hold that lands on the hand-over step is then confirmed. After a wait the methods test an
 * alive token before they touch the controller again. The list loaders follow
 * journeyListKeyProvider, which changes with step and method alone, and read the holder and draft
 * id from the controller at that moment.
 */
#include "app/features/activation/presentation/controllers/activation_journey_controller.h"

#include "app/features/activation/presentation/journey/free_plan_number_display.h"

// Fields that Changes does not list, namely fulfillmentMethod, reservation, errorKey and busy, are
// carried over as they are. A caller that must reset one of them sets it on the result, as
// goClearError does.
ActivationJourneyState ActivationJourneyState::copyWith(const Changes& c) const {
    ActivationJourneyState s = *this;
    if (c.step) s.step = *c.step;
    if (c.decision) s.decision = c.decision;
    if (c.location) s.location = c.location;
    if (c.selectedHolderId) s.selectedHolderId = c.selectedHolderId;
    if (c.selectedHolderName) s.selectedHolderName = c.selectedHolderName;
    if (c.selectedHolderPublicAccountId) s.selectedHolderPublicAccountId = c.selectedHolderPublicAccountId;
    if (c.selectedInventoryId) s.selectedInventoryId = c.selectedInventoryId;
    if (c.selectedNumber) s.selectedNumber = c.selectedNumber;
    return s;
}

// The path matters just for reserved and unknown, which have no fixed step. For example, reserved
// on the esim path gives JourneyStep::reserved, while reserved on nearestAgent gives
// waitingAgentActivation, the step that makes confirmHoldIfAtHandoff send its request.
JourneyStep journeyStepForLineState(FreePlanLineState state, FreePlanFulfillmentPath path) {
    switch (state) {
        case FreePlanLineState::kycRequired: return JourneyStep::kycRequired;
        case FreePlanLineState::waitingAgentActivation: return JourneyStep::waitingAgentActivation;
        case FreePlanLineState::waitingCustomerReceived: return JourneyStep::waitingCustomerReceived;
        case FreePlanLineState::lineActivationReady: return JourneyStep::lineActivationReady;
        case FreePlanLineState::walletProvisioningPending: return JourneyStep::walletProvisioningPending;
        case FreePlanLineState::reserved:
        case FreePlanLineState::unknown: break;
    }
    return path == FreePlanFulfillmentPath::esim ? JourneyStep::reserved : JourneyStep::waitingAgentActivation;
}

// Saves the current state before replacing it, so back() returns to exactly what was on screen,
// selections included. Use plain setState for changes within a step, or Back would undo them one
// by one.
void ActivationJourneyController::go(ActivationJourneyState next) {
    history_.push_back(state());
    setState(std::move(next));
}

// The reset applies to the new state; the copy that go() puts in history_ still has the old error
// and busy values.
void ActivationJourneyController::goClearError(ActivationJourneyState next) {
    next.errorKey.reset();
    next.busy = false;
    go(std::move(next));
}

ActivationJourneyState ActivationJourneyController::busyState() const {
    ActivationJourneyState s = state();
    s.busy = true;
    s.errorKey.reset();
    return s;
}

// Starts from the state as it is after the wait, not from a copy taken before the request. An
// absent errorKey clears the old error, whereas an absent step or reservation keeps the current
// one, so settled({}) just ends the busy phase.
ActivationJourneyState ActivationJourneyController::settled(const Settle& settle) const {
    ActivationJourneyState s = state();
    s.busy = false;
    s.errorKey = settle.errorKey;
    if (settle.step) s.step = *settle.step;
    if (settle.reservation) s.reservation = settle.reservation;
    return s;
}

// An eSIM offer in the decision wins over the chosen method. Without one, agent gives
// nearestAgent, and both representative and no method at all give representativeDelivery.
FreePlanFulfillmentPath ActivationJourneyController::reservationPath() const {
    if (state().decision && state().decision->offersEsimNumber()) return FreePlanFulfillmentPath::esim;
    return state().fulfillmentMethod == FulfillmentMethod::agent ? FreePlanFulfillmentPath::nearestAgent
                                                                 : FreePlanFulfillmentPath::representativeDelivery;
}

// The id comes by value because the coroutine may outlive the caller's variable. Nothing of the
// controller is used after the await, so no alive check is needed here, and the local repo pointer
// keeps the repository alive until the reply.
QCoro::Task<> ActivationJourneyController::confirmHoldIfAtHandoff(JourneyStep step, std::optional<QString> reservationId) {
    if (step != JourneyStep::waitingAgentActivation || !reservationId) co_return;
    std::shared_ptr<FreePlanLineRepository> repo = lineRepo_();
    try {
        auto confirming = repo->confirmReservation(*reservationId);
        co_await std::move(confirming);
    } catch (const FreePlanLineException&) {
    }
}

void ActivationJourneyController::applyDecision(const FreePlanActivationDecision& decision) {
    // A decision that arrives after the journey has left preparing is ignored, so it cannot throw
    // the user back to the start.
    if (state().step != JourneyStep::preparing) return;
    const JourneyStep next = decision.offersEsimNumber() ? JourneyStep::chooseEsimNumber : JourneyStep::locationOrAddress;
    // Uses setState rather than go, so preparing does not enter the history and Back cannot land
    // on it from here.
    setState(state().copyWith({.step = next, .decision = decision}));
}

// Asks the server for a reservation already under way and jumps to its step; if there is none, or
// the read is refused, the decision seeds the journey as usual.
QCoro::Task<> ActivationJourneyController::resumeFromStatusOrSeed(FreePlanActivationDecision decision) {
    if (state().step != JourneyStep::preparing || resumeAttempted_) co_return;
    // Set before the first await, so a second call made during the read returns at once. It is not
    // reset after a refusal either, so one controller makes this attempt once.
    resumeAttempted_ = true;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<FreePlanLineRepository> repo = lineRepo_();
    FreePlanLineStatus status;
    try {
        auto reading = repo->fetchStatus();
        status = co_await std::move(reading);
    } catch (const FreePlanLineException&) {
        if (!alive.expired() && state().step == JourneyStep::preparing) applyDecision(decision);
        co_return;
    }
    if (alive.expired()) co_return;
    // Both parts are needed: without a reservation there is nothing to resume, and an unknown
    // state would give a step guessed from the path alone.
    if (status.reservation && status.journeyState != FreePlanLineState::unknown) {
        const FreePlanReservation& r = *status.reservation;
        // The path text on the reservation overrides the method held in the state. With
        // "nearest_agent" the method becomes agent and the path nearestAgent; with "esim" the
        // method stays as it was; with another text the method in the state decides, and
        // nearestAgent is used unless that is representative.
        std::optional<FulfillmentMethod> method = state().fulfillmentMethod;
        if (r.path == QStringLiteral("representative_delivery")) method = FulfillmentMethod::representative;
        else if (r.path == QStringLiteral("nearest_agent")) method = FulfillmentMethod::agent;
        const FreePlanFulfillmentPath path = r.path == QStringLiteral("esim")                  ? FreePlanFulfillmentPath::esim
                                             : method == FulfillmentMethod::representative ? FreePlanFulfillmentPath::representativeDelivery
                                                                                           : FreePlanFulfillmentPath::nearestAgent;
        // Built from an empty state, so location, holder id, error and busy start clear and only
        // what the reservation tells is filled in.
        ActivationJourneyState next;
        next.step = journeyStepForLineState(status.journeyState, path);
        next.decision = decision;
        next.fulfillmentMethod = method;
        next.selectedHolderPublicAccountId = r.agentPublicAccountId;
        next.selectedNumber = r.displayNumber();
        next.selectedInventoryId = r.inventoryId;
        next.reservation = r;
        // Step and id are copied out first because next is moved from in setState.
        const JourneyStep step = next.step;
        const std::optional<QString> id = r.id;
        setState(std::move(next));
        auto confirming = confirmHoldIfAtHandoff(step, id);
        co_await std::move(confirming);
        co_return;
    }
    // The step is tested again because the user may have moved on during the read.
    if (state().step == JourneyStep::preparing) applyDecision(decision);
}

// Leaves the step alone on failure and sets an error key that tells the refusals apart. It does
// not set busy, so the state stays unchanged until the service answers.
QCoro::Task<> ActivationJourneyController::useGpsLocation() {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ActivationLocationService> location = location_();
    ActivationLocationResult result;
    try {
        auto capturing = location->captureCurrentLocation();
        result = co_await std::move(capturing);
    } catch (const ActivationServiceUnavailableException&) {
        if (!alive.expired()) setState(settled({.errorKey = QStringLiteral("free_plan_gps_unavailable")}));
        co_return;
    }
    if (alive.expired()) co_return;
    switch (result.status) {
        case ActivationLocationStatus::granted: {
            // A GPS input has no text; isValid accepts it on its mode alone.
            LocationInput input{std::nullopt, LocationMode::gps, result.latitude, result.longitude};
            goClearError(state().copyWith({.step = JourneyStep::locationConfirm, .location = input}));
            co_return;
        }
        case ActivationLocationStatus::permissionDenied:
            setState(settled({.errorKey = QStringLiteral("free_plan_gps_permission_denied")}));
            co_return;
        case ActivationLocationStatus::permissionDeniedForever:
            setState(settled({.errorKey = QStringLiteral("free_plan_gps_permission_denied_forever")}));
            co_return;
        case ActivationLocationStatus::serviceDisabled:
            setState(settled({.errorKey = QStringLiteral("free_plan_gps_service_disabled")}));
            co_return;
        case ActivationLocationStatus::unavailable: break;
    }
    // Reached from the unavailable status, which gives the same key as the exception above.
    setState(settled({.errorKey = QStringLiteral("free_plan_gps_unavailable")}));
}

void ActivationJourneyController::provideAddress(const QString& text) {
    const LocationInput input{text, LocationMode::manualAddress, std::nullopt, std::nullopt};
    // Blank text is dropped without an error: "   " trims to nothing, so state and history stay as
    // they are. Valid text is stored untrimmed.
    if (!input.isValid()) return;
    goClearError(state().copyWith({.step = JourneyStep::locationConfirm, .location = input}));
}

// Saves the location as a draft, then confirms that draft by its id. The step moves on only when
// both requests succeed and the reply says confirmed; otherwise the page stays, with an error key
// and no new history entry.
QCoro::Task<> ActivationJourneyController::confirmLocation() {
    if (!state().location || !state().location->isValid()) co_return;
    const LocationInput input = *state().location;
    const bool fromGps = input.mode == LocationMode::gps;
    // Taken before busyState, since a copy taken later would bring Back to a page stuck in its
    // busy state.
    const ActivationJourneyState before = state();
    std::weak_ptr<void> alive = aliveToken();
    setState(busyState());
    std::shared_ptr<FreePlanLineRepository> repo = lineRepo_();
    FreePlanLocationDraft draft;
    FreePlanLocationConfirmation confirmation;
    try {
        // Coordinates are sent for a GPS input only; a typed address goes with both left empty.
        auto saving = repo->saveLocationDraft(input.text, fromGps ? input.latitude : std::nullopt, fromGps ? input.longitude : std::nullopt, fromGps);
        draft = co_await std::move(saving);
        // The controller may have gone between the two requests, and then the second one is not
        // sent.
        if (alive.expired()) co_return;
        auto confirming = repo->confirmLocation(draft.id);
        confirmation = co_await std::move(confirming);
    } catch (const FreePlanLineException& e) {
        if (!alive.expired()) setState(settled({.errorKey = e.code()}));
        co_return;
    }
    if (alive.expired()) co_return;
    if (!confirmation.confirmed) {
        setState(settled({.errorKey = QStringLiteral("free_plan_location_required")}));
        co_return;
    }
    // The id in the confirmation wins over the one from saving. It is kept outside the state, so
    // the list loaders and the reservation can use it and back() does not undo it.
    locationDraftId_ = confirmation.locationDraftId ? confirmation.locationDraftId : std::optional<QString>(draft.id);
    // The confirmation page as it was before the request is the one Back returns to.
    history_.push_back(before);
    setState(settled({.step = JourneyStep::fulfillmentChoice}));
}

void ActivationJourneyController::chooseFulfillment(FulfillmentMethod method) {
    if (!state().location || !state().location->isValid()) return;
    // Starts from an empty state because copyWith cannot clear fields; this also drops the holder,
    // the error and the busy flag.
    ActivationJourneyState next;
    next.step = JourneyStep::fulfillmentHolderSelection;
    next.decision = state().decision;
    next.location = state().location;
    // The number picked belongs to the holder it was listed for: another method forgets it.
    next.reservation = state().reservation;
    next.fulfillmentMethod = method;
    go(std::move(next));
}

// Picking a holder stays on the same step and adds no history entry; confirmHolder makes the move.
void ActivationJourneyController::selectHolder(const FreePlanFulfillmentHolder& holder) {
    ActivationJourneyState next = state().copyWith({.selectedHolderId = holder.holderId, .selectedHolderName = holder.name});
    // Another holder's number is not on this holder's list.
    if (state().selectedHolderId != holder.holderId) {
        // The test above reads the old state, since next already has the new id. Tapping the same
        // holder twice therefore keeps the number, and a first pick counts as a change.
        next.selectedNumber.reset();
        next.selectedInventoryId.reset();
    }
    setState(std::move(next));
}

void ActivationJourneyController::confirmHolder() {
    if (state().step != JourneyStep::fulfillmentHolderSelection || !state().selectedHolderId) return;
    go(state().copyWith({.step = JourneyStep::scopedNumberList}));
}

void ActivationJourneyController::selectNumberOption(const FreePlanNumberOption& option) {
    // The inventory id is what the reservation is made with; the number is kept only as formatted
    // text for display.
    setState(state().copyWith({.selectedInventoryId = option.inventoryId, .selectedNumber = freePlanNumberDisplay(option.msisdn)}));
}

void ActivationJourneyController::confirmNumber() {
    if (!state().selectedInventoryId) return;
    go(state().copyWith({.step = JourneyStep::numberSelectedPlaceholder}));
}

QCoro::Task<> ActivationJourneyController::reserveSelectedNumber() {
    // The busy test stops a second tap from sending another reservation while the first one waits.
    if (!state().selectedInventoryId || state().busy) co_return;
    // Everything the request needs is copied out before the wait, so later changes to the state
    // cannot mix into it.
    const FreePlanFulfillmentPath path = reservationPath();
    const bool esim = path == FreePlanFulfillmentPath::esim;
    // An eSIM reservation has no delivery, so it goes without draft and holder even if earlier
    // steps left them set.
    const std::optional<QString> draftId = esim ? std::nullopt : locationDraftId_;
    const std::optional<QString> holderId = esim ? std::nullopt : state().selectedHolderId;
    const QString inventoryId = *state().selectedInventoryId;
    std::weak_ptr<void> alive = aliveToken();
    setState(busyState());
    std::shared_ptr<FreePlanLineRepository> repo = lineRepo_();
    FreePlanReservation reservation;
    // The code is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and refreshStatus must be awaited below.
    std::optional<QString> refused;
    try {
        // The second argument depends on the number alone, so a retry for the same one sends the
        // same text: inventory id "42" gives "free-plan-reserve-42".
        auto reserving = repo->createReservation(holderId, QStringLiteral("free-plan-reserve-") + inventoryId, inventoryId, draftId, path);
        reservation = co_await std::move(reserving);
    } catch (const FreePlanLineException& e) {
        refused = e.code();
    }
    if (alive.expired()) co_return;
    if (refused) {
        // Already held on the server: follow its status instead of an error.
        if (*refused == QStringLiteral("free_plan_reservation_already_active")) {
            // Busy must be cleared first, because refreshStatus returns at once while it is set.
            setState(settled({}));
            co_await refreshStatus();
        } else {
            setState(settled({.errorKey = refused}));
        }
        co_return;
    }
    // The path is the one the request was sent with. For example, a reserved reply on
    // representativeDelivery gives waitingAgentActivation, so the hold is confirmed at the end.
    const JourneyStep step = journeyStepForLineState(reservation.state, path);
    ActivationJourneyState next = settled({.step = step, .reservation = reservation});
    if (reservation.agentPublicAccountId) next = next.copyWith({.selectedHolderPublicAccountId = reservation.agentPublicAccountId});
    setState(std::move(next));
    const std::optional<QString> id = reservation.id;
    auto confirming = confirmHoldIfAtHandoff(step, id);
    co_await std::move(confirming);
}

QCoro::Task<> ActivationJourneyController::refreshStatus() {
    // Does nothing while another request is busy, and walletProvisioningPending is not read again
    // once it is reached.
    if (state().busy || state().step == JourneyStep::walletProvisioningPending) co_return;
    std::weak_ptr<void> alive = aliveToken();
    setState(busyState());
    std::shared_ptr<FreePlanLineRepository> repo = lineRepo_();
    FreePlanLineStatus status;
    try {
        auto reading = repo->fetchStatus();
        status = co_await std::move(reading);
    } catch (const FreePlanLineException& e) {
        // The status read shares the numbers read's mapping; here a refusal is no empty list.
        const QString key = e.code() == QStringLiteral("free_plan_no_numbers") ? QStringLiteral("free_plan_temporary_error") : e.code();
        if (!alive.expired()) setState(settled({.errorKey = key}));
        co_return;
    }
    if (alive.expired()) co_return;
    const JourneyStep step = journeyStepForLineState(status.journeyState, reservationPath());
    // A reply without a reservation keeps the earlier one, together with its number and account
    // id, because settled treats an absent value as no change.
    ActivationJourneyState next = settled({.step = step, .reservation = status.reservation});
    if (status.reservation)
        next = next.copyWith({.selectedHolderPublicAccountId = status.reservation->agentPublicAccountId,
                              .selectedNumber = status.reservation->displayNumber()});
    // The id argument is built before the await (GCC 12 destroys a co_await expression's
    // temporaries twice, which freed the text the new state shares).
    const std::optional<QString> id = status.reservation ? std::optional<QString>(status.reservation->id) : std::nullopt;
    setState(std::move(next));
    auto confirming = confirmHoldIfAtHandoff(step, id);
    co_await std::move(confirming);
}

// Sends two requests in order: it confirms the hold, then reports that the customer has the line.
// The step and reservation come from the second reply.
QCoro::Task<> ActivationJourneyController::acknowledgeCustomerReceived() {
    if (state().step != JourneyStep::waitingCustomerReceived || state().busy || !state().reservation || state().reservation->id.isEmpty())
        co_return;
    const QString id = state().reservation->id;
    std::weak_ptr<void> alive = aliveToken();
    setState(busyState());
    std::shared_ptr<FreePlanLineRepository> repo = lineRepo_();
    try {
        auto confirming = repo->confirmReservation(id);
        co_await std::move(confirming);
    } catch (const FreePlanLineException& e) {
        if (alive.expired()) co_return;
        // Only the missing identity check ends the action here. After another refusal the receipt
        // is still reported, and the second request decides the outcome.
        if (e.code() == QStringLiteral("free_plan_kyc_required")) {
            setState(settled({.errorKey = e.code()}));
            co_return;
        }
    }
    if (alive.expired()) co_return;
    FreePlanReservation reservation;
    try {
        // Built from the reservation id, so a repeated report for the same reservation sends the
        // same text.
        auto reporting = repo->acknowledgeCustomerReceived(QStringLiteral("free-plan-received-") + id, id);
        reservation = co_await std::move(reporting);
    } catch (const FreePlanLineException& e) {
        if (!alive.expired()) setState(settled({.errorKey = e.code()}));
        co_return;
    }
    if (alive.expired()) co_return;
    setState(settled({.step = journeyStepForLineState(reservation.state, reservationPath()), .reservation = reservation}));
}

// Restores a whole saved state without asking the server. With an empty history it does nothing.
void ActivationJourneyController::back() {
    if (history_.empty()) return;
    ActivationJourneyState previous = std::move(history_.back());
    history_.pop_back();
    setState(std::move(previous));
}

QCoro::Task<bool> ActivationJourneyController::openLocationSettings() { return location_()->openLocationSettings(); }
QCoro::Task<bool> ActivationJourneyController::openAppSettings() { return location_()->openAppSettings(); }

// The lambdas look up the repository and the service at each call, not once at construction. They
// hold a plain pointer, so the container must outlive the controller.
std::shared_ptr<ActivationJourneyController> buildActivationJourneyController(di::Ref& ref) {
    di::ProviderContainer* c = &ref.container();
    return std::make_shared<ActivationJourneyController>([c] { return c->read(freePlanLineRepositoryProvider); },
                                                         [c] { return c->read(activationLocationServiceProvider); });
}

JourneyListKey buildJourneyListKey(di::Ref& ref) {
    const std::shared_ptr<ActivationJourneyController>& n = ref.watch(activationJourneyControllerProvider.notifier);
    std::weak_ptr<ActivationJourneyController> weak = n;
    const auto keyOf = [](const ActivationJourneyState& s) { return JourneyListKey{s.step, s.fulfillmentMethod}; };
    const int id = n->addListener([ref, keyOf](const ActivationJourneyState& previous, const ActivationJourneyState& next) {
        // Most state changes leave the key equal and stop here: busyState, for one, changes
        // neither step nor method, so the lists are not loaded again.
        if (keyOf(previous) != keyOf(next)) ref.setSelf(keyOf(next));
    });
    ref.onDispose([weak, id] {
        // The weak pointer lets the controller go first; then there is no listener left to remove.
        if (auto s = weak.lock()) s->removeListener(id);
    });
    return keyOf(n->state());
}

namespace {
// The loaders below are not coroutines but return a task, so an empty answer needs a small
// coroutine of its own. It also means ref is not used after a suspension.
QCoro::Task<std::vector<FreePlanNumberOption>> journeyNoNumbers() { co_return std::vector<FreePlanNumberOption>{}; }
QCoro::Task<std::vector<FreePlanFulfillmentHolder>> journeyNoHolders() { co_return std::vector<FreePlanFulfillmentHolder>{}; }
FreePlanFulfillmentPath journeyHolderPath(const std::optional<FulfillmentMethod>& m) {
    return m == FulfillmentMethod::agent ? FreePlanFulfillmentPath::nearestAgent : FreePlanFulfillmentPath::representativeDelivery;
}
}  // namespace

QCoro::Task<std::vector<FreePlanNumberOption>> loadFreePlanNumberOptions(di::Ref& ref) {
    const JourneyListKey key = ref.watch(journeyListKeyProvider);
    const std::shared_ptr<FreePlanLineRepository>& repo = ref.watch(freePlanLineRepositoryProvider);
    // The eSIM list depends on neither holder nor draft, so both stay empty.
    if (key.step == JourneyStep::chooseEsimNumber) return repo->listNumbers(FreePlanFulfillmentPath::esim, std::nullopt, std::nullopt);
    if (key.step != JourneyStep::scopedNumberList) return journeyNoNumbers();
    // Read, not watched, as holder and draft are set before this step begins. Changing the holder
    // goes through the holder step, so the key goes from scopedNumberList to
    // fulfillmentHolderSelection and back, and the numbers load again.
    const auto& controller = ref.read(activationJourneyControllerProvider.notifier);
    return repo->listNumbers(journeyHolderPath(key.method), controller->state().selectedHolderId, controller->locationDraftId());
}

QCoro::Task<std::vector<FreePlanFulfillmentHolder>> loadFreePlanFulfillmentHolders(di::Ref& ref) {
    const JourneyListKey key = ref.watch(journeyListKeyProvider);
    const std::shared_ptr<FreePlanLineRepository>& repo = ref.watch(freePlanLineRepositoryProvider);
    // Outside the holder step, or before a method is chosen, the list is empty and no request is
    // sent.
    if (key.step != JourneyStep::fulfillmentHolderSelection || !key.method) return journeyNoHolders();
    const auto& controller = ref.read(activationJourneyControllerProvider.notifier);
    return repo->listFulfillmentHolders(controller->locationDraftId(), journeyHolderPath(key.method));
}

// A const at namespace scope is private to its source file by default; the extern declarations in
// the header are what make these visible elsewhere.
const di::StateNotifierProvider<ActivationJourneyController> activationJourneyControllerProvider{
    "activationJourneyControllerProvider", buildActivationJourneyController, true};

const di::StateNotifierProvider<ActivationMethodChoiceController> activationMethodChoiceControllerProvider{
    "activationMethodChoiceControllerProvider", [](di::Ref&) { return std::make_shared<ActivationMethodChoiceController>(); }, true};

const di::Provider<JourneyListKey> journeyListKeyProvider{"journeyListKeyProvider", buildJourneyListKey, true};

const di::FutureProvider<std::vector<FreePlanNumberOption>> freePlanNumberOptionsProvider{
    "freePlanNumberOptionsProvider", loadFreePlanNumberOptions, true};

const di::FutureProvider<std::vector<FreePlanFulfillmentHolder>> freePlanFulfillmentHoldersProvider{
    "freePlanFulfillmentHoldersProvider", loadFreePlanFulfillmentHolders, true};

const di::FutureProvider<qint64> representativeDeliveryFeeProvider{
    "representativeDeliveryFeeProvider",
    [](di::Ref& ref) -> QCoro::Task<qint64> { return ref.watch(deliveryFeeServiceProvider)->representativeFeeEgp(); }, true};
