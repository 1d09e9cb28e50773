/*
 * Turns a device eSIM check into a decision on how the free line is delivered, and keeps it for
 * the signed-in user. The service passes sign-in changes to the controller, which runs the check,
 * hands the result to the repository and publishes each phase. Two members guard a run: inFlight_
 * admits one prefetch at a time, and generation_ tells a resumed prefetch whether the user changed
 * while it waited. An error from the repository becomes a failed state with a fallback decision,
 * while an error from the check goes to whoever awaits prefetch.
 */
#include "app/features/activation/data/free_plan_decision_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/activation/data/activation_http.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"

FreePlanActivationDecision FreePlanActivationDecision::safeFallback() {
    return {FreePlanDecision::provideLocationOrAddress, false, FreePlanCopy::unknownSafeMessage()};
}

FreePlanActivationDecision FreePlanActivationDecision::fromJson(const json::Object& data) {
    const json::Value& wire = data.value(u"decision");
    if (!wire.isNull() && !wire.isString()) throw FreePlanEligibilityException(QStringLiteral("eligibility_unavailable"));
    FreePlanActivationDecision d;
    // Null or an unknown word counts as the location decision, so a new server value does not fail
    // the prefetch.
    d.decision = wire.isString() ? freePlanDecisionFromWire(wire.toString()).value_or(FreePlanDecision::provideLocationOrAddress)
                                 : FreePlanDecision::provideLocationOrAddress;
    const json::Value& offer = data.value(u"show_esim_option");
    // The offer counts only beside a matching decision: a true show_esim_option with a location
    // decision gives showEsim false.
    d.showEsim = offer.isBool() && offer.toBool() && d.decision == FreePlanDecision::chooseEsimNumber;
    const json::Value& arabic = data.value(u"message_ar");
    // The server's text is used only when the app is not in English; otherwise, or without Arabic
    // text, the built-in copy for the decision is taken.
    d.message = !RuntimeLocalizations::isEnglish() && arabic.isString() ? arabic.toString() : FreePlanCopy::forDecision(d.decision);
    return d;
}

