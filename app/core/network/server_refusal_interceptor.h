#pragma once

#include "app/core/network/http_interceptor.h"
#include "app/core/network/server_refusals.h"

// Teaches ServerRefusals the texts of every refusal that the retry did not resolve.
class ServerRefusalInterceptor : public HttpInterceptor {
public:
    bool hasErrorHook() const override { return true; }
    QCoro::Task<ErrorStep> onError(HttpFailure failure) override {
        ServerRefusals::rememberResponse(failure.response() ? &*failure.response() : nullptr);
        co_return ErrorStep::next(std::move(failure));
    }
};
