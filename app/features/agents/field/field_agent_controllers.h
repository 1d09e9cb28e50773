#pragma once

// The state behind the hand-over list and one hand-over's page. Both controllers turn every
// failure into a state (a FreeLineFieldAgentException keeps its code, anything else gets the
// generic code), so no page is left loading and no button left busy.

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/agents/field/field_agent_repository.h"

class FreePlanMapLauncher;

namespace field_agent {
// The code of a failure that is no FreeLineFieldAgentException (a bug, an unexpected reply).
inline const char kGenericErrorCode[] = "field_agent_unexpected_error";
QString failureCode(std::exception_ptr error);
}  // namespace field_agent

enum class FieldAgentTasksPhase { loading, ready, error };

struct FieldAgentTasksState {
    FieldAgentTasksPhase phase = FieldAgentTasksPhase::loading;
    std::vector<FreeLineFieldAgentTask> tasks;
    std::optional<QString> errorCode;

    bool isEmpty() const { return phase == FieldAgentTasksPhase::ready && tasks.empty(); }
};

class FieldAgentTasksController : public di::StateNotifier<FieldAgentTasksState> {
public:
    explicit FieldAgentTasksController(std::shared_ptr<FreeLineFieldAgentRepository> repo)
        : StateNotifier(FieldAgentTasksState{}), repo_(std::move(repo)) {}
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }

private:
    std::shared_ptr<FreeLineFieldAgentRepository> repo_;
};

enum class FieldAgentTaskDetailPhase { loading, ready, acknowledging, error };

struct FieldAgentTaskDetailState {
    FieldAgentTaskDetailPhase phase = FieldAgentTaskDetailPhase::loading;
    std::optional<FreeLineFieldAgentTaskDetail> detail;
    std::optional<QString> errorCode;
    std::optional<QString> actionErrorCode;
};

class FieldAgentTaskDetailController : public di::StateNotifier<FieldAgentTaskDetailState> {
public:
    FieldAgentTaskDetailController(QString reservationId, std::shared_ptr<FreeLineFieldAgentRepository> repo,
                                   std::shared_ptr<FreePlanMapLauncher> mapLauncher, std::function<void()> onAcknowledged)
        : StateNotifier(FieldAgentTaskDetailState{}),
          reservationId_(std::move(reservationId)),
          repo_(std::move(repo)),
          mapLauncher_(std::move(mapLauncher)),
          onAcknowledged_(std::move(onAcknowledged)) {}
    QCoro::Task<void> load();
    // True when the hand-over was recorded. Only from a loaded task not yet handed over; a press
    // while one is under way sends nothing.
    QCoro::Task<bool> acknowledgeDelivery();
    // True when the map opened; false without a valid place.
    QCoro::Task<bool> openDeliveryMap();
    const QString& reservationId() const { return reservationId_; }

private:
    QString reservationId_;
    std::shared_ptr<FreeLineFieldAgentRepository> repo_;
    std::shared_ptr<FreePlanMapLauncher> mapLauncher_;
    std::function<void()> onAcknowledged_;
};

// Starts loading when created; dropped with the list page.
extern const di::StateNotifierProvider<FieldAgentTasksController> fieldAgentTasksControllerProvider;
// One per reservation id, while its page is shown; a recorded hand-over reloads the list.
extern const di::StateNotifierProviderFamily<FieldAgentTaskDetailController, QString> fieldAgentTaskDetailControllerProvider;
