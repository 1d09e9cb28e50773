#pragma once

// Drives coroutines on the test's event loop.

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace test_support {

// Turns the event loop until `done()` or the time limit (stretched by TEST_TIME_SCALE, which the
// memory checks set); true when done.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

template <class T>
struct TaskOutcome {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};
template <>
struct TaskOutcome<void> {
    bool done = false;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            out->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Starts a task now; the outcome fills in as the event loop turns.
template <class T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task) {
    auto out = std::make_shared<TaskOutcome<T>>();
    driveTask<T>(std::move(task), out);
    return out;
}

// Runs a task to its end and gives its value, rethrowing what it threw.
template <class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 5000) {
    auto out = startTask<T>(std::move(task));
    if (!spinUntil([&] { return out->done; }, timeoutMs)) {
        ADD_FAILURE() << "task did not finish within " << timeoutMs << " ms";
        throw std::runtime_error("task timed out");
    }
    if (out->error) std::rethrow_exception(out->error);
    if constexpr (!std::is_void_v<T>) return std::move(*out->value);
}

}  // namespace test_support
