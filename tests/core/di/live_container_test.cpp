#include <gtest/gtest.h>

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <memory>

#include "app/core/di/future_refresh.h"
#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/async_completion.h"
#include "support/run_task.h"

namespace {

using di::ProviderContainer;
using di::Ref;

int gLiveBuildsA = 0;
int gLiveBuildsB = 0;

const di::Provider<int> liveCountedA{"liveCountedA", [](Ref&) { return ++gLiveBuildsA; }};
const di::Provider<int> liveCountedB{"liveCountedB", [](Ref&) { return ++gLiveBuildsB; }};

TEST(LiveContainer, InvalidatesWhileItsContainerLivesAndNothingAfter) {
    gLiveBuildsA = gLiveBuildsB = 0;
    auto c = std::make_unique<ProviderContainer>();
    ASSERT_EQ(c->read(liveCountedA), 1);
    ASSERT_EQ(c->read(liveCountedB), 1);
    const di::LiveContainer live(*c);
    const di::LiveContainer copy = live;  // a step may hand it on by value
    EXPECT_EQ(live.get(), c.get());
    EXPECT_TRUE(bool(copy));

    live.invalidate(liveCountedB, liveCountedA);
    EXPECT_EQ(c->read(liveCountedA), 2);
    EXPECT_EQ(c->read(liveCountedB), 2);

    c.reset();
    // What GCC takes for a use after free is the check that the pointer is not handed out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    EXPECT_EQ(live.get(), nullptr);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_FALSE(bool(copy));
    live.invalidate(liveCountedA, liveCountedB);  // the container is gone: touches nothing
    EXPECT_EQ(gLiveBuildsA, 2);
    EXPECT_EQ(gLiveBuildsB, 2);

    const di::LiveContainer none(static_cast<ProviderContainer*>(nullptr));
    EXPECT_FALSE(bool(none));
    none.invalidate(liveCountedA);
}

// Loads only when the test opens the gate, which it does at its end so the load does not outlive it.
QCoro::Task<int> liveNeverLoads(net::SharedCompletion<int> gate) {
    co_return co_await gate.wait();
}

// A wait for a value whose limit passes after its container went gives nothing and reads
// nothing of the old container (valgrind sees the difference).
TEST(LiveContainer, ASettledWaitOutlivingItsContainerGivesNothing) {
    net::SharedCompletion<int> gate;
    di::FutureProvider<int> slow{"liveSlow", [gate](Ref&) { return liveNeverLoads(gate); }};
    auto c = std::make_unique<ProviderContainer>();
    auto waiting = test_support::startTask(di::settledFutureValue(*c, slow, 100));
    ASSERT_FALSE(waiting->done);
    c.reset();
    ASSERT_TRUE(test_support::spinUntil([&] { return waiting->done; }, 3000));
    EXPECT_FALSE(waiting->error);
    EXPECT_FALSE(waiting->value.value_or(std::optional<int>(7)).has_value());
    gate.complete(1);  // the late value lands on no container
}

}  // namespace
