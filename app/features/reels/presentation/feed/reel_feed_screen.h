#pragma once

// The reels feed: one of five lanes in the full-screen viewer under a header that fades
// 3 s after the last page turn or lane change (1.5 s after a resume) and stays while the
// clip is paused or the lane menu is open.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"

class QAbstractButton;
class QLabel;
class QStackedLayout;

enum class ReelFeedTab { forYou, following, interests, near, requests };

QString reelLaneLabel(ReelFeedTab tab);

class ReelFeedScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChromeMs = 3000;
    static constexpr int kChromeAfterResumeMs = 1500;

    ReelFeedScreen(di::ProviderContainer& container, std::optional<QString> initialReelId, QWidget* parent = nullptr);
    ~ReelFeedScreen() override;

    ReelFeedTab tab() const { return tab_; }
    bool chromeVisible() const { return chromeVisible_; }
    bool lanesOpen() const { return lanesOpen_; }
    void selectLane(ReelFeedTab tab);
    void toggleLanes();
    QWidget* content() const { return content_; }
    ReelViewer* viewer() const;
    // The keyboard to the reels, unless a sheet is open or it is at work outside the feed.
    void keyboardToReels();

    static constexpr int kHeaderFadeMs = 260;
    static constexpr int kLaneMenuMs = 180;

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wakeChrome(int afterMs = kChromeMs);
    void applyChrome();
    void showLane();
    void showFeedState();
    void showListState(std::shared_ptr<class FollowingFeedController> controller, QString emptyText);
    void setContent(QWidget* w);
    template <class S>
    void placeViewer(const std::vector<FeedReel>& reels, std::optional<QString> initial, std::function<void()> loadMore);
    void layoutHeader();
    void placeLanePill();
    bool maskHeaderToControls();
    void keepHiddenControls();
    void rebuildLiveRow();
    static QCoro::Task<> askInterests(QPointer<ReelFeedScreen> self, std::shared_ptr<class ZenvarRepository> repository);

    di::ProviderContainer& container_;
    std::optional<QString> initialReelId_;
    std::shared_ptr<ReelTimers> timers_;
    ReelFeedTab tab_ = ReelFeedTab::forYou;
    bool chromeVisible_ = true;
    bool lanesOpen_ = false;
    bool missingNoticeShown_ = false;
    std::unique_ptr<ReelTimer> chromeTimer_;
    QWidget* content_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* laneMenu_ = nullptr;
    QWidget* laneInner_ = nullptr;
    QWidget* liveRow_ = nullptr;
    QAbstractButton* lanePill_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QWidget* brandMark_ = nullptr;
    QWidget* openCorvel_ = nullptr;
    std::vector<QAbstractButton*> laneButtons_;
    // The window the pointer is watched in: its moves reach the feed's pages, not the feed.
    QPointer<class QWindow> pointerWindow_;
    class QGraphicsOpacityEffect* headerFade_ = nullptr;
    QWidget* scrim_ = nullptr;
    class QGraphicsOpacityEffect* scrimFade_ = nullptr;
    class QVariantAnimation* headerAnim_ = nullptr;
    class QVariantAnimation* laneAnim_ = nullptr;
    double laneReveal_ = 0;  // the open part of the lane menu, 0..1
    bool headerShown_ = true;
    bool wasHidden_ = false;
    int pauseListener_ = 0;
    int turnListener_ = 0;
    int cleanListener_ = 0;
    int laneListener_ = 0;
    std::shared_ptr<class FeedController> feed_;
    std::shared_ptr<class FollowingFeedController> lane_;
    di::Subscription laneKeep_;
    di::Subscription livesKeep_;
};
