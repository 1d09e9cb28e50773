/*
 * Stores the container as a dynamic property on the root widget, finds it by walking up the
 * parents, and, for a widget not yet under such a root, waits with an event filter until the walk
 * succeeds.
 */
#include "app/core/di/provider_scope.h"

#include <QEvent>
#include <QVariant>

namespace di {

namespace {
constexpr const char* kProperty = "_providerContainer";
}

void ProviderScope::attach(QWidget* root, ProviderContainer* container) {
    root->setProperty(kProperty, QVariant::fromValue(static_cast<void*>(container)));
}

ProviderContainer* ProviderScope::of(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        // The first widget with the property ends the search, even if the stored pointer is null.
        if (v.isValid()) return static_cast<ProviderContainer*>(v.value<void*>());
    }
    return nullptr;
}

namespace {
// Watches its widget until a container is found, then hands it over and goes.
class ScopeWaiter : public QObject {
public:
    ScopeWaiter(QWidget* w, std::function<void(ProviderContainer&)> ready)
        : QObject(w), widget_(w), ready_(std::move(ready)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == widget_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show ||
                                   e->type() == QEvent::Polish)) {
            if (ProviderContainer* c = ProviderScope::of(widget_)) {
                // The filter and the callback are taken off first, since `ready` may show or move
                // the widget and bring another event here. deleteLater() is needed because this
                // object is still running its own method.
                widget_->removeEventFilter(this);
                auto ready = std::move(ready_);
                deleteLater();
                ready(*c);
            }
        }
        return false;
    }

private:
    QWidget* widget_;
    std::function<void(ProviderContainer&)> ready_;
};
}  // namespace

void ProviderScope::whenAttached(QWidget* w, std::function<void(ProviderContainer&)> ready) {
    if (ProviderContainer* c = of(w)) {
        ready(*c);
        return;
    }
    new ScopeWaiter(w, std::move(ready));
}

}  // namespace di
