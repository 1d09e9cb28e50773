/*
 * Registers the task list and the task page under their screen names and adds their screenshot
 * scenes. A registered page is built inside a ContainerScopedPage, which hands the builder its
 * container. The empty and the refused list replace the repository through a provider override, so
 * the usual screen and controller run on a fixed answer; the other scenes build their screen on
 * the container they are given.
 */
#include "app/features/agents/field/field_agent_module_parts.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/page_request.h"
#include "app/core/router/screen_registry.h"
#include "app/features/agents/field/field_agent_screens.h"

namespace {

// Scenes: the states a field agent meets when the service says no, or has nothing.
class FieldAgentSceneRepository : public MockFreeLineFieldAgentRepository {
public:
    // With an empty `failure` the list loads without entries; any other text is the code the fetch
    // fails with. The other calls keep the mock's behaviour.
    explicit FieldAgentSceneRepository(QString failure) : failure_(std::move(failure)) {}
    QCoro::Task<std::vector<FreeLineFieldAgentTask>> fetchFreeLineFieldAgentTasks() override {
        if (failure_.isEmpty()) co_return std::vector<FreeLineFieldAgentTask>{};
        // The co_return above makes this a coroutine, so the exception is kept in the task and
        // surfaces at the caller's co_await. FieldAgentTasksController then turns it into its
        // error state with this code.
        throw FreeLineFieldAgentException(failure_);
    }

private:
    QString failure_;
};

// Returns a builder that runs later, so `failure` is captured by value. The container passed to
// the builder is ignored, as ScenePage gives the screen another one with the override in it.
std::function<QWidget*(di::ProviderContainer&)> fieldAgentSceneWith(QString failure) {
    return [failure](di::ProviderContainer&) -> QWidget* {
        return new ScenePage({freeLineFieldAgentRepositoryProvider.overrideWithValue(
                                 std::shared_ptr<FreeLineFieldAgentRepository>(std::make_shared<FieldAgentSceneRepository>(failure)))},
                             [](di::ProviderContainer& c) -> QWidget* { return new FreeLineFieldAgentTasksScreen(c); });
    };
}

}  // namespace

void registerFieldAgentScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("FreeLineFieldAgentTasksScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("FreeLineFieldAgentTasksScreen"),
                                       [](di::ProviderContainer& c) -> QWidget* { return new FreeLineFieldAgentTasksScreen(c); });
    });
    screens.setScreen(QStringLiteral("FreeLineFieldAgentTaskDetailScreen"), [](const PageRequest& request) -> QWidget* {
        // Read from the request now and copied into the builder, which then no longer depends on
        // the request.
        const QString id = request.arg(QStringLiteral("reservationId")).toString();
        return new ContainerScopedPage(QStringLiteral("FreeLineFieldAgentTaskDetailScreen"),
                                       [id](di::ProviderContainer& c) -> QWidget* { return new FreeLineFieldAgentTaskDetailScreen(c, id); });
    });
}

void addFieldAgentScenes(std::vector<ScreenScene>& out) {
    out.push_back({QStringLiteral("agents_field_tasks"), 420, 760,
                   [](di::ProviderContainer& c) -> QWidget* { return new FreeLineFieldAgentTasksScreen(c); }});
    // The fetch succeeds with no tasks, which is the case where the state's isEmpty() is true.
    out.push_back({QStringLiteral("agents_field_tasks_empty"), 420, 320, fieldAgentSceneWith(QString())});
    // The code for which FieldAgentCopy::messageForError() gives notAuthorizedMessage().
    out.push_back({QStringLiteral("agents_field_tasks_not_authorized"), 420, 360, fieldAgentSceneWith(QStringLiteral("field_agent_not_authorized"))});
    // Coordinates: directions and the button; an address typed by hand: the note, already handed over.
    out.push_back({QStringLiteral("agents_field_task"), 420, 820,
                   [](di::ProviderContainer& c) -> QWidget* { return new FreeLineFieldAgentTaskDetailScreen(c, QStringLiteral("RES-7301")); }});
    out.push_back({QStringLiteral("agents_field_task_handed_over"), 420, 820,
                   [](di::ProviderContainer& c) -> QWidget* { return new FreeLineFieldAgentTaskDetailScreen(c, QStringLiteral("RES-7302")); }});
}
