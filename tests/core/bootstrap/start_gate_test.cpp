/*
 * Checks that work handed to the gate runs at once while it is open, and otherwise waits until the
 * last hold is gone. The gate is shared by the whole process, so both tests must leave it open.
 */
#include <gtest/gtest.h>

#include <QObject>

#include <memory>

#include "app/core/bootstrap/start_gate.h"

TEST(StartGate, WorkWaitsForEveryHoldAndRunsInOrder) {
    ASSERT_TRUE(start_gate::isOpen());
    QObject context;
    QStringList ran;
    start_gate::whenOpen(&context, [&] { ran << "open"; });
    EXPECT_EQ(ran, QStringList{"open"}) << "an open gate runs at once";

    auto first = std::make_unique<start_gate::Hold>();
    start_gate::Hold second;
    start_gate::whenOpen(&context, [&] { ran << "a"; });
    start_gate::whenOpen(&context, [&] { ran << "b"; });
    first->release();
    first->release();  // once only: the other hold still counts
    EXPECT_FALSE(start_gate::isOpen());
    EXPECT_EQ(ran.size(), 1);
    // Destroying a hold that was already released must not count again, or the gate would open
    // here while the second is still held.
    first.reset();
    EXPECT_EQ(ran.size(), 1);
    second.release();
    EXPECT_TRUE(start_gate::isOpen());
    EXPECT_EQ(ran, (QStringList{"open", "a", "b"}));
}

TEST(StartGate, WorkOfAContextThatIsGoneNeverRuns) {
    bool ran = false;
    {
        start_gate::Hold hold;  // released at the end of the scope, after the context
        auto context = std::make_unique<QObject>();
        start_gate::whenOpen(context.get(), [&] { ran = true; });
        // The context goes while the work is still waiting, so opening the gate afterwards must
        // drop it.
        context.reset();
    }
    EXPECT_TRUE(start_gate::isOpen());
    EXPECT_FALSE(ran);
}
