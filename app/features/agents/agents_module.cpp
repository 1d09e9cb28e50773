/*
 * Hooks the agents feature into the app by mapping screen names to page builders and listing
 * scenes that show the screens with sample or failing data. agentsModule() hands out one shared
 * const object; registerScreens and addScenes fill the registry or list passed to them, and the
 * module keeps no state of its own. Both add the feature's own entries first, then call the
 * application, field agent and task parts. Registered pages get their container through
 * ContainerScopedPage, while a scene uses the container it is given or replaces one provider's
 * value through ScenePage.
 */
#include "app/features/agents/agents_module.h"

#include <QPlainTextEdit>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/page_request.h"
#include "app/core/router/screen_registry.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/agents/applications/agent_application_module_parts.h"
#include "app/features/agents/presentation/agent_detail_screen.h"
#include "app/features/agents/field/field_agent_module_parts.h"
#include "app/features/agents/presentation/nearby_agents_screen.h"
#include "app/features/agents/tasks/tasks_module_parts.h"

namespace {

// Scenes: the samples, and the states a user meets when something is off.
class AgentsSceneRepository : public MockAgentsRepository {
public:
    explicit AgentsSceneRepository(QString failure) : failure_(std::move(failure)) {}
    // The coordinates are ignored, so the failure is the same wherever the scene believes the user
    // to be.
    QCoro::Task<NearbyAgentsBundle> fetchNearby(double, double) override {
        throw AgentsException(failure_);
        // Never reached, but needed: co_return makes this a coroutine, so the exception is kept in
        // the task and comes out at the caller's co_await. Without it the throw would leave the
        // call itself.
        co_return {};
    }

private:
    QString failure_;
};

// A dark page for a sheet or a dialog to open over.
QWidget* agentsOverlayHost() {
    // Created without a parent, so whoever receives the host has to take ownership of it. Its size
    // is that of the two overlay scenes, 420 by 520.
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("agentsOverlayScene"));
    host->resize(420, 520);
    // Qt then paints the palette's Window colour behind the widget; as a child of another widget
    // it would otherwise stay transparent and the dark colour would not show.
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, QColor(0x08, 0x09, 0x0F));
    host->setPalette(pal);
    return host;
}

// Each entry is a name, a width, a height and a builder. The builder creates its widgets when it
// is called, so adding the scenes constructs no screen.
void addAgentsScenes(std::vector<ScreenScene>& out) {
    using namespace agents;
    // Shared by three scenes, which therefore show the same screen and differ only in what the
    // providers supply.
    const auto nearby = [](di::ProviderContainer& c) -> QWidget* { return new NearbyAgentsScreen(c); };
    out.push_back({QStringLiteral("agents_nearby"), 420, 640, nearby});
    // The container passed in is left unnamed on purpose: ScenePage takes the override and calls
    // the nearby builder itself.
    out.push_back({QStringLiteral("agents_nearby_location_off"), 420, 420, [nearby](di::ProviderContainer&) -> QWidget* {
                       return new ScenePage({agentsLocationServiceProvider.overrideWithValue(std::shared_ptr<AgentsLocationService>(
                                                std::make_shared<FixedAgentsLocation>(AgentLocation::of(AgentLocationStatus::serviceDisabled))))},
                                            nearby);
                   }});
    // Replaces the repository instead of the location service, so the screen gets its location as
    // usual and fails at the fetch with the code given here.
    out.push_back({QStringLiteral("agents_nearby_unavailable"), 420, 320, [nearby](di::ProviderContainer&) -> QWidget* {
                       return new ScenePage({agentsRepositoryProvider.overrideWithValue(std::shared_ptr<AgentsRepository>(
                                                std::make_shared<AgentsSceneRepository>(QStringLiteral("agents_not_authorized"))))},
                                            nearby);
                   }});
    out.push_back({QStringLiteral("agents_detail"), 420, 820, [](di::ProviderContainer& c) -> QWidget* {
                       // Takes a copy of the first sample, so the list of samples must not be
                       // empty.
                       const AgentPlace place = mockAgentPlaces().front();
                       return new AgentDetailScreen(c, place.placeId, place);
                   }});
    // The review sheet with a comment typed, and the question before it leaves: the comment
    // under its rating.
    const auto reviewComment = [] {
        // A lambda rather than a ready string, so the language is chosen when the scene is built
        // and not when the list is filled.
        return tr2(QStringLiteral("خدمة سريعة، لكن الطابور كان طويلًا وقت الظهيرة."), QStringLiteral("Quick service, though the queue was long at noon."));
    };
    out.push_back({QStringLiteral("agents_review_sheet"), 420, 520, [reviewComment](di::ProviderContainer&) -> QWidget* {
                       QWidget* host = agentsOverlayHost();
                       openAppBottomSheet(host, [reviewComment](ModalOverlay* sheet) -> QWidget* {
                           auto* content = new AgentReviewSheet(sheet);
                           content->setRating(4);
                           content->comment()->setPlainText(reviewComment());
                           return content;
                       }, std::nullopt, std::nullopt);
                       return host;
                   }});
    out.push_back({QStringLiteral("agents_review_confirm"), 420, 520, [reviewComment](di::ProviderContainer&) -> QWidget* {
                       QWidget* host = agentsOverlayHost();
                       // Uses the same rating of 4 and the same comment as the sheet scene, so the
                       // two scenes read as consecutive steps of one review.
                       openAppConfirmDialog(host, agentReviewConfirmDialog(agentReviewFrom(4, reviewComment())));
                       return host;
                   }});
    // Opened by a link: no place header, and a place without reviews.
    out.push_back({QStringLiteral("agents_detail_by_link"), 420, 360, [](di::ProviderContainer& c) -> QWidget* {
                       return new AgentDetailScreen(c, QStringLiteral("mock-place-1"), std::nullopt);
                   }});
}

// Lives in the unnamed namespace, so other sources reach it only as a FeatureModule through
// agentsModule().
class AgentsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("agents"); }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("NearbyAgentsScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("NearbyAgentsScreen"), [](di::ProviderContainer& c) -> QWidget* { return new agents::NearbyAgentsScreen(c); });
        });
        screens.setScreen(QStringLiteral("AgentDetailScreen"), [](const PageRequest& request) -> QWidget* {
            const QString placeId = request.arg(QStringLiteral("placeId")).toString();
            // Empty when the request carries no AgentPlace; the screen then has just the id to
            // work from.
            const std::optional<AgentPlace> place = request.extraAs<AgentPlace>();
            // The id and place are captured by value because the request is only a reference for
            // the length of this call, while the inner builder may run after it.
            return new ContainerScopedPage(QStringLiteral("AgentDetailScreen"), [placeId, place](di::ProviderContainer& c) -> QWidget* {
                return new agents::AgentDetailScreen(c, placeId, place);
            });
        });
        registerAgentApplicationScreens(screens);
        registerFieldAgentScreens(screens);
        tasks::registerTaskScreens(screens);
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        addAgentsScenes(out);
        addAgentApplicationScenes(out);
        addFieldAgentScenes(out);
        tasks::addTaskScenes(out);
    }
};

}  // namespace

const FeatureModule& agentsModule() {
    // Built on the first call and kept until the program ends; callers share the reference and
    // must not delete it.
    static const AgentsModule module;
    return module;
}
