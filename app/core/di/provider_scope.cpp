#include "app/core/di/provider_scope.h"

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
        if (v.isValid()) return static_cast<ProviderContainer*>(v.value<void*>());
    }
    return nullptr;
}

}  // namespace di