QString FreePlanActivationDecision::toString() const {
    return QStringLiteral("FreePlanActivationDecision(") + freePlanDecisionWire(decision) + QStringLiteral(", showEsim: ") +
           (showEsim ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

json::Object freePlanEligibilityRequestBody(const DeviceEsimEligibilityResult& r) {
    // The Z added below claims UTC, so the time is converted first: 14:05:09.120 at UTC+2 is sent
    // as 12:05:09.120Z.
    const QDateTime utc = r.checkedAt.toUTC();
    QString at = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Qt keeps milliseconds only; a time with microseconds would carry three more digits.
    at += QLatin1Char('Z');
    // Keeps the key in the body with a null when the device gave no value.
    const auto orNull = [](const std::optional<QString>& t) { return t ? json::Value(*t) : json::Value(); };
    json::Object device{{QStringLiteral("status"), esimEligibilityStatusWire(r.status)},
                        {QStringLiteral("confidence"), esimEligibilityConfidenceWire(r.confidence)},
                        {QStringLiteral("platform"), r.platform},
                        {QStringLiteral("os_version"), orNull(r.osVersion)},
                        {QStringLiteral("device_model"), orNull(r.deviceModel)},
                        {QStringLiteral("detection_method"), r.detectionMethod},
                        {QStringLiteral("checked_at"), at}};
    return json::Object{{QStringLiteral("device_esim_eligibility"), json::Value(std::move(device))}};
}

QString HttpFreePlanDecisionRepository::mapError(const HttpFailure& failure) {
    if (activation_http::isTransportFailure(failure)) return QStringLiteral("eligibility_network_error");
    const int status = failure.status();
    if (status == 401 || status == 403) return QStringLiteral("session_expired");
    if (status == 0 || status >= 500) return QStringLiteral("eligibility_network_error");
    return QStringLiteral("eligibility_unavailable");
}

QCoro::Task<FreePlanActivationDecision> HttpFreePlanDecisionRepository::prefetchDecision(DeviceEsimEligibilityResult result) {
    // Held by the coroutine itself, as the repository may be released while the request is
    // pending.
    std::shared_ptr<HttpClient> client = client_;
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/free-plan/eligibility");
        json::Value body(freePlanEligibilityRequestBody(result));
        reply = co_await client->post(path, std::move(body));
    } catch (const HttpFailure& e) {
        throw FreePlanEligibilityException(mapError(e));
    }
    const json::Value& body = reply.body;
    if (!body.isObject() || !(body[u"success"].isBool() && body[u"success"].toBool()) || !body[u"data"].isObject())
        throw FreePlanEligibilityException(QStringLiteral("eligibility_unavailable"));
    co_return FreePlanActivationDecision::fromJson(body[u"data"].toObject());
}

QCoro::Task<FreePlanActivationDecision> MockFreePlanDecisionRepository::prefetchDecision(DeviceEsimEligibilityResult result) {
    switch (result.status) {
        case EsimEligibilityStatus::supported:
            co_return FreePlanActivationDecision{FreePlanDecision::chooseEsimNumber, true, FreePlanCopy::supportedEsimMessage()};
        case EsimEligibilityStatus::unsupported:
            co_return FreePlanActivationDecision{FreePlanDecision::provideLocationOrAddress, false, FreePlanCopy::offlineLocationMessage()};
        case EsimEligibilityStatus::unknown:
            break;
    }
    co_return FreePlanActivationDecision{FreePlanDecision::provideLocationOrAddress, false, FreePlanCopy::unknownSafeMessage()};
}

QCoro::Task<> FreePlanPrefetchController::prefetch() {
    // A held decision blocks a new run. A failed run leaves one too, so a retry needs a reset or
    // another user first.
    if (inFlight_ || state().decision) co_return;
    // The controller may be destroyed while this coroutine waits, so after each await the token is
    // tested before a member is touched.
    std::weak_ptr<void> alive = aliveToken();
    const quint64 generation = generation_;
    inFlight_ = true;
    setState(FreePlanPrefetchState{FreePlanPrefetchPhase::checkingEsim, std::nullopt});
    // The pair lives in the coroutine's frame and keeps both services alive through the awaits.
    auto [esim, repository] = services_();
    DeviceEsimEligibilityResult result;
    try {
        auto checking = esim->check();
        result = co_await std::move(checking);
    } catch (...) {
        // Releases the guard so that a later call can try again.
        if (!alive.expired()) inFlight_ = false;
        throw;
    }
    if (alive.expired()) co_return;
    // Say user A started this run at generation 1. Sign-out makes it 2 and user B's sign-in 3, so
    // 1 != 3 drops the result and restarts for B.
    if (generation != generation_) co_return restartForCurrentUser();
    setState(FreePlanPrefetchState{FreePlanPrefetchPhase::sendingToBackendDecision, std::nullopt});
    FreePlanPrefetchState settled;
    try {
        auto asking = repository->prefetchDecision(std::move(result));
        FreePlanActivationDecision decision = co_await std::move(asking);
        settled = FreePlanPrefetchState{FreePlanPrefetchPhase::ready, std::move(decision)};
    } catch (...) {
        // A failed request still gives the screens a decision to go on with: location, no eSIM.
        // The phase marks it as the fallback.
        settled = FreePlanPrefetchState{FreePlanPrefetchPhase::failed, FreePlanActivationDecision::safeFallback()};
    }
    if (alive.expired()) co_return;
    // Signed out or another user meanwhile: this decision is not theirs.
    if (generation != generation_) co_return restartForCurrentUser();
    inFlight_ = false;
    setState(std::move(settled));
}

void FreePlanPrefetchController::restartForCurrentUser() {
    // Cleared first, since prefetch returns at once while a run is marked in flight.
    inFlight_ = false;
    if (!userId_ || state().decision) return;
    auto next = prefetch();
    Q_UNUSED(next);
}

void FreePlanPrefetchController::onAuthChanged(const AuthState*, const AuthState& next) {
    if (next.status == AuthStatus::unauthenticated) {
        reset();
        return;
    }
    if (next.status != AuthStatus::authenticated) return;
    if (!next.user || next.user->userId.isEmpty()) return;
    const QString id = next.user->userId;
    // A repeated sign-in event for the same user does nothing while a run is pending or a decision
    // is held.
    if (userId_ != id || (!state().decision && !inFlight_)) {
        if (userId_ != id) ++generation_;
        userId_ = id;
        // Also drops the former user's decision, which would otherwise make prefetch return at
        // once.
        setState(FreePlanPrefetchState{});
        if (inFlight_) return;  // the running one sees the new generation and starts again
        auto started = prefetch();
        Q_UNUSED(started);
    }
}

void FreePlanPrefetchController::reset() {
    userId_.reset();
    // inFlight_ is left as it is: a pending run finds the new generation when it resumes and
    // clears the flag itself.
    ++generation_;
    if (state().phase != FreePlanPrefetchPhase::idle || state().decision) setState(FreePlanPrefetchState{});
}

void FreePlanPrefetchController::ensurePrefetched() {
    if (state().decision || inFlight_) return;
    auto started = prefetch();
    Q_UNUSED(started);
}

std::shared_ptr<FreePlanPrefetchController> buildFreePlanPrefetchController(di::Ref& ref) {
    di::ProviderContainer* container = &ref.container();
    // The services are read anew for each prefetch, not when the controller is built. The
    // container is held by plain pointer and must still exist at that time.
    return std::make_shared<FreePlanPrefetchController>([container] {
        return std::make_pair(container->read(esimEligibilityServiceProvider), container->read(freePlanDecisionRepositoryProvider));
    });
}

namespace {

class FreePlanPrefetchService : public LongLivedService {
public:
    QString name() const override { return QStringLiteral("freePlanPrefetch"); }
    // Declared before the subscription: members are destroyed in reverse order, so the
    // subscription goes first and the controller after it.
    std::shared_ptr<FreePlanPrefetchController> controller;
    di::Subscription auth;
};

}  // namespace

std::shared_ptr<LongLivedService> buildFreePlanPrefetchService(di::Ref& ref) {
    auto service = std::make_shared<FreePlanPrefetchService>();
    service->controller = ref.watch(freePlanPrefetchControllerProvider.notifier);
    // The listener holds the controller weakly, so the subscription alone does not keep it alive;
    // an event after its end is ignored.
    std::weak_ptr<FreePlanPrefetchController> weak = service->controller;
    service->auth = ref.container().listen<AuthState>(
        authControllerProvider,
        [weak](const AuthState* previous, const AuthState& next) {
            if (auto c = weak.lock()) c->onAuthChanged(previous, next);
        },
        true);
    return service;
}

const di::Provider<std::shared_ptr<FreePlanDecisionRepository>> freePlanDecisionRepositoryProvider{
    "freePlanDecisionRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<FreePlanDecisionRepository> {
        // Only staging asks the server. Each other environment, prod included, gets the mock,
        // which decides from the device's eSIM status alone.
        if (ref.watch(appConfigProvider).env() == AppEnv::staging)
            return std::make_shared<HttpFreePlanDecisionRepository>(ref.watch(dioProvider));
        return std::make_shared<MockFreePlanDecisionRepository>();
    }};

const di::StateNotifierProvider<FreePlanPrefetchController> freePlanPrefetchControllerProvider{
    "freePlanPrefetchControllerProvider", buildFreePlanPrefetchController};
