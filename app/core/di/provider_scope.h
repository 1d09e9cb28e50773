#pragma once

#include <QObject>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider_container.h"

namespace di {

// The container a widget tree reads from: set once on the root widget, found from any
// descendant.
class ProviderScope {
public:
    static void attach(QWidget* root, ProviderContainer* container);
    // The nearest container up the parent chain; null when none was attached.
    static ProviderContainer* of(const QWidget* w);
    // Calls `ready` once with the widget's container: now when it already has one, else as
    // soon as it is put under a scope or shown. Screens are built before they are placed.
    static void whenAttached(QWidget* w, std::function<void(ProviderContainer&)> ready);
};

// The subscriptions of one widget whose rebuilds touch its members or children:
//
//     di::Bindings bindings_{this};   // the last data member
//
// Members are destroyed in reverse order, so as the last member it closes every
// subscription before any other member (and before the children) goes, and no rebuild
// can reach a half-destroyed widget. The constructor checks that it is the last member of
// the class it is declared in and throws std::logic_error otherwise.
class Bindings {
public:
    template <class Owner>
    explicit Bindings(const Owner* owner) {
        const auto* self = reinterpret_cast<const char*>(this);
        const auto* base = reinterpret_cast<const char*>(owner);
        const std::size_t end = std::size_t(self - base) + sizeof(Bindings);
        if (self < base || end > sizeof(Owner) || sizeof(Owner) - end >= alignof(Owner))
            throw std::logic_error("di::Bindings must be the last data member of its owner");
    }
    ~Bindings() { clear(); }
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // Calls `rebuild` with the provider's value now and after each change.
    template <class T>
    void bind(ProviderContainer& c, const Provider<T>& p, std::function<void(const T&)> rebuild) {
        subs_.push_back(c.listen<T>(p, [rebuild](const T*, const T& next) { rebuild(next); }, true));
    }
    template <class T, class Arg>
    void bind(ProviderContainer& c, const FamilyMember<T, Arg>& m, std::function<void(const T&)> rebuild) {
        subs_.push_back(c.listen<T>(m, [rebuild](const T*, const T& next) { rebuild(next); }, true));
    }

    // Ends every subscription now.
    void clear() {
        auto subs = std::move(subs_);
        subs_.clear();
        for (auto& s : subs) s.close();
    }

private:
    std::vector<Subscription> subs_;
};

template <class T>
void bindTo(Bindings& bindings, ProviderContainer& c, const Provider<T>& p, std::function<void(const T&)> rebuild) {
    bindings.bind<T>(c, p, std::move(rebuild));
}
template <class T, class Arg>
void bindTo(Bindings& bindings, ProviderContainer& c, const FamilyMember<T, Arg>& m,
            std::function<void(const T&)> rebuild) {
    bindings.bind<T, Arg>(c, m, std::move(rebuild));
}

// Keeps a Subscription for as long as its owner lives.
class SubscriptionHolder : public QObject {
public:
    SubscriptionHolder(QObject* owner, Subscription s) : QObject(owner), sub_(std::move(s)) {}

private:
    Subscription sub_;
};

// Calls `rebuild` with the provider's value now and after each change, until `owner`'s
// children are deleted. That happens after the owner's own members are gone, so use it
// only where `rebuild` touches nothing of the owner (a process-wide setting, say); a
// widget that rebuilds itself holds a di::Bindings instead.
template <class T>
void bindTo(QObject* owner, ProviderContainer& c, const Provider<T>& p, std::function<void(const T&)> rebuild) {
    new SubscriptionHolder(owner, c.listen<T>(p, [rebuild](const T*, const T& next) { rebuild(next); }, true));
}

}  // namespace di
