#pragma once

#include <gtest/gtest.h>

#include "app/core/network/http_types.h"
#include "support/run_task.h"

// Runs a request that must fail and gives its failure (or a test failure and Unknown).
inline HttpFailure failureOf(QCoro::Task<HttpResponse> task) {
    try {
        test_support::runTask(std::move(task));
    } catch (const HttpFailure& f) {
        return f;
    }
    ADD_FAILURE() << "expected a failure";
    return HttpFailure(HttpFailure::Kind::Unknown, {}, std::nullopt, {});
}
