#pragma once

// Small awaitables for the network layer: a result shared by many waiters, a lock that
// serialises asynchronous steps, and a time limit around a task.

#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace net {

// Completed once; every waiter (before or after completion) gets the same value.
template <class T>
class SharedCompletion {
public:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

    bool isDone() const { return state_->value.has_value(); }
    void complete(T value) {
        if (state_->value) return;
        state_->value = std::move(value);
        auto waiters = std::exchange(state_->waiters, {});
        for (auto h : waiters) h.resume();
    }

    struct Awaiter {
        std::shared_ptr<State> s;
        bool await_ready() const noexcept { return s->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { s->waiters.push_back(h); }
        T await_resume() const { return *s->value; }
    };
    Awaiter wait() const { return Awaiter{state_}; }
    bool sameAs(const SharedCompletion& other) const { return state_ == other.state_; }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A first-come, first-served lock for coroutines on one thread.
class AsyncMutex {
public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncMutex* m) : m_(m) {}
        Guard(Guard&& o) noexcept : m_(std::exchange(o.m_, nullptr)) {}
        Guard& operator=(Guard&& o) noexcept {
            if (this != &o) {
                release();
                m_ = std::exchange(o.m_, nullptr);
            }
            return *this;
        }
        ~Guard() { release(); }
        void release() {
            if (m_) std::exchange(m_, nullptr)->unlock();
        }

    private:
        AsyncMutex* m_ = nullptr;
    };

    struct Awaiter {
        AsyncMutex* m;
        bool await_ready() noexcept {
            if (m->locked_) return false;
            m->locked_ = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { m->waiters_.push_back(h); }
        Guard await_resume() noexcept { return Guard(m); }
    };
    // co_await lock() gives a Guard that unlocks when it goes.
    Awaiter lock() { return Awaiter{this}; }
    bool isLocked() const { return locked_; }

private:
    void unlock() {
        if (waiters_.empty()) {
            locked_ = false;
            return;
        }
        // Ownership passes straight to the next waiter; resume it from the event loop so
        // a long queue never grows the stack.
        auto next = waiters_.front();
        waiters_.pop_front();
        QTimer::singleShot(0, [next] { next.resume(); });
    }

    bool locked_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

namespace detail {
// The meeting point of a task and its time limit. GCC 12 loses a reference when a
// shared_ptr is handed by value to a coroutine here, so coroutines get a raw pointer and
// the race keeps itself alive (`keepAlive`) until the task has ended.
template <class T>
struct Race {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;  // the task ended (value or error)
    bool settled = false;   // the waiter was resumed
    std::coroutine_handle<> waiter;
    std::shared_ptr<Race> keepAlive;  // held while the task runs
    std::weak_ptr<Race> self;         // for the timer, which may fire after everything ended
    void settle() {
        if (settled || !waiter) return;
        settled = true;
        waiter.resume();
    }
};

// A plain function, so the last reference goes at a point the compiler handles normally.
template <class T>
void releaseRace(Race<T>* race) {
    std::shared_ptr<Race<T>> last = std::move(race->keepAlive);
}

template <class T>
QCoro::Task<> runInto(QCoro::Task<T> task, Race<T>* race) {
    try {
        race->value.emplace(co_await std::move(task));
    } catch (...) {
        race->error = std::current_exception();
    }
    race->finished = true;
    race->settle();
    releaseRace<T>(race);
}

template <class T>
struct RaceAwaiter {
    Race<T>* race;  // owned by the awaiting frame for as long as it waits
    int ms;
    bool await_ready() const noexcept { return race->finished; }
    void await_suspend(std::coroutine_handle<> h) {
        race->waiter = h;
        std::weak_ptr<Race<T>> weak = race->self;
        QTimer::singleShot(ms, [weak] {
            if (auto r = weak.lock()) r->settle();
        });
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits for `task` at most `ms` milliseconds: its value, nothing when the time ran out
// (the task goes on and its result is dropped), or its exception rethrown.
template <class T>
QCoro::Task<std::optional<T>> awaitWithin(QCoro::Task<T> task, int ms) {
    auto race = std::make_shared<detail::Race<T>>();
    race->self = race;
    race->keepAlive = race;
    detail::Race<T>* raw = race.get();
    detail::runInto<T>(std::move(task), raw);
    if (!raw->finished) co_await detail::RaceAwaiter<T>{raw, ms};
    raw->settled = true;
    if (!raw->finished) co_return std::nullopt;
    if (raw->error) std::rethrow_exception(raw->error);
    co_return std::optional<T>(std::move(raw->value));
}

// The same for a task without a value: true when it finished in time.
QCoro::Task<bool> awaitWithin(QCoro::Task<> task, int ms);

}  // namespace net
