/*
 * Implements the page moves on top of the container's AppRouter and offers them through
 * showroomNavProvider. Each move looks the router up anew and quietly does nothing when there is
 * none. pushAndWait() goes further: it pushes a page, then suspends until a watcher signals that
 * this page was left.
 */
#include "app/features/merchant/presentation/showroom/showroom_nav.h"

#include <QPointer>

#include <QCoro/QCoroSignal>

#include "app/core/di/provider_container.h"
#include "app/core/router/app_router.h"
#include "app/core/router/page_left_watcher.h"
#include "app/core/router/router_provider.h"

namespace {

class RouterShowroomNav : public ShowroomNav {
public:
    explicit RouterShowroomNav(di::ProviderContainer& c) : container_(c) {}
    bool canGoBack() const override {
        AppRouter* r = router();
        return r && r->canPop();
    }
    void back() override {
        if (AppRouter* r = router()) r->pop();
    }
    void go(const QString& location) override {
        if (AppRouter* r = router()) r->go(location);
    }
    void replace(const QString& location) override {
        AppRouter* r = router();
        if (!r) return;
        if (r->canPop()) r->pop();
        r->push(location);
    }
    QCoro::Task<void> pushAndWait(QString location) override {
        QPointer<AppRouter> r = router();
        if (!r) co_return;
        // A different id on top afterwards proves that the push took effect; with the same id
        // there is no new page whose leaving could end the wait.
        const quint64 before = r->current().id;
        r->push(location);
        if (!r || r->current().id == before) co_return;
        auto* watcher = new PageLeftWatcher(r, r->current().id);
        QPointer<PageLeftWatcher> w = watcher;
        co_await qCoro(watcher, &PageLeftWatcher::left);
        if (w) w->deleteLater();
    }

private:
    AppRouter* router() const {
        // Checked before the read, so that asking to navigate does not itself create a router.
        if (!container_.exists(goRouterProvider)) return nullptr;
        return container_.read(goRouterProvider).get();
    }
    di::ProviderContainer& container_;
};

}  // namespace

std::shared_ptr<ShowroomNav> routerShowroomNav(di::ProviderContainer& container) {
    return std::make_shared<RouterShowroomNav>(container);
}

const di::Provider<std::shared_ptr<ShowroomNav>> showroomNavProvider{
    "showroomNavProvider", [](di::Ref& ref) { return routerShowroomNav(ref.container()); }};
