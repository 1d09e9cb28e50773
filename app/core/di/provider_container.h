#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/di/state_notifier.h"

namespace di {

// An open listen(); closing it (or destroying it) stops the callbacks and may let an
// auto-dispose provider go.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : close_(std::move(o.close_)) { o.close_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            close();
            close_ = std::move(o.close_);
            o.close_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { close(); }
    void close() {
        if (close_) std::exchange(close_, nullptr)();
    }
    bool isOpen() const { return bool(close_); }

private:
    friend class ProviderContainer;
    explicit Subscription(std::function<void()> c) : close_(std::move(c)) {}
    std::function<void()> close_;
};

using ErasedListener = std::function<void(const void* previous, const void* next)>;

struct Element {
    const ProviderBase* provider = nullptr;
    std::shared_ptr<void> value;  // null until built, and after disposal
    std::shared_ptr<void> buildToken;
    bool building = false;
    std::vector<Element*> dependencies;  // what this watched in its last build
    std::vector<Element*> dependents;    // who watched this
    std::map<int, ErasedListener> listeners;
    std::vector<std::function<void()>> disposers;
    quint64 sequence = 0;
};

class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <class T>
    const T& read(const Provider<T>& p) {
        const T& v = *static_cast<const T*>(ensure(p)->value.get());
        scheduleDisposeCheck(p);
        return v;
    }

    // Calls `l(previous, next)` on every new value; `previous` is null for the first.
    template <class T>
    [[nodiscard]] Subscription listen(const Provider<T>& p, std::function<void(const T* previous, const T& next)> l,
                                      bool fireImmediately = false) {
        return listenErased(
            p,
            [l = std::move(l)](const void* prev, const void* next) {
                l(static_cast<const T*>(prev), *static_cast<const T*>(next));
            },
            fireImmediately);
    }

    // Throws the value away; dependents are invalidated too. Listened ones rebuild now,
    // the rest on their next read.
    void invalidate(const ProviderBase& p);
    bool exists(const ProviderBase& p) const;
    // Disposes auto-dispose providers that nothing listens to (also done on its own
    // after a plain read, once the event loop turns).
    void flushDisposals();

private:
    friend class Ref;
    Element* ensure(const ProviderBase& p);
    Element* elementFor(const ProviderBase& p);
    void build(Element* e, std::shared_ptr<void> previous);
    void dispose(Element* e);
    using RebuildList = std::vector<std::pair<Element*, std::shared_ptr<void>>>;
    void invalidateElement(Element* e, RebuildList& rebuild);
    void rebuildAndNotify(RebuildList& rebuild);
    void endBatch();
    void detachDependencies(Element* e);
    void maybeAutoDispose(Element* e);
    void scheduleDisposeCheck(const ProviderBase& p);
    void notify(Element* e, const void* previous);
    bool replaceValue(Element* e, std::shared_ptr<void> v);
    Subscription listenErased(const ProviderBase& p, ErasedListener l, bool fireImmediately);
    std::shared_ptr<Element> sharedElement(Element* e) const;

    std::unordered_map<const ProviderBase*, std::shared_ptr<Element>> elements_;
    std::unordered_map<const void*, Override> overrides_;
    std::vector<Element*> buildStack_;
    int nextListenerId_ = 0;
    std::unique_ptr<QObject> timerContext_;
    bool disposalScheduled_ = false;
    int batchDepth_ = 0;
    std::vector<const ProviderBase*> pendingDisposal_;
    quint64 nextSequence_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
const T& Ref::watch(const Provider<T>& p) {
    Element* target = container_->ensure(p);
    if (auto self = element_.lock()) {
        auto& deps = self->dependencies;
        if (std::find(deps.begin(), deps.end(), target) == deps.end()) {
            deps.push_back(target);
            target->dependents.push_back(self.get());
        }
    }
    return *static_cast<const T*>(target->value.get());
}

template <class T>
const T& Ref::read(const Provider<T>& p) {
    return *static_cast<const T*>(container_->ensure(p)->value.get());
}

template <class T>
bool Ref::setSelf(T value) const {
    return setSelfErased(std::make_shared<T>(std::move(value)));
}

// A provider whose value is a notifier's state. `watch(p)` gives the state and
// rebuilds on every change; `read(p.notifier)` gives the notifier itself.
template <class N>
class StateNotifierProvider : public Provider<typename N::State> {
public:
    using State = typename N::State;
    using Factory = std::function<std::shared_ptr<N>(Ref&)>;

    StateNotifierProvider(QString name, Factory f, bool autoDispose = false)
        : Provider<State>(name, stateFactory(this), autoDispose),
          notifier(name + QStringLiteral(".notifier"), std::move(f), autoDispose) {}

    const Provider<std::shared_ptr<N>> notifier;

    Override overrideWithNotifier(Factory f) const { return notifier.overrideWith(std::move(f)); }

private:
    static typename Provider<State>::Factory stateFactory(const StateNotifierProvider* self) {
        return [self](Ref& ref) {
            const std::shared_ptr<N>& n = ref.watch(self->notifier);
            std::weak_ptr<N> weak = n;
            const int id = n->addListener([ref](const State&, const State& next) { ref.setSelf(next); });
            ref.onDispose([weak, id] {
                if (auto s = weak.lock()) s->removeListener(id);
            });
            return n->state();
        };
    }
};

}  // namespace di
