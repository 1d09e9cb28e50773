#pragma once

// Broadcast streams and an observable value for the chat services: every current listener
// hears each event; nothing is replayed to later ones. Delivery is synchronous.

#include <functional>
#include <map>
#include <memory>
#include <utility>

// Closing (or destroying) it stops the callbacks.
class StreamSubscription {
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::function<void()> close) : close_(std::move(close)) {}
    StreamSubscription(StreamSubscription&& o) noexcept : close_(std::exchange(o.close_, nullptr)) {}
    StreamSubscription& operator=(StreamSubscription&& o) noexcept {
        if (this != &o) {
            cancel();
            close_ = std::exchange(o.close_, nullptr);
        }
        return *this;
    }
    StreamSubscription(const StreamSubscription&) = delete;
    StreamSubscription& operator=(const StreamSubscription&) = delete;
    ~StreamSubscription() { cancel(); }
    void cancel() {
        if (close_) std::exchange(close_, nullptr)();
    }

private:
    std::function<void()> close_;
};

template <class T>
class EventStream {
public:
    using Listener = std::function<void(const T&)>;

    [[nodiscard]] StreamSubscription listen(Listener l) {
        const int id = ++state_->nextId;
        state_->listeners.emplace(id, std::move(l));
        std::weak_ptr<State> weak = state_;
        return StreamSubscription([weak, id] {
            if (auto s = weak.lock()) s->listeners.erase(id);
        });
    }
    void add(const T& event) {
        if (state_->closed) return;
        auto snapshot = state_->listeners;  // a listener may cancel itself or others
        for (auto& [id, l] : snapshot)
            if (state_->listeners.count(id)) l(event);
    }
    void close() {
        state_->closed = true;
        state_->listeners.clear();
    }
    bool isClosed() const { return state_->closed; }
    bool hasListeners() const { return !state_->listeners.empty(); }

private:
    struct State {
        std::map<int, Listener> listeners;
        int nextId = 0;
        bool closed = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A value whose listeners hear each change (not a set to the same value).
template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initial) : value_(std::move(initial)) {}
    const T& value() const { return value_; }
    void set(T next) {
        if (next == value_ || disposed_) return;
        value_ = std::move(next);
        changes_.add(value_);
    }
    [[nodiscard]] StreamSubscription listen(std::function<void(const T&)> l) { return changes_.listen(std::move(l)); }
    void dispose() {
        disposed_ = true;
        changes_.close();
    }

private:
    T value_;
    EventStream<T> changes_;
    bool disposed_ = false;
};
