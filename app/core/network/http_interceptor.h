#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

#include "app/core/network/http_types.h"

// What a request hook decided: pass the request on, answer it with a reply, or fail it.
struct RequestStep {
    enum class Action { Next, Resolve, Reject };
    Action action = Action::Next;
    HttpRequest request;
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    bool callFollowing = false;  // Resolve: run the reply hooks; Reject: run the error hooks

    static RequestStep next(HttpRequest r) { return {Action::Next, std::move(r), {}, {}, false}; }
    static RequestStep resolve(HttpResponse r, bool runReplyHooks = false) {
        return {Action::Resolve, {}, std::move(r), {}, runReplyHooks};
    }
    static RequestStep reject(HttpFailure f, bool runErrorHooks = false) {
        return {Action::Reject, {}, {}, std::move(f), runErrorHooks};
    }
};

struct ResponseStep {
    enum class Action { Next, Resolve, Reject };
    Action action = Action::Next;
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    bool callFollowing = false;  // Reject: run the error hooks

    static ResponseStep next(HttpResponse r) { return {Action::Next, std::move(r), {}, false}; }
    static ResponseStep resolve(HttpResponse r) { return {Action::Resolve, std::move(r), {}, false}; }
    static ResponseStep reject(HttpFailure f, bool runErrorHooks = false) {
        return {Action::Reject, {}, std::move(f), runErrorHooks};
    }
};

struct ErrorStep {
    enum class Action { Next, Resolve, Reject };
    Action action = Action::Next;
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;

    static ErrorStep next(HttpFailure f) { return {Action::Next, {}, std::move(f)}; }
    static ErrorStep resolve(HttpResponse r) { return {Action::Resolve, std::move(r), {}}; }
    static ErrorStep reject(HttpFailure f) { return {Action::Reject, {}, std::move(f)}; }
};

// One link of a client's chain. Request hooks and error hooks run in the order the
// interceptors were added; every hook ends in exactly one step, so nothing hangs. A hook
// that throws fails the request with an Unknown failure.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual bool hasRequestHook() const { return false; }
    virtual bool hasResponseHook() const { return false; }
    virtual bool hasErrorHook() const { return false; }
    virtual QCoro::Task<RequestStep> onRequest(HttpRequest request) { co_return RequestStep::next(std::move(request)); }
    virtual QCoro::Task<ResponseStep> onResponse(HttpResponse response) {
        co_return ResponseStep::next(std::move(response));
    }
    virtual QCoro::Task<ErrorStep> onError(HttpFailure failure) { co_return ErrorStep::next(std::move(failure)); }
};
