#include "app/features/reels/members/data/reel_series_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"

QCoro::Task<json::Object> HttpReelSeriesRepository::data(QString path) {
    HttpRequest r;
    r.path = std::move(path);
    HttpResponse reply;
    try {
        reply = co_await client_->send(std::move(r));
    } catch (const HttpFailure& f) {
        throw feed_replies::failureOf(f);
    }
    const json::Value& d = reply.body["data"];
    if (!d.isObject()) throw FeedException::malformed(QStringLiteral("creator reply without data"));
    co_return d.toObject();
}

namespace {
std::vector<FeedReel> seriesReelsOf(const json::Object& d) {
    std::vector<FeedReel> out;
    if (const json::Value* list = d.find("reels"); list && list->isArray())
        for (const auto& item : list->toArray())
            if (item.isObject()) out.push_back(FeedReel::fromJson(item.toObject()));
    return out;
}
}  // namespace

QCoro::Task<std::vector<KnightSeries>> HttpReelSeriesRepository::knightSeries(QString userId) {
    const QString path = QStringLiteral("/api/v1/knights/") + pathSegment(userId) + QStringLiteral("/series");
    const json::Object d = co_await data(path);
    std::vector<KnightSeries> out;
    if (const json::Value* list = d.find("series"); list && list->isArray())
        for (const auto& item : list->toArray())
            if (item.isObject()) out.push_back(KnightSeries::fromJson(item.toObject()));
    co_return out;
}

QCoro::Task<SeriesEpisodes> HttpReelSeriesRepository::fetchSeries(QString seriesId) {
    const QString path = QStringLiteral("/api/v1/reels/series/") + pathSegment(seriesId);
    const json::Object d = co_await data(path);
    SeriesEpisodes out;
    const json::Value* series = d.find("series");
    if (!series || !series->isObject()) throw FeedException::malformed(QStringLiteral("UNKNOWN"));
    reel_json::requiredText(series->toObject(), "id", "SeriesEpisodes.series.id");
    out.title = reel_json::optionalText(series->toObject(), "title", "SeriesEpisodes.title").value_or(QString());
    out.reels = seriesReelsOf(d);
    co_return out;
}

QCoro::Task<std::vector<FeedReel>> HttpReelSeriesRepository::fetchReplies(QString reelId) {
    const QString path = QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/replies");
    const json::Object d = co_await data(path);
    co_return seriesReelsOf(d);
}

const di::Provider<std::shared_ptr<ReelSeriesRepository>> reelSeriesRepositoryProvider{
    "reelSeriesRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelSeriesRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelSeriesRepository>(ref.watch(dioProvider));
        return std::make_shared<MockReelSeriesRepository>();
    }};
