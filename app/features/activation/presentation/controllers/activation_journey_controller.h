/*
 * Declares the journey's state, the controller that changes it, and the providers that give
 * screens access to both. The controller replaces the state as a whole, so listeners compare a
 * previous and a next value. JourneyListKey narrows that state to step and method, and the number
 * and holder lists are loaded from it. A separate small controller holds the choice between a free
 * line and the current one and shares no state with the journey.
 */
#pragma once

// The free-line journey as one state machine: from the backend's decision through location,
// holder and number to a reservation, the hand-over and readiness, with a back history.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/activation/data/free_plan_decision_repository.h"
#include "app/features/activation/data/free_plan_line_repository.h"
#include "app/features/activation/data/journey_services.h"

enum class JourneyStep {
    preparing,
    chooseEsimNumber,
    locationOrAddress,
    locationConfirm,
    fulfillmentChoice,
    fulfillmentHolderSelection,
    scopedNumberList,
    numberSelectedPlaceholder,
    // Comes from a line reply on the eSIM path only; for the other paths the same line state leads
    // to waitingAgentActivation.
    reserved,
    kycRequired,
    waitingAgentActivation,
    waitingCustomerReceived,
    lineActivationReady,
    walletProvisioningPending,
};

enum class FulfillmentMethod { agent, representative };
enum class LocationMode { gps, manualAddress };

struct LocationInput {
    std::optional<QString> text;
    LocationMode mode = LocationMode::manualAddress;
    std::optional<double> latitude;
    std::optional<double> longitude;
    // GPS mode counts as valid without looking at the coordinates; a typed address needs at least
    // one character that is not a space.
    bool isValid() const { return mode == LocationMode::gps || (text && !text->trimmed().isEmpty()); }
    bool operator==(const LocationInput&) const = default;
};

struct ActivationJourneyState {
    JourneyStep step = JourneyStep::preparing;
    std::optional<FreePlanActivationDecision> decision;
    std::optional<LocationInput> location;
    // Empty until chooseFulfillment or a resumed reservation sets it.
    std::optional<FulfillmentMethod> fulfillmentMethod;
    std::optional<QString> selectedHolderId;
    std::optional<QString> selectedHolderName;
    // Filled from a reservation's agent, not from the holder picked in the list.
    std::optional<QString> selectedHolderPublicAccountId;
    std::optional<QString> selectedNumber;
    // The reservation is made with this id; selectedNumber is only its display text, so the two
    // must be set and cleared together.
    std::optional<QString> selectedInventoryId;
    std::optional<FreePlanReservation> reservation;
    // Survives copyWith and go; busyState, goClearError and a settled call without a key clear it.
    std::optional<QString> errorKey;
    bool busy = false;

    // Absent arguments keep the current value; so a copy cannot clear a field.
    struct Changes {
        // Callers use designated initializers, which must follow this order: selectedInventoryId
        // has to be named before selectedNumber, the reverse of the order in the state.
        std::optional<JourneyStep> step{};
        std::optional<FreePlanActivationDecision> decision{};
        std::optional<LocationInput> location{};
        std::optional<QString> selectedHolderId{};
        std::optional<QString> selectedHolderName{};
        std::optional<QString> selectedHolderPublicAccountId{};
        std::optional<QString> selectedInventoryId{};
        std::optional<QString> selectedNumber{};
    };
    ActivationJourneyState copyWith(const Changes& c) const;
    // Compares each field, so a new field joins by itself, but its type must have an equality
    // operator too.
    bool operator==(const ActivationJourneyState&) const = default;
};

class ActivationJourneyController : public di::StateNotifier<ActivationJourneyState> {
public:
    using Repository = std::function<std::shared_ptr<FreePlanLineRepository>()>;
    using Location = std::function<std::shared_ptr<ActivationLocationService>()>;
    // Takes functions instead of objects, so each action gets the repository or service that is
    // current when it starts.
    ActivationJourneyController(Repository lineRepo, Location location)
        : StateNotifier(ActivationJourneyState{}), lineRepo_(std::move(lineRepo)), location_(std::move(location)) {}

