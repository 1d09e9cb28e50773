#include "app/features/trades/presentation/deals_home/deal_page_nav.h"

#include <QPointer>

#include <QCoro/QCoroSignal>

#include "app/core/di/provider_container.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"

namespace {

// Resolves when the page pushed as `entryId` is no longer on the stack.
class DealPageLeftWatcher : public QObject {
    Q_OBJECT
public:
    DealPageLeftWatcher(AppRouter* router, quint64 entryId) : router_(router), entryId_(entryId) {
        connect(router, &AppRouter::changed, this, &DealPageLeftWatcher::check);
        connect(router, &QObject::destroyed, this, &DealPageLeftWatcher::left);
    }
Q_SIGNALS:
    void left();

private:
    void check() {
        if (!router_) return;
        for (const RouterEntry& e : router_->stack())
            if (e.id == entryId_) return;
        Q_EMIT left();
    }
    QPointer<AppRouter> router_;
    quint64 entryId_;
};

}  // namespace

namespace deal_nav {

AppRouter* routerOf(di::ProviderContainer& container) {
    if (!container.exists(goRouterProvider)) return nullptr;
    return container.read(goRouterProvider).get();
}

QCoro::Task<void> pushNamedAndWait(AppRouter* router, QString name, QHash<QString, QString> params,
                                   QList<QPair<QString, QString>> query, std::any extra) {
    if (!router || !router->pushNamed(name, params, query, std::move(extra))) co_return;
    auto* watcher = new DealPageLeftWatcher(router, router->current().id);
    QPointer<DealPageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &DealPageLeftWatcher::left);
    if (w) w->deleteLater();
}

void replaceNamed(AppRouter* router, const QString& name, const QHash<QString, QString>& params,
                  const QList<QPair<QString, QString>>& query, std::any extra) {
    if (!router) return;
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

#include "deal_page_nav.moc"
