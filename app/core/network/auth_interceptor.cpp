/*
 * Puts the stored session token on outgoing requests and, when a reply is a 401, tries to renew
 * the session and send the request once more. Both hooks hand copies of the shared pointers to
 * coroutines that work from those parameters alone. An error passes first through the eligibility
 * check, then a comparison of tokens, then a refresh if still needed, and ends either resolved
 * with the new reply or passed on as a failure.
 */
#include "app/core/network/auth_interceptor.h"

#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/http_client.h"
#include "app/core/network/token_refresher.h"
#include "app/core/storage/session_storage.h"

namespace {

const QString kAuthPrefix = QStringLiteral("/api/v1/auth/");

QCoro::Task<QString> storedToken(std::shared_ptr<SessionStorage> storage) {
    try {
        const std::optional<QString> token = co_await storage->readToken();
        co_return token.value_or(QString());
    } catch (...) {
        // An unreadable store sends the request without a token; the server decides.
        co_return QString();
    }
}

}  // namespace

AuthInterceptor::AuthInterceptor(std::shared_ptr<SessionStorage> storage, std::shared_ptr<TokenRefresher> refresher,
                                 std::shared_ptr<ForcedLogoutSignal> forcedLogout, std::weak_ptr<HttpClient> client)
    : storage_(std::move(storage)),
      refresher_(std::move(refresher)),
      forcedLogout_(std::move(forcedLogout)),
      client_(std::move(client)) {}

QCoro::Task<RequestStep> AuthInterceptor::onRequest(HttpRequest request) {
    return addToken(storage_, client_, std::move(request));
}

QCoro::Task<RequestStep> AuthInterceptor::addToken(std::shared_ptr<SessionStorage> storage,
                                                   std::weak_ptr<HttpClient> client, HttpRequest request) {
    // The session token goes only to the API's own origin, never to an absolute URL
    // elsewhere that a reply handed out.
    if (auto c = client.lock()) {
        const QString base = c->options().baseUrl;
        if (!isSameOrigin(request.uri(base), QUrl(base))) co_return RequestStep::next(std::move(request));
    }
    // Read for each request, so a resend through the client picks up the token a refresh has just
    // stored.
    const QString token = co_await storedToken(storage);
    if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
    co_return RequestStep::next(std::move(request));
}

bool AuthInterceptor::shouldAttemptRefresh(const HttpFailure& failure) {
    if (!failure.response() || failure.response()->status != 401) return false;
    const HttpRequest& request = failure.request();
    // The path as the caller gave it, and the address it reached: a sign-in, code, PIN,
    // refresh or sign-out call is never refreshed however it was written.
    if (request.path.startsWith(kAuthPrefix)) return false;
    // Decoding matters here: an address spelled "/api/v1/%61uth/x" reads as "/api/v1/auth/x" and
    // is still excluded.
    if (failure.response()->uri.path(QUrl::FullyDecoded).startsWith(kAuthPrefix)) return false;
    // A resend carries this mark, so its own 401 is passed on instead of starting another refresh
    // and looping.
    return !request.extras.value(QString::fromLatin1(kRetriedExtra)).toBool();
}

QCoro::Task<ErrorStep> AuthInterceptor::onError(HttpFailure failure) {
    return handle(storage_, refresher_, forcedLogout_, client_, std::move(failure));
}

QCoro::Task<ErrorStep> AuthInterceptor::handle(std::shared_ptr<SessionStorage> storage,
                                               std::shared_ptr<TokenRefresher> refresher,
                                               std::shared_ptr<ForcedLogoutSignal> forcedLogout,
                                               std::weak_ptr<HttpClient> client, HttpFailure failure) {
    if (!shouldAttemptRefresh(failure)) co_return ErrorStep::next(std::move(failure));

    const QByteArray sentWith = failure.request().headers.value("Authorization").value_or(QByteArray());
    const QString token = co_await storedToken(storage);
    // If the request left with token A and the store now holds B, another call has already renewed
    // the session, so B is tried without a refresh. An empty store or an unchanged token goes on
    // to the refresh.
    if (!token.isEmpty() && sentWith != "Bearer " + token.toUtf8()) {
        // The session was refreshed after this request left.
        co_return co_await retry(client, std::move(failure));
    }

    const RefreshOutcome outcome = co_await refresher->refresh();
    switch (outcome) {
    case RefreshOutcome::success: co_return co_await retry(client, std::move(failure));
    case RefreshOutcome::rejected:
        // Only a rejected refresh ends the session; a transient or cancelled one leaves it alone
        // and just reports the original 401.
        forcedLogout->trigger();
        co_return ErrorStep::next(std::move(failure));
    case RefreshOutcome::transient:
    case RefreshOutcome::cancelled: break;
    }
    co_return ErrorStep::next(std::move(failure));
}

// The request is copied out of the failure, which stays whole to be returned if the client is gone
// or the resend throws something other than an HttpFailure.
QCoro::Task<ErrorStep> AuthInterceptor::retry(std::weak_ptr<HttpClient> client, HttpFailure failure) {
    auto c = client.lock();
    if (!c) co_return ErrorStep::next(std::move(failure));
    HttpRequest again = failure.request();
    again.extras.insert(QString::fromLatin1(kRetriedExtra), true);
    try {
        HttpResponse reply = co_await c->send(std::move(again));
        co_return ErrorStep::resolve(std::move(reply));
    } catch (const HttpFailure& second) {
        // The second failure replaces the first, so the caller sees what the resend met, such as a
        // 409 instead of the old 401.
        co_return ErrorStep::next(second);
    } catch (...) {
    }
    co_return ErrorStep::next(std::move(failure));
}
