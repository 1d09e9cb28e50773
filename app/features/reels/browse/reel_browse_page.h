#pragma once

// Pages the browse screens push over the window without a route (the search screen, the
// reels account, the viewers of results): a dark full-window page that Escape or its own
// close leaves. `closed` answers once the page has gone.

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/queued_result.h"
#include "app/features/reels/domain/feed_reel.h"

class AppRouter;
namespace di {
class ProviderContainer;
}

class ReelBrowsePage : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(ReelBrowsePage* page)>;
    // Null when `context` has no window.
    static ReelBrowsePage* open(QWidget* context, const Builder& build);
    static di::QueuedResult<bool>::Awaiter closed(ReelBrowsePage* page) {
        return page ? page->result_.wait() : di::QueuedResult<bool>::none();
    }
    void leave();
    // Steps aside while the router shows another location (a person's page pushed from
    // here) and comes back with the location it was opened over.
    void stepAsideFor(AppRouter* router);

protected:
    // Shown, not left, and above every other such page of the window.
    bool isTopPage() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ReelBrowsePage(QWidget* window);
    di::QueuedResult<bool> result_;
    bool left_ = false;
};

// The full-screen viewer over a fixed list (search results, a library, one own clip): the
// list given is all it pages through; the top scrim and the close button lie over it.
QWidget* makeReelListViewer(di::ProviderContainer& container, std::vector<FeedReel> reels, std::optional<QString> initialReelId,
                            bool minimalMeta, std::function<void()> onClose, QWidget* parent = nullptr);
ReelBrowsePage* openReelListViewer(QWidget* context, di::ProviderContainer& container, std::vector<FeedReel> reels,
                                   QString initialReelId);
