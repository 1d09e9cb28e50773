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
    // A value the build's own task published before the build returned.
    std::shared_ptr<void> valueDuringBuild;
    // A family member's provider, made for this element and dropped with it.
    std::unique_ptr<const ProviderBase> ownedProvider;
};

namespace detail {
// The members of one family that a container holds, by argument.
struct FamilyIndexBase {
    virtual ~FamilyIndexBase() = default;
    virtual void erase(const ProviderBase& member) = 0;
    virtual std::size_t size() const = 0;
};

template <class T, class Arg>
struct FamilyIndex final : FamilyIndexBase {
    using Member = typename ProviderFamily<T, Arg>::Member;
    std::map<Arg, const Member*> members;
    void erase(const ProviderBase& member) override {
        auto it = members.find(static_cast<const Member&>(member).arg());
        if (it != members.end() && it->second == &member) members.erase(it);
    }
    std::size_t size() const override { return members.size(); }
};
}  // namespace detail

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
    template <class T, class Arg>
    const T& read(const FamilyMember<T, Arg>& m) {
        return read(memberOf(m));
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
    template <class T, class Arg>
    [[nodiscard]] Subscription listen(const FamilyMember<T, Arg>& m,
                                      std::function<void(const T* previous, const T& next)> l,
                                      bool fireImmediately = false) {
        return listen<T>(memberOf(m), std::move(l), fireImmediately);
    }

    // Throws the value away; dependents are invalidated too. Listened ones rebuild now,
    // the rest on their next read. A listener or rebuild that throws is reported
    // (di::reportError) and the others still run; a failed rebuild throws to its next reader.
    void invalidate(const ProviderBase& p);
    template <class T, class Arg>
    void invalidate(const FamilyMember<T, Arg>& m) {
        if (const ProviderBase* p = findMember(m)) invalidate(*p);
    }
    bool exists(const ProviderBase& p) const;
    // Expires when the container is destroyed: for callbacks that may outlive it (a write
    // whose reply arrives after the root was rebuilt).
    std::weak_ptr<const void> lifetime() const { return alive_; }
    template <class T, class Arg>
    bool exists(const FamilyMember<T, Arg>& m) const {
        const ProviderBase* p = findMember(m);
        return p && exists(*p);
    }
    // Disposes auto-dispose providers that nothing listens to (also done on its own
    // after a plain read, once the event loop turns).
    void flushDisposals();

    // What the container holds: entries (providers with state), families with members,
    // and family members.
    struct Stats {
        std::size_t entries = 0;
        std::size_t families = 0;
        std::size_t familyMembers = 0;
    };
    Stats stats() const;
    // The names of the providers that hold a value now, oldest first (what a start path built).
    std::vector<QString> builtNames() const;

private:
    friend class Ref;
    // Holds disposals back while values change; they run when the outermost batch ends,
    // whichever way it ends.
    class Batch {
    public:
        explicit Batch(ProviderContainer& c) : c_(c) { ++c_.batchDepth_; }
        ~Batch() { c_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProviderContainer& c_;
    };

    template <class T, class Arg>
    const Provider<T>& memberOf(const FamilyMember<T, Arg>& m) {
        using Index = detail::FamilyIndex<T, Arg>;
        auto& slot = families_[m.family];
        if (!slot) slot = std::make_unique<Index>();
        auto& members = static_cast<Index&>(*slot).members;
        auto it = members.find(m.arg);
        if (it != members.end()) return *it->second;
        auto owned = std::make_unique<typename Index::Member>(m.family, m.arg);
        const auto* raw = owned.get();
        elementFor(*raw)->ownedProvider = std::move(owned);
        members.emplace(m.arg, raw);
        return *raw;
    }
    template <class T, class Arg>
    const ProviderBase* findMember(const FamilyMember<T, Arg>& m) const {
        auto slot = families_.find(m.family);
        if (slot == families_.end()) return nullptr;
        const auto& members = static_cast<const detail::FamilyIndex<T, Arg>&>(*slot->second).members;
        auto it = members.find(m.arg);
        return it == members.end() ? nullptr : it->second;
    }

    Element* ensure(const ProviderBase& p);
    Element* elementFor(const ProviderBase& p);
    void build(Element* e, std::shared_ptr<void> previous);
    void dispose(Element* e);
    void runDisposers(Element* e);
    // Drops a family member's entry that has no value and nobody needing it.
    void forgetIfIdle(Element* e);
    void forget(const ProviderBase* key);
    using RebuildList = std::vector<std::pair<std::shared_ptr<Element>, std::shared_ptr<void>>>;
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
    std::unordered_map<const void*, std::unique_ptr<detail::FamilyIndexBase>> families_;
    std::vector<std::weak_ptr<Element>> idleCandidates_;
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
    const T& v = *static_cast<const T*>(container_->ensure(p)->value.get());
    container_->scheduleDisposeCheck(p);
    return v;
}

template <class T, class Arg>
const T& Ref::watch(const FamilyMember<T, Arg>& m) {
    return watch(container_->memberOf(m));
}

template <class T, class Arg>
const T& Ref::read(const FamilyMember<T, Arg>& m) {
    return read(container_->memberOf(m));
}

template <class T>
bool Ref::setSelf(T value) const {
    return setSelfErased(std::make_shared<T>(std::move(value)));
}

namespace detail {
// The state of a notifier, as a provider's value that follows its changes until disposed.
template <class N>
typename N::State followState(Ref& ref, const std::shared_ptr<N>& n) {
    std::weak_ptr<N> weak = n;
    const int id = n->addListener([ref](const typename N::State&, const typename N::State& next) { ref.setSelf(next); });
    ref.onDispose([weak, id] {
        if (auto s = weak.lock()) s->removeListener(id);
    });
    return n->state();
}
}  // namespace detail

// A provider whose value is a notifier's state. `watch(p)` gives the state and
// rebuilds on every change; `read(p.notifier)` gives the notifier itself.
template <class N>
class StateNotifierProvider : public Provider<typename N::State> {
public:
    using State = typename N::State;
    using Factory = std::function<std::shared_ptr<N>(Ref&)>;

    template <class F>
    constexpr StateNotifierProvider(const char* name, F f, bool autoDispose = false)
        : Provider<State>(detail::OwnValue{}, name, nullptr, autoDispose),
          notifier(detail::SuffixedName{name, ".notifier"}, std::move(f), autoDispose) {}

    const Provider<std::shared_ptr<N>> notifier;

    Override overrideWithNotifier(Factory f) const { return notifier.overrideWith(std::move(f)); }

    std::shared_ptr<void> create(Ref& ref) const override { return std::make_shared<State>(detail::followState(ref, ref.watch(notifier))); }
};


// A StateNotifierProvider per argument: `family(arg)` is the state, `family.notifier(arg)`
// the notifier; an auto-dispose family drops both once nothing watches the state.
template <class N, class Arg>
class StateNotifierProviderFamily : public ProviderFamily<typename N::State, Arg> {
public:
    using State = typename N::State;
    using Factory = std::function<std::shared_ptr<N>(Ref&, const Arg&)>;

    template <class F>
    constexpr StateNotifierProviderFamily(const char* name, F f, bool autoDispose = false)
        : ProviderFamily<State, Arg>(detail::OwnValue{}, name, nullptr, autoDispose),
          notifier(detail::SuffixedName{name, ".notifier"}, std::move(f), autoDispose) {}

    const ProviderFamily<std::shared_ptr<N>, Arg> notifier;

protected:
    State make(Ref& ref, const Arg& arg) const override { return detail::followState(ref, ref.watch(notifier(arg))); }
};

}  // namespace di
