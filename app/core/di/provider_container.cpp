#include "app/core/di/provider_container.h"

#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace di {

namespace {
void eraseOne(std::vector<Element*>& v, Element* e) {
    auto it = std::find(v.begin(), v.end(), e);
    if (it != v.end()) v.erase(it);
}
}  // namespace

ProviderContainer::ProviderContainer(std::vector<Override> overrides) : timerContext_(std::make_unique<QObject>()) {
    for (auto& o : overrides) overrides_[o.target] = std::move(o);
}

ProviderContainer::~ProviderContainer() {
    *alive_ = false;
    // Newest first, so a value is cleaned up before what it was built from.
    std::vector<Element*> all;
    for (auto& [p, e] : elements_) all.push_back(e.get());
    std::sort(all.begin(), all.end(), [](Element* a, Element* b) { return a->sequence > b->sequence; });
    for (Element* e : all) {
        e->dependents.clear();
        e->listeners.clear();
        auto disposers = std::move(e->disposers);
        for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) (*it)();
        e->value.reset();
        e->buildToken.reset();
    }
}

Element* ProviderContainer::elementFor(const ProviderBase& p) {
    auto it = elements_.find(&p);
    if (it != elements_.end()) return it->second.get();
    auto e = std::make_shared<Element>();
    e->provider = &p;
    e->sequence = ++nextSequence_;
    Element* raw = e.get();
    elements_.emplace(&p, std::move(e));
    return raw;
}

std::shared_ptr<Element> ProviderContainer::sharedElement(Element* e) const {
    auto it = elements_.find(e->provider);
    return it == elements_.end() ? nullptr : it->second;
}

bool ProviderContainer::exists(const ProviderBase& p) const {
    auto it = elements_.find(&p);
    return it != elements_.end() && it->second->value != nullptr;
}

Element* ProviderContainer::ensure(const ProviderBase& p) {
    Element* e = elementFor(p);
    if (!e->value) {
        if (e->building)
            throw std::logic_error("provider cycle through " + p.name().toStdString());
        build(e, nullptr);
    }
    return e;
}

void ProviderContainer::build(Element* e, std::shared_ptr<void> previous) {
    e->building = true;
    e->buildToken = std::make_shared<int>(0);
    Ref ref(this, sharedElement(e), std::move(previous), e->buildToken);
    ++batchDepth_;
    try {
        const ProviderBase& p = *e->provider;
        auto ov = overrides_.find(&p);
        if (ov == overrides_.end() && p.family()) ov = overrides_.find(p.family());
        std::shared_ptr<void> v = ov != overrides_.end() ? ov->second.factory(ref, p) : p.create(ref);
        e->value = std::move(v);
        e->building = false;
    } catch (...) {
        e->building = false;
        e->buildToken.reset();
        auto disposers = std::move(e->disposers);
        for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) (*it)();
        detachDependencies(e);
        endBatch();
        throw;
    }
    endBatch();
}

void ProviderContainer::detachDependencies(Element* e) {
    auto deps = std::move(e->dependencies);
    e->dependencies.clear();
    for (Element* d : deps) {
        eraseOne(d->dependents, e);
        maybeAutoDispose(d);
    }
}

void ProviderContainer::dispose(Element* e) {
    e->buildToken.reset();
    auto disposers = std::move(e->disposers);
    e->disposers.clear();
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) (*it)();
    e->value.reset();
    detachDependencies(e);
}

void ProviderContainer::maybeAutoDispose(Element* e) {
    if (!e->provider->autoDispose() || e->building || !e->value) return;
    if (!e->listeners.empty() || !e->dependents.empty()) return;
    if (batchDepth_ > 0) {
        pendingDisposal_.push_back(e->provider);
        return;
    }
    const ProviderBase* p = e->provider;
    dispose(e);
    // dispose() may have run user code; look the element up again before erasing it.
    auto it = elements_.find(p);
    if (it != elements_.end() && !it->second->value && it->second->listeners.empty() &&
        it->second->dependents.empty())
        elements_.erase(it);
}

