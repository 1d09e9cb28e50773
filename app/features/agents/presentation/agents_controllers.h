#pragma once

// The state behind the nearby-agents and agent-detail screens. Both controllers turn every
// failure into their error phase (an AgentsException keeps its code, anything else gets the
// generic code), so no screen is left loading or busy.

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/agents/data/agents_repository.h"
#include "app/features/agents/location/agents_location_service.h"

namespace agents {
// The code of a failure that is no AgentsException (a broken number in a reply, a bug).
inline const char kGenericErrorCode[] = "agents_unexpected_error";
// The code of any failure, for the error phases and the snack bars.
QString failureCode(std::exception_ptr error);
// Both coordinates present, finite and on the globe.
bool isUsablePosition(const AgentLocation& fix);
}  // namespace agents

enum class NearbyAgentsPhase { loading, ready, locationBlocked, error };

struct NearbyAgentsState {
    NearbyAgentsPhase phase = NearbyAgentsPhase::loading;
    NearbyAgentsBundle bundle;
    std::optional<QString> errorCode;
    std::optional<AgentLocationStatus> locationStatus;

    bool isEmpty() const { return phase == NearbyAgentsPhase::ready && bundle.isEmpty(); }
    bool isUnavailable() const { return phase == NearbyAgentsPhase::error && errorCode == QStringLiteral("agents_not_authorized"); }
};

class NearbyAgentsController : public di::StateNotifier<NearbyAgentsState> {
public:
    NearbyAgentsController(std::shared_ptr<AgentsRepository> repo, std::shared_ptr<AgentsLocationService> location)
        : StateNotifier(NearbyAgentsState{}), repo_(std::move(repo)), location_(std::move(location)) {}
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }

private:
    std::shared_ptr<AgentsRepository> repo_;
    std::shared_ptr<AgentsLocationService> location_;
};

enum class AgentReviewsPhase { loading, ready, error };

struct AgentReviewsState {
    AgentReviewsPhase phase = AgentReviewsPhase::loading;
    AgentReviewsBundle bundle;
    std::optional<QString> errorCode;
    bool submitting = false;

    bool isEmpty() const { return phase == AgentReviewsPhase::ready && bundle.isEmpty(); }
    AgentReviewsState copyWith(bool nextSubmitting) const {
        AgentReviewsState s = *this;
        s.submitting = nextSubmitting;
        return s;
    }
};

class AgentReviewsController : public di::StateNotifier<AgentReviewsState> {
public:
    AgentReviewsController(QString placeId, std::shared_ptr<AgentsRepository> repo)
        : StateNotifier(AgentReviewsState{}), placeId_(std::move(placeId)), repo_(std::move(repo)) {}
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }
    // Sends the review, then reloads the list; a refused review is thrown on unchanged.
    QCoro::Task<AgentReview> submit(NewAgentReview review);
    const QString& placeId() const { return placeId_; }

private:
    QString placeId_;
    std::shared_ptr<AgentsRepository> repo_;
};

// Rebuilt when the signed-in user or either service changes; starts loading at once.
extern const di::StateNotifierProvider<NearbyAgentsController> nearbyAgentsControllerProvider;
// One per place id, while a screen watches it.
extern const di::StateNotifierProviderFamily<AgentReviewsController, QString> agentReviewsControllerProvider;
