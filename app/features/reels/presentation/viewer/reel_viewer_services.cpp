#include "app/features/reels/presentation/viewer/reel_viewer.h"

// The viewer's services filled from the container. Apart from the viewer, since they reach the
// member pages and creator sheets, which open viewers themselves.

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QMouseEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/features/reels/members/widgets/reel_comments_sheet.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/members/widgets/knight_card_sheet.h"
#include "app/features/reels/members/widgets/reel_creator_sheets.h"
#include "app/features/reels/actions/reel_settings_entry.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/image_cache.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/features/reels/presentation/viewer/reel_shared_state.h"
#include "app/platform/haptics.h"
#include "app/platform/platform_providers.h"

ReelViewerServices ReelViewerServices::from(di::ProviderContainer& c) {
    ReelViewerServices s;
    s.video.players = c.read(platform::networkVideoPlayerFactoryProvider);
    s.video.timers = c.read(reelTimersProvider);
    s.video.lifecycle = c.read(platform::appLifecycleProvider);
    s.video.audio = c.read(reelAudioControllerProvider.notifier);
    s.video.autoPlay = c.read(reelAutoPlayControllerProvider.notifier);
    s.views = c.read(reelViewControllerProvider.notifier);
    s.images = c.read(imageCacheProvider);
    s.haptics = c.read(platform::hapticsProvider);
    auto lock = c.read(platform::screenWakeLockProvider);
    s.wakelock = [lock] { return std::make_shared<PluginReelWakelock>(lock); };
    s.actions.reactions = c.read(reelReactionControllerProvider.notifier);
    s.actions.bookmarks = c.read(reelBookmarkControllerProvider.notifier);
    s.actions.reposts = c.read(reelRepostControllerProvider.notifier);
    s.actions.userReels = c.read(userReelRepositoryProvider);
    s.actions.sharer = c.read(reelSharerProvider);
    s.actions.shareRootDomain = c.read(reelShareRootDomainProvider);
    s.actions.shareFlow.creator = c.read(feed::creatorRepositoryProvider);
    s.actions.shareFlow.timers = s.video.timers;
    s.actions.shareFlow.signedIn = c.read(currentUserProvider).has_value();
    s.actions.commentButton = reelCommentButtonFactory(c);
    s.actions.images = s.images;
    s.actions.haptics = s.haptics;
    if (const auto user = c.read(currentUserProvider); user && !user->userId.isEmpty()) s.actions.currentUserId = user->userId;
    auto haptics = s.haptics;
    di::ProviderContainer* container = &c;
    s.openAuthorPage = [container](const QString& userId) { openKnightFullPage(*container, userId); };
    // The card gives its own selection haptic.
    s.actions.openKnightCard = [container](QWidget* context, const QString& userId) { showKnightCard(context, *container, userId); };
    const ReelSettingsSheetOpener settings = c.read(reelSettingsSheetOpenerProvider);
    s.actions.openSettings = [settings, haptics](QWidget* context, const FeedReel& reel) {
        if (haptics) haptics->selectionClick();
        if (settings) settings(context, reel);
    };
    s.overlay = ReelOverlayServices::from(c);
    s.actions.open = s.overlay.open;
    s.overlay.creatorBar = [container](const FeedReel& reel, QWidget* parent) -> QWidget* { return new ReelCreatorBar(*container, reel, parent); };
    return s;
}
