#pragma once

// The backend's decision on how the free line reaches the user, and its prefetch on every
// sign-in.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/network_providers.h"
#include "app/features/activation/domain/activation_errors.h"
#include "app/features/activation/domain/esim_eligibility.h"
#include "app/features/activation/domain/free_plan_decision.h"
#include "app/features/auth/domain/auth_state.h"

struct FreePlanActivationDecision {
    FreePlanDecision decision = FreePlanDecision::provideLocationOrAddress;
    bool showEsim = false;
    // In the language that was current when the decision was read.
    QString message;

    static FreePlanActivationDecision safeFallback();
    // Throws FreePlanEligibilityException("eligibility_unavailable") when `decision` is
    // neither text nor null.
    static FreePlanActivationDecision fromJson(const json::Object& data);
    QString toString() const;
    bool offersEsimNumber() const { return showEsim && decision == FreePlanDecision::chooseEsimNumber; }
    bool operator==(const FreePlanActivationDecision&) const = default;
};


json::Object freePlanEligibilityRequestBody(const DeviceEsimEligibilityResult& result);

class FreePlanDecisionRepository {
public:
    virtual ~FreePlanDecisionRepository() = default;
    virtual QCoro::Task<FreePlanActivationDecision> prefetchDecision(DeviceEsimEligibilityResult result) = 0;
};

class HttpFreePlanDecisionRepository : public FreePlanDecisionRepository {
public:
    explicit HttpFreePlanDecisionRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<FreePlanActivationDecision> prefetchDecision(DeviceEsimEligibilityResult result) override;
    static QString mapError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

class MockFreePlanDecisionRepository : public FreePlanDecisionRepository {
public:
    QCoro::Task<FreePlanActivationDecision> prefetchDecision(DeviceEsimEligibilityResult result) override;
};

extern const di::Provider<std::shared_ptr<FreePlanDecisionRepository>> freePlanDecisionRepositoryProvider;

enum class FreePlanPrefetchPhase { idle, checkingEsim, sendingToBackendDecision, ready, failed };

struct FreePlanPrefetchState {
    FreePlanPrefetchPhase phase = FreePlanPrefetchPhase::idle;
    std::optional<FreePlanActivationDecision> decision;
    bool operator==(const FreePlanPrefetchState&) const = default;
};

// Fetches the decision once per signed-in user. A result that lands after a sign-out or a
// change of user belongs to nobody now: it is dropped, and the new user's prefetch runs.
class FreePlanPrefetchController : public di::StateNotifier<FreePlanPrefetchState> {
public:
    using Services = std::function<std::pair<std::shared_ptr<EsimEligibilityService>, std::shared_ptr<FreePlanDecisionRepository>>()>;
    explicit FreePlanPrefetchController(Services services) : StateNotifier(FreePlanPrefetchState{}), services_(std::move(services)) {}

    void onAuthChanged(const AuthState* previous, const AuthState& next);
    QCoro::Task<> prefetch();
    void ensurePrefetched();
    void reset();
    bool inFlight() const { return inFlight_; }

private:
    void restartForCurrentUser();
    Services services_;
    bool inFlight_ = false;
    std::optional<QString> userId_;
    // Bumped by every reset and change of user; a prefetch of an older generation publishes nothing.
    quint64 generation_ = 0;
};

std::shared_ptr<FreePlanPrefetchController> buildFreePlanPrefetchController(di::Ref& ref);
extern const di::StateNotifierProvider<FreePlanPrefetchController> freePlanPrefetchControllerProvider;

// What the root keeps for the run: the controller, fed by the sign-in state.
std::shared_ptr<LongLivedService> buildFreePlanPrefetchService(di::Ref& ref);
