/*
 * Builds named scenes that show reels with their calls to action, captions, reactions and
 * settings, each as a widget ready to be drawn. Most builders start from sceneReel, change the few
 * fields that matter and hand the reel to scenePage, which makes a viewer page of fixed size. The
 * reaction wheel and the settings panel skip the page and sit on a plain dark host. The wheel
 * scene also ignores the container it is given and uses one of its own, which supplies the
 * reaction types.
 */
#include "app/features/reels/actions/reel_action_scenes.h"

#include <QCoreApplication>

#include "app/core/l10n/runtime_localizations.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/features/reels/actions/reel_cta.h"
#include "app/features/reels/actions/reel_settings_entry.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/presentation/viewer/reaction_wheel.h"
#include "app/features/reels/data/reel_dev_media.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"

namespace {

// Gives the common merchant reel that the scenes adjust. It has no call to action, tags or post
// kind set here, so a scene shows those only if it adds them.
FeedReel sceneReel(const char* id) {
    FeedReel r;
    r.id = QString::fromLatin1(id);
    // The scene's id is also the file name, so scenes with different ids get different addresses.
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
    // Has to run before the page is built, because the page receives the services in its
    // constructor.
    if (adjust) adjust(services);
    auto* page = new ReelPage(services, std::move(reel), nullptr);
    page->video()->setBackdrop(reelDevCover(QStringLiteral("reel_eg_002")));
    page->setState(true, false);
    page->resize(420, 760);
    // The page may have no meta area or no call to action, so both are tested before use.
    if (page->meta() && page->meta()->cta()) page->meta()->cta()->finishArrival();
    // Runs last, when the page already has its size and state. The caption scene depends on this,
    // since an opened caption is measured at its current width.
    if (after) after(page);
    return page;
}

// The server's five reactions, for the wheel's scenes (no environment shows the wheel yet).
class SceneReactionTypes : public ReactionTypesRepository {
public:
    // Answers without waiting for anything: "like" comes first, then the four codes numbered from
    // 2, so HELPFUL gets 2 and BUSINESS_USEFUL gets 5.
    QCoro::Task<std::vector<ReactionType>> fetchTypes() override {
        std::vector<ReactionType> out{FallbackReactionTypesRepository::like()};
        const char* codes[] = {"HELPFUL", "WILL_TRY", "SAVED_ME_MONEY", "BUSINESS_USEFUL"};
        int order = 2;
        for (const char* code : codes)
            out.push_back(ReactionType{QString::fromLatin1(code), QStringLiteral("GENERAL"), QString(), QString::fromLatin1(code),
                                       QString::fromLatin1(code), order++, 1.0});
        co_return out;
    }
};

// The container is made on the first call and never deleted, and later calls return the same one.
// Its override puts the fixed reaction types in place of the usual repository.
di::ProviderContainer& sceneWheelContainer() {
    // Lives for the run: the wheels drawn from it may outlast any one scene.
    static auto* c = new di::ProviderContainer({reactionTypesRepositoryProvider.overrideWith(
        [](di::Ref&) -> std::shared_ptr<ReactionTypesRepository> { return std::make_shared<SceneReactionTypes>(); })});
    return *c;
}

QWidget* sceneDarkHost() {
    auto* host = new QWidget;
    // The rule has no selector, so Qt applies the background to the host's child widgets too
    // unless they set their own.
    host->setStyleSheet(QStringLiteral("background:#15131A;"));
    return host;
}

}  // namespace

