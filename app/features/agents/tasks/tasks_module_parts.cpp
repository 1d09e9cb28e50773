/*
 * Connects the two task screens to the screen registry and lists fixed scenes of them with sample
 * data. Registered screens receive their container through ContainerScopedPage, while a scene
 * either uses the container it is handed or opens a ScenePage that overrides
 * tasksRepositoryProvider. The override is a sample repository with one setting, which decides
 * whether the list or the notes fail.
 */
#include "app/features/agents/tasks/tasks_module_parts.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/page_request.h"
#include "app/core/router/screen_registry.h"
#include "app/features/agents/tasks/my_tasks_screen.h"
#include "app/features/agents/tasks/task_detail_screen.h"

namespace tasks {

namespace {

// Scenes: the samples as they come, a task whose notes could not be read, and a refused service.
class TaskScenesRepository : public MockTasksRepository {
public:
    explicit TaskScenesRepository(QString listFailure) : listFailure_(std::move(listFailure)) {}
    QCoro::Task<MyTasksBundle> fetchMyTasks() override {
        // Thrown inside a coroutine, so the screen meets the failure when it awaits the task, as
        // with a real request.
        if (!listFailure_.isEmpty()) throw TasksException(listFailure_);
        // The qualified name runs the sample version; an unqualified call would enter this
        // override again.
        auto read = MockTasksRepository::fetchMyTasks();
        co_return co_await std::move(read);
    }
    QCoro::Task<std::vector<TaskComment>> fetchTaskComments(QString id) override {
        // The test is the reverse of the one in fetchMyTasks: with no list failure set, the notes
        // fail instead. One instance therefore never fails both reads.
        if (listFailure_.isEmpty()) throw TasksException(QStringLiteral("tasks_network_error"));
        auto read = MockTasksRepository::fetchTaskComments(id);
        co_return co_await std::move(read);
    }

private:
    QString listFailure_;
};

di::Override taskScenesRepository(const QString& listFailure) {
    // Stored as a pointer to the base type because that is the type the provider holds.
    return tasksRepositoryProvider.overrideWithValue(std::shared_ptr<TasksRepository>(std::make_shared<TaskScenesRepository>(listFailure)));
}

}  // namespace

void registerTaskScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("MyTasksScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("MyTasksScreen"), [](di::ProviderContainer& c) -> QWidget* { return new MyTasksScreen(c); });
    });
    screens.setScreen(QStringLiteral("TaskDetailScreen"), [](const PageRequest& request) -> QWidget* {
        // Read now and captured by value, since the inner function may run after the request
        // reference is gone.
        const QString id = request.arg(QStringLiteral("id")).toString();
        return new ContainerScopedPage(QStringLiteral("TaskDetailScreen"), [id](di::ProviderContainer& c) -> QWidget* { return new TaskDetailScreen(c, id); });
    });
}

void addTaskScenes(std::vector<ScreenScene>& out) {
    out.push_back({QStringLiteral("tasks_my_tasks"), 420, 560, [](di::ProviderContainer& c) -> QWidget* { return new MyTasksScreen(c); }});
    out.push_back({QStringLiteral("tasks_my_tasks_unavailable"), 420, 320, [](di::ProviderContainer&) -> QWidget* {
                       return new ScenePage({taskScenesRepository(QStringLiteral("tasks_not_authorized"))},
                                            [](di::ProviderContainer& c) -> QWidget* { return new MyTasksScreen(c); });
                   }});
    out.push_back({QStringLiteral("tasks_detail_assigned"), 420, 1700, [](di::ProviderContainer& c) -> QWidget* {
                       return new TaskDetailScreen(c, MockTasksRepository::kAssignedId);
                   }});
    // The empty failure code leaves the task itself readable and makes only its notes fail.
    out.push_back({QStringLiteral("tasks_detail_offered_notes_failed"), 420, 1500, [](di::ProviderContainer&) -> QWidget* {
                       return new ScenePage({taskScenesRepository(QString())},
                                            [](di::ProviderContainer& c) -> QWidget* { return new TaskDetailScreen(c, MockTasksRepository::kClaimableId); });
                   }});
}

}  // namespace tasks
