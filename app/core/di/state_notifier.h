#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace di {

// Owns one immutable state value that is replaced whole; listeners hear every change.
// Asynchronous steps hold `aliveToken()` and check it after each co_await.
template <class S>
class StateNotifier {
public:
    using State = S;
    using Listener = std::function<void(const S& previous, const S& next)>;

    explicit StateNotifier(S initial) : state_(std::move(initial)) {}
    virtual ~StateNotifier() = default;
    StateNotifier(const StateNotifier&) = delete;
    StateNotifier& operator=(const StateNotifier&) = delete;

    const S& state() const { return state_; }

    // Returns an id for removeListener.
    int addListener(Listener l) {
        const int id = ++nextId_;
        listeners_.emplace(id, std::move(l));
        return id;
    }
    void removeListener(int id) { listeners_.erase(id); }

    // Expires when the notifier is destroyed.
    std::weak_ptr<void> aliveToken() const { return alive_; }

protected:
    void setState(S next) {
        S previous = std::exchange(state_, std::move(next));
        // Copy: a listener may remove itself or others.
        auto snapshot = listeners_;
        for (auto& [id, l] : snapshot)
            if (listeners_.count(id)) l(previous, state_);
    }

private:
    S state_;
    std::map<int, Listener> listeners_;
    int nextId_ = 0;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

}  // namespace di
