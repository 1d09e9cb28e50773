/*
 * Builds provider values on demand and keeps each in an Element, linked to the elements it watched
 * and to those watching it. Reads and listens go through ensure() to build(), whose Ref records
 * those links as the factory watches other providers. invalidate() and replaceValue() first clear
 * what depends on the changed value, then rebuild the elements with listeners and notify them. A
 * Batch spans builds and changes, so entries left unused meanwhile are dropped only once
 * endBatch() brings batchDepth_ back to zero.
 */
#include "app/core/di/provider_container.h"

#include <QTimer>

#include <algorithm>
#include <stdexcept>

#include "app/core/di/error_report.h"

namespace di {

QString detail::providerName(const char* name, const char* suffix) {
    QString out = QString::fromUtf8(name);
    if (suffix) out += QLatin1StringView(suffix);
    return out;
}

QString ProviderBase::name() const { return detail::providerName(name_, suffix_); }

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
        // A clean-up step that resumes a task must find its build already superseded.
        e->buildToken.reset();
        runDisposers(e);
        e->value.reset();
    }
}

// The key is the provider's address, so a provider must stay put while its entry exists. Elements
// sit on the heap, so the returned pointer survives a rehash of the map.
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

// Null once the entry is gone. Callers compare the result with the pointer they hold, since the
// same provider may have a newer entry by then.
std::shared_ptr<Element> ProviderContainer::sharedElement(Element* e) const {
    auto it = elements_.find(e->provider);
    return it == elements_.end() ? nullptr : it->second;
}

bool ProviderContainer::exists(const ProviderBase& p) const {
    auto it = elements_.find(&p);
    return it != elements_.end() && it->second->value != nullptr;
}

ProviderContainer::Stats ProviderContainer::stats() const {
    Stats s;
    s.entries = elements_.size();
    s.families = families_.size();
    for (const auto& [f, index] : families_) s.familyMembers += index->size();
    return s;
}

std::vector<QString> ProviderContainer::builtNames() const {
    std::vector<const Element*> built;
    for (const auto& [p, e] : elements_)
        if (e->value) built.push_back(e.get());
    std::sort(built.begin(), built.end(), [](const Element* a, const Element* b) { return a->sequence < b->sequence; });
    std::vector<QString> out;
    out.reserve(built.size());
    for (const Element* e : built) out.push_back(e->provider->name());
    return out;
}

Element* ProviderContainer::ensure(const ProviderBase& p) {
    Element* e = elementFor(p);
    if (!e->value) {
        // A null value with `building` set means the factory led back to its own provider: A
        // watches B, B reads A, and the second ensure(A) throws here.
        if (e->building)
            throw std::logic_error("provider cycle through " + p.name().toStdString());
        try {
            build(e, nullptr);
        } catch (...) {
            forgetIfIdle(e);
            throw;
        }
    }
    return e;
}

void ProviderContainer::build(Element* e, std::shared_ptr<void> previous) {
    Batch batch(*this);
    e->building = true;
    e->valueDuringBuild.reset();
    // Each build gets a new token that its Ref must still match in order to publish, so a task
    // started by an earlier build cannot overwrite the value of a later one.
    e->buildToken = std::make_shared<int>(0);
    Ref ref(this, sharedElement(e), std::move(previous), e->buildToken);
    try {
        const ProviderBase& p = *e->provider;
        auto ov = overrides_.find(&p);
        if (ov == overrides_.end() && p.family()) ov = overrides_.find(p.family());
        std::shared_ptr<void> v = ov != overrides_.end() ? ov->second.factory(ref, p) : p.create(ref);
        // A task that finished before the build returned has already published its result.
        e->value = e->valueDuringBuild ? std::move(e->valueDuringBuild) : std::move(v);
        e->valueDuringBuild.reset();
        e->building = false;
    } catch (...) {
        e->building = false;
        e->valueDuringBuild.reset();
        // Undoes the half-finished build: its Ref can no longer publish, and the links made so far
        // are cut. The value stays null, so the next read builds again.
        e->buildToken.reset();
        runDisposers(e);
        detachDependencies(e);
        throw;
    }
}

// Steps registered as A, B, C run as C, B, A. The list is moved out first so that a step causing
// another disposal of this element does not run them twice.
void ProviderContainer::runDisposers(Element* e) {
    auto disposers = std::move(e->disposers);
    e->disposers.clear();
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            reportError(std::current_exception(), QStringLiteral("a clean-up step of ") + e->provider->name());
        }
    }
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
    runDisposers(e);
    e->value.reset();
    detachDependencies(e);
}

void ProviderContainer::forget(const ProviderBase* key) {
    auto it = elements_.find(key);
    if (it == elements_.end()) return;
    // Keeps the element (and the provider it may own) alive until the index lets go of it.
    std::shared_ptr<Element> element = std::move(it->second);
    elements_.erase(it);
    if (const void* family = element->provider->family()) {
        auto f = families_.find(family);
        if (f != families_.end()) {
            f->second->erase(*element->provider);
            if (f->second->size() == 0) families_.erase(f);
        }
    }
}

// Plain providers keep their empty entry; family members are dropped, as their number grows with
// the arguments used. Within a batch the element may still be rebuilt or watched again, so it is
// tested anew at the end.
void ProviderContainer::forgetIfIdle(Element* e) {
    if (!e->provider->family() || e->value || e->building || !e->listeners.empty() || !e->dependents.empty()) return;
    if (batchDepth_ > 0) {
        idleCandidates_.push_back(sharedElement(e));
        return;
    }
    forget(e->provider);
}