    // Takes the decision by value because it is needed after an await, when a reference could be
    // dangling; applyDecision does not suspend and can take a reference.
    QCoro::Task<> resumeFromStatusOrSeed(FreePlanActivationDecision decision);
    void applyDecision(const FreePlanActivationDecision& decision);
    QCoro::Task<> useGpsLocation();
    void provideAddress(const QString& text);
    QCoro::Task<> confirmLocation();
    void chooseFulfillment(FulfillmentMethod method);
    void selectHolder(const FreePlanFulfillmentHolder& holder);
    void confirmHolder();
    void selectNumberOption(const FreePlanNumberOption& option);
    void confirmNumber();
    QCoro::Task<> reserveSelectedNumber();
    QCoro::Task<> refreshStatus();
    QCoro::Task<> acknowledgeCustomerReceived();
    void back();
    QCoro::Task<bool> openLocationSettings();
    QCoro::Task<bool> openAppSettings();

    // Empty until confirmLocation has succeeded, and also after a resumed reservation, which does
    // not bring a draft id.
    const std::optional<QString>& locationDraftId() const { return locationDraftId_; }
    std::size_t historySize() const { return history_.size(); }

private:
    void go(ActivationJourneyState next);
    void goClearError(ActivationJourneyState next);
    ActivationJourneyState busyState() const;
    // An absent step or reservation keeps the current value, but an absent errorKey clears the
    // error.
    struct Settle {
        std::optional<JourneyStep> step{};
        std::optional<FreePlanReservation> reservation{};
        std::optional<QString> errorKey{};
    };
    ActivationJourneyState settled(const Settle& s) const;
    FreePlanFulfillmentPath reservationPath() const;
    QCoro::Task<> confirmHoldIfAtHandoff(JourneyStep step, std::optional<QString> reservationId);

    Repository lineRepo_;
    Location location_;
    // Full copies of earlier states, newest last; back() takes from the end.
    std::vector<ActivationJourneyState> history_;
    // Not part of the state, so back() leaves it at the last confirmed draft.
    std::optional<QString> locationDraftId_;
    bool resumeAttempted_ = false;
};

JourneyStep journeyStepForLineState(FreePlanLineState state, FreePlanFulfillmentPath path);

enum class ActivationMethod { unselected, freeLine, currentLine };

class ActivationMethodChoiceController : public di::StateNotifier<ActivationMethod> {
public:
    ActivationMethodChoiceController() : StateNotifier(ActivationMethod::unselected) {}
    ActivationMethod chooseFreeLine() { return set(ActivationMethod::freeLine); }
    ActivationMethod chooseCurrentLine() { return set(ActivationMethod::currentLine); }
    // Goes straight to unselected; this controller has no history.
    ActivationMethod back() { return set(ActivationMethod::unselected); }

private:
    ActivationMethod set(ActivationMethod m) {
        setState(m);
        return m;
    }
};

std::shared_ptr<ActivationJourneyController> buildActivationJourneyController(di::Ref& ref);
extern const di::StateNotifierProvider<ActivationJourneyController> activationJourneyControllerProvider;

extern const di::StateNotifierProvider<ActivationMethodChoiceController> activationMethodChoiceControllerProvider;

// The part of the journey state the lists depend on: they reload only when it changes.
struct JourneyListKey {
    // Holder and draft id are left out on purpose of the comparison: picking a holder alone does
    // not reload a list, and the loaders read both when the step changes.
    JourneyStep step = JourneyStep::preparing;
    std::optional<FulfillmentMethod> method;
    bool operator==(const JourneyListKey&) const = default;
};
JourneyListKey buildJourneyListKey(di::Ref& ref);
extern const di::Provider<JourneyListKey> journeyListKeyProvider;

QCoro::Task<std::vector<FreePlanNumberOption>> loadFreePlanNumberOptions(di::Ref& ref);
extern const di::FutureProvider<std::vector<FreePlanNumberOption>> freePlanNumberOptionsProvider;

QCoro::Task<std::vector<FreePlanFulfillmentHolder>> loadFreePlanFulfillmentHolders(di::Ref& ref);
extern const di::FutureProvider<std::vector<FreePlanFulfillmentHolder>> freePlanFulfillmentHoldersProvider;

extern const di::FutureProvider<qint64> representativeDeliveryFeeProvider;
