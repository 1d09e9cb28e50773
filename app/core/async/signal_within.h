#pragma once

// The one way to await a signal with a time limit.
//
// QCoro 0.8's qCoro(sender, &Signal, limit) ties its connection to the sender: when the limit
// ends the wait and the awaiting frame is gone, a signal that comes later runs on the freed
// frame. Here the connection and the limit belong to a receiver owned by the wait itself: the
// first of them to come disconnects both before the waiter resumes, and when the wait goes its
// receiver goes with it, taking any queued call still on its way. A late signal, direct or
// queued, then finds nobody.
//
//   async::SignalWithin finished(job, &Job::finished, limit);   // listens from here on
//   job->start();                                               // may finish at once
//   if (!co_await finished) ...                                 // the limit passed first
//
// co_await gives the signal's argument in a std::optional (a std::tuple of them when there are
// several; a bool for a signal without one), empty when the limit passed or the sender went
// first. One co_await for each wait.
//
// A wait with no limit is async::NextSignal: like qCoro(sender, &Signal) the waiter resumes from
// the event loop, never inside the emit, but the resumption is queued for the wait's own
// receiver. QCoro 0.8 queues one call for each emit, all on the awaiter: a signal that comes
// twice before the waiter resumes resumes it again, or runs on its freed frame.
//
//   while (busy) {
//       async::NextSignal changed(record, &Record::changed);
//       co_await changed;
//   }

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace async {

namespace detail {

template <class... A>
struct SignalResult {
    using Value = std::tuple<std::decay_t<A>...>;
    using Type = std::optional<Value>;
    template <class... B>
    static Value make(B&&... b) { return Value(std::forward<B>(b)...); }
    static Type take(std::optional<Value>& v, bool) { return std::move(v); }
};
template <class A>
struct SignalResult<A> {
    using Value = std::decay_t<A>;
    using Type = std::optional<Value>;
    template <class B>
    static Value make(B&& b) { return Value(std::forward<B>(b)); }
    static Type take(std::optional<Value>& v, bool) { return std::move(v); }
};
template <>
struct SignalResult<> {
    using Value = bool;
    using Type = bool;
    static Value make() { return true; }
    static Type take(std::optional<Value>&, bool came) { return came; }
};

template <class Signal>
struct SignalTraits;
template <class C, class R, class... A>
struct SignalTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = SignalResult<A...>;
};

}  // namespace detail

template <class Sender, class Signal>
class SignalWithin {
    using Result = typename detail::SignalTraits<Signal>::Result;
    using Value = typename Result::Value;

public:
    SignalWithin(Sender* sender, Signal signal, std::chrono::milliseconds limit) : SignalWithin(sender, signal, limit, true) {}
    SignalWithin(SignalWithin&&) noexcept = default;
    SignalWithin& operator=(SignalWithin&&) = delete;
    SignalWithin(const SignalWithin&) = delete;
    SignalWithin& operator=(const SignalWithin&) = delete;

    // Whether the wait has ended (the signal came, the limit passed or the sender went).
    bool ended() const { return s_->ended; }

private:
    struct State;

public:
    // A plain pointer to the state, which the wait keeps for as long as the co_await lasts.
    struct Awaiter {
        State* s;
        bool await_ready() const noexcept { return s->ended; }
        void await_suspend(std::coroutine_handle<> h) noexcept { s->waiter = h; }
        typename Result::Type await_resume() { return Result::take(s->value, s->value.has_value()); }
    };
    Awaiter operator co_await() & noexcept { return Awaiter{s_.get()}; }
    Awaiter operator co_await() && noexcept { return Awaiter{s_.get()}; }

protected:
    // Unlimited, the signal resumes the waiter from the event loop.
    SignalWithin(Sender* sender, Signal signal, std::chrono::milliseconds limit, bool limited) : s_(std::make_unique<State>()) {
        State* s = s_.get();
        if (!sender) {
            s->ended = true;
            return;
        }
        s->signal = QObject::connect(sender, signal, &s->receiver, [s, limited](auto&&... args) {
            s->value.emplace(Result::make(std::forward<decltype(args)>(args)...));
            if (limited) s->end();
            else s->endLater();
        });
        // A sender that goes ends the wait with nothing, from the event loop: the waiter never
        // resumes inside the sender's destructor.
        s->destroyed = QObject::connect(sender, &QObject::destroyed, &s->receiver, [s] { s->endLater(); });
        if (!limited) return;
        s->timer.setSingleShot(true);
        QObject::connect(&s->timer, &QTimer::timeout, &s->receiver, [s] { s->end(); });
        s->timer.start(limit);
    }

private:
    struct State {
        // Every connection of the wait has it as its context: when the state goes, they go,
        // and so does any call already queued for it.
        QObject receiver;
        QTimer timer;
        QMetaObject::Connection signal;
        QMetaObject::Connection destroyed;
        std::optional<Value> value;
        bool ended = false;
        std::coroutine_handle<> waiter;

        bool stop() {
            if (ended) return false;
            ended = true;
            QObject::disconnect(signal);
            QObject::disconnect(destroyed);
            timer.stop();
            return true;
        }
        // Nothing touches the state after the waiter resumes: the wait, and the state with it,
        // may be gone by the time resume() returns.
        void resume() {
            if (auto h = std::exchange(waiter, {})) h.resume();
        }
        void end() {
            if (stop()) resume();
        }
        // A queued call of the receiver: it goes with the wait if the wait goes first.
        void endLater() {
            if (stop()) QMetaObject::invokeMethod(&receiver, [this] { resume(); }, Qt::QueuedConnection);
        }
    };
    std::unique_ptr<State> s_;
};

template <class Sender, class Signal>
SignalWithin(Sender*, Signal, std::chrono::milliseconds) -> SignalWithin<Sender, Signal>;

// The next signal, with no limit (see above). Listens from its construction.
template <class Sender, class Signal>
class NextSignal : public SignalWithin<Sender, Signal> {
public:
    NextSignal(Sender* sender, Signal signal) : SignalWithin<Sender, Signal>(sender, signal, {}, false) {}
};

template <class Sender, class Signal>
NextSignal(Sender*, Signal) -> NextSignal<Sender, Signal>;

}  // namespace async
