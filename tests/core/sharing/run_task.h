#pragma once

#include "support/run_task.h"

namespace sharing_test {

// Runs a task to its end on the event loop and gives its value, rethrowing what it threw.
template <class T>
T run(QCoro::Task<T> task, int timeoutMs = 5000) {
    return test_support::runTask<T>(std::move(task), timeoutMs);
}

}  // namespace sharing_test
