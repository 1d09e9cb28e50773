/*
 * Plugs the activation feature into the app: overrides for the prefetch service and the home card,
 * builders for two screens, and fixed scenes for screenshots. A scene nests two closures: the
 * outer one ignores its container and builds a ScenePage with the scene's overrides, the inner one
 * puts the controllers into the wanted state and then returns the widget. The journey scenes reach
 * their state through walk functions that call one another, so a change to an early walk shifts
 * the later ones.
 */
#include "app/features/activation/activation_module.h"

#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/activation/activation_flags.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/features/activation/data/activation_repository.h"
#include "app/features/activation/presentation/activation_screens.h"
#include "app/features/activation/presentation/journey/free_line_journey_view.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include "app/features/home/data/home_services.h"

namespace {

// A fixed activation state (or failure) for the screenshot scenes.
class SceneActivationRepository : public ActivationRepository {
public:
    explicit SceneActivationRepository(std::optional<ActivationState> state) : state_(std::move(state)) {}
    QCoro::Task<ActivationState> fetchState() override {
        // An empty state stands for a failed fetch. Thrown inside a coroutine, the exception
        // reaches the caller when the task is awaited, not at the call.
        if (!state_) throw ActivationException(QStringLiteral("activation_network_error"));
        co_return ActivationState(*state_);
    }

private:
    std::optional<ActivationState> state_;
};

ActivationState activationSceneFresh() {
    ActivationState s;
    s.stage = ActivationStage::kycRequired;
    return s;
}

// The given state goes in through the scene repository and the other four sources become mocks, so
// the environment's own choice of these sources plays no part in a scene.
std::vector<di::Override> activationSceneOverrides(std::optional<ActivationState> state) {
    return {activationRepositoryProvider.overrideWithValue(std::make_shared<SceneActivationRepository>(std::move(state))),
            freePlanLineRepositoryProvider.overrideWithValue(std::make_shared<MockFreePlanLineRepository>()),
            freePlanDecisionRepositoryProvider.overrideWithValue(std::make_shared<MockFreePlanDecisionRepository>()),
            activationLocationServiceProvider.overrideWithValue(std::make_shared<MockActivationLocationService>()),
            deliveryFeeServiceProvider.overrideWithValue(std::make_shared<MockDeliveryFeeService>())};
}

// Walks the journey with the samples to the step a scene shows.
using JourneyWalk = std::function<void(ActivationJourneyController&)>;

// The fallback decision asks for a location and offers no eSIM, so this is the root of the walks
// on the agent branch.
void walkToLocation(ActivationJourneyController& j) { j.applyDecision(FreePlanActivationDecision::safeFallback()); }
void walkToConfirm(ActivationJourneyController& j) {
    walkToLocation(j);
    j.provideAddress(tr2(QStringLiteral(u"12 شارع طلعت حرب، وسط البلد، القاهرة"), QStringLiteral("12 Talaat Harb St, Downtown, Cairo")));
}
void walkToFulfillment(ActivationJourneyController& j) {
    walkToConfirm(j);
    // A QCoro task starts running when it is called and goes on after its handle is dropped. The
    // walk does not await it, so the next step follows at once.
    auto t = j.confirmLocation();
    Q_UNUSED(t);
}
void walkToHolders(ActivationJourneyController& j) {
    walkToFulfillment(j);
    j.chooseFulfillment(FulfillmentMethod::agent);
    // front() needs the mock list to hold at least one agent.
    j.selectHolder(mockFreePlanAgentHolders().front());
}
void walkToNumbers(ActivationJourneyController& j) {
    walkToHolders(j);
    j.confirmHolder();
    j.selectNumberOption({QStringLiteral("mock-agent-0"), QStringLiteral("011 2200 3344")});
}
void walkToSelected(ActivationJourneyController& j) {
    walkToNumbers(j);
    j.confirmNumber();
}
void walkToHandoff(ActivationJourneyController& j) {
    walkToSelected(j);
    auto t = j.reserveSelectedNumber();
    Q_UNUSED(t);
}
void walkToReceipt(ActivationJourneyController& j) {
    walkToHandoff(j);
    auto t = j.refreshStatus();
    Q_UNUSED(t);
}
void walkToWalletPending(ActivationJourneyController& j) {
    walkToReceipt(j);
    auto t = j.acknowledgeCustomerReceived();
    Q_UNUSED(t);
}
void walkToEsimNumbers(ActivationJourneyController& j) {
    // Starts from an eSIM decision instead of walkToLocation, so this branch sets no address,
    // fulfillment method or holder.
    j.applyDecision({FreePlanDecision::chooseEsimNumber, true, FreePlanCopy::supportedEsimMessage()});
    j.selectNumberOption({QStringLiteral("mock-esim-1"), QStringLiteral("010 7777 1202")});
}
void walkToReserved(ActivationJourneyController& j) {
    walkToEsimNumbers(j);
    j.confirmNumber();
    auto t = j.reserveSelectedNumber();
    Q_UNUSED(t);
}

ScreenScene journeyScene(const char* name, JourneyWalk walk) {
    // The walk is captured by value because the page is built after this function has returned.
    return ScreenScene{QString::fromLatin1(name), 420, 860, [walk](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(activationSceneOverrides(activationSceneFresh()), [walk](di::ProviderContainer& c) -> QWidget* {
            auto journey = c.read(activationJourneyControllerProvider.notifier);
            // The preparing scene passes an empty walk, and calling an empty std::function would
            // throw.
            if (walk) walk(*journey);
            return new FreeLineJourneyView(c, journey_rules::stepLabel(1, 8));
        });
    }};
}

ScreenScene activationScreenScene(const char* name, std::optional<ActivationState> state, std::optional<ActivationMethod> method = {}) {
    return ScreenScene{QString::fromLatin1(name), 420, 860, [state, method](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(activationSceneOverrides(state), [method](di::ProviderContainer& c) -> QWidget* {
            // An empty optional equals no method, so scenes without one leave the choice open.
            if (method == ActivationMethod::currentLine) c.read(activationMethodChoiceControllerProvider.notifier)->chooseCurrentLine();
            return new ActivationScreen(c);
        });
    }};
}

ScreenScene homeCardScene(const char* name, ActivationState state, bool dismissed) {
    return ScreenScene{QString::fromLatin1(name), 420, 0, [state, dismissed](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(activationSceneOverrides(state), [dismissed](di::ProviderContainer& c) -> QWidget* {
            // The controllers are set before the card is constructed, so its first read already
            // sees the scene's values.
            c.read(reelsSeenControllerProvider.notifier)->markSeen();
            if (dismissed) c.read(activationCardDismissedControllerProvider.notifier)->dismiss();
            auto* frame = new QWidget;
            frame->setObjectName(QStringLiteral("activationCardFrame"));
            // The id selector keeps the background on the frame; a bare rule would cascade to the
            // card inside. It must match the object name set above.
            frame->setStyleSheet(QStringLiteral("#activationCardFrame{background:#08090F;}"));
            auto* l = new QVBoxLayout(frame);
            l->setContentsMargins(20, 20, 20, 4);
            l->addWidget(new HomeActivateCard(c, frame));
            return frame;
        });
    }};
}

class ActivationModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("activation"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // Fills the prefetch slot with the service that feeds sign-in changes to the free plan
        // prefetch.
        out.push_back(freePlanPrefetchSlotProvider.overrideWith(buildFreePlanPrefetchService));
        // The override yields a builder, not a widget, so each call makes a new card. The builder
        // holds a plain pointer to the container and must not be called once that is gone.
        out.push_back(homeActivateCardProvider.overrideWith([](di::Ref& ref) -> HomeWorkspaceChip {
            di::ProviderContainer* c = &ref.container();
            return [c]() -> QWidget* { return new HomeActivateCard(*c); };
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("ActivationScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("ActivationPage"), [](di::ProviderContainer& c) { return new ActivationScreen(c); });
        });
        screens.setScreen(QStringLiteral("EsimEligibilityScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("EsimEligibilityPage"), [](di::ProviderContainer& c) { return new EsimEligibilityScreen(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        ActivationState fresh = activationSceneFresh();
        // Each variant copies the fresh state and changes one field, so the stage stays
        // kycRequired unless the variant replaces it.
        ActivationState started = fresh;
        started.kycReviewState = KycReviewState::pending;
        out.push_back(homeCardScene("activation_card_full", fresh, false));
        out.push_back(homeCardScene("activation_card_compact", fresh, true));
        out.push_back(homeCardScene("activation_card_continue", started, false));

        out.push_back(activationScreenScene("activation_method_choice", fresh));
        out.push_back(activationScreenScene("activation_current_line", fresh, ActivationMethod::currentLine));
        ActivationState done = fresh;
        done.stage = ActivationStage::activated;
        out.push_back(activationScreenScene("activation_all_set", done));
        ActivationState later = fresh;
        // One step is completed, one current and one upcoming, while the stage is still
        // kycRequired.
        later.journey = {{ActivationStepKey::esimCheck, ActivationStepStatus::completed}, {ActivationStepKey::kyc, ActivationStepStatus::current},
                         {ActivationStepKey::wallet, ActivationStepStatus::upcoming}};
        out.push_back(activationScreenScene("activation_coming_soon", later));
        // Without a state the scene repository throws activation_network_error, so the screen gets
        // a failed fetch.
        out.push_back(activationScreenScene("activation_error", std::nullopt));

        // Up to the wallet scene, each walk extends the one before it by a step. The last two
        // scenes leave that chain and take the eSIM branch.
        out.push_back(journeyScene("free_line_preparing", {}));
        out.push_back(journeyScene("free_line_location", walkToLocation));
        out.push_back(journeyScene("free_line_location_confirm", walkToConfirm));
        out.push_back(journeyScene("free_line_fulfillment", walkToFulfillment));
        out.push_back(journeyScene("free_line_holders", walkToHolders));
        out.push_back(journeyScene("free_line_numbers", walkToNumbers));
        out.push_back(journeyScene("free_line_number_selected", walkToSelected));
        out.push_back(journeyScene("free_line_handoff_waiting", walkToHandoff));
        out.push_back(journeyScene("free_line_handoff_receipt", walkToReceipt));
        out.push_back(journeyScene("free_line_wallet_pending", walkToWalletPending));
        out.push_back(journeyScene("free_line_esim_numbers", walkToEsimNumbers));
        out.push_back(journeyScene("free_line_reserved", walkToReserved));

        out.push_back(ScreenScene{QStringLiteral("esim_eligibility"), 420, 860, [](di::ProviderContainer&) -> QWidget* {
            // Unlike the other scenes, this one passes no overrides of its own. The check is
            // started before the screen is built, and its task is dropped without waiting for the
            // result.
            return new ScenePage({}, [](di::ProviderContainer& c) -> QWidget* {
                auto checking = c.read(esimEligibilityControllerProvider.notifier)->check();
                Q_UNUSED(checking);
                return new EsimEligibilityScreen(c);
            });
        }});
    }
};

}  // namespace

const FeatureModule& activationModule() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that store it.
    static const ActivationModule module;
    return module;
}
