#include "app/core/network/async_completion.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "tests/support/run_task.h"

namespace {

QCoro::Task<int> asyncCompletionValueAfter(int ms, int value, std::shared_ptr<bool> finished) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    *finished = true;
    co_return value;
}

QCoro::Task<int> asyncCompletionThrowAfter(int ms) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    throw std::runtime_error("late failure");
}

QCoro::Task<> asyncCompletionVoidAfter(int ms, std::shared_ptr<bool> finished) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    *finished = true;
}

TEST(AwaitWithinTest, InTimeGivesTheValueAndALateTaskIsDroppedSafely) {
    auto early = std::make_shared<bool>(false);
    EXPECT_EQ(test_support::runTask(net::awaitWithin<int>(asyncCompletionValueAfter(5, 7, early), 500)), 7);

    // The task outlives the limit: nothing comes back, and its later end touches nothing freed.
    auto late = std::make_shared<bool>(false);
    EXPECT_EQ(test_support::runTask(net::awaitWithin<int>(asyncCompletionValueAfter(80, 9, late), 10)), std::nullopt);
    EXPECT_FALSE(*late);
    EXPECT_TRUE(test_support::spinUntil([&] { return *late; }, 2000));
    // The timer of an in-time answer fires later without effect.
    test_support::spinUntil([] { return false; }, 600);
}

TEST(AwaitWithinTest, ErrorsInTimeAreRethrownAndLateOnesAreDropped) {
    EXPECT_THROW(test_support::runTask(net::awaitWithin<int>(asyncCompletionThrowAfter(5), 500)), std::runtime_error);
    EXPECT_EQ(test_support::runTask(net::awaitWithin<int>(asyncCompletionThrowAfter(60), 10)), std::nullopt);
    test_support::spinUntil([] { return false; }, 150);
}

TEST(AwaitWithinTest, ManyLateTasksInARow) {
    auto count = std::make_shared<int>(0);
    for (int i = 0; i < 20; ++i) {
        auto flag = std::make_shared<bool>(false);
        EXPECT_FALSE(test_support::runTask(net::awaitWithin(asyncCompletionVoidAfter(30 + i, flag), 1)));
    }
    auto last = std::make_shared<bool>(false);
    EXPECT_TRUE(test_support::runTask(net::awaitWithin(asyncCompletionVoidAfter(1, last), 1000)));
    test_support::spinUntil([] { return false; }, 150);
}

}  // namespace
