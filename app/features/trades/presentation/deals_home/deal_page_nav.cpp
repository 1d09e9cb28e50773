/*
 * Wraps the router calls the deal screens share, so that a screen without a router can call them
 * and nothing happens. Replacing a page is a pop followed by a push.
 */
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"

#include <QPointer>

#include <QCoro/QCoroSignal>

#include "app/core/di/provider_container.h"
#include "app/core/router/app_router.h"
#include "app/core/router/page_left_watcher.h"
#include "app/core/router/router_provider.h"

namespace deal_nav {

// The pointer is borrowed from the provider; callers must test it for null and not delete it.
AppRouter* routerOf(di::ProviderContainer& container) {
    if (!container.exists(goRouterProvider)) return nullptr;
    return container.read(goRouterProvider).get();
}

QCoro::Task<void> pushNamedAndWait(AppRouter* router, QString name, QHash<QString, QString> params,
                                   QList<QPair<QString, QString>> query, std::any extra) {
    if (!router || !router->pushNamed(name, params, query, std::move(extra))) co_return;
    // Read right after the push, so the current page is the one just pushed.
    auto* watcher = new PageLeftWatcher(router, router->current().id);
    // The router owns the watcher and may delete it during the wait.
    QPointer<PageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &PageLeftWatcher::left);
    if (w) w->deleteLater();
}

void replaceNamed(AppRouter* router, const QString& name, const QHash<QString, QString>& params,
                  const QList<QPair<QString, QString>>& query, std::any extra) {
    if (!router) return;
    // If nothing can be popped, the new page goes on top.
    if (router->canPop()) router->pop();
    router->pushNamed(name, params, query, std::move(extra));
}

void replaceLocation(AppRouter* router, const QString& location) {
    if (!router) return;
    if (router->canPop()) router->pop();
    router->push(location);
}

void back(AppRouter* router, const QString& fallbackName) {
    if (!router) return;
    if (router->canPop()) router->pop();
    else router->goNamed(fallbackName);
}

}  // namespace deal_nav