void ProviderContainer::maybeAutoDispose(Element* e) {
    if (!e->value) {
        forgetIfIdle(e);
        return;
    }
    if (!e->provider->autoDispose() || e->building) return;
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
        forget(p);
}

void ProviderContainer::endBatch() {
    if (--batchDepth_ > 0) return;
    // Moved out because disposing may open and end further batches, which use the same lists. Keys
    // are looked up, not dereferenced, as their providers may be gone.
    auto pending = std::move(pendingDisposal_);
    pendingDisposal_.clear();
    for (const ProviderBase* p : pending) {
        auto it = elements_.find(p);
        if (it != elements_.end()) maybeAutoDispose(it->second.get());
    }
    auto idle = std::move(idleCandidates_);
    idleCandidates_.clear();
    for (const auto& weak : idle) {
        auto e = weak.lock();
        if (e && sharedElement(e.get()) == e) forgetIfIdle(e.get());
    }
}

void ProviderContainer::scheduleDisposeCheck(const ProviderBase& p) {
    if (!p.autoDispose() || disposalScheduled_) return;
    disposalScheduled_ = true;
    // Waiting for the event loop keeps this check from disposing a value the caller has only just
    // read. Ten reads before the loop turns share one check, and destroying timerContext_ cancels
    // it.
    QTimer::singleShot(0, timerContext_.get(), [this] {
        disposalScheduled_ = false;
        flushDisposals();
    });
}

void ProviderContainer::flushDisposals() {
    std::vector<const ProviderBase*> keys;
    // Keys are copied because one disposal can remove several entries from elements_.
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
        if (!e->listeners.count(id)) continue;
        try {
            // The value is fetched anew for each call, as a listener may change it. Going from 1
            // to 2, if the first of two listeners sets 3, both get 2 to 3 in a nested round, then
            // the second gets 1 to 3 here.
            l(previous, e->value.get());
        } catch (...) {
            reportError(std::current_exception(), QStringLiteral("a listener of ") + e->provider->name());
        }
    }
}

// Needs an open Batch, which keeps the raw pointers in the copied dependents valid; the copy is
// needed because each dependent unlinks itself when disposed. If B and C watch A and D watches
// both, D is cleared through B and skipped when reached through C.
void ProviderContainer::invalidateElement(Element* e, RebuildList& rebuild) {
    if (!e->value || e->building) return;
    std::shared_ptr<void> previous = e->value;
    auto dependents = e->dependents;
    dispose(e);
    if (!e->listeners.empty())
        rebuild.emplace_back(sharedElement(e), std::move(previous));
    else if (e->provider->family())
        idleCandidates_.push_back(sharedElement(e));
    for (Element* d : dependents) invalidateElement(d, rebuild);
}

void ProviderContainer::rebuildAndNotify(RebuildList& rebuild) {
    for (auto& [e, previous] : rebuild) {
        if (sharedElement(e.get()) != e) continue;
        // An earlier rebuild in the list may already have built this one by watching it; then only
        // the notification is left. Values are not compared, so an equal one is announced too.
        if (!e->value) {
            try {
                build(e.get(), previous);
            } catch (...) {
                // Nobody is reading now; the next reader rebuilds it and gets the failure.
                reportError(std::current_exception(), QStringLiteral("rebuilding ") + e->provider->name());
                continue;
            }
        }
        notify(e.get(), previous.get());
    }
}

void ProviderContainer::invalidate(const ProviderBase& p) {
    auto it = elements_.find(&p);
    if (it == elements_.end()) return;
    Batch batch(*this);
    RebuildList rebuild;
    invalidateElement(it->second.get(), rebuild);
    rebuildAndNotify(rebuild);
}

bool ProviderContainer::replaceValue(Element* e, std::shared_ptr<void> v) {
    if (!e->value || e->building) return false;
    Batch batch(*this);
    std::shared_ptr<void> previous = std::exchange(e->value, std::move(v));
    RebuildList rebuild;
    auto dependents = e->dependents;
    // Dependents are cleared before listeners run, so a listener that reads one gets it built from
    // the new value. This element's own clean-up steps and token stay, so the same build can
    // publish again.
    for (Element* d : dependents) invalidateElement(d, rebuild);
    notify(e, previous.get());
    rebuildAndNotify(rebuild);
    return true;
}

Subscription ProviderContainer::listenErased(const ProviderBase& p, ErasedListener l, bool fireImmediately) {
    Element* e = ensure(p);
    const int id = ++nextListenerId_;
    e->listeners.emplace(id, l);
    if (fireImmediately) {
        try {
            l(nullptr, e->value.get());
        } catch (...) {
            reportError(std::current_exception(), QStringLiteral("a listener of ") + p.name());
        }
    }
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<Element> weak = sharedElement(e);
    return Subscription([this, alive, weak, id] {
        // Closing does nothing once the container is destroyed or the entry dropped. Otherwise the
        // last listener to leave may let an auto-dispose provider go.
        if (alive.expired()) return;
        auto element = weak.lock();
        if (!element || sharedElement(element.get()) != element) return;
        element->listeners.erase(id);
        maybeAutoDispose(element.get());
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
    // During the build there is no value to replace yet, so the result is parked, and build()
    // prefers it to what the factory returns.
    if (e->building) {
        e->valueDuringBuild = std::move(v);
        return true;
    }
    return container_->replaceValue(e.get(), std::move(v));
}

}  // namespace di
