/*
 * Shows one member's moments full screen, with a scrim and a close button laid over the reel
 * viewer. It starts with the list it is given, asks the member's page controller for more and
 * passes each longer list on to the viewer. The open function puts the screen on a browse page,
 * whose leave() is what the close button calls.
 */
#include "app/features/reels/members/widgets/knight_moments_viewer.h"

#include <QAbstractButton>

#include "app/core/di/provider_container.h"
#include "app/core/router/router_provider.h"
#include "app/features/reels/browse/reel_browse_page.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"

namespace {
int knightViewersAlive = 0;
}

KnightMomentsViewerScreen::KnightMomentsViewerScreen(di::ProviderContainer& container, QString userId, std::vector<FeedReel> reels,
                                                     QString initialReelId, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), userId_(std::move(userId)) {
    ++knightViewersAlive;
    setObjectName(QStringLiteral("knightMomentsViewer"));
    controller_ = container.read(knightPageControllerProvider(userId_));
    // The load-more callback holds a weak pointer, so a callback kept somewhere does not keep the
    // controller alive.
    std::weak_ptr<KnightPageController> weak = controller_;
    viewer_ = new ReelViewer(ReelViewerServices::from(container), std::move(reels), std::move(initialReelId),
                             [weak] {
                                 if (auto c = weak.lock()) c->loadMore();
                             },
                             false, this);
    // The page's longer list (more loaded, a refresh) reaches the viewer; the open reel stays.
    listener_ = controller_->addListener([this](const KnightPageState&, const KnightPageState& next) {
        // States without a page or without reels are ignored, so a failed or running reload leaves
        // the viewer's list as it is.
        if (!next.hasData() || !*next.data() || (*next.data())->reels.empty()) return;
        viewer_->setReels((*next.data())->reels);
    });
    scrim_ = new ReelViewerTopScrim(this);
    close_ = makeReelViewerCloseButton(this, std::move(onClose));
}

KnightMomentsViewerScreen::~KnightMomentsViewerScreen() {
    --knightViewersAlive;
    controller_->removeListener(listener_);
}

int KnightMomentsViewerScreen::liveCount() { return knightViewersAlive; }

void KnightMomentsViewerScreen::resizeEvent(QResizeEvent*) {
    viewer_->setGeometry(rect());
    scrim_->setGeometry(0, 0, width(), 120);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The leading corner: with a width of 400 and a 40-pixel button, x is 352 from right to left
    // and 8 otherwise.
    close_->move(rtl ? width() - close_->width() - 8 : 8, 8);
    // Raised in this order so the scrim lies over the viewer and the button over the scrim.
    scrim_->raise();
    close_->raise();
}

ReelBrowsePage* openKnightMomentsViewer(QWidget* context, di::ProviderContainer& container, const QString& userId,
                                        std::vector<FeedReel> reels, const QString& reelId) {
    ReelBrowsePage* page = ReelBrowsePage::open(context, [&](ReelBrowsePage* p) -> QWidget* {
        // Captures by reference and moves `reels` out, so this builder must run once, before
        // open() returns.
        return new KnightMomentsViewerScreen(container, userId, std::move(reels), reelId, [p] { p->leave(); });
    });
    // A member's page or a chat opened from a reel shows over the viewer until it is left.
    if (page && container.exists(goRouterProvider)) page->stepAsideFor(container.read(goRouterProvider).get());
    if (page) {
        // Gives the viewer the keyboard as soon as it is shown.
        if (auto* screen = page->findChild<KnightMomentsViewerScreen*>()) screen->viewer()->setFocus();
    }
    return page;
}
