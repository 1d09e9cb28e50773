#include "app/core/async/signal_within.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>

#include "tests/support/run_task.h"

using namespace std::chrono_literals;

class SignalWithinSender : public QObject {
    Q_OBJECT
public:
    void emitOne(int v) { Q_EMIT one(v); }
    // From another thread: the wait's receiver lives on this one, so the call is queued for it.
    void emitOneQueued(int v) {
        std::thread t([this, v] { Q_EMIT one(v); });
        t.join();
    }
Q_SIGNALS:
    void one(int value);
    void two(int value, const QString& text);
    void none();
};

namespace {

QCoro::Task<std::optional<int>> signalWithinAwaitOne(SignalWithinSender* sender, std::chrono::milliseconds limit,
                                                     std::shared_ptr<int> resumes) {
    async::SignalWithin wait(sender, &SignalWithinSender::one, limit);
    auto got = co_await wait;
    ++*resumes;
    co_return got;
}

struct SignalWithinRow {
    const char* name;
    std::chrono::milliseconds limit;
    // Before the wait starts: a timer due before the wait's own limit.
    std::function<std::unique_ptr<QTimer>(SignalWithinSender*)> before;
    // While the task waits; may delete the sender.
    std::function<void(std::unique_ptr<SignalWithinSender>&)> during;
    std::optional<int> expected;
    // After the wait ended: a late signal must find nobody.
    std::function<void(SignalWithinSender*)> after;
};

TEST(SignalWithin, EndsOnceWhicheverComesFirstAndALateSignalTouchesNothing) {
    const SignalWithinRow rows[] = {
        {"the signal before the limit gives its value", 1h, nullptr,
         [](auto& s) { QTimer::singleShot(0, s.get(), [p = s.get()] { p->emitOne(7); }); }, 7,
         [](SignalWithinSender* s) { s->emitOne(8); }},
        {"the limit, then the late signal direct", 1ms, nullptr, [](auto&) {}, std::nullopt,
         [](SignalWithinSender* s) { s->emitOne(8); }},
        {"the limit, then the late signal queued", 1ms, nullptr, [](auto&) {}, std::nullopt,
         [](SignalWithinSender* s) { s->emitOneQueued(8); }},
        // The signal is queued for the wait, then the limit ends it in the same pass of the
        // loop (both timers are due; the earlier fires first), before the queued call is
        // delivered: the call goes with the wait's receiver.
        {"the limit while the signal is queued", 1ms,
         [](SignalWithinSender* s) {
             auto t = std::make_unique<QTimer>();
             t->setSingleShot(true);
             t->setTimerType(Qt::PreciseTimer);
             QObject::connect(t.get(), &QTimer::timeout, s, [s] { s->emitOneQueued(8); });
             t->start(1ms);
             return t;
         },
         [](auto&) { std::this_thread::sleep_for(20ms); },
         std::nullopt, [](SignalWithinSender*) {}},
        {"the sender deleted while waiting ends the wait with nothing", 1h, nullptr,
         [](auto& s) { QTimer::singleShot(0, [&s] { s.reset(); }); }, std::nullopt, [](SignalWithinSender*) {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto sender = std::make_unique<SignalWithinSender>();
        auto resumes = std::make_shared<int>(0);
        const std::unique_ptr<QTimer> first = row.before ? row.before(sender.get()) : nullptr;
        auto out = test_support::startTask(signalWithinAwaitOne(sender.get(), row.limit, resumes));
        row.during(sender);
        ASSERT_TRUE(test_support::spinUntil([&] { return out->done; }, 5000));
        EXPECT_EQ(*out->value, row.expected);
        if (sender) row.after(sender.get());
        test_support::spinUntil([] { return false; }, 50);
        EXPECT_EQ(*resumes, 1);
    }
}

QCoro::Task<std::tuple<std::optional<std::tuple<int, QString>>, bool, bool>> signalWithinKinds(SignalWithinSender* s) {
    async::SignalWithin two(s, &SignalWithinSender::two, 1h);
    async::SignalWithin none(s, &SignalWithinSender::none, 1h);
    async::SignalWithin noneLate(s, &SignalWithinSender::none, 1ms);
    Q_EMIT s->two(3, QStringLiteral("three"));
    // Already come: no suspension.
    EXPECT_TRUE(two.ended());
    auto a = co_await two;
    const bool late = co_await noneLate;
    QTimer::singleShot(0, s, [s] { Q_EMIT s->none(); });
    const bool b = co_await none;
    co_return std::make_tuple(a, b, late);
}

TEST(SignalWithin, GivesEachSignalsArguments) {
    SignalWithinSender s;
    const auto [two, none, lateNone] = test_support::runTask(signalWithinKinds(&s));
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(std::get<0>(*two), 3);
    EXPECT_EQ(std::get<1>(*two), QStringLiteral("three"));
    EXPECT_TRUE(none);
    EXPECT_FALSE(lateNone);
}

// A coroutine whose frame the test destroys while it waits.
struct SignalWithinFrame {
    struct promise_type {
        SignalWithinFrame get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

SignalWithinFrame signalWithinWaitInFrame(SignalWithinSender* s, std::chrono::milliseconds limit, int* resumes) {
    async::SignalWithin wait(s, &SignalWithinSender::one, limit);
    co_await wait;
    ++*resumes;
}

TEST(SignalWithin, TheWaitingFrameDestroyedWhileWaitingLeavesNothingBehind) {
    SignalWithinSender s;
    int resumes = 0;
    SignalWithinFrame limitLater = signalWithinWaitInFrame(&s, 5ms, &resumes);
    SignalWithinFrame signalLater = signalWithinWaitInFrame(&s, 1h, &resumes);
    limitLater.handle.destroy();
    signalLater.handle.destroy();
    // Neither the limit nor the signal, direct or queued, reaches a destroyed frame.
    test_support::spinUntil([] { return false; }, 50);
    s.emitOne(1);
    s.emitOneQueued(2);
    test_support::spinUntil([] { return false; }, 50);
    EXPECT_EQ(resumes, 0);
}

SignalWithinFrame signalNextInFrame(SignalWithinSender* s, int* resumes, std::optional<int>* got) {
    async::NextSignal next(s, &SignalWithinSender::one);
    *got = co_await next;
    ++*resumes;
}

// A wait with no limit resumes from the loop, once however often the signal comes before, and a
// frame destroyed with its resumption on the way is not reached.
TEST(NextSignal, ResumesOnceFromTheLoopAndNeverAGoneFrame) {
    SignalWithinSender s;
    int resumes = 0;
    std::optional<int> got;
    SignalWithinFrame waits = signalNextInFrame(&s, &resumes, &got);
    s.emitOne(1);
    s.emitOne(2);
    EXPECT_EQ(resumes, 0);  // not inside the emit
    test_support::spinUntil([&] { return resumes > 0; }, 1000);
    s.emitOne(3);
    test_support::spinUntil([] { return false; }, 30);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(got, 1);
    waits.handle.destroy();

    SignalWithinFrame gone = signalNextInFrame(&s, &resumes, &got);
    s.emitOne(4);
    s.emitOneQueued(5);
    gone.handle.destroy();
    test_support::spinUntil([] { return false; }, 30);
    EXPECT_EQ(resumes, 1);
}

}  // namespace

#include "signal_within_test.moc"
