/*
 * Keeps a route-opening callback in a child object of a widget; a lookup climbs the parent chain,
 * so the nearest installed callback wins.
 */
#include "app/core/widgets/named_route_pusher.h"

#include <QDebug>
#include <QWidget>

namespace {
const QString kName = QStringLiteral("namedRoutePusher");
}

NamedRoutePusher::NamedRoutePusher(QWidget* scope, Push push) : QObject(scope), push_(std::move(push)) { setObjectName(kName); }

NamedRoutePusher* NamedRoutePusher::install(QWidget* scope, Push push) {
    if (!scope) return nullptr;
    // The old pusher goes before the new one is made, so findChild cannot return a stale callback.
    if (auto* old = scope->findChild<NamedRoutePusher*>(kName, Qt::FindDirectChildrenOnly)) delete old;
    return new NamedRoutePusher(scope, std::move(push));
}

NamedRoutePusher* NamedRoutePusher::of(const QWidget* context) {
    // Starts at the context itself, so a widget that carries a pusher finds its own.
    for (const QWidget* w = context; w; w = w->parentWidget())
        if (auto* p = w->findChild<NamedRoutePusher*>(kName, Qt::FindDirectChildrenOnly)) return p;
    return nullptr;
}

void NamedRoutePusher::push(const QString& routeName) const {
    if (push_) push_(routeName);
}

bool pushNamedRoute(const QWidget* context, const QString& routeName) {
    const NamedRoutePusher* pusher = NamedRoutePusher::of(context);
    if (!pusher) {
        qWarning() << "no route pusher above the widget; cannot open" << routeName;
        return false;
    }
    pusher->push(routeName);
    return true;
}
