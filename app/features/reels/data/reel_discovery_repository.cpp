/*
 * Fetches pages of followed reels and of search results, over HTTP or out of the sample feed. The
 * HTTP methods build a request and hand it to discoveryGet, which sends it and reads the page; the
 * mock filters and slices the reels of a FeedRepository itself. The provider at the end chooses
 * between them by the app's config.
 */
#include "app/features/reels/data/reel_discovery_repository.h"

#include <algorithm>

#include "app/core/network/http_client.h"
#include "app/core/network/mapped_send.h"

namespace {

QCoro::Task<FeedData> discoveryGet(std::shared_ptr<HttpClient> client, HttpRequest request) {
    // Only the sending is mapped: an HttpFailure becomes what failureOf makes of it, while an
    // error thrown by readPage below reaches the caller as it is.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& f) { return feed_replies::failureOf(f); });
    HttpResponse reply = co_await std::move(sending);
    co_return feed_replies::readPage(reply.body);
}

}  // namespace

QCoro::Task<FeedData> HttpReelDiscoveryRepository::fetchFollowing(int limit, int offset) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/following");
    r.query = {{QStringLiteral("limit"), QString::number(limit)}, {QStringLiteral("offset"), QString::number(offset)}};
    co_return co_await discoveryGet(client_, std::move(r));
}

QCoro::Task<FeedData> HttpReelDiscoveryRepository::search(QString query, int /*limit*/, int offset) {
    const QString q = query.trimmed();
    // The length is taken after trimming, so a single letter between spaces counts as 1 and gives
    // an empty page.
    if (q.size() < kReelSearchMinLength) co_return FeedData{};
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/search");
    r.query = {{QStringLiteral("q"), q}, {QStringLiteral("limit"), QStringLiteral("10")}, {QStringLiteral("offset"), QString::number(offset)}};
    co_return co_await discoveryGet(client_, std::move(r));
}

QCoro::Task<FeedData> MockReelDiscoveryRepository::fetchFollowing(int limit, int offset) {
    co_return co_await feed_->fetchFeed(limit, offset);
}

QCoro::Task<FeedData> MockReelDiscoveryRepository::search(QString query, int /*limit*/, int offset) {
    const QString q = query.trimmed().toLower();
    if (q.size() < kReelSearchMinLength) co_return FeedData{};
    // Filtering must come before paging, so this asks for up to 1,048,576 reels from offset 0; the
    // caller's offset counts matches, not reels of the feed.
    const FeedData all = co_await feed_->fetchFeed(1 << 20, 0);
    std::vector<FeedReel> matches;
    for (const auto& r : all.reels) {
        const bool inTitle = r.title && r.title->toLower().contains(q);
        const bool inText = r.description && r.description->toLower().contains(q);
        const bool inTags = std::any_of(r.tags.begin(), r.tags.end(), [&q](const QString& t) { return t.toLower().contains(q); });
        if (inTitle || inText || inTags) matches.push_back(r);
    }
    const int n = int(matches.size());
    // With 23 matches, offset 20 gives the last three and hasMore false; offset 40 is clamped to
    // 23 and gives an empty page instead of iterators past the end.
    const int start = std::clamp(offset, 0, n);
    const int end = std::min(start + 10, n);
    FeedData page;
    page.reels.assign(matches.begin() + start, matches.begin() + end);
    page.total = n;
    page.hasMore = end < n;
    co_return page;
}

const di::Provider<std::shared_ptr<ReelDiscoveryRepository>> reelDiscoveryRepositoryProvider{
    "reelDiscoveryRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelDiscoveryRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpReelDiscoveryRepository>(ref.watch(dioProvider));
        return std::make_shared<MockReelDiscoveryRepository>(ref.watch(feedRepositoryProvider));
    }};
