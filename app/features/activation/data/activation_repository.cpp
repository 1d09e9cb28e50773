/*
 * Reads the activation state and turns a failed request or an unusable reply into an
 * ActivationException with a short code. The repository provider picks the HTTP or the mock source
 * by environment, and the state provider calls fetchState on whichever it gets. A refresh goes
 * through that same state provider.
 */
#include "app/features/activation/data/activation_repository.h"

#include "app/core/di/future_refresh.h"
#include "app/features/activation/data/activation_http.h"

QString HttpActivationRepository::mapError(const HttpFailure& failure) {
    if (activation_http::isTransportFailure(failure)) return QStringLiteral("activation_network_error");
    const int status = failure.status();
    if (status == 401 || status == 403) return QStringLiteral("session_expired");
    if (status == 404) return QStringLiteral("activation_unavailable");
    // Status 0 and server errors read as network trouble: 503 gives activation_network_error,
    // while 422 falls to the last line.
    if (status == 0 || status >= 500) return QStringLiteral("activation_network_error");
    return QStringLiteral("activation_unavailable");
}

QCoro::Task<ActivationState> HttpActivationRepository::fetchState() {
    // This copy sits in the coroutine's frame, so the client stays alive even if the repository is
    // released during the await.
    std::shared_ptr<HttpClient> client = client_;
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/activation/state");
        reply = co_await client->get(path);
    } catch (const HttpFailure& e) {
        throw ActivationException(mapError(e));
    }
    const json::Value& body = reply.body;
    // The flag must be a JSON true; 1 or the text "true" is refused.
    if (!body.isObject() || !(body[u"success"].isBool() && body[u"success"].toBool()) || !body[u"data"].isObject())
        throw ActivationException(QStringLiteral("activation_unavailable"));
    // A parsing or mapping error gets the same code as a malformed envelope, so callers handle one
    // exception type.
    try {
        co_return ActivationStateApiDto::fromJson(body[u"data"].toObject()).toDomain();
    } catch (const std::exception&) {
        throw ActivationException(QStringLiteral("activation_unavailable"));
    }
}

QCoro::Task<ActivationState> MockActivationRepository::fetchState() {
    ActivationState s;
    s.stage = ActivationStage::kycRequired;
    co_return s;
}

QCoro::Task<> refreshActivationState(di::ProviderContainer& container) {
    return di::refreshFuture(container, activationStateControllerProvider);
}

const di::Provider<std::shared_ptr<ActivationRepository>> activationRepositoryProvider{
    "activationRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ActivationRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpActivationRepository>(ref.watch(dioProvider));
        return std::make_shared<MockActivationRepository>();
    }};

const di::FutureProvider<ActivationState> activationStateControllerProvider{
    "activationStateControllerProvider",
    [](di::Ref& ref) -> QCoro::Task<ActivationState> { return ref.watch(activationRepositoryProvider)->fetchState(); }, true};
