/*
 * Builds the two application pages for the router and a set of scenes that show them in fixed
 * states. The pages are created by factories that run on request, so registering them constructs
 * no widget. Scenes that need particular data replace the repository provider with an in-memory
 * one, which answers with a prepared list or fails with a prepared code. The other scenes use
 * whatever the container they are given provides.
 */
#include "app/features/agents/applications/agent_application_module_parts.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/page_request.h"
#include "app/core/router/screen_registry.h"
#include "app/features/agents/applications/agent_application_screens.h"
#include "app/features/agents/applications/agent_place_inputs.h"

namespace {

// Scenes: a user's applications in the states the list shows apart.
class AgentAppSceneRepository : public AgentApplicationRepository {
public:
    // An empty `failure` means the fetch succeeds; any other text is the code it fails with, and
    // the list is then never read.
    explicit AgentAppSceneRepository(std::vector<AgentApplication> apps, QString failure = {}) : apps_(std::move(apps)), failure_(std::move(failure)) {}
    // Stores nothing and answers with a default application of status `unknown`, so a later fetch
    // still returns the prepared list.
    QCoro::Task<AgentApplication> submit(NewAgentApplication) override { co_return AgentApplication{}; }
    QCoro::Task<AgentApplicationsBundle> fetchMyApplications() override {
        // Thrown inside a coroutine, so the caller meets it when awaiting the task, not at the
        // call itself.
        if (!failure_.isEmpty()) throw AgentApplicationException(failure_);
        AgentApplicationsBundle b;
        b.applications = apps_;
        co_return b;
    }

private:
    std::vector<AgentApplication> apps_;
    QString failure_;
};

AgentApplication agentAppSceneApplication(AgentAppStatus status, const QString& name, std::optional<QString> reason = std::nullopt) {
    AgentApplication a;
    a.status = status;
    // An empty name leaves `placeName` unset rather than set to an empty text, which gives a scene
    // the case of an application without a name.
    if (!name.isEmpty()) a.placeProfile.placeName = name;
    a.rejectReason = std::move(reason);
    return a;
}

// The pointer is converted to the interface type by hand because the provider is overridden with a
// repository of that type, not with the scene class.
di::Override agentAppSceneApps(std::vector<AgentApplication> apps, QString failure = {}) {
    return agentApplicationRepositoryProvider.overrideWithValue(
        std::shared_ptr<AgentApplicationRepository>(std::make_shared<AgentAppSceneRepository>(std::move(apps), std::move(failure))));
}

}  // namespace

void registerAgentApplicationScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("AgentApplicationFormScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("AgentApplicationFormScreen"),
                                       [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationFormScreen(c); });
    });
    screens.setScreen(QStringLiteral("AgentApplicationStatusScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("AgentApplicationStatusScreen"),
                                       [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationStatusScreen(c); });
    });
}

void addAgentApplicationScenes(std::vector<ScreenScene>& out) {
    out.push_back({QStringLiteral("agents_application_form"), 420, 1560, [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationFormScreen(c); }});
    // `underReview` is neither rejected nor closed, so `blocking()` returns this application and
    // the form is shown with one already open.
    out.push_back({QStringLiteral("agents_application_open"), 420, 520, [](di::ProviderContainer&) -> QWidget* {
                       return new ScenePage({agentAppSceneApps({agentAppSceneApplication(AgentAppStatus::underReview, tr2(QStringLiteral(u"كشك"), QStringLiteral("Kiosk")))})},
                                            [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationFormScreen(c); });
                   }});
    out.push_back({QStringLiteral("agents_application_status"), 420, 720, [](di::ProviderContainer&) -> QWidget* {
                       // Built inside the factory, so each run has its own list to move from, and
                       // `tr2` is called when the scene is built rather than when it is
                       // registered. The three entries cover a missing name, a named place and a
                       // rejection with its reason.
                       std::vector<AgentApplication> apps{
                           agentAppSceneApplication(AgentAppStatus::submitted, QString()),
                           agentAppSceneApplication(AgentAppStatus::visitScheduled, tr2(QStringLiteral(u"بقالة الناصية"), QStringLiteral("Corner grocery"))),
                           agentAppSceneApplication(AgentAppStatus::rejected, tr2(QStringLiteral(u"صيدلية النيل"), QStringLiteral("Nile pharmacy")), tr2(QStringLiteral(u"الصور غير واضحة."), QStringLiteral("The photos were unclear."))),
                       };
                       return new ScenePage({agentAppSceneApps(std::move(apps))},
                                            [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationStatusScreen(c); });
                   }});
    out.push_back({QStringLiteral("agents_application_status_empty"), 420, 480,
                   [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationStatusScreen(c); }});
    out.push_back({QStringLiteral("agents_application_unavailable"), 420, 420, [](di::ProviderContainer&) -> QWidget* {
                       // The list is empty only because it is not used: the code makes the fetch
                       // throw first.
                       return new ScenePage({agentAppSceneApps({}, QStringLiteral("agent_app_not_authorized"))},
                                            [](di::ProviderContainer& c) -> QWidget* { return new AgentApplicationStatusScreen(c); });
                   }});
    out.push_back({QStringLiteral("agents_location_map_picker"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                       return new AgentLocationMapPicker(c, nullptr, std::nullopt);
                   }});
}
