/*
 * Checks the pure rules in journey_rules first, then drives a live FreeLineJourneyView by finding
 * its widgets by object name and clicking them. The view starts work once it is built on a
 * provider container, whose overrides put mocks in place of the repositories. Answers arrive
 * through the event loop, so the tests spin until the view's step changes before they touch the
 * next screen. Both view tests use a chat repository that refuses each conversation and counts the
 * attempts, which tells a contact stopped locally from one the chat turned down.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/core/widgets/app_snack.h"
#include "app/features/activation/presentation/journey/free_line_journey_view.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include "app/features/activation/presentation/journey/journey_components.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Stands in for a chat that is down: the attempt is counted before the throw, so a test can tell
// that the chat was asked even though no conversation comes back.
class FailingChatRepository : public MockChatRepository {
public:
    int calls = 0;
    QCoro::Task<ChatConversation> createConversationWithPublicAccountIds(QStringList) override {
        ++calls;
        throw ChatStartConversationException(QStringLiteral("create_unavailable"));
        // Never reached, but the co_return makes this function a coroutine. The exception is then
        // stored in the task and surfaces at the caller's co_await; without it the throw would
        // leave the call itself.
        co_return ChatConversation{};
    }
};

// The journey view in a window of its own, as the activation screen shows it.
struct JourneyViewWindow {
    // Declared before view because members are built in this order and the view takes the window
    // as its parent. The window owns the view, so the raw pointer needs no delete and lasts as
    // long as this struct.
    QWidget window;
    FreeLineJourneyView* view;
    explicit JourneyViewWindow(di::ProviderContainer& c) : view(new FreeLineJourneyView(c, QStringLiteral("1/8"), &window)) {
        window.resize(420, 900);
        view->resize(420, 900);
        // Needed for the waits in the tests: a child of a window that was not shown reports
        // isVisible() as false, so no button or card would be found.
        window.show();
    }
};

ActivationJourneyState journeyViewState(JourneyStep step) {
    ActivationJourneyState s;
    s.step = step;
    return s;
}

}  // namespace

TEST(FreeLineJourneyRules, EnabledRules) {
    const std::vector<FreePlanNumberOption> shown{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}};
    ActivationJourneyState s = journeyViewState(JourneyStep::scopedNumberList);
    EXPECT_FALSE(journey_rules::numberContinueEnabled(s, &shown));
    s.selectedInventoryId = QStringLiteral("b");
    EXPECT_TRUE(journey_rules::numberContinueEnabled(s, &shown));
    EXPECT_FALSE(journey_rules::numberContinueEnabled(s, nullptr));  // the list not loaded
    // A selection left over from another list must not count: this id is set but matches neither a
    // nor b.
    s.selectedInventoryId = QStringLiteral("other-holders-number");
    EXPECT_FALSE(journey_rules::numberContinueEnabled(s, &shown));

    // The text is judged after trimming, so spaces, a tab or a newline do not enable the button,
    // while " a " does.
    for (const auto& [text, enabled] : std::vector<std::pair<const char*, bool>>{{"", false}, {"   ", false}, {" a ", true}, {"\t\n", false}})
        EXPECT_EQ(journey_rules::addressContinueEnabled(QString::fromLatin1(text)), enabled) << text;

    // The receipt can be confirmed at waitingCustomerReceived, and the busy flag blocks it even
    // there.
    ActivationJourneyState receipt = journeyViewState(JourneyStep::waitingCustomerReceived);
    EXPECT_TRUE(journey_rules::canConfirmReceipt(receipt));
    receipt.busy = true;
    EXPECT_FALSE(journey_rules::canConfirmReceipt(receipt));
    EXPECT_FALSE(journey_rules::canConfirmReceipt(journeyViewState(JourneyStep::waitingAgentActivation)));

    FreePlanFulfillmentHolder h;
    h.holderId = QStringLiteral("h");
    h.name = QStringLiteral("N");
    h.areaLabel = QStringLiteral("Area");
    h.address = QStringLiteral("Street");
    // A blank distance and a zero fee give no line, and the street stays out while an area label
    // is set, so "Area" is the one line left.
    h.distanceLabel = QStringLiteral("   ");
    h.deliveryFeeMinor = 0;
    EXPECT_EQ(journey_rules::holderDetails(h), QStringList{QStringLiteral("Area")});
    // With no area the street takes its place, the distance is trimmed, and 1250 minor units
    // become 12.50. The marks U+2066 and U+2069 around the amount keep its digits left to right
    // inside the Arabic text.
    h.areaLabel.reset();
    h.distanceLabel = QStringLiteral(" 1.2 km ");
    h.deliveryFeeMinor = 1250;
    EXPECT_EQ(journey_rules::holderDetails(h), (QStringList{QStringLiteral("Street"), QStringLiteral("1.2 km"), QStringLiteral("رسوم التوصيل: \u206612.50\u2069 ج.م")}));

    ActivationJourneyState place = journeyViewState(JourneyStep::locationConfirm);
    // No location gives an empty text, a GPS location gives a set label rather than its
    // coordinates, and a manual address is shown as typed.
    EXPECT_EQ(journey_rules::confirmPlace(place), QString());
    place.location = LocationInput{std::nullopt, LocationMode::gps, 30.0, 31.0};
    EXPECT_EQ(journey_rules::confirmPlace(place), QStringLiteral("موقعك الحالي (GPS)"));
    place.location = LocationInput{QStringLiteral("Nile St"), LocationMode::manualAddress, std::nullopt, std::nullopt};
    EXPECT_EQ(journey_rules::confirmPlace(place), QStringLiteral("Nile St"));
}

// Walks the sample journey through the screens: location, agent, number, reservation, receipt.
TEST(FreeLineJourneyView, WalksTheSampleJourneyAndContactFailsQuietly) {
    auto chat = std::make_shared<FailingChatRepository>();
    di::ProviderContainer c({freePlanLineRepositoryProvider.overrideWithValue(std::make_shared<MockFreePlanLineRepository>()),
                             freePlanDecisionRepositoryProvider.overrideWithValue(std::make_shared<MockFreePlanDecisionRepository>()),
                             activationLocationServiceProvider.overrideWithValue(std::make_shared<MockActivationLocationService>()),
                             deliveryFeeServiceProvider.overrideWithValue(std::make_shared<MockDeliveryFeeService>()),
                             chatRepositoryProvider.overrideWithValue(std::static_pointer_cast<ChatRepository>(chat))});
    JourneyViewWindow shown(c);
    QWidget& window = shown.window;
    FreeLineJourneyView* view = shown.view;
    const auto step = [&] { return view->state().step; };
    // Waits for a button that is both visible and enabled. The name alone is not enough, as
    // journeyContinue is pressed on two different steps, so the matches are filtered and the last
    // usable one is taken.
    const auto press = [&](const char* name) {
        QAbstractButton* b = nullptr;
        EXPECT_TRUE(test_support::spinUntil([&] {
            for (auto* candidate : view->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
                if (candidate->isVisible() && candidate->isEnabled()) b = candidate;
            return b != nullptr;
        })) << name;
        // A failed EXPECT does not stop the test, so the pointer can still be null here after a
        // timeout.
        if (b) b->click();
    };
    const auto tap = [&](const QString& name) {
        AppCard* card = nullptr;
        EXPECT_TRUE(test_support::spinUntil([&] {
            for (auto* candidate : view->findChildren<AppCard*>(name))
                if (candidate->isVisible()) card = candidate;
            return card != nullptr;
        })) << name.toStdString();
        // Runs the callback held in the card's options directly, so no mouse event or position is
        // involved.
        if (card) card->options().onTap();
    };
    // The prefetch gives the desktop's decision: a location or an address.
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::locationOrAddress; }));
    QLineEdit* field = nullptr;
    ASSERT_TRUE(test_support::spinUntil([&] { return (field = view->findChild<QLineEdit*>(QStringLiteral("journeyAddressField"))) && field->isVisible(); }));
    field->setText(QStringLiteral("  "));
    // Read straight after setText, without a spin: the button has to follow the text
    // synchronously.
    EXPECT_FALSE(view->findChild<QAbstractButton*>(QStringLiteral("journeyAddressContinue"))->isEnabled());
    field->setText(QStringLiteral("12 Talaat Harb"));
    press("journeyAddressContinue");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::locationConfirm; }));
    press("journeyConfirm");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::fulfillmentChoice; }));
    tap(QStringLiteral("fulfillmentAgent"));
    tap(QStringLiteral("holderTile_agent-cairo-downtown"));
    press("journeyContinue");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::scopedNumberList; }));
    tap(QStringLiteral("numberTile_mock-agent-2"));
    press("journeyContinue");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::numberSelectedPlaceholder; }));
    press("journeyReserve");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::waitingAgentActivation; }));
    // This is the number of the tile tapped above, and it has to survive the reservation.
    EXPECT_EQ(view->state().selectedNumber, QStringLiteral("011 8800 1212"));
    // No account id of the holder: the contact says so and asks the chat nothing.
    press("journeyContact");
    EXPECT_EQ(chat->calls, 0);
    // Checked without a spin, as the notice has to be up when the click returns. The ASSERT guards
    // the dereference that follows.
    ASSERT_TRUE(AppSnackHost::of(&window)->current());
    EXPECT_EQ(AppSnackHost::of(&window)->current()->message(), FreePlanCopy::handoffContactUnavailableMessage());
    // With the mock, refreshing is what moves the journey on from the agent's part to the
    // customer's.
    press("journeyRefresh");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::waitingCustomerReceived; }));
    press("journeyReceived");
    ASSERT_TRUE(test_support::spinUntil([&] { return step() == JourneyStep::walletProvisioningPending; }));
}

// The counterpart of the walk above: here the reservation names the agent's public account id, so
// the view does ask the chat, and the failure has to end in the same notice.
TEST(FreeLineJourneyView, ContactWithAFailingChatShowsTheNotice) {
    auto chat = std::make_shared<FailingChatRepository>();
    FreePlanReservation r;
    r.id = QStringLiteral("res-1");
    r.state = FreePlanLineState::waitingAgentActivation;
    r.path = QStringLiteral("nearest_agent");
    r.agentPublicAccountId = QStringLiteral("CP-1");
    // Reports a reservation already in progress, so the view resumes at the waiting step without
    // passing through the earlier screens.
    struct Resuming : MockFreePlanLineRepository {
        FreePlanReservation held;
        QCoro::Task<FreePlanLineStatus> fetchStatus() override { co_return FreePlanLineStatus{FreePlanLineState::waitingAgentActivation, held}; }
    };
    auto repo = std::make_shared<Resuming>();
    // Set before the view exists, because the view asks for the status on its own once it is
    // built.
    repo->held = r;
    di::ProviderContainer c({freePlanLineRepositoryProvider.overrideWithValue(std::static_pointer_cast<FreePlanLineRepository>(repo)),
                             freePlanDecisionRepositoryProvider.overrideWithValue(std::make_shared<MockFreePlanDecisionRepository>()),
                             chatRepositoryProvider.overrideWithValue(std::static_pointer_cast<ChatRepository>(chat))});
    JourneyViewWindow shown(c);
    QWidget& window = shown.window;
    FreeLineJourneyView* view = shown.view;
    ASSERT_TRUE(test_support::spinUntil([&] { return view->state().step == JourneyStep::waitingAgentActivation; }));
    QAbstractButton* contact = nullptr;
    ASSERT_TRUE(test_support::spinUntil([&] { return (contact = view->findChild<QAbstractButton*>(QStringLiteral("journeyContact"))) && contact->isVisible(); }));
    contact->click();
    // The failure comes back through a task, so the wait covers both the call to the chat and the
    // notice that follows it.
    ASSERT_TRUE(test_support::spinUntil([&] { return chat->calls == 1 && AppSnackHost::of(&window)->current(); }));
    EXPECT_EQ(AppSnackHost::of(&window)->current()->message(), FreePlanCopy::handoffContactUnavailableMessage());
    EXPECT_EQ(view->state().step, JourneyStep::waitingAgentActivation);
}
