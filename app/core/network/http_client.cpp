/*
 * Runs a request through the request hooks, the network and then the reply or error hooks. The
 * verb methods build a request and hand it to send, which starts runChain; that calls transport
 * only if no request hook has settled the outcome. Reply and failure are kept in two optionals,
 * and whichever is filled selects the next stage. Options, interceptors and exchange sit in a Core
 * shared with the running requests.
 */
#include "app/core/network/http_client.h"

#include "app/core/network/money_write_interceptor.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/network/network_backend.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

std::optional<HttpFailure> unknownFailure(const HttpRequest& request, const char* what) {
    return HttpFailure(HttpFailure::Kind::Unknown, request, std::nullopt, QString::fromUtf8(what));
}

bool isHttpScheme(const QUrl& url) {
    const QString s = url.scheme();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

}  // namespace

// Each running chain holds its own shared pointer to this, so a client destroyed while a request
// is suspended takes neither the options nor the exchange with it.
struct HttpClient::Core {
    HttpOptions options;
    std::shared_ptr<HttpExchange> exchange;  // made by the first request
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors;
};

namespace {

QCoro::Task<HttpResponse> transport(std::shared_ptr<HttpClient::Core> core, HttpRequest req) {
    const QUrl url = req.uri(core->options.baseUrl);
    if (!url.isValid() || !isHttpScheme(url) || url.host().isEmpty())
        throw HttpFailure(HttpFailure::Kind::Unknown, req, std::nullopt, QStringLiteral("invalid request address"));
    // Also the bare client's: a client without interceptors sends no keyless money write either.
    MoneyWriteInterceptor::refuseKeylessMoneyWrite(req);
    // A keyed write is on disk before its bytes go: a program ended right after finds it.
    co_await moneyWriteLeaving(req);
    // The network library is loaded by the first request, not by the start; the process's
    // first request waits for the events already queued, among them the frame of the page
    // that sent it (a restored home's first requests, which no reply can answer before it).
    if (!networkBackendLoaded()) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Tested after the wait above, not before: several first requests can be waiting at once, and
    // the first to resume makes the exchange the others then reuse.
    if (!core->exchange) core->exchange = makeHttpExchange();
    const std::shared_ptr<HttpExchange> exchange = core->exchange;
    co_return co_await exchange->send(core->options, std::move(req));
}

QCoro::Task<HttpResponse> runChain(std::shared_ptr<HttpClient::Core> core, HttpRequest req) {
    // A copy, because the loops below suspend: an interceptor added meanwhile would otherwise
    // invalidate the iteration. It takes effect from the next request.
    const auto interceptors = core->interceptors;
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    bool replyHooks = true;
    bool errorHooks = true;

    // Request hooks.
    bool decided = false;
    for (const auto& ic : interceptors) {
        if (!ic->hasRequestHook()) continue;
        try {
            // The hook gets a copy, so if it throws, req still holds the last accepted version for
            // the failure.
            RequestStep step = co_await ic->onRequest(req);
            if (step.action == RequestStep::Action::Next) {
                req = std::move(step.request);
                continue;
            }
            // Anything but Next settles the request. With hooks A, B and C, a refusal by B skips
            // C's request hook and the network, and callFollowing decides whether the error hooks
            // run at all.
            decided = true;
            if (step.action == RequestStep::Action::Resolve) {
                response = std::move(step.response);
                replyHooks = step.callFollowing;
            } else {
                failure = std::move(step.failure);
                errorHooks = step.callFollowing;
            }
        } catch (const HttpFailure& f) {
            decided = true;
            failure = f;
        } catch (const std::exception& e) {
            decided = true;
            failure = unknownFailure(req, e.what());
        } catch (...) {
            decided = true;
            failure = unknownFailure(req, "request hook failed");
        }
        break;
    }

    // The network.
    if (!decided) {
        try {
            response = co_await transport(core, req);
        } catch (const HttpFailure& f) {
            // The exchange throws for a status outside 2xx, so a 401 from the network lands here
            // and goes to the error hooks, not the reply hooks.
            failure = f;
        } catch (const std::exception& e) {
            failure = unknownFailure(req, e.what());
        }
    }

    // Reply hooks.
    if (response && replyHooks) {
        // Starts at the first interceptor again, even when a later one resolved the request above.
        for (const auto& ic : interceptors) {
            if (!ic->hasResponseHook()) continue;
            try {
                ResponseStep step = co_await ic->onResponse(*response);
                if (step.action == ResponseStep::Action::Next) {
                    response = std::move(step.response);
                    continue;
                }
                if (step.action == ResponseStep::Action::Resolve) {
                    response = std::move(step.response);
                } else {
                    failure = std::move(step.failure);
                    // Must be emptied, or the check after this loop would return the reply the
                    // hook has just refused.
                    response.reset();
                    errorHooks = step.callFollowing;
                }
            } catch (const std::exception& e) {
                failure = unknownFailure(req, e.what());
                response.reset();
            } catch (...) {
                failure = unknownFailure(req, "reply hook failed");
                response.reset();
            }
            break;
        }
    }
    if (response) co_return std::move(*response);

    // Error hooks.
    if (failure && errorHooks) {
        for (const auto& ic : interceptors) {
            if (!ic->hasErrorHook()) continue;
            try {
                ErrorStep step = co_await ic->onError(*failure);
                if (step.action == ErrorStep::Action::Next) {
                    failure = std::move(step.failure);
                    continue;
                }
                // Returns at once, so a reply supplied by an error hook is not shown to the reply
                // hooks of this run.
                if (step.action == ErrorStep::Action::Resolve) co_return std::move(*step.response);
                failure = std::move(step.failure);
            } catch (const HttpFailure& f) {
                failure = f;
            } catch (const std::exception& e) {
                failure = unknownFailure(req, e.what());
            } catch (...) {
                failure = unknownFailure(req, "error hook failed");
            }
            break;
        }
    }
    // Reached with neither result when, for example, a hook resolves with an empty response: the
    // network was skipped, yet there is nothing to return. The caller still gets an HttpFailure.
    if (!failure) failure = unknownFailure(req, "request ended without a result");
    // The hooks above needed the headers as sent (token comparison, a retry that reuses
    // the authorization); the caller never gets them.
    failure->removeSessionHeaders();
    throw std::move(*failure);
}

// A body of nullopt means none at all, which differs from a JSON null: the exchange serializes a
// value that is present.
HttpRequest makeRequest(QByteArray method, QString path, std::optional<json::Value> body) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::create(HttpOptions options) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    core_->interceptors.push_back(std::move(interceptor));
}

const std::vector<std::shared_ptr<HttpInterceptor>>& HttpClient::interceptors() const { return core_->interceptors; }
const HttpOptions& HttpClient::options() const { return core_->options; }

// Passes core_ by value, so the returned task does not depend on this object staying alive.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) { return runChain(core_, std::move(request)); }

QCoro::Task<HttpResponse> HttpClient::get(QString path) { return send(makeRequest("GET", std::move(path), std::nullopt)); }
QCoro::Task<HttpResponse> HttpClient::post(QString path, json::Value body) {
    return send(makeRequest("POST", std::move(path), std::move(body)));
}
QCoro::Task<HttpResponse> HttpClient::put(QString path, json::Value body) {
    return send(makeRequest("PUT", std::move(path), std::move(body)));
}
QCoro::Task<HttpResponse> HttpClient::patch(QString path, json::Value body) {
    return send(makeRequest("PATCH", std::move(path), std::move(body)));
}
QCoro::Task<HttpResponse> HttpClient::del(QString path) { return send(makeRequest("DELETE", std::move(path), std::nullopt)); }
