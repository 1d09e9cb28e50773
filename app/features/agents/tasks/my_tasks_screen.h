#pragma once

// The user's tasks in two painted lists, assigned first, then those they may claim; a card
// opens the task's screen on top.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/agents/tasks/task_controllers.h"

namespace agents {
class AgentsPage;
}

namespace tasks {

// One card per task, in the server's order; keys "task_<id>".
std::vector<PaintedCard> taskCards(const std::vector<MobileTask>& list);

class MyTasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit MyTasksScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // Opens a task's screen as a tap on its card does.
    void open(const QString& taskId);

private:
    void render(const TasksListState& s);
    void refresh();
    QWidget* section(const QString& key, const QString& title, const std::vector<MobileTask>& list);
    di::ProviderContainer* container_;
    agents::AgentsPage* page_;
    di::Bindings bindings_{this};
};

}  // namespace tasks
