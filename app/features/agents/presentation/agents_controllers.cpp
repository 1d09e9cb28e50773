/*
 * Loads the nearby agents and a place's reviews, and sends new reviews, publishing each step as a
 * whole new state. A load first publishes the default loading state, then waits, then publishes
 * ready, blocked or error. The controller can be destroyed during a wait, so each coroutine takes
 * a weak token at its start and tests it before touching members again. The providers at the end
 * create the controllers and start their first load.
 */
#include "app/features/agents/presentation/agents_controllers.h"

#include <cmath>

#include "app/features/auth/presentation/controllers/auth_controller.h"

namespace agents {

// Rethrowing is how the type behind the pointer is found. The pointer must not be null, so call
// this with std::current_exception() inside a catch block.
QString failureCode(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AgentsException& e) {
        return e.code();
    } catch (...) {
        return QString::fromLatin1(kGenericErrorCode);
    }
}

bool isUsablePosition(const AgentLocation& fix) {
    // Presence is tested first, so the values read below exist. The limits themselves pass: a
    // latitude of 90 is usable, 90.5 is not.
    if (fix.status != AgentLocationStatus::granted || !fix.lat || !fix.lng) return false;
    return std::isfinite(*fix.lat) && std::isfinite(*fix.lng) && std::fabs(*fix.lat) <= 90 && std::fabs(*fix.lng) <= 180;
}

}  // namespace agents

QCoro::Task<void> NearbyAgentsController::load() {
    std::weak_ptr<void> alive = aliveToken();
    setState(NearbyAgentsState{});
    // Local copies keep both services alive across the waits, even when the controller that owns
    // the members is gone.
    std::shared_ptr<AgentsLocationService> location = location_;
    std::shared_ptr<AgentsRepository> repo = repo_;
    NearbyAgentsState next;
    try {
        auto ask = location->resolve();
        const AgentLocation fix = co_await std::move(ask);
        if (alive.expired()) co_return;
        if (!agents::isUsablePosition(fix)) {
            next.phase = NearbyAgentsPhase::locationBlocked;
            // A grant without a usable position is a position that could not be had.
            next.locationStatus = fix.status == AgentLocationStatus::granted ? AgentLocationStatus::unavailable : fix.status;
            setState(std::move(next));
            co_return;
        }
        auto fetch = repo->fetchNearby(*fix.lat, *fix.lng);
        NearbyAgentsBundle bundle = co_await std::move(fetch);
        if (alive.expired()) co_return;
        next.phase = NearbyAgentsPhase::ready;
        next.bundle = std::move(bundle);
    } catch (...) {
        if (alive.expired()) co_return;
        // A fresh state replaces next, so nothing filled in before the failure gets into the error
        // state.
        next = NearbyAgentsState{NearbyAgentsPhase::error, {}, agents::failureCode(std::current_exception()), std::nullopt};
    }
    setState(std::move(next));
}

QCoro::Task<void> AgentReviewsController::load() {
    std::weak_ptr<void> alive = aliveToken();
    // The default state also drops the old reviews and sets submitting back to false, even when
    // submit() is the caller.
    setState(AgentReviewsState{});
    std::shared_ptr<AgentsRepository> repo = repo_;
    AgentReviewsState next;
    try {
        auto fetch = repo->fetchReviews(placeId_);
        AgentReviewsBundle bundle = co_await std::move(fetch);
        if (alive.expired()) co_return;
        next.phase = AgentReviewsPhase::ready;
        next.bundle = std::move(bundle);
    } catch (...) {
        if (alive.expired()) co_return;
        next.phase = AgentReviewsPhase::error;
        next.errorCode = agents::failureCode(std::current_exception());
    }
    setState(std::move(next));
}

// The flag is raised on the current state, so the reviews stay visible while sending; only the
// reload after a success clears them.
QCoro::Task<AgentReview> AgentReviewsController::submit(NewAgentReview review) {
    std::weak_ptr<void> alive = aliveToken();
    setState(state().copyWith(true));
    std::shared_ptr<AgentsRepository> repo = repo_;
    AgentReview stored;
    try {
        auto send = repo->submitReview(placeId_, std::move(review));
        stored = co_await std::move(send);
    } catch (...) {
        // The list is left as it was and the error goes on to the caller, which picks the message.
        if (!alive.expired()) setState(state().copyWith(false));
        throw;
    }
    // The review is already stored, so the caller still gets it although there is no controller
    // left to reload.
    if (alive.expired()) co_return stored;
    auto reload = load();
    co_await std::move(reload);
    if (!alive.expired()) setState(state().copyWith(false));
    co_return stored;
}

const di::StateNotifierProvider<NearbyAgentsController> nearbyAgentsControllerProvider{
    "nearbyAgentsControllerProvider",
    [](di::Ref& ref) {
        (void)ref.watch(currentUserProvider);
        auto c = std::make_shared<NearbyAgentsController>(ref.watch(agentsRepositoryProvider), ref.watch(agentsLocationServiceProvider));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};

const di::StateNotifierProviderFamily<AgentReviewsController, QString> agentReviewsControllerProvider{
    "agentReviewsControllerProvider",
    [](di::Ref& ref, const QString& placeId) {
        auto c = std::make_shared<AgentReviewsController>(placeId, ref.watch(agentsRepositoryProvider));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};
