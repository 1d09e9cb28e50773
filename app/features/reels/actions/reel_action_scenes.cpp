#include "app/features/reels/actions/reel_action_scenes.h"

#include <QCoreApplication>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/actions/reel_cta.h"
#include "app/features/reels/data/reel_dev_media.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"

namespace {

FeedReel sceneReel(const char* id) {
    FeedReel r;
    r.id = QString::fromLatin1(id);
    r.videoUrl = QStringLiteral("https://media.corvel.example/") + r.id + QStringLiteral(".mp4");
    r.source = ReelSource::merchant;
    r.displayName = tr2(QStringLiteral("خيوط الزمالك"), QStringLiteral("Zamalek Threads"));
    r.trustLevel = QStringLiteral("TRUSTED");
    r.title = tr2(QStringLiteral("جولة في تشكيلة الخريف الجديدة"), QStringLiteral("A tour of the new autumn collection"));
    r.viewCount = 12480;
    r.durationSeconds = 32;
    r.reactionCounts = {{QStringLiteral("LIKE"), 1234}};
    r.saveCount = 87;
    r.shareCount = 5;
    r.shareText = QStringLiteral("Corvel Pay");
    return r;
}

// A page of the viewer holding `reel`, active, over its drawn cover.
QWidget* scenePage(di::ProviderContainer& c, FeedReel reel, std::function<void(ReelViewerServices&)> adjust = {},
                   std::function<void(ReelPage*)> after = {}) {
    auto services = ReelViewerServices::from(c);
    if (adjust) adjust(services);
    auto* page = new ReelPage(services, std::move(reel), nullptr);
    page->video()->setBackdrop(reelDevCover(QStringLiteral("reel_eg_002")));
    page->setState(true, false);
    page->resize(420, 760);
    if (page->meta() && page->meta()->cta()) page->meta()->cta()->finishArrival();
    if (after) after(page);
    return page;
}

}  // namespace

void addReelActionScenes(std::vector<ScreenScene>& out, const ReelSceneFactory& scene) {
    out.push_back(scene("reels_overlay_cta", [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = sceneReel("reel_scene_cta");
        r.feedType = FeedType::promoted;
        r.soundId = QStringLiteral("snd_oud_01");
        r.soundTitle = tr2(QStringLiteral("عود عند الغروب"), QStringLiteral("Oud at dusk"));
        r.tags = {QStringLiteral("autumn"), QStringLiteral("cotton")};
        r.ctaType = ReelCta::showroom;
        r.ctaLabel = tr2(QStringLiteral("زُر المعرض"), QStringLiteral("Visit the showroom"));
        return scenePage(c, r);
    }));
    const auto dealScene = [](QString dealId, bool own, bool wish) {
        return [dealId, own, wish](di::ProviderContainer& c) -> QWidget* {
            FeedReel r = sceneReel("reel_scene_deal");
            r.ctaType = ReelCta::dealTemplate;
            r.ctaTargetId = dealId;
            if (own) r.authorUserId = QStringLiteral("user_dev_1");
            return scenePage(c, r, [own, wish, dealId](ReelViewerServices& s) {
                if (own) s.overlay.currentUserId = [] { return std::optional<QString>(QStringLiteral("user_dev_1")); };
                if (wish) s.overlay.deals->setRestockWaiting(dealId, true);
                s.overlay.country = QStringLiteral("US");  // shows the rough dollar value under the price
            });
        };
    };
    out.push_back(scene("reels_deal_card", dealScene(kReelSampleDealId, false, false)));
    out.push_back(scene("reels_deal_card_own", dealScene(kReelSampleDealId, true, false)));
    out.push_back(scene("reels_deal_card_sold_out", dealScene(kReelSampleSoldOutDealId, false, false)));
    out.push_back(scene("reels_deal_card_wish_set", dealScene(kReelSampleSoldOutDealId, false, true)));
    out.push_back(scene("reels_request_answer", [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = sceneReel("reel_scene_request");
        r.source = ReelSource::user;
        r.authorUserId = QStringLiteral("user_buyer_7");
        r.displayName = QStringLiteral("@mona");
        r.title = tr2(QStringLiteral("أبحث عن غسالة مستعملة بحالة جيدة"), QStringLiteral("Looking for a used washing machine in good shape"));
        r.postKind = ReelPostKind::buyRequest;
        return scenePage(c, r);
    }));
    out.push_back(scene("reels_verified_badge", [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = sceneReel("reel_scene_badge");
        r.postKind = ReelPostKind::testimonial;
        r.verifiedDealSellerId = QStringLiteral("seller_3");
        return scenePage(c, r);
    }));
    out.push_back(scene("reels_caption_translated", [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = sceneReel("reel_scene_caption");
        r.title = tr2(QStringLiteral("حقيبة يد من جلد طبيعي"), QStringLiteral("Genuine leather handbag"));
        r.description = tr2(QStringLiteral("A handmade genuine leather bag from Khan el-Khalili, for work and travel."),
                            QStringLiteral("حقيبة جلد طبيعي مصنوعة يدويًا في خان الخليلي، تصلح للعمل والسفر."));
        r.tags = {QStringLiteral("leather"), QStringLiteral("handmade"), QStringLiteral("khan_el_khalili")};
        return scenePage(c, r, {}, [](ReelPage* page) {
            if (auto* caption = page->meta()->caption()) {
                caption->setExpanded(true);
                caption->toggleTranslate();
            }
        });
    }));
}
