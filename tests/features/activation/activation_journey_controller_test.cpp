/*
 * Drives ActivationJourneyController through the free-line journey, from the first decision or a
 * resumed server status to the reservation, the hand-off and the receipt. The controller gets its
 * repository and location service through callbacks that return scripted fakes, so a test sets the
 * answers or queues failures, runs one action to its end and then compares the state and the
 * recorded calls. Order matters: failures are used up first in, first out, and the number and
 * reservation steps need the earlier choices to be made. The last test leaves a reservation
 * pending to see what Back, a second press and the controller's destruction do meanwhile.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include "support/run_task.h"
#include "tests/features/activation/activation_test_support.h"

using test_support::runTask;

namespace {

// The fakes are declared before the controller because its callbacks copy their pointers while the
// members are initialised in this order. Tests keep changing the same fakes afterwards, and the
// controller sees each change at its next call.
struct JourneyFixture {
    std::shared_ptr<ScriptedFreePlanLineRepository> repo = std::make_shared<ScriptedFreePlanLineRepository>();
    std::shared_ptr<ScriptedLocationService> location = std::make_shared<ScriptedLocationService>();
    std::shared_ptr<ActivationJourneyController> journey = std::make_shared<ActivationJourneyController>(
        [r = repo] { return std::static_pointer_cast<FreePlanLineRepository>(r); },
        [l = location] { return std::static_pointer_cast<ActivationLocationService>(l); });
    const ActivationJourneyState& s() const { return journey->state(); }

    // The two decisions open different first steps: this one starts at the location or address,
    // the eSIM one goes straight to choosing a number.
    static FreePlanActivationDecision fallback() { return {FreePlanDecision::provideLocationOrAddress, false, QStringLiteral("m")}; }
    static FreePlanActivationDecision esim() { return {FreePlanDecision::chooseEsimNumber, true, QStringLiteral("e")}; }

    // Walks the real steps up to the holder selection instead of setting the state, so the
    // location draft id and the Back history are there as in a normal run. The order is fixed: the
    // method can be chosen once the address has been given and confirmed.
    void toHolders(FulfillmentMethod method) {
        journey->applyDecision(fallback());
        journey->provideAddress(QStringLiteral(" 12 Talaat Harb "));
        runTask(journey->confirmLocation());
        journey->chooseFulfillment(method);
    }
};

// Builds a reservation as the server would give it: the path is wire text such as
// "representative_delivery", and the number has no plus, so 201077771201 must show up in the state
// as +201077771201.
FreePlanReservation journeyReservation(const char* path, FreePlanLineState state) {
    FreePlanReservation r;
    r.id = QStringLiteral("res-1");
    r.state = state;
    r.path = QString::fromLatin1(path);
    r.inventoryId = QStringLiteral("inv-9");
    r.msisdn = QStringLiteral("201077771201");
    r.agentPublicAccountId = QStringLiteral("CP-77");
    return r;
}

}  // namespace

TEST(ActivationJourney, ResumeOrSeed) {
    {  // nothing open on the server: seeded from the decision; a second call changes nothing
        JourneyFixture f;
        runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::esim()));
        EXPECT_EQ(f.s().step, JourneyStep::chooseEsimNumber);
        // A different decision is passed on purpose: if the second call seeded again, the step
        // would move to locationOrAddress. The single "status" entry below also shows that the
        // server is not asked twice.
        runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::fallback()));
        EXPECT_EQ(f.s().step, JourneyStep::chooseEsimNumber);
        EXPECT_EQ(f.repo->calls, QStringList{QStringLiteral("status")});
    }
    {  // a failed status read seeds without an error
        JourneyFixture f;
        // One queued failure hits the one status read. The journey then starts from the decision,
        // and the user sees no error for a read they did not ask for.
        f.repo->statusFailures.push_back(QStringLiteral("free_plan_temporary_error"));
        runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::fallback()));
        EXPECT_EQ(f.s().step, JourneyStep::locationOrAddress);
        EXPECT_FALSE(f.s().errorKey);
    }
    {  // a courier reservation resumes at the hand-off and the hold is confirmed once, without history
        JourneyFixture f;
        // The wire path decides how a reserved line resumes: this one maps to the representative
        // method and the hand-off, while "esim" in the next block stays at reserved with no
        // method.
        f.repo->status = FreePlanLineStatus{FreePlanLineState::reserved, journeyReservation("representative_delivery", FreePlanLineState::reserved)};
        runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::fallback()));
        EXPECT_EQ(f.s().step, JourneyStep::waitingAgentActivation);
        EXPECT_EQ(f.s().fulfillmentMethod, FulfillmentMethod::representative);
        EXPECT_EQ(f.s().selectedNumber, QStringLiteral("+201077771201"));
        EXPECT_EQ(f.s().selectedHolderPublicAccountId, QStringLiteral("CP-77"));
        EXPECT_EQ(f.repo->calls.count(QStringLiteral("confirm:res-1")), 1);
        // A resumed journey has no earlier step to return to, so Back must leave the hand-off in
        // place.
        f.journey->back();
        EXPECT_EQ(f.s().step, JourneyStep::waitingAgentActivation);
    }
    {  // an eSIM reservation resumes at reserved, no hold confirmation
        JourneyFixture f;
        f.repo->status = FreePlanLineStatus{FreePlanLineState::reserved, journeyReservation("esim", FreePlanLineState::reserved)};
        runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::esim()));
        EXPECT_EQ(f.s().step, JourneyStep::reserved);
        EXPECT_FALSE(f.s().fulfillmentMethod);
        EXPECT_FALSE(f.repo->calls.join(QLatin1Char(',')).contains(QStringLiteral("confirm")));
    }
}

TEST(ActivationJourney, LocationHistoryAndBusyBack) {
    JourneyFixture f;
    f.journey->applyDecision(JourneyFixture::fallback());
    // A location that cannot be read keeps the step and sets an error key for its cause. Here the
    // service answers that it is disabled; further down it throws, which gives a different key.
    f.location->result = {ActivationLocationStatus::serviceDisabled, std::nullopt, std::nullopt};
    runTask(f.journey->useGpsLocation());
    EXPECT_EQ(f.s().step, JourneyStep::locationOrAddress);
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_gps_service_disabled"));
    f.location->unavailable = true;
    runTask(f.journey->useGpsLocation());
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_gps_unavailable"));
    f.location->unavailable = false;
    // A granted answer moves on even with its two optional values empty, and it clears the error
    // left by the failed tries.
    f.location->result = {ActivationLocationStatus::granted, std::nullopt, std::nullopt};
    runTask(f.journey->useGpsLocation());
    EXPECT_EQ(f.s().step, JourneyStep::locationConfirm);
    EXPECT_FALSE(f.s().errorKey);
    EXPECT_EQ(f.s().location->mode, LocationMode::gps);

    f.journey->provideAddress(QStringLiteral("   "));  // blank: nothing
    EXPECT_EQ(f.s().step, JourneyStep::locationConfirm);

    // Not confirmed: the error stays on the confirmation and no draft is kept.
    f.repo->locationConfirmed = false;
    runTask(f.journey->confirmLocation());
    EXPECT_EQ(f.s().step, JourneyStep::locationConfirm);
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_location_required"));
    EXPECT_FALSE(f.journey->locationDraftId());
    EXPECT_FALSE(f.s().busy);
    // With no scripted answer the sample repository replies again, and the same confirmation now
    // goes through. The draft id is kept from this point on.
    f.repo->locationConfirmed.reset();
    runTask(f.journey->confirmLocation());
    EXPECT_EQ(f.s().step, JourneyStep::fulfillmentChoice);
    EXPECT_EQ(f.journey->locationDraftId(), QStringLiteral("mock-location-draft"));
    EXPECT_TRUE(f.repo->calls.contains(QStringLiteral("location:gps")));
    // Back returns to the confirmation as it was before the request (its error included).
    f.journey->back();
    EXPECT_EQ(f.s().step, JourneyStep::locationConfirm);
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_location_required"));
    f.journey->back();
    EXPECT_EQ(f.s().step, JourneyStep::locationOrAddress);
    // The history is used up at the first step, so further calls to Back change nothing.
    f.journey->back();
    f.journey->back();
    EXPECT_EQ(f.s().step, JourneyStep::locationOrAddress);
}

TEST(ActivationJourney, HolderNumberAndReservation) {
    JourneyFixture f;
    f.toHolders(FulfillmentMethod::agent);
    EXPECT_EQ(f.s().step, JourneyStep::fulfillmentHolderSelection);
    // Without a chosen holder the confirmation is ignored and the step stays.
    f.journey->confirmHolder();  // nothing chosen yet
    EXPECT_EQ(f.s().step, JourneyStep::fulfillmentHolderSelection);
    const auto agents = mockFreePlanAgentHolders();
    f.journey->selectHolder(agents[0]);
    f.journey->confirmHolder();
    // The option pairs an inventory id with its number. A plus is put in front of the digits as
    // they are: 01122003355 becomes +01122003355.
    f.journey->selectNumberOption({QStringLiteral("mock-agent-1"), QStringLiteral("01122003355")});
    EXPECT_EQ(f.s().selectedNumber, QStringLiteral("+01122003355"));
    f.journey->confirmNumber();
    EXPECT_EQ(f.s().step, JourneyStep::numberSelectedPlaceholder);
    // One failure is queued for two tries: the first is refused and stays on the placeholder with
    // its error, the second finds the queue empty and succeeds.
    f.repo->reserveFailures.push_back(QStringLiteral("free_plan_no_numbers"));
    runTask(f.journey->reserveSelectedNumber());
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_no_numbers"));
    EXPECT_EQ(f.s().step, JourneyStep::numberSelectedPlaceholder);
    runTask(f.journey->reserveSelectedNumber());
    EXPECT_EQ(f.s().step, JourneyStep::waitingAgentActivation);
    // The same key on every try, the holder and the draft sent on the agent path.
    EXPECT_EQ(f.repo->calls.filter(QStringLiteral("reserve:")),
              QStringList(2, QStringLiteral("reserve:free-plan-reserve-mock-agent-1:agent-cairo-downtown:mock-location-draft:nearest_agent")));
    // On the agent path a successful reservation is followed by a confirmation of the hold, under
    // the id the repository returned.
    EXPECT_TRUE(f.repo->calls.contains(QStringLiteral("confirm:mock-res-mock-agent-1")));
    // Back from the reserved hand-off skips the placeholder: the number list.
    f.journey->back();
    EXPECT_EQ(f.s().step, JourneyStep::scopedNumberList);
}

// A number belongs to the holder it was offered by, so a real change of holder or method must
// clear it. Otherwise the journey could reserve a number that the new holder does not have.
TEST(ActivationJourney, AnotherMethodOrHolderForgetsTheNumber) {
    JourneyFixture f;
    f.toHolders(FulfillmentMethod::agent);
    const auto agents = mockFreePlanAgentHolders();
    f.journey->selectHolder(agents[0]);
    f.journey->confirmHolder();
    // Back leads from the number list to the holder selection, where the holder is still chosen.
    // That is what makes the next selectHolder a repeat and not a change.
    f.journey->back();
    f.journey->selectNumberOption({QStringLiteral("mock-agent-0"), QStringLiteral("011")});
    f.journey->selectHolder(agents[0]);  // the same holder again keeps it
    EXPECT_EQ(f.s().selectedInventoryId, QStringLiteral("mock-agent-0"));
    f.journey->selectHolder(agents[1]);
    EXPECT_FALSE(f.s().selectedInventoryId);
    EXPECT_FALSE(f.s().selectedNumber);
    f.journey->selectNumberOption({QStringLiteral("mock-agent-0"), QStringLiteral("011")});
    f.journey->back();  // to the fulfilment choice
    // Changing the method clears one level more than changing the holder: the holder goes as well
    // as the number.
    f.journey->chooseFulfillment(FulfillmentMethod::representative);
    EXPECT_FALSE(f.s().selectedHolderId);
    EXPECT_FALSE(f.s().selectedInventoryId);
}

TEST(ActivationJourney, AlreadyActiveFollowsTheServer) {
    JourneyFixture f;
    f.journey->applyDecision(JourneyFixture::esim());
    f.journey->selectNumberOption({QStringLiteral("mock-esim-0"), QStringLiteral("010 7777 1201")});
    f.journey->confirmNumber();
    // This refusal is not shown as an error. The controller asks for the status instead and takes
    // its step from the answer, here lineActivationReady, although the reservation call itself
    // failed.
    f.repo->reserveFailures.push_back(QStringLiteral("free_plan_reservation_already_active"));
    f.repo->status = FreePlanLineStatus{FreePlanLineState::lineActivationReady, std::nullopt};
    runTask(f.journey->reserveSelectedNumber());
    EXPECT_EQ(f.s().step, JourneyStep::lineActivationReady);
    EXPECT_FALSE(f.s().errorKey);
    // The dashes stand for no holder and no draft: the eSIM path sends neither.
    EXPECT_TRUE(f.repo->calls.contains(QStringLiteral("reserve:free-plan-reserve-mock-esim-0:-:-:esim")));
}

TEST(ActivationJourney, ReceiptAndRefresh) {
    JourneyFixture f;
    // The status and its reservation carry different states here, and the step follows the status:
    // waitingCustomerReceived, not reserved.
    f.repo->status = FreePlanLineStatus{FreePlanLineState::waitingCustomerReceived, journeyReservation("nearest_agent", FreePlanLineState::reserved)};
    runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::fallback()));
    ASSERT_EQ(f.s().step, JourneyStep::waitingCustomerReceived);
    // A refused hold confirmation other than KYC still sends the receipt report.
    f.repo->confirmFailures.push_back(QStringLiteral("free_plan_temporary_error"));
    f.repo->receivedFailures.push_back(QStringLiteral("free_plan_not_delivered_yet"));
    runTask(f.journey->acknowledgeCustomerReceived());
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_not_delivered_yet"));
    EXPECT_EQ(f.s().step, JourneyStep::waitingCustomerReceived);
    // KYC on the hold stops before the report.
    f.repo->calls.clear();
    f.repo->confirmFailures.push_back(QStringLiteral("free_plan_kyc_required"));
    runTask(f.journey->acknowledgeCustomerReceived());
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_kyc_required"));
    EXPECT_TRUE(f.repo->calls.filter(QStringLiteral("received:")).isEmpty());
    // Both queues are empty by now, so the hold and the report succeed. The report's key comes
    // from the reservation id, res-1, and the state takes over the reservation returned by the
    // call.
    runTask(f.journey->acknowledgeCustomerReceived());
    EXPECT_EQ(f.s().step, JourneyStep::walletProvisioningPending);
    EXPECT_TRUE(f.repo->calls.contains(QStringLiteral("received:free-plan-received-res-1")));
    EXPECT_EQ(f.s().reservation->state, FreePlanLineState::walletProvisioningPending);
    // Nothing refreshes once the wallet is pending.
    f.repo->calls.clear();
    runTask(f.journey->refreshStatus());
    EXPECT_TRUE(f.repo->calls.isEmpty());
}

TEST(ActivationJourney, RefreshKeepsTheReservationAndSaysTemporary) {
    JourneyFixture f;
    f.repo->status = FreePlanLineStatus{FreePlanLineState::waitingAgentActivation, journeyReservation("nearest_agent", FreePlanLineState::reserved)};
    runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::fallback()));
    // This answer has a new state but no reservation. The step must move on while the reservation
    // known from the resume stays, since later actions need its id.
    f.repo->status = FreePlanLineStatus{FreePlanLineState::waitingCustomerReceived, std::nullopt};
    runTask(f.journey->refreshStatus());
    EXPECT_EQ(f.s().step, JourneyStep::waitingCustomerReceived);
    ASSERT_TRUE(f.s().reservation);
    EXPECT_EQ(f.s().reservation->id, QStringLiteral("res-1"));
    // This code makes no sense for a status read, so a refresh shows it as a temporary error. An
    // expired session, tried next, must keep its own key.
    f.repo->statusFailures.push_back(QStringLiteral("free_plan_no_numbers"));
    runTask(f.journey->refreshStatus());
    EXPECT_EQ(f.s().errorKey, QStringLiteral("free_plan_temporary_error"));
    f.repo->statusFailures.push_back(QStringLiteral("session_expired"));
    runTask(f.journey->refreshStatus());
    EXPECT_EQ(f.s().errorKey, QStringLiteral("session_expired"));
}

// Each way into the hand-off confirms the hold with the reservation the new state holds; the
// state's copy of the id stays whole afterwards (the three paths once freed it under the state).
TEST(ActivationJourney, HandoffConfirmationLeavesTheStatesReservationWhole) {
    JourneyFixture f;
    f.repo->status = FreePlanLineStatus{FreePlanLineState::waitingAgentActivation, journeyReservation("nearest_agent", FreePlanLineState::reserved)};
    runTask(f.journey->resumeFromStatusOrSeed(JourneyFixture::fallback()));
    ASSERT_EQ(f.s().step, JourneyStep::waitingAgentActivation);
    // The rounds use the ids res-2, res-3 and res-4. A new id makes each refresh confirm a hold
    // that was not confirmed before, so every count below must be exactly one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A fresh id each time, so the state holds the only other copy of its text.
        FreePlanReservation r = journeyReservation("nearest_agent", FreePlanLineState::waitingAgentActivation);
        r.id = QStringLiteral("res-%1").arg(round + 2);
        f.repo->status = FreePlanLineStatus{FreePlanLineState::waitingAgentActivation, r};
        // Releases the local copy before the refresh. QString shares its text between copies, so
        // an extra holder would keep the text alive and hide the mistake this test looks for.
        r = {};
        runTask(f.journey->refreshStatus());
        // The scripted answer lets go of the text too, before the state is read.
        f.repo->status.reset();
        ASSERT_TRUE(f.s().reservation);
        // Copying the state and comparing the id reads the text after the confirmation has
        // finished, which is where a damaged string would show.
        const ActivationJourneyState copy = f.s();
        EXPECT_EQ(copy.reservation->id, QStringLiteral("res-%1").arg(round + 2));
        EXPECT_EQ(f.repo->calls.count(QStringLiteral("confirm:res-%1").arg(round + 2)), 1);
    }
}

TEST(ActivationJourney, BusyGuardsAndBackWhileBusy) {
    JourneyFixture f;
    // A reservation that waits: a second press sends nothing, Back still works.
    struct Holding : ScriptedFreePlanLineRepository {
        // The parameters are taken by value, so the coroutine keeps its own copies through the 40
        // ms wait. It then calls the sample repository directly, past the scripted class with its
        // queues and its longer log entry.
        QCoro::Task<FreePlanReservation> createReservation(std::optional<QString> h, QString k, QString i, std::optional<QString> d,
                                                           FreePlanFulfillmentPath p) override {
            calls << QStringLiteral("reserve");
            co_await QCoro::sleepFor(std::chrono::milliseconds(40));
            co_return co_await MockFreePlanLineRepository::createReservation(h, k, i, d, p);
        }
    };
    auto holding = std::make_shared<Holding>();
    // The fixture's controller is bound to the fixture's repository, so this test builds its own
    // over the holding one and borrows just the location service.
    auto journey = std::make_shared<ActivationJourneyController>([holding] { return std::static_pointer_cast<FreePlanLineRepository>(holding); },
                                                                 [l = f.location] { return std::static_pointer_cast<ActivationLocationService>(l); });
    journey->applyDecision(JourneyFixture::esim());
    journey->selectNumberOption({QStringLiteral("mock-esim-0"), QStringLiteral("0107")});
    journey->confirmNumber();
    // Starts the reservation without waiting for it. It runs up to the sleep, so busy is already
    // set when control comes back here.
    auto first = test_support::startTask(journey->reserveSelectedNumber());
    EXPECT_TRUE(journey->state().busy);
    // This returns without calling the repository because the first request is still open; a
    // second "reserve" entry would show otherwise.
    runTask(journey->reserveSelectedNumber());
    EXPECT_EQ(holding->calls.size(), 1);
    // Back is not blocked by the open request: it leaves the placeholder for the number choice,
    // and the answer later moves the journey to reserved from there.
    journey->back();
    EXPECT_EQ(journey->state().step, JourneyStep::chooseEsimNumber);
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done; }));
    // The late answer lands on the state it finds.
    EXPECT_EQ(journey->state().step, JourneyStep::reserved);
    // A controller gone before the answer changes nothing and does not crash.
    auto gone = std::make_shared<ActivationJourneyController>([holding] { return std::static_pointer_cast<FreePlanLineRepository>(holding); },
                                                              [l = f.location] { return std::static_pointer_cast<ActivationLocationService>(l); });
    gone->applyDecision(JourneyFixture::esim());
    gone->selectNumberOption({QStringLiteral("mock-esim-0"), QStringLiteral("0107")});
    auto late = test_support::startTask(gone->reserveSelectedNumber());
    // Drops the test's own pointer while the request sleeps. The repository lives on through the
    // holding pointer, and the started task must still run to its end.
    gone.reset();
    EXPECT_TRUE(test_support::spinUntil([&] { return late->done; }));
}