void ProviderContainer::endBatch() {
    if (--batchDepth_ > 0) return;
    auto pending = std::move(pendingDisposal_);
    pendingDisposal_.clear();
    for (const ProviderBase* p : pending) {
        auto it = elements_.find(p);
        if (it != elements_.end()) maybeAutoDispose(it->second.get());
    }
}

void ProviderContainer::scheduleDisposeCheck(const ProviderBase& p) {
    if (!p.autoDispose() || disposalScheduled_) return;
    disposalScheduled_ = true;
    QTimer::singleShot(0, timerContext_.get(), [this] {
        disposalScheduled_ = false;
        flushDisposals();
    });
}

void ProviderContainer::flushDisposals() {
    std::vector<const ProviderBase*> keys;
    for (auto& [p, e] : elements_) keys.push_back(p);
    for (const ProviderBase* p : keys) {
        auto it = elements_.find(p);
        if (it != elements_.end()) maybeAutoDispose(it->second.get());
    }
}

void ProviderContainer::notify(Element* e, const void* previous) {
    auto snapshot = e->listeners;
    for (auto& [id, l] : snapshot) {
        if (!e->value) return;  // a listener disposed it
        if (e->listeners.count(id)) l(previous, e->value.get());
    }
}

void ProviderContainer::invalidateElement(Element* e, std::vector<std::pair<Element*, std::shared_ptr<void>>>& rebuild) {
    if (!e->value || e->building) return;
    std::shared_ptr<void> previous = e->value;
    auto dependents = e->dependents;
    dispose(e);
    if (!e->listeners.empty()) rebuild.emplace_back(e, std::move(previous));
    for (Element* d : dependents) invalidateElement(d, rebuild);
}

void ProviderContainer::rebuildAndNotify(std::vector<std::pair<Element*, std::shared_ptr<void>>>& rebuild) {
    for (auto& [e, previous] : rebuild) {
        if (!sharedElement(e)) continue;
        if (!e->value) build(e, previous);
        notify(e, previous.get());
    }
}

void ProviderContainer::invalidate(const ProviderBase& p) {
    auto it = elements_.find(&p);
    if (it == elements_.end()) return;
    std::vector<std::pair<Element*, std::shared_ptr<void>>> rebuild;
    ++batchDepth_;
    invalidateElement(it->second.get(), rebuild);
    rebuildAndNotify(rebuild);
    endBatch();
}

bool ProviderContainer::replaceValue(Element* e, std::shared_ptr<void> v) {
    if (!e->value || e->building) return false;
    std::shared_ptr<void> previous = std::exchange(e->value, std::move(v));
    ++batchDepth_;
    std::vector<std::pair<Element*, std::shared_ptr<void>>> rebuild;
    auto dependents = e->dependents;
    for (Element* d : dependents) invalidateElement(d, rebuild);
    notify(e, previous.get());
    rebuildAndNotify(rebuild);
    endBatch();
    return true;
}

Subscription ProviderContainer::listenErased(const ProviderBase& p, ErasedListener l, bool fireImmediately) {
    Element* e = ensure(p);
    const int id = ++nextListenerId_;
    e->listeners.emplace(id, l);
    if (fireImmediately) l(nullptr, e->value.get());
    std::weak_ptr<bool> alive = alive_;
    const ProviderBase* key = &p;
    return Subscription([this, alive, key, id] {
        if (alive.expired()) return;
        auto it = elements_.find(key);
        if (it == elements_.end()) return;
        it->second->listeners.erase(id);
        maybeAutoDispose(it->second.get());
    });
}

void Ref::onDispose(std::function<void()> fn) {
    if (auto e = element_.lock()) e->disposers.push_back(std::move(fn));
}

void Ref::invalidateSelf() {
    if (auto e = element_.lock()) container_->invalidate(*e->provider);
}

bool Ref::setSelfErased(std::shared_ptr<void> v) const {
    auto e = element_.lock();
    auto token = buildToken_.lock();
    if (!e || !token || token != e->buildToken) return false;
    return container_->replaceValue(e.get(), std::move(v));
}

}  // namespace di
