#include <gtest/gtest.h>

#include "app/core/di/provider_container.h"
#include "app/features/chat/presentation/media/chat_remote_pictures.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

QString pictureUrl(int i) { return QStringLiteral("https://pics.example/p%1.jpg").arg(i); }

// The run's pictures are bounded by count and by bytes; the least recently used go first.
TEST(RemotePictureCache, KeepsTheMostRecentlyUsedWithinItsBounds) {
    ChatRemotePictureCache cache(3, 100);
    for (int i = 0; i < 3; ++i) cache.put(pictureUrl(i), QByteArray(10, char('a' + i)));
    ASSERT_TRUE(cache.take(pictureUrl(0)));  // p0 is now the most recent
    cache.put(pictureUrl(3), QByteArray(10, 'd'));
    EXPECT_EQ(cache.entries(), 3);
    EXPECT_FALSE(cache.take(pictureUrl(1)));  // the least recently used went
    EXPECT_TRUE(cache.take(pictureUrl(0)));

    cache.put(pictureUrl(4), QByteArray(85, 'e'));  // the byte budget pushes out the oldest
    EXPECT_EQ(cache.bytes(), 95);
    EXPECT_EQ(cache.entries(), 2);
    EXPECT_FALSE(cache.take(pictureUrl(3)));
    EXPECT_FALSE(cache.take(pictureUrl(2)));
    EXPECT_TRUE(cache.take(pictureUrl(4)));

    cache.put(pictureUrl(5), QByteArray(101, 'f'));  // larger than the whole budget: not kept
    EXPECT_FALSE(cache.take(pictureUrl(5)));
    cache.put(pictureUrl(4), QByteArray(5, 'g'));  // a new copy replaces the old
    EXPECT_EQ(cache.bytes(), 15);
    EXPECT_EQ(*cache.take(pictureUrl(4)), QByteArray(5, 'g'));
}

class CountingFetcher : public ChatRemotePictureFetcher {
public:
    int fetches = 0;
    QCoro::Task<QByteArray> fetch(QString url) override {
        ++fetches;
        co_return url.toUtf8();
    }
};

// Many distinct addresses over a run: what stays is bounded, and a picture asked for again
// soon comes from the cache.
TEST(RemotePictureCache, TheProviderHoldsNoMoreThanTheBound) {
    auto fetcher = std::make_shared<CountingFetcher>();
    auto cache = std::make_shared<ChatRemotePictureCache>();
    di::ProviderContainer container({chatRemotePictureFetcherProvider.overrideWithValue(std::shared_ptr<ChatRemotePictureFetcher>(fetcher)),
                                     chatRemotePictureCacheProvider.overrideWithValue(cache)});
    const int many = ChatRemotePictureCache::kMaxEntries * 3;
    for (int i = 0; i < many; ++i) {
        int calls = 0;
        ChatRemotePictureWatch watch(container, [&calls] { ++calls; });
        watch.bytes(pictureUrl(i));
        ASSERT_TRUE(spinUntil([&] { return !watch.bytes(pictureUrl(i)).isEmpty(); }, 1000));
    }
    EXPECT_EQ(fetcher->fetches, many);
    EXPECT_EQ(cache->entries(), ChatRemotePictureCache::kMaxEntries);
    ChatRemotePictureWatch again(container, [] {});
    again.bytes(pictureUrl(many - 1));
    ASSERT_TRUE(spinUntil([&] { return !again.bytes(pictureUrl(many - 1)).isEmpty(); }, 1000));
    EXPECT_EQ(fetcher->fetches, many);  // from the cache
}

}  // namespace
