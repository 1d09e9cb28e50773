/*
 * Checks how a container builds, caches, rebuilds and disposes of provider values, first for plain
 * ints, then for families, state notifiers and futures. Factories pull their inputs through a Ref:
 * watch() ties the result to the input, so invalidating the input rebuilds it, while read() takes
 * the value once. Values live in the container, so two containers share providers but no results.
 * Tests steer factories through locals captured by reference: they change the local, invalidate,
 * then look at what readers and listeners got. Future tests must also run the event loop, because
 * their timers fire there.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "app/core/di/future_chain.h"
#include "app/core/di/provider_container.h"
#include "support/run_task.h"

namespace {

using di::ProviderContainer;
using di::Ref;

// Lives as long as the process and grows whenever any container runs baseProvider's own factory,
// so a test that checks it must zero it first.
int gBuilds = 0;

const di::Provider<int> baseProvider{"baseProvider", [](Ref&) {
                                         ++gBuilds;
                                         return 1;
                                     }};
const di::Provider<int> doubledProvider{"doubledProvider", [](Ref& ref) { return ref.watch(baseProvider) * 2; }};
// The offset of 100 tells a stale result from a fresh one: built on 1 it gives 101, and a rebuild
// on 5 would give 105.
const di::Provider<int> readOnlyProvider{"readOnlyProvider", [](Ref& ref) { return ref.read(baseProvider) + 100; }};

TEST(ProviderContainer, CreatesLazilyOnceAndCaches) {
    gBuilds = 0;
    ProviderContainer c;
    EXPECT_FALSE(c.exists(baseProvider));
    // Building the doubled value builds the base through watch(), 1 * 2 = 2. The read of the base
    // that follows is answered from the cache, so the build count stays at 1.
    EXPECT_EQ(c.read(doubledProvider), 2);
    EXPECT_EQ(c.read(baseProvider), 1);
    EXPECT_EQ(gBuilds, 1);
}

TEST(ProviderContainer, OverridesReplaceFactoryPerContainer) {
    // The override belongs to this container alone: here 21 * 2 = 42, while the other still runs
    // the real factory and gets 1 * 2 = 2.
    ProviderContainer a({baseProvider.overrideWithValue(21)});
    ProviderContainer b;
    EXPECT_EQ(a.read(doubledProvider), 42);
    EXPECT_EQ(b.read(doubledProvider), 2);
}

TEST(ProviderContainer, InvalidateRebuildsWatchersButNotReaders) {
    int value = 1;
    ProviderContainer c({baseProvider.overrideWith([&value](Ref&) { return value; })});
    EXPECT_EQ(c.read(doubledProvider), 2);
    EXPECT_EQ(c.read(readOnlyProvider), 101);
    // The container can't see this assignment; the cached results change only once the provider is
    // invalidated. Then the watcher gives 5 * 2 = 10.
    value = 5;
    c.invalidate(baseProvider);
    EXPECT_EQ(c.read(doubledProvider), 10);
    EXPECT_EQ(c.read(readOnlyProvider), 101);  // read() does not subscribe
}

TEST(ProviderContainer, ListenSeesPreviousAndNextInOrder) {
    int value = 1;
    ProviderContainer c({baseProvider.overrideWith([&value](Ref&) { return value; })});
    std::vector<std::pair<int, int>> heard;  // previous (-1 for none), next
    // The last argument asks for a call at once with the current value. There is no previous one
    // then, so the pointer is null and the pair is {-1, 2}.
    auto sub = c.listen<int>(
        doubledProvider, [&](const int* prev, const int& next) { heard.emplace_back(prev ? *prev : -1, next); },
        true);
    value = 3;
    // The rebuild and the call to the listener happen inside invalidate(). Put off until later,
    // the value 3 would already be overwritten by 4 and the pair {2, 6} would be lost.
    c.invalidate(baseProvider);
    value = 4;
    c.invalidate(baseProvider);
    sub.close();
    value = 9;
    c.invalidate(baseProvider);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{-1, 2}, {2, 6}, {6, 8}}));
}

TEST(ProviderContainer, CycleIsReportedNotOverflowed) {
    // Each of the two providers needs the other, so one link has to be a pointer filled in after
    // both exist. It must be set before the first read, which dereferences it. Being static, all
    // three can be used by lambdas that capture nothing.
    static di::Provider<int>* other = nullptr;
    static const di::Provider<int> selfish{"selfish", [](Ref& ref) { return ref.watch(*other); }};
    static di::Provider<int> loop{"loop", [](Ref& ref) { return ref.watch(selfish); }};
    other = &loop;
    ProviderContainer c;
    EXPECT_THROW(c.read(selfish), std::logic_error);
}

struct Tracked {
    std::shared_ptr<int> disposed;
};

TEST(ProviderContainer, AutoDisposeWhenLastListenerLeaves) {
    auto disposed = std::make_shared<int>(0);
    di::AutoDisposeProvider<int> query{"query", [disposed](Ref& ref) {
                                           ref.onDispose([disposed] { ++*disposed; });
                                           return ref.watch(baseProvider);
                                       }};
    ProviderContainer c;
    {
        auto s1 = c.listen<int>(query, [](const int*, const int&) {});
        auto s2 = c.listen<int>(query, [](const int*, const int&) {});
        // One of two listeners leaving is not enough to dispose. The second is never closed by
        // hand: its destructor ends the subscription, and disposal follows at once, without the
        // event loop.
        s1.close();
        EXPECT_EQ(*disposed, 0);
        EXPECT_TRUE(c.exists(query));
    }
    EXPECT_EQ(*disposed, 1);
    EXPECT_FALSE(c.exists(query));
    EXPECT_TRUE(c.exists(baseProvider));  // kept: not auto-dispose

    // A plain read keeps it only until the event loop turns.
    c.read(query);
    EXPECT_TRUE(c.exists(query));
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(query));
    // The plain read built the value anew and registered its clean-up again, so the count goes
    // from 1 to 2.
    EXPECT_EQ(*disposed, 2);
}

TEST(ProviderContainer, AutoDisposeKeptWhileAWatcherLives) {
    di::AutoDisposeProvider<int> inner{"inner", [](Ref&) { return 7; }};
    // Takes inner by reference, so inner has to outlive every build of outer.
    di::Provider<int> outer{"outer", [&inner](Ref& ref) { return ref.watch(inner); }};
    ProviderContainer c;
    EXPECT_EQ(c.read(outer), 7);
    // Runs the pending disposals now instead of waiting for the event loop. inner has no listener,
    // but the cached outer still watches it, and that keeps it.
    c.flushDisposals();
    EXPECT_TRUE(c.exists(inner));
    c.invalidate(outer);  // the watcher goes, and with it the last reason to keep inner
    c.flushDisposals();
    EXPECT_FALSE(c.exists(inner));
}

TEST(ProviderContainer, FamiliesKeyByArgumentAndOverrideWhole) {
    int builds = 0;
    const di::ProviderFamily<QString, int> label{"label", [&builds](Ref&, const int& n) {
                                                     ++builds;
                                                     return QString::number(n);
                                                 }};
    ProviderContainer c;
    EXPECT_EQ(c.read(label(3)), QStringLiteral("3"));
    EXPECT_EQ(c.read(label(3)), QStringLiteral("3"));
    EXPECT_EQ(c.read(label(4)), QStringLiteral("4"));
    // Equal arguments share one entry: 3 is built once and read twice, 4 is built once, two builds
    // for three reads.
    EXPECT_EQ(builds, 2);
    ProviderContainer o({label.overrideWith([](Ref&, const int& n) { return QStringLiteral("#%1").arg(n); })});
    EXPECT_EQ(o.read(label(4)), QStringLiteral("#4"));
}

// Holds an int that starts at 0. Changes go through setState(), which is how the providers that
// depend on it learn of them.
class Counter : public di::StateNotifier<int> {
public:
    Counter() : StateNotifier(0) {}
    void increment() { setState(state() + 1); }
};

// Gives two views of one object: read directly it yields the int state, and through .notifier the
// shared Counter whose methods change that state.
const di::StateNotifierProvider<Counter> counterProvider{"counterProvider",
                                                         [](Ref&) { return std::make_shared<Counter>(); }};
const di::Provider<QString> counterLabelProvider{
    "counterLabelProvider", [](Ref& ref) { return QStringLiteral("n=%1").arg(ref.watch(counterProvider)); }};

TEST(StateNotifierProvider, StateChangesRebuildDependentsAndNotify) {
    ProviderContainer c;
    QStringList heard;
    auto sub = c.listen<QString>(counterLabelProvider, [&](const QString*, const QString& s) { heard << s; }, true);
    // Each increment reaches the label before the call returns, so both steps are heard, not just
    // the last.
    c.read(counterProvider.notifier)->increment();
    c.read(counterProvider.notifier)->increment();
    EXPECT_EQ(c.read(counterProvider), 2);
    EXPECT_EQ(heard, (QStringList{"n=0", "n=1", "n=2"}));
}

TEST(StateNotifierProvider, InvalidatingTheNotifierStartsFresh) {
    ProviderContainer c;
    c.read(counterProvider.notifier)->increment();
    EXPECT_EQ(c.read(counterLabelProvider), QStringLiteral("n=1"));
    c.invalidate(counterProvider.notifier);
    EXPECT_EQ(c.read(counterLabelProvider), QStringLiteral("n=0"));
    // The notifier is read again because invalidating replaced the Counter. The label must now
    // follow the new object: 0 + 1 gives n=1, not the 2 that the old one would reach.
    c.read(counterProvider.notifier)->increment();
    EXPECT_EQ(c.read(counterLabelProvider), QStringLiteral("n=1"));
}

// Yields the value after ms milliseconds, or fails then if the value is negative. The arguments
// are copies and the timer is a local of the coroutine, so all of them last through the wait.
QCoro::Task<int> delayed(int value, int ms) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    if (value < 0) throw std::runtime_error("negative");
    co_return value;
}

// Callers check what they waited for themselves.
void spinUntil(const std::function<bool()>& done, int ms = 500) { (void)QTest::qWaitFor(done, ms); }

TEST(FutureProvider, LoadsThenKeepsPreviousDataWhileReloading) {
    int next = 5;
    di::FutureProvider<int> future{"future", [&next](Ref&) { return delayed(next, 5); }};
    ProviderContainer c;
    std::vector<QString> phases;
    auto sub = c.listen<di::AsyncValue<int>>(
        future,
        [&](const di::AsyncValue<int>*, const di::AsyncValue<int>& v) {
            // Writes phase and held data as one text, with -1 for no data. Reloading after 5 gives
            // "loading:5", so the old value is still there; the failure then gives "error:-1".
            phases.push_back(QStringLiteral("%1:%2").arg(v.isLoading() ? "loading" : v.hasError() ? "error" : "data")
                                 .arg(v.hasData() ? *v.data() : -1));
        },
        true);
    spinUntil([&] { return !c.read(future).isLoading(); });
    next = -1;
    c.invalidate(future);
    spinUntil([&] { return !c.read(future).isLoading(); });
    EXPECT_EQ(phases, (std::vector<QString>{"loading:-1", "data:5", "loading:5", "error:-1"}));
    EXPECT_EQ(c.read(future).errorMessage(), QStringLiteral("negative"));
}

TEST(FutureProvider, ResultOfASupersededBuildIsDropped) {
    int next = 1;
    int delay = 40;
    di::FutureProvider<int> future{"future2", [&](Ref&) { return delayed(next, delay); }};
    ProviderContainer c;
    auto sub = c.listen<di::AsyncValue<int>>(future, [](const auto*, const auto&) {});
    // The first build has already started with 1 and 40 ms, copied into its task. These changes
    // reach only the build that invalidate() starts, with 2 and 1 ms.
    next = 2;
    delay = 1;
    c.invalidate(future);  // the slow first build must not overwrite the second
    // The condition is never true, so this runs the event loop for the full 100 ms, long enough
    // for both the 1 ms and the 40 ms timer to fire.
    spinUntil([&] { return false; }, 100);
    ASSERT_TRUE(c.read(future).hasData());
    EXPECT_EQ(*c.read(future).data(), 2);
}

TEST(FutureProvider, DisposedContainerIgnoresLateResult) {
    di::FutureProvider<int> future{"future3", [](Ref&) { return delayed(1, 5); }};
    {
        ProviderContainer c;
        // Starts the 5 ms task; the container is then destroyed while the task still waits.
        c.read(future);
    }
    spinUntil([] { return false; }, 50);  // must not touch the dead container
    SUCCEED();
}

}  // namespace

// Has no co_await, and a QCoro task starts running when called, so it is finished on return. A
// throw is kept in the task and doesn't reach the caller directly.
QCoro::Task<int> answeredAtOnce(int value) {
    if (value < 0) throw std::runtime_error("refused at once");
    co_return value;
}

TEST(FutureProvider, TaskThatNeverWaitsGivesItsResultAsTheFirstValue) {
    // Such a task ends while the provider is still being built; it must not stay loading.
    di::FutureProvider<int> ready{"futureReady", [](Ref&) { return answeredAtOnce(7); }};
    di::FutureProvider<int> refused{"futureRefused", [](Ref&) { return answeredAtOnce(-1); }};
    ProviderContainer c;
    // No event loop runs in this test, so the result has to be there on the first read.
    ASSERT_TRUE(c.read(ready).hasData());
    EXPECT_EQ(*c.read(ready).data(), 7);
    EXPECT_TRUE(c.read(refused).hasError());
    EXPECT_FALSE(c.read(refused).isLoading());
}

// A future that needs another future's value waits for it, follows its answer and its
// failure, and a container that goes while it waits leaves nothing behind.
TEST(FutureProvider, ChainedFutureFollowsItsUpstream) {
    int next = 3;
    bool fail = false;
    di::FutureProvider<int> upstream{"chainUp", [&](Ref&) { return delayed(fail ? -1 : next, 5); }};
    int builds = 0;
    // An ordinary function that returns a task, not a coroutine. Each build looks at upstream
    // afresh: while no settled value is there it passes on the task from pendingOn(), otherwise it
    // answers at once, 3 * 10 = 30.
    di::FutureProvider<int> downstream{"chainDown", [&](Ref& ref) -> QCoro::Task<int> {
                                           ++builds;
                                           const auto& up = ref.watch(upstream);
                                           if (auto pending = di::pendingOn<int>(ref, up)) return std::move(*pending);
                                           return di::readyTask(*up.valueOrNull() * 10);
                                       }};
    {
        ProviderContainer c;
        auto s = c.listen<di::AsyncValue<int>>(downstream, [](auto*, auto&) {});
        EXPECT_TRUE(c.read(downstream).isLoading());
        ASSERT_TRUE(test_support::spinUntil([&] { return c.read(downstream).hasData(); }));
        EXPECT_EQ(*c.read(downstream).valueOrNull(), 30);

        next = 4;
        c.invalidate(upstream);
        EXPECT_TRUE(c.read(downstream).isLoading());
        EXPECT_EQ(*c.read(downstream).valueOrNull(), 30);  // the old value stays while it reloads
        ASSERT_TRUE(test_support::spinUntil([&] { return !c.read(downstream).isLoading(); }));
        EXPECT_EQ(*c.read(downstream).valueOrNull(), 40);

        fail = true;
        c.invalidate(upstream);
        ASSERT_TRUE(test_support::spinUntil([&] { return !c.read(downstream).isLoading(); }));
        EXPECT_TRUE(c.read(downstream).hasError());
        fail = false;
        c.invalidate(upstream);  // goes while both wait
    }
    // Taken after the container went with both futures waiting. The 20 ms that follow outlast the
    // 5 ms timer, so a late result that still started a build would show in the count.
    const int before = builds;
    QTest::qWait(20);
    EXPECT_EQ(builds, before);
}
