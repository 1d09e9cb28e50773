/*
 * Holds back requests that the route lookup calls money exits until the user's authorization is in
 * their headers. onRequest is no coroutine itself: it decides at once and returns the task of
 * passOn, refuse or authorize, and only the last one waits for the prompt. The authorizer is read
 * anew for each exit that needs a prompt, so one installed later serves the next request.
 */
#include "app/core/network/money_exit_interceptor.h"

#include "app/core/network/money_write_transport.h"

namespace {
QCoro::Task<RequestStep> passOn(HttpRequest request) { co_return RequestStep::next(std::move(request)); }
// The false keeps the error hooks from running for a refusal.
QCoro::Task<RequestStep> refuse(HttpFailure failure) { co_return RequestStep::reject(std::move(failure), false); }

MoneyExitAuthorizer& slot() {
    // Built on first use, so it does not depend on the order in which other statics are set up.
    static MoneyExitAuthorizer authorizer;
    return authorizer;
}
}  // namespace

// Gives a copy, so clearing or replacing the slot while a prompt is open does not destroy the
// authorizer that is running.
MoneyExitAuthorizer MoneyExitAuthorizerSlot::current() { return slot(); }
void MoneyExitAuthorizerSlot::install(MoneyExitAuthorizer authorizer) { slot() = std::move(authorizer); }
void MoneyExitAuthorizerSlot::clear() { slot() = nullptr; }

MoneyExitInterceptor::MoneyExitInterceptor(ReadAuthorizer readAuthorizer, RouteLookup lookup)
    : readAuthorizer_(std::move(readAuthorizer)), lookup_(std::move(lookup)) {
    // Without a table nothing counts as a money exit (the root passes the modules' rows).
    if (!lookup_) lookup_ = [](const QByteArray&, const QString&) { return std::optional<MoneyExit>(); };
}

QCoro::Task<RequestStep> MoneyExitInterceptor::onRequest(HttpRequest request) {
    QUrl uri = request.uri(baseUrl_);
    // Only the encoded path is looked up: the query plays no part, and a "%2F" inside an id does
    // not split it into two segments.
    const std::optional<MoneyExit> exit = lookup_(request.method, uri.path(QUrl::FullyEncoded));
    if (!exit) return passOn(std::move(request));
    // Money leaves exactly as often as the flow sends it, never re-sent by the network layer.
    markMoneyWrite(request);
    // A request that brings its own authorization is not prompted for again, but it has already
    // been marked as a money write above.
    if (request.headers.contains(kHeader)) return passOn(std::move(request));
    MoneyExitAuthorizer authorizer = readAuthorizer_ ? readAuthorizer_() : MoneyExitAuthorizer();
    // No one to ask: the exit fails closed, as a cancelled prompt, and nothing is sent.
    if (!authorizer) {
        noteMoneyWriteStopped(request);
        return refuse(cancelledFailure(request, uri));
    }
    return authorize(std::move(authorizer), *exit, std::move(request), std::move(uri));
}

// Static and with all its parameters by value: they live in the coroutine, so a long prompt does
// not depend on the interceptor still being there.
QCoro::Task<RequestStep> MoneyExitInterceptor::authorize(MoneyExitAuthorizer authorizer, MoneyExit exit,
                                                         HttpRequest request, QUrl uri) {
    std::optional<QString> answer;
    try {
        answer = co_await authorizer(exit.action, exit.targetId);
    } catch (...) {
        answer.reset();  // a failed prompt counts as no answer
    }
    // An empty text counts as a cancelled prompt, so the header is never sent empty.
    if (!answer || answer->isEmpty()) {
        noteMoneyWriteStopped(request);
        co_return RequestStep::reject(cancelledFailure(request, uri), false);
    }
    request.headers.set(kHeader, answer->toUtf8());
    co_return RequestStep::next(std::move(request));
}

// Shaped like a server's reply, so callers handle it as one: status() gives 428 and body() has the
// code both at the top level and under "error". rawBody is made from body, which keeps the two in
// step.
HttpFailure MoneyExitInterceptor::cancelledFailure(const HttpRequest& request, const QUrl& uri) {
    const QString code = QStringLiteral("ACTION_AUTHORIZATION_CANCELLED");
    HttpResponse reply;
    reply.status = 428;
    reply.body = json::Object{{QStringLiteral("success"), false},
                              {QStringLiteral("error"), json::Object{{QStringLiteral("code"), code}}},
                              {QStringLiteral("code"), code}};
    reply.rawBody = json::serialize(reply.body);
    reply.request = request;
    reply.uri = uri;
    return HttpFailure(HttpFailure::Kind::BadResponse, request, std::move(reply),
                       QStringLiteral("action authorization cancelled"));
}
