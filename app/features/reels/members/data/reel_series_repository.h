#pragma once

// The creator-side reads the members' screens need: a member's series, one series' episodes
// and the clips that answer a reel. HTTP in "staging" and "prod", empty lists in "dev".

#include <memory>
#include <vector>

#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/live/data/studio_repository.h"

struct SeriesEpisodes {
    QString title;
    std::vector<FeedReel> reels;
};

class ReelSeriesRepository {
public:
    virtual ~ReelSeriesRepository() = default;
    virtual QCoro::Task<std::vector<KnightSeries>> knightSeries(QString userId) = 0;
    virtual QCoro::Task<SeriesEpisodes> fetchSeries(QString seriesId) = 0;
    virtual QCoro::Task<std::vector<FeedReel>> fetchReplies(QString reelId) = 0;
};

class HttpReelSeriesRepository : public ReelSeriesRepository {
public:
    explicit HttpReelSeriesRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<KnightSeries>> knightSeries(QString userId) override;
    QCoro::Task<SeriesEpisodes> fetchSeries(QString seriesId) override;
    QCoro::Task<std::vector<FeedReel>> fetchReplies(QString reelId) override;

private:
    QCoro::Task<json::Object> data(QString path);
    std::shared_ptr<HttpClient> client_;
};

// "dev": the sample member clip's series ("series-1") and the answers to it and to the first
// sample; everything else is empty.
class MockReelSeriesRepository : public ReelSeriesRepository {
public:
    QCoro::Task<std::vector<KnightSeries>> knightSeries(QString) override { co_return std::vector<KnightSeries>{}; }
    QCoro::Task<SeriesEpisodes> fetchSeries(QString seriesId) override;
    QCoro::Task<std::vector<FeedReel>> fetchReplies(QString reelId) override;
};

extern const di::Provider<std::shared_ptr<ReelSeriesRepository>> reelSeriesRepositoryProvider;
