// The product link's screen side: sheets over the calling widget, detours through the
// router, the snack bar, and the clip lists it refreshes.

#include <QCoroSignal>
#include <QPointer>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/page_left_watcher.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/live/data/studio_repository.h"
#include "app/features/reels/presentation/controllers/feed_controllers.h"
#include "app/features/reels/upload/clip_product_link.h"
#include "app/features/reels/upload/clip_style_sheet.h"
#include "app/features/reels/upload/link_product_sheet.h"

namespace {

// Finishes at once when the container holds no router or the push opened nothing, so the flow
// awaiting it goes on instead of waiting for a page that never came. Otherwise it finishes when
// the pushed page is left.
QCoro::Task<> clipLinkDetour(di::ProviderContainer* c, QString route) {
    if (!c->exists(goRouterProvider)) co_return;
    AppRouter* router = c->read(goRouterProvider).get();
    // Taken before the push: comparing it with the id afterwards is how an ignored route is
    // noticed.
    const quint64 before = router->current().id;
    router->push(route);
    if (router->current().id == before) co_return;  // nothing was pushed
    auto* watcher = new PageLeftWatcher(router, router->current().id);
    // The watcher may be gone by the time the wait ends. It is released with deleteLater because
    // the coroutine resumes from inside the watcher's own signal.
    QPointer<PageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &PageLeftWatcher::left);
    if (w) w->deleteLater();
}

// Holds the widget weakly, since a flow can outlast its screen, but the container by plain
// pointer: the container must outlive every flow that uses this object.
class WidgetClipProductLinkUi : public ClipProductLinkUi {
public:
    WidgetClipProductLinkUi(QWidget* context, di::ProviderContainer& c) : context_(context), c_(&c) {}
    bool shown() const override { return context_ && context_->isVisible(); }
    QCoro::Task<LinkProductSheetAnswer> openLinkSheet(std::optional<QString> linked) override {
        // A captureless coroutine gives an already finished task. The default answer holds
        // monostate, the same as a dismissed sheet.
        if (!context_) return []() -> QCoro::Task<LinkProductSheetAnswer> { co_return LinkProductSheetAnswer{}; }();
        return openLinkProductSheet(context_, c_->read(merchantStoreRepositoryProvider), c_->read(imageCacheProvider), std::move(linked));
    }
    QCoro::Task<> detour(QString route) override { return clipLinkDetour(c_, std::move(route)); }
    QCoro::Task<std::optional<QString>> openStyleSheet(QString productId, std::optional<QString> remakeReelId) override {
        if (!context_) return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        return showClipStyleSheet(context_, *c_, std::move(productId), std::move(remakeReelId));
    }
    void message(const QString& text) override {
        if (context_) showAppSnack(context_, text);
    }
    void clipChanged(const QString& reelId) override {
        c_->invalidate(myUserReelsProvider);
        c_->invalidate(studioReelsProvider);
        // The feed opened on this clip reloads it with its new product or look.
        c_->invalidate(feedControllerProvider(std::optional<QString>(reelId)));
    }

private:
    QPointer<QWidget> context_;
    di::ProviderContainer* c_;
};

}  // namespace

std::shared_ptr<ClipProductLinkUi> clipProductLinkUiFor(QWidget* context, di::ProviderContainer& container) {
    return std::make_shared<WidgetClipProductLinkUi>(context, container);
}

QCoro::Task<> runClipProductAction(QWidget* context, di::ProviderContainer& container, ClipProductRef clip, ClipProductAction action) {
    auto ui = clipProductLinkUiFor(context, container);
    if (action == ClipProductAction::remake) {
        // Needs no store here: the style sheet reads its own from the container.
        auto task = remakeMyClip(ui, std::move(clip));
        co_await std::move(task);
        co_return;
    }
    // Linking and unlinking share one flow; the last argument is true just for unlink.
    auto task = linkMyClipProduct(ui, container.read(merchantStoreRepositoryProvider), std::move(clip), action == ClipProductAction::unlink);
    co_await std::move(task);
}

bool startOwnClipProductAction(QWidget* context, di::ProviderContainer& container, ClipProductRef clip, const QString& key) {
    std::optional<ClipProductAction> action;
    if (key == QLatin1String("my_reel_action_link")) action = ClipProductAction::link;
    else if (key == QLatin1String("my_reel_action_unlink")) action = ClipProductAction::unlink;
    else if (key == QLatin1String("my_reel_action_remake")) action = ClipProductAction::remake;
    if (!action) return false;
    // QCoro tasks start at once and run on after the task object is dropped. True therefore means
    // the action was started, not that it has ended.
    runClipProductAction(context, container, std::move(clip), *action);
    return true;
}
