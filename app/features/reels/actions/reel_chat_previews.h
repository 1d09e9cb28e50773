#pragma once

// The chat's reel cards get the reel's title and cover from here: one lookup per reel for
// the run, the cover through the picture cache.

#include <QHash>

#include <functional>
#include <map>
#include <vector>
#include <memory>

#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/reels/domain/feed_reel.h"

class ImageCache;

class ReelChatPreviews : public ChatReelPreviews, public std::enable_shared_from_this<ReelChatPreviews> {
public:
    using Fetch = std::function<QCoro::Task<std::optional<FeedReel>>(QString reelId)>;
    ReelChatPreviews(Fetch fetch, std::shared_ptr<ImageCache> images) : fetch_(std::move(fetch)), images_(std::move(images)) {}

    std::optional<ChatReelPreview> preview(const QString& reelId) override;
    int addChangeListener(std::function<void()> listener) override;
    void removeChangeListener(int id) override;
    int lookups() const { return lookups_; }

private:
    static QCoro::Task<> load(std::weak_ptr<ReelChatPreviews> self, Fetch fetch, std::shared_ptr<ImageCache> images, QString reelId);
    void changed();

    Fetch fetch_;
    std::shared_ptr<ImageCache> images_;
    QHash<QString, std::optional<ChatReelPreview>> known_;  // absent: not asked; none: loading or unknown
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 0;
    int lookups_ = 0;
};

// "dev": the chat sample's reel link stands for a sample reel.
inline const QString kReelChatSampleReelId = QStringLiteral("3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0f");

class AppConfig;
namespace di {
struct Override;
}
// The reels' filler of the chat's reel cards, for the module's overrides.
void addReelChatPreviewOverride(const AppConfig& config, std::vector<di::Override>& out);