// Appends to the list and leaves the scenes already in it alone.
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
    // Returns a builder for one form of the deal card. The builder copies its three values,
    // because it may run after this function has returned.
    const auto dealScene = [](QString dealId, bool own, bool wish) {
        return [dealId, own, wish](di::ProviderContainer& c) -> QWidget* {
            FeedReel r = sceneReel("reel_scene_deal");
            r.ctaType = ReelCta::dealTemplate;
            r.ctaTargetId = dealId;
            // Must be the same id as the current user set below, since the two together make the
            // reel the reader's own.
            if (own) r.authorUserId = QStringLiteral("user_dev_1");
            return scenePage(c, r, [own, wish, dealId](ReelViewerServices& s) {
                if (own) s.overlay.currentUserId = [] { return std::optional<QString>(QStringLiteral("user_dev_1")); };
                // Set on the services before the page exists, so the card finds the waiting mark
                // when it is first built.
                if (wish) s.overlay.deals->setRestockWaiting(dealId, true);
                s.overlay.country = QStringLiteral("US");  // shows the rough dollar value under the price
            });
        };
    };
    out.push_back(scene("reels_deal_card", dealScene(kReelSampleDealId, false, false)));
    out.push_back(scene("reels_deal_card_own", dealScene(kReelSampleDealId, true, false)));
    out.push_back(scene("reels_deal_card_sold_out", dealScene(kReelSampleSoldOutDealId, false, false)));
    // Only the wish flag differs from the scene above: the product is the same sold-out one, now
    // marked as waited for.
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
        // The kind and the seller id are set together, as in the sample testimonial record.
        r.postKind = ReelPostKind::testimonial;
        r.verifiedDealSellerId = QStringLiteral("seller_3");
        return scenePage(c, r);
    }));
    out.push_back(scene("reels_caption_translated", [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = sceneReel("reel_scene_caption");
        r.title = tr2(QStringLiteral("حقيبة يد من جلد طبيعي"), QStringLiteral("Genuine leather handbag"));
        // Written in the other language than the reader's, so it comes back translated.
        r.description = tr2(QStringLiteral("A handmade genuine leather bag from Khan el-Khalili, for work and travel."),
                            QStringLiteral("حقيبة جلد طبيعي مصنوعة يدويًا في خان الخليلي، تصلح للعمل والسفر."));
        r.tags = {QStringLiteral("leather"), QStringLiteral("handmade"), QStringLiteral("khan_el_khalili")};
        return scenePage(c, r, {}, [](ReelPage* page) {
            if (auto* caption = page->meta()->caption()) {
                // Opening comes first because it creates the panel and the translate button; the
                // toggle then starts the translation and refreshes the open panel.
                caption->setExpanded(true);
                caption->toggleTranslate();
            }
        });
    }));
    out.push_back(scene("reels_reaction_wheel", [](di::ProviderContainer&) -> QWidget* {
        // The open wheel with "Helpful" under the finger, and a reel already marked "Saved me money".
        auto& wc = sceneWheelContainer();
        // Read before the controls are made, so the types are already requested when the events
        // are processed below.
        wc.read(reactionTypesProvider);
        FeedReel open = sceneReel("reel_scene_wheel");
        FeedReel chosen = sceneReel("reel_scene_wheel_chosen");
        // The code has to match one from SceneReactionTypes and the key in the counts below, or
        // the mark and its number would not belong to the same reaction.
        chosen.myReactions = {QStringLiteral("SAVED_ME_MONEY")};
        chosen.reactionCounts = {{QStringLiteral("LIKE"), 40}, {QStringLiteral("SAVED_ME_MONEY"), 1520}};
        auto* host = sceneDarkHost();
        auto* row = new QHBoxLayout(host);
        auto* wheel = new ReactionWheelControl(wc, open, host);
        auto* collapsed = new ReactionWheelControl(wc, chosen, host);
        // The stretches at both ends keep the two controls centred in the row, 40 pixels apart.
        row->addStretch();
        row->addWidget(wheel);
        row->addSpacing(40);
        row->addWidget(collapsed);
        row->addStretch();
        // The types arrive on the event loop; the press waits for them.
        QCoreApplication::processEvents();
        // Only the first control is pressed and settled; the second gets no input and so stays
        // closed.
        wheel->pointerDown(0, QPointF(30, 5));
        wheel->settle();
        return host;
    }));
    out.push_back(scene("reels_settings_entry", [](di::ProviderContainer&) -> QWidget* {
        FeedReel r = sceneReel("reel_scene_settings");
        r.source = ReelSource::user;
        auto* host = sceneDarkHost();
        auto* l = new QVBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the free height and pushes the panel to the bottom edge.
        l->addStretch();
        // The row callback does nothing, as the scene only needs the panel's looks.
        l->addWidget(buildReelSettingsPanel(r, [](ReelSettingsEntryRow) {}));
        return host;
    }));
}
