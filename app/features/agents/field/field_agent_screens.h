/*
 * Two pages that each follow one controller: a binding feeds its state to show(), which rebuilds
 * the body, and presses go back to the controller.
 */
#pragma once

// The field agent's hand-over pages: the assigned tasks, and one task with directions to the
// place and the "Line delivered" button.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/agents/field/field_agent_controllers.h"

namespace agents {
class AgentsPage;
}

class FreeLineFieldAgentTasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit FreeLineFieldAgentTasksScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void show(const FieldAgentTasksState& s);
    void open(const QString& reservationId);
    // Not owned; the container must outlive the page.
    di::ProviderContainer* container_;
    agents::AgentsPage* page_;
    // Declared last, so it is destroyed first, before the pointers its callback uses.
    di::Bindings bindings_{this};
};

class FreeLineFieldAgentTaskDetailScreen : public QWidget {
    Q_OBJECT
public:
    FreeLineFieldAgentTaskDetailScreen(di::ProviderContainer& c, QString reservationId, QWidget* parent = nullptr);

private:
    void show(const FieldAgentTaskDetailState& s);
    std::shared_ptr<FieldAgentTaskDetailController> controller() const;
    QWidget* summaryCard(const FreeLineFieldAgentTaskDetail& d);
    QWidget* deliveryStateCard(const FreeLineFieldAgentTaskDetail& d);
    QWidget* locationCard(const FreeLineFieldAgentTaskDetail& d);
    QWidget* acknowledgementSection(const FieldAgentTaskDetailState& s);
    di::ProviderContainer* container_;
    // Selects the controller for both the binding and controller(), which must agree.
    QString reservationId_;
    agents::AgentsPage* page_;
    di::Bindings bindings_{this};
};
