#include "app/core/network/async_completion.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/run_task.h"

namespace {

// A task is late because its gate is still shut when the limit runs out, not because the
// machine happened to be quick: how busy it is (valgrind, two loaded cores) changes nothing.
struct Gate {
    std::shared_ptr<QTimer> timer = [] {
        auto t = std::make_shared<QTimer>();
        t->setSingleShot(true);
        t->start(std::chrono::hours(1));
        return t;
    }();
    void open() const { timer->start(0); }
};

// In time: ends at the next turn of the event loop, long before any limit used here.
QCoro::Task<int> asyncCompletionValueSoon(int value) {
    QTimer t;
    t.setSingleShot(true);
    t.start(0);
    co_await t;
    co_return value;
}

QCoro::Task<int> asyncCompletionValueAtGate(std::shared_ptr<QTimer> gate, int value, std::shared_ptr<bool> finished) {
    co_await *gate;
    *finished = true;
    co_return value;
}

QCoro::Task<int> asyncCompletionThrowSoon() {
    QTimer t;
    t.setSingleShot(true);
    t.start(0);
    co_await t;
    throw std::runtime_error("failure in time");
}

QCoro::Task<int> asyncCompletionThrowAtGate(std::shared_ptr<QTimer> gate) {
    co_await *gate;
    throw std::runtime_error("late failure");
}

QCoro::Task<> asyncCompletionVoidAtGate(std::shared_ptr<QTimer> gate, std::shared_ptr<bool> finished) {
    co_await *gate;
    *finished = true;
}

TEST(AwaitWithinTest, InTimeGivesTheValueAndALateTaskIsDroppedSafely) {
    EXPECT_EQ(test_support::runTask(net::awaitWithin<int>(asyncCompletionValueSoon(7), 1000)), 7);

    // The task outlives the limit: nothing comes back, and its later end touches nothing freed.
    const Gate gate;
    auto late = std::make_shared<bool>(false);
    EXPECT_EQ(test_support::runTask(net::awaitWithin<int>(asyncCompletionValueAtGate(gate.timer, 9, late), 10)), std::nullopt);
    EXPECT_FALSE(*late);
    gate.open();
    EXPECT_TRUE(test_support::spinUntil([&] { return *late; }, 5000));
    // The timer of the in-time answer fires later without effect.
    test_support::spinUntil([] { return false; }, 1100);
}

TEST(AwaitWithinTest, ErrorsInTimeAreRethrownAndLateOnesAreDropped) {
    EXPECT_THROW(test_support::runTask(net::awaitWithin<int>(asyncCompletionThrowSoon(), 1000)), std::runtime_error);
    const Gate gate;
    EXPECT_EQ(test_support::runTask(net::awaitWithin<int>(asyncCompletionThrowAtGate(gate.timer), 10)), std::nullopt);
    gate.open();
    test_support::spinUntil([] { return false; }, 150);
}

TEST(AwaitWithinTest, ManyLateTasksInARow) {
    const Gate gate;
    std::vector<std::shared_ptr<bool>> flags;
    for (int i = 0; i < 20; ++i) {
        flags.push_back(std::make_shared<bool>(false));
        EXPECT_FALSE(test_support::runTask(net::awaitWithin(asyncCompletionVoidAtGate(gate.timer, flags.back()), 1)));
    }
    const Gate soon;
    soon.open();
    auto last = std::make_shared<bool>(false);
    EXPECT_TRUE(test_support::runTask(net::awaitWithin(asyncCompletionVoidAtGate(soon.timer, last), 5000)));
    // The twenty late ones end after their callers gave up on them, touching nothing freed.
    gate.open();
    EXPECT_TRUE(test_support::spinUntil([&] {
        return std::all_of(flags.begin(), flags.end(), [](const auto& f) { return *f; });
    }, 5000));
}

}  // namespace
