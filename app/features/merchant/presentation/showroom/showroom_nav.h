#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/di/provider.h"

// How the showroom pages move: over the container's router, or nowhere where there is none
// (the screenshot tool); tests hand in their own to see where a page went.
class ShowroomNav {
public:
    virtual ~ShowroomNav() = default;
    virtual bool canGoBack() const = 0;
    virtual void back() = 0;
    virtual void go(const QString& location) = 0;
    // Takes the place of the top page.
    virtual void replace(const QString& location) = 0;
    // Resolves once the pushed page is left (at once when nothing was pushed).
    virtual QCoro::Task<void> pushAndWait(QString location) = 0;
};

std::shared_ptr<ShowroomNav> routerShowroomNav(di::ProviderContainer& container);

extern const di::Provider<std::shared_ptr<ShowroomNav>> showroomNavProvider;
