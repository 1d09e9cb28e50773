/*
 * Loads the user's applications and walks the administrative areas level by level, publishing each
 * stage as a new state. A load first publishes a loading state, then awaits the repository and
 * publishes either the result or an error code. After each await the controllers check that they
 * still exist, and the area picker also checks that no newer request has begun. The two providers
 * create the controllers and start their first load straight away.
 */
#include "app/features/agents/applications/agent_application_controllers.h"

#include "app/features/auth/presentation/controllers/auth_controller.h"

namespace {

// Rethrows the stored exception to sort it by type: an E keeps its own code, anything else becomes
// the generic one. It lets both controllers share one catch (...) block.
template <class E>
QString agentAppFailureCode(std::exception_ptr error, const char* generic) {
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return e.code();
    } catch (...) {
        return QString::fromLatin1(generic);
    }
}

}  // namespace

QCoro::Task<void> MyAgentApplicationsController::load() {
    std::weak_ptr<void> alive = aliveToken();
    setState(MyAgentApplicationsState{});
    // A local copy keeps the repository alive across the await, even if the controller goes away
    // meanwhile.
    std::shared_ptr<AgentApplicationRepository> repo = repo_;
    MyAgentApplicationsState next;
    try {
        auto fetch = repo->fetchMyApplications();
        AgentApplicationsBundle bundle = co_await std::move(fetch);
        // Once the token has expired the controller is gone, so this must come before setState or
        // any other use of a member.
        if (alive.expired()) co_return;
        next.phase = AgentApplicationsPhase::ready;
        next.bundle = std::move(bundle);
    } catch (...) {
        if (alive.expired()) co_return;
        next.phase = AgentApplicationsPhase::error;
        next.error = agentAppFailureCode<AgentApplicationException>(std::current_exception(), agent_app::kUnexpectedApplicationCode);
    }
    setState(std::move(next));
}

QCoro::Task<AgentApplication> MyAgentApplicationsController::submit(NewAgentApplication application) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<AgentApplicationRepository> repo = repo_;
    auto send = repo->submit(std::move(application));
    // A refusal is thrown from here, before the reload. load() turns fetch failures into state, so
    // a failed reload does not make a successful submit look failed.
    AgentApplication created = co_await std::move(send);
    if (alive.expired()) co_return created;
    auto reload = load();
    co_await std::move(reload);
    co_return created;
}

// Searches from the last level upwards. With a governorate chosen and the city level still open,
// it returns the governorate. The pointer refers into this state's levels, so copy what you need
// before the state goes away.
const GeoArea* GeoPickerState::deepestSelected() const {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->selected) return &*it->selected;
    return nullptr;
}

std::optional<QString> GeoPickerState::administrativeLocationId() const {
    const GeoArea* a = deepestSelected();
    return a ? std::optional<QString>(a->id) : std::nullopt;
}

QCoro::Task<void> GeoAreaPickerController::load() {
    std::weak_ptr<void> alive = aliveToken();
    // Each request takes the next number. If a second one starts while the first waits, the first
    // finds generation_ changed and drops its answer, so a slow reply cannot overwrite a newer
    // choice.
    const int mine = ++generation_;
    setState(GeoPickerState{{}, true, std::nullopt});
    std::shared_ptr<GeoAreasRepository> repo = repo_;
    GeoPickerState next;
    try {
        auto fetch = repo->fetchChildren(std::nullopt);
        GeoAreasBundle top = co_await std::move(fetch);
        if (alive.expired() || generation_ != mine) co_return;
        next.levels.push_back(GeoPickerLevel{std::move(top.areas), std::nullopt});
    } catch (...) {
        if (alive.expired() || generation_ != mine) co_return;
        next.error = agentAppFailureCode<GeoAreaException>(std::current_exception(), agent_app::kUnexpectedAreaCode);
    }
    setState(std::move(next));
}

QCoro::Task<void> GeoAreaPickerController::select(int level, GeoArea area) {
    if (level < 0 || size_t(level) >= state().levels.size()) co_return;
    std::weak_ptr<void> alive = aliveToken();
    const int mine = ++generation_;
    // Keeps the levels above the chosen one. With three levels, select(1, x) keeps level 0, adds
    // level 1 with x selected and drops level 2.
    std::vector<GeoPickerLevel> kept(state().levels.begin(), state().levels.begin() + level);
    kept.push_back(state().levels[size_t(level)].copyWith(area));
    setState(GeoPickerState{kept, true, std::nullopt});
    std::shared_ptr<GeoAreasRepository> repo = repo_;
    GeoPickerState next{kept, false, std::nullopt};
    try {
        auto fetch = repo->fetchChildren(area.id);
        GeoAreasBundle children = co_await std::move(fetch);
        if (alive.expired() || generation_ != mine) co_return;
        // No children means no new level, so the last level has a selection and isComplete()
        // becomes true. With children, an unselected level is added and the user must go on.
        if (!children.isEmpty()) next.levels.push_back(GeoPickerLevel{std::move(children.areas), std::nullopt});
    } catch (...) {
        if (alive.expired() || generation_ != mine) co_return;
        // The kept levels stay beside the error with the choice still in the last one, which is
        // how retry() knows what to ask again.
        next.error = agentAppFailureCode<GeoAreaException>(std::current_exception(), agent_app::kUnexpectedAreaCode);
    }
    setState(std::move(next));
}

QCoro::Task<void> GeoAreaPickerController::retry() {
    const GeoPickerState s = state();
    if (!s.levels.empty() && s.levels.back().selected) {
        auto again = select(int(s.levels.size()) - 1, *s.levels.back().selected);
        co_await std::move(again);
        co_return;
    }
    // Reached when the chain is empty, as after a failed load, or when its last level has no
    // choice; the chain then starts over.
    auto fresh = load();
    co_await std::move(fresh);
}

const di::StateNotifierProvider<MyAgentApplicationsController> myAgentApplicationsControllerProvider{
    "myAgentApplicationsControllerProvider",
    [](di::Ref& ref) {
        (void)ref.watch(currentUserProvider);
        auto c = std::make_shared<MyAgentApplicationsController>(ref.watch(agentApplicationRepositoryProvider));
        // QCoro tasks start at once and run on without being awaited, so the provider can return
        // the controller while it is still loading.
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};

const di::StateNotifierProvider<GeoAreaPickerController> geoAreaPickerControllerProvider{
    "geoAreaPickerControllerProvider",
    [](di::Ref& ref) {
        auto c = std::make_shared<GeoAreaPickerController>(ref.watch(geoAreasRepositoryProvider));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};
