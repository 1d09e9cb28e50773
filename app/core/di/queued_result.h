#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace di {

// A result that its owner sets once and coroutines await. Waiters are resumed from the
// event loop (a queued call), never from inside the code that sets the result, so an
// owner may set it from its destructor (a window closing) without running the awaiting
// screen code inside that destruction. Awaiting outlives the owner: the state is shared.
template <class T>
class QueuedResult {
    struct State {
        bool set = false;
        T value{};
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> s) : state_(std::move(s)) {}
        bool await_ready() const noexcept { return !state_ || state_->set; }
        void await_suspend(std::coroutine_handle<> h) { state_->waiters.push_back(h); }
        T await_resume() { return state_ ? state_->value : T{}; }

    private:
        std::shared_ptr<State> state_;
    };

    // The first call wins; later ones are ignored.
    void set(T value) {
        if (state_->set) return;
        state_->set = true;
        state_->value = std::move(value);
        auto waiters = std::move(state_->waiters);
        state_->waiters.clear();
        QCoreApplication* app = QCoreApplication::instance();
        for (std::coroutine_handle<> h : waiters) {
            if (app)
                QMetaObject::invokeMethod(app, [h] { h.resume(); }, Qt::QueuedConnection);
            else
                h.resume();  // no event loop to wait for
        }
    }
    bool isSet() const { return state_->set; }
    const T& value() const { return state_->value; }

    Awaiter wait() const { return Awaiter(state_); }
    // An awaiter for an owner that is already gone: ready at once with T{}.
    static Awaiter none() { return Awaiter(nullptr); }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace di
