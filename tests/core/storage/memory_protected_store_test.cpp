/*
 * Checks the in-memory protected store that stands in for a real one in the other storage tests:
 * its round trip, its call log, and the failures and delay a test can inject.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/core/storage/memory_protected_store.h"
#include "tests/core/storage/run_task.h"

using Op = MemoryProtectedStore::Op;

TEST(MemoryProtectedStore, StoresReadsAndRemoves) {
    MemoryProtectedStore store;
    EXPECT_EQ(storage_test::run(store.read("k")), std::nullopt);
    storage_test::run(store.write("k", "v"));
    EXPECT_EQ(storage_test::run(store.read("k")), QString("v"));
    storage_test::run(store.remove("k"));
    storage_test::run(store.remove("k"));  // removing what is absent is no error
    EXPECT_FALSE(store.contains("k"));
    // Removing an absent key is logged like any other call, while contains leaves no entry.
    EXPECT_EQ(store.calls(), (QStringList{"read:k", "write:k", "read:k", "remove:k", "remove:k"}));
}

TEST(MemoryProtectedStore, InjectedFailuresAndDelay) {
    MemoryProtectedStore store;
    store.seed("a", "1");
    store.failOn(Op::Remove, "a");
    EXPECT_THROW(storage_test::run(store.remove("a")), ProtectedStoreError);
    EXPECT_EQ(store.value("a"), QString("1"));
    storage_test::run(store.remove("b"));  // other keys unaffected
    store.failAll();
    EXPECT_THROW(storage_test::run(store.read("a")), ProtectedStoreError);
    EXPECT_THROW(storage_test::run(store.write("a", "2")), ProtectedStoreError);
    store.clearFailures();
    store.setDelay(std::chrono::milliseconds(60));
    QElapsedTimer t;
    t.start();
    // Still "1": the failed write of "2" changed nothing.
    EXPECT_EQ(storage_test::run(store.read("a")), QString("1"));
    // The bound sits 10 ms under the 60 ms delay, so a timer firing slightly early still passes.
    EXPECT_GE(t.elapsed(), 50);
}
