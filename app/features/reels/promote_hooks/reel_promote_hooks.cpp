#include "app/features/reels/promote_hooks/reel_promote_hooks.h"

#include "app/core/di/future_chain.h"
#include "app/core/di/provider_container.h"
#include "app/features/merchant/promote/promote_reel_hooks.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/upload/clip_style_sheet.h"

namespace {

std::vector<PromoteOwnReel> reelPromoteOwnOf(const feed::MyUserReelsPage& page) {
    std::vector<PromoteOwnReel> out;
    out.reserve(page.reels.size());
    for (const feed::MyUserReel& r : page.reels) out.push_back(PromoteOwnReel{r.id, r.title, r.status});
    return out;
}

}  // namespace

void addReelPromoteHooks(std::vector<di::Override>& out) {
    // Follows the reels' own list, so a reel published or deleted there shows here too.
    out.push_back(promoteOwnReelsProvider.overrideWith(
        di::FutureProvider<std::vector<PromoteOwnReel>>::makeFactory([](di::Ref& ref) -> QCoro::Task<std::vector<PromoteOwnReel>> {
            using R = std::vector<PromoteOwnReel>;
            const auto& mine = ref.watch(feed::myUserReelsProvider);
            if (auto pending = di::pendingOn<R>(ref, mine)) return std::move(*pending);
            return di::readyTask(reelPromoteOwnOf(*mine.valueOrNull()));
        })));
    out.push_back(promoteClipStyleOpenerProvider.overrideWith([](di::Ref& ref) {
        di::ProviderContainer* c = &ref.container();
        return PromoteClipStyleOpener([c](QWidget* context, QString productId) { return showClipStyleSheet(context, *c, std::move(productId)); });
    }));
    out.push_back(promoteOwnReelsChangedProvider.overrideWith([](di::Ref& ref) {
        di::ProviderContainer* c = &ref.container();
        return std::function<void()>([c] { c->invalidate(feed::myUserReelsProvider); });
    }));
}
