#pragma once

// The full-screen viewer over one member's moments: it pages through every moment the
// member's page controller has loaded and asks it for more near the end, so the grid, the
// card and the viewer share one list. Nothing of it outlives the page it is shown on.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "app/features/reels/members/controllers/knight_page_controller.h"

class ReelBrowsePage;
class ReelViewer;
namespace di {
class ProviderContainer;
}

class KnightMomentsViewerScreen : public QWidget {
    Q_OBJECT
public:
    KnightMomentsViewerScreen(di::ProviderContainer& container, QString userId, std::vector<FeedReel> reels, QString initialReelId,
                              std::function<void()> onClose, QWidget* parent = nullptr);
    ~KnightMomentsViewerScreen() override;
    ReelViewer* viewer() const { return viewer_; }
    const QString& userId() const { return userId_; }
    // How many viewers are alive now (leaving one must free it).
    static int liveCount();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QString userId_;
    std::shared_ptr<KnightPageController> controller_;
    int listener_ = 0;
    ReelViewer* viewer_;
    QWidget* scrim_;
    QWidget* close_;
};

// Opens the viewer over the window of `context` at `reel`, with the page's loaded moments.
ReelBrowsePage* openKnightMomentsViewer(QWidget* context, di::ProviderContainer& container, const QString& userId,
                                        std::vector<FeedReel> reels, const QString& reelId);
