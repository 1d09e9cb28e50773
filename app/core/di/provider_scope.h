#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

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

// Keeps a Subscription for as long as its owner lives.
class SubscriptionHolder : public QObject {
public:
    SubscriptionHolder(QObject* owner, Subscription s) : QObject(owner), sub_(std::move(s)) {}

private:
    Subscription sub_;
};

// Calls `rebuild` with the provider's value now and after each change, until `owner`
// is destroyed.
template <class T>
void bindTo(QObject* owner, ProviderContainer& c, const Provider<T>& p, std::function<void(const T&)> rebuild) {
    new SubscriptionHolder(owner, c.listen<T>(p, [rebuild](const T*, const T& next) { rebuild(next); }, true));
}

}  // namespace di
