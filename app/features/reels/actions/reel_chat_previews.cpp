/*
 * Supplies chat cards with a reel's title and cover, looked up in the background and kept by reel
 * id. A first request for an id returns what is known at once and starts the load; when the
 * preview is ready it is stored and the listeners are told, so they can ask again. The override at
 * the end connects this to the feed repository and the picture cache.
 */
#include "app/features/reels/actions/reel_chat_previews.h"

#include "app/core/di/provider.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/data/feed_repository.h"

std::optional<ChatReelPreview> ReelChatPreviews::preview(const QString& reelId) {
    const auto it = known_.constFind(reelId);
    if (it != known_.constEnd()) return *it;
    // Stored before the load starts, so repeated requests don't start a second one. A lookup that
    // fails leaves this entry in place and is not tried again.
    known_.insert(reelId, std::nullopt);
    ++lookups_;
    // The weak pointer works only if the object is held by a shared_ptr; otherwise the result
    // would be dropped.
    load(weak_from_this(), fetch_, images_, reelId);
    // Read again because the load may already have finished during the call.
    return known_.value(reelId);
}

QCoro::Task<> ReelChatPreviews::load(std::weak_ptr<ReelChatPreviews> self, Fetch fetch, std::shared_ptr<ImageCache> images, QString reelId) {
    std::optional<FeedReel> reel;
    try {
        auto t = fetch(reelId);
        reel = co_await std::move(t);
    } catch (...) {
        // The card never shows an error: it keeps its placeholder.
    }
    if (!reel) co_return;
    ChatReelPreview preview;
    preview.title = reel->title.value_or(QString()).trimmed();
    const QString cover = reel->thumbnailUrl.value_or(QString()).trimmed();
    if (images && !cover.isEmpty()) {
        // A cached cover is used directly; without any cover the preview still carries the title.
        if (auto hit = images->cached(cover)) preview.thumbnail = *hit;
        else {
            auto t = images->load(cover);
            if (auto loaded = co_await std::move(t)) preview.thumbnail = *loaded;
        }
    }
    // Locked only after the last wait, so a running load doesn't keep the object alive.
    auto me = self.lock();
    if (!me) co_return;
    me->known_.insert(reelId, preview);
    me->changed();
}

int ReelChatPreviews::addChangeListener(std::function<void()> listener) {
    listeners_[++nextListener_] = std::move(listener);
    return nextListener_;
}

void ReelChatPreviews::removeChangeListener(int id) { listeners_.erase(id); }

void ReelChatPreviews::changed() {
    // Works on a copy, since a listener may add or remove listeners while it is being called.
    auto copy = listeners_;
    for (auto& [id, l] : copy) l();
}

void addReelChatPreviewOverride(const AppConfig& config, std::vector<di::Override>& out) {
    const bool dev = !reelsUseBackend(config);
    out.push_back(chatReelPreviewsProvider.overrideWith([dev](di::Ref& ref) -> std::shared_ptr<ChatReelPreviews> {
        // Held weakly so the stored fetch doesn't keep the repository alive; once it is gone,
        // lookups give none.
        std::weak_ptr<FeedRepository> feed = ref.watch(feedRepositoryProvider);
        ReelChatPreviews::Fetch fetch = [feed, dev](QString id) -> QCoro::Task<std::optional<FeedReel>> {
            auto repo = feed.lock();
            if (!repo) co_return std::nullopt;
            // The chat's sample message links a reel the sample feed knows by another id.
            if (dev && id.compare(kReelChatSampleReelId, Qt::CaseInsensitive) == 0) id = QStringLiteral("reel_eg_002");
            auto t = repo->fetchReelById(id);
            co_return co_await std::move(t);
        };
        return std::make_shared<ReelChatPreviews>(std::move(fetch), ref.watch(imageCacheProvider));
    }));
}
