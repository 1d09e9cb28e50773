/*
 * Puts a time limit on a task without a value by having it yield true, so no value means time ran
 * out.
 */
#include "app/core/network/async_completion.h"

namespace net {
namespace {
QCoro::Task<bool> finishedFlag(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}
}  // namespace

QCoro::Task<bool> awaitWithin(QCoro::Task<> task, int ms) {
    const std::optional<bool> done = co_await awaitWithin<bool>(finishedFlag(std::move(task)), ms);
    co_return done.has_value();
}
}  // namespace net
