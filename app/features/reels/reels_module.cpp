#include "app/features/reels/reels_module.h"

#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/features/reels/actions/reel_action_scenes.h"
#include "app/features/reels/actions/reel_chat_previews.h"
#include "app/features/reels/actions/reel_chat_send.h"
#include "app/features/reels/actions/reel_settings_entry.h"
#include "app/features/reels/browse/settings/reel_gallery_saver.h"
#include "app/features/reels/browse/settings/reel_settings_sheet.h"
#include "app/features/reels/browse/reel_browse_module.h"
#include "app/features/reels/data/reel_dev_media.h"
#include "app/features/reels/data/reel_view_reporter.h"
#include "app/features/reels/members/members_module.h"
#include "app/features/reels/live/reel_live_module_parts.h"
#include "app/features/reels/presentation/feed/reel_feed_screen.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"
#include "app/features/reels/promote_hooks/reel_promote_hooks.h"
#include "app/features/reels/upload/upload_registration.h"
#include "app/platform/platform_providers.h"

namespace {

QCoro::Task<> sendReelFromSettings(QPointer<QWidget> context, ReelChatSendServices services, FeedReel reel) {
    auto sending = sendReelToChat(context, std::move(services), std::move(reel));
    co_await std::move(sending);
}

class ReelsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("reels"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        out.push_back(sharedReelMarkerProvider.overrideWithValue([](const QString& id) { SharedReelOrigin::mark(id); }));
        addReelChatPreviewOverride(config, out);
        addReelUploadOverrides(config, out);
        addReelMembersOverrides(config, out);
        addReelBrowseOverrides(config, out);
        addReelLiveOverrides(config, out);
        addReelPromoteHooks(out);
        // The settings sheet's "Send in a chat" row sends through the chat's picker.
        out.push_back(reelChatSenderProvider.overrideWith([](di::Ref& ref) -> ReelChatSender {
            di::ProviderContainer* c = &ref.container();
            return [c](QWidget* context, FeedReel reel) { return sendReelFromSettings(context, ReelChatSendServices::from(*c), std::move(reel)); };
        }));
        // Its "Download" row saves through the download service.
        out.push_back(reelGallerySaverProvider.overrideWith(
            [](di::Ref& ref) { return reelGallerySaverFor(ref.watch(appConfigProvider), ref.container()); }));
        // The rail's "⋯" opens the whole settings sheet.
        out.push_back(reelSettingsSheetOpenerProvider.overrideWith([](di::Ref& ref) -> ReelSettingsSheetOpener {
            di::ProviderContainer* c = &ref.container();
            return [c](QWidget* context, const FeedReel& reel) { showReelSettingsSheet(context, *c, reel); };
        }));
        if (config.env() != AppEnv::dev) return;
        out.push_back(reelDevMediaProvider.overrideWith([](di::Ref& ref) {
            auto files = ref.watch(platform::privateFilesProvider);
            return ReelDevMedia{[files] { return reelDevClipUrl(files); }, [](const QString& id) { return reelDevCoverUrl(id); }};
        }));
        out.push_back(imageCacheProvider.overrideWith([](di::Ref&) {
            auto cache = std::make_shared<ImageCache>();
            seedReelDevCovers(*cache);
            seedReelBrowseDevCovers(*cache);
            seedSampleShowroomPictures(*cache);
            return cache;
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        addReelUploadScreens(screens);
        addReelMembersScreens(screens);
        addReelBrowseScreens(screens);
        addReelLiveScreens(screens);
        screens.setScreen(QStringLiteral("ReelFeedScreen"), [](const PageRequest& request) -> QWidget* {
            const QVariant id = request.arg(QStringLiteral("initialReelId"));
            std::optional<QString> linked;
            if (id.isValid() && !id.toString().isEmpty()) linked = id.toString();
            return new ContainerScopedPage(QStringLiteral("ReelFeedPage"),
                                           [linked](di::ProviderContainer& c) { return new ReelFeedScreen(c, linked); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        // The scenes' own containers carry the "dev" media (drawn covers, the local clip).
        std::vector<di::Override> dev;
        addOverrides(AppConfig::developmentDefault(), dev);
        addReelLiveScenes(out, dev);
        const auto scene = [dev](const char* name, std::function<QWidget*(di::ProviderContainer&)> build) {
            return ScreenScene{QString::fromLatin1(name), 420, 760, [build, dev](di::ProviderContainer&) -> QWidget* {
                                   return new ScenePage(dev, build);
                               }};
        };
        const auto feed = [](ReelFeedTab tab, bool menu) {
            return [tab, menu](di::ProviderContainer& c) -> QWidget* {
                auto* s = new ReelFeedScreen(c, QStringLiteral("reel_eg_001"));
                if (tab != ReelFeedTab::forYou) s->selectLane(tab);
                if (menu) s->toggleLanes();
                return s;
            };
        };
        addReelUploadScenes(dev, out);
        addReelMembersScenes(dev, out);
        addReelBrowseScenes(out, dev);
        out.push_back(scene("reels_feed_for_you", feed(ReelFeedTab::forYou, false)));
        out.push_back(scene("reels_feed_lane_menu", feed(ReelFeedTab::forYou, true)));
        out.push_back(scene("reels_feed_following", feed(ReelFeedTab::following, false)));
        out.push_back(scene("reels_feed_interests_empty", feed(ReelFeedTab::interests, false)));
        out.push_back(scene("reels_feed_near_empty", feed(ReelFeedTab::near, false)));
        out.push_back(scene("reels_feed_requests_empty", feed(ReelFeedTab::requests, false)));
        out.push_back(scene("reels_loading", [](di::ProviderContainer&) -> QWidget* { return new ReelViewerLoading; }));
        out.push_back(scene("reels_message_failed", [](di::ProviderContainer&) -> QWidget* {
            return new ReelViewerMessage(tr2(QStringLiteral("تعذّر تحميل لحظات. حاول مرة أخرى لاحقاً."),
                                             QStringLiteral("Couldn't load moments. Please try again later.")),
                                         [] {});
        }));
        out.push_back(scene("reels_action_rail", [](di::ProviderContainer& c) -> QWidget* {
            // A member's reel the viewer has liked and saved, with counts on every button.
            FeedReel reel;
            reel.id = QStringLiteral("reel_eg_002");
            reel.source = ReelSource::user;
            reel.reactionCounts = {{QStringLiteral("LIKE"), 1234}};
            reel.myReactions = {QStringLiteral("LIKE")};
            reel.bookmarked = true;
            reel.saveCount = 87;
            reel.repostCount = 12;
            reel.shareCount = 5;
            reel.shareText = QStringLiteral("Corvel Pay");
            reel.publicShareUrl = QStringLiteral("https://share.corvel.example/r/reel_eg_002");
            auto* host = new QWidget;
            host->setStyleSheet(QStringLiteral("background:#15131A;"));
            auto* l = new QVBoxLayout(host);
            l->addStretch();
            l->addWidget(new ReelActionRail(ReelViewerServices::from(c).actions, reel), 0, Qt::AlignRight);
            return host;
        }));
        out.push_back(scene("reels_failed_video", [](di::ProviderContainer& c) -> QWidget* {
            auto services = ReelViewerServices::from(c);
            auto* video = new ReelVideo(services.video, std::make_shared<ReelSeekHandle>(), nullptr);
            video->setBackdrop(reelDevCover(QStringLiteral("reel_eg_003")));
            video->setUrl(QString());
            video->setLoad(true);
            return video;
        }));
        const auto sheetHost = [](std::function<QWidget*(std::shared_ptr<ZenvarRepository>)> make) {
            return [make](di::ProviderContainer& c) -> QWidget* {
                auto* host = new QWidget;
                host->setStyleSheet(QStringLiteral("background:#15131A;"));
                auto* l = new QVBoxLayout(host);
                l->addStretch();
                l->addWidget(make(c.read(zenvarRepositoryProvider)));
                return host;
            };
        };
        out.push_back(scene("reels_interests_sheet", sheetHost([](std::shared_ptr<ZenvarRepository> r) -> QWidget* {
                                return new ReelInterestsSheet(r, nullptr, nullptr);
                            })));
        out.push_back(scene("reels_blocks_sheet", sheetHost([](std::shared_ptr<ZenvarRepository> r) -> QWidget* {
                                return new ReelBlocksSheet(r);
                            })));
        addReelActionScenes(out, scene);
    }
};

}  // namespace

const FeatureModule& reelsModule() {
    static const ReelsModule module;
    return module;
}
