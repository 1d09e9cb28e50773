#pragma once

// The state behind the application screens: the user's own applications (shared by the form
// and the status screen) and the administrative area picker. Both catch every failure into
// their error state; a failure that is not the service's own gets the generic code.

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/agents/applications/agent_application_repositories.h"

namespace agent_app {
// The codes of failures that are no exception of the services (a broken number, a bug).
inline const char kUnexpectedApplicationCode[] = "agent_app_unexpected_error";
inline const char kUnexpectedAreaCode[] = "geo_dir_unexpected_error";
}  // namespace agent_app

enum class AgentApplicationsPhase { loading, ready, error };

struct MyAgentApplicationsState {
    AgentApplicationsPhase phase = AgentApplicationsPhase::loading;
    AgentApplicationsBundle bundle;
    std::optional<QString> error;

    bool isEmpty() const { return phase == AgentApplicationsPhase::ready && bundle.isEmpty(); }
    bool isUnavailable() const { return phase == AgentApplicationsPhase::error && error == QStringLiteral("agent_app_not_authorized"); }
    const AgentApplication* blocking() const { return bundle.blocking(); }
};

class MyAgentApplicationsController : public di::StateNotifier<MyAgentApplicationsState> {
public:
    explicit MyAgentApplicationsController(std::shared_ptr<AgentApplicationRepository> repo)
        : StateNotifier(MyAgentApplicationsState{}), repo_(std::move(repo)) {}
    QCoro::Task<void> load();
    // Sends the application, then reloads; a refused submit is thrown on and nothing reloads.
    QCoro::Task<AgentApplication> submit(NewAgentApplication application);

private:
    std::shared_ptr<AgentApplicationRepository> repo_;
};

struct GeoPickerLevel {
    std::vector<GeoArea> options;
    std::optional<GeoArea> selected;
    GeoPickerLevel copyWith(std::optional<GeoArea> nextSelected) const { return {options, std::move(nextSelected)}; }
};

struct GeoPickerState {
    std::vector<GeoPickerLevel> levels;
    bool loading = false;
    std::optional<QString> error;

    // The last level has a choice: its area has nothing below it.
    bool isComplete() const { return !loading && !error && !levels.empty() && levels.back().selected.has_value(); }
    const GeoArea* deepestSelected() const;
    std::optional<QString> administrativeLocationId() const;
};

class GeoAreaPickerController : public di::StateNotifier<GeoPickerState> {
public:
    explicit GeoAreaPickerController(std::shared_ptr<GeoAreasRepository> repo) : StateNotifier(GeoPickerState{}), repo_(std::move(repo)) {}
    // The chain afresh from the governorates.
    QCoro::Task<void> load();
    // Chooses `area` at `level` (dropping every level below) and fetches what lies under it;
    // a level outside the chain changes nothing.
    QCoro::Task<void> select(int level, GeoArea area);
    // Repeats the request that failed: the top level, or the children of the deepest choice.
    QCoro::Task<void> retry();
    int generation() const { return generation_; }

private:
    std::shared_ptr<GeoAreasRepository> repo_;
    int generation_ = 0;
};

// Rebuilt for another signed-in user; starts loading at once; goes when neither screen watches.
extern const di::StateNotifierProvider<MyAgentApplicationsController> myAgentApplicationsControllerProvider;
// One picker at a time, while the form watches it; starts loading at once.
extern const di::StateNotifierProvider<GeoAreaPickerController> geoAreaPickerControllerProvider;
