/*
 * Reads a member's series, one series' episodes and the reply clips of a reel, over HTTP or from
 * samples in memory. The three HTTP reads build a path, pass it to data(), which sends it and
 * unwraps the reply's "data" object, and then parse the list they need from that object. Failures
 * reach the caller as exceptions through the awaited task. The provider at the end picks the HTTP
 * or the sample class from the app config.
 */
#include "app/features/reels/members/data/reel_series_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"

QCoro::Task<json::Object> HttpReelSeriesRepository::data(QString path) {
    HttpRequest r;
    r.path = std::move(path);
    auto sending = sendMapped(client_, std::move(r), [&](const HttpFailure& f) { return feed_replies::failureOf(f); });
    HttpResponse reply = co_await std::move(sending);
    // The reference points into reply, which stays in the coroutine frame until the object has
    // been copied out. A "data" that is not an object is a malformed reply, so callers can tell it
    // from a valid but empty list.
    const json::Value& d = reply.body["data"];
    if (!d.isObject()) throw FeedException::malformed(QStringLiteral("creator reply without data"));
    co_return d.toObject();
}

namespace {
std::vector<FeedReel> seriesReelsOf(const json::Object& d) {
    return ContractRead::listOf(d.value(u"reels"), &FeedReel::fromJson);
}
}  // namespace

QCoro::Task<std::vector<KnightSeries>> HttpReelSeriesRepository::knightSeries(QString userId) {
    const QString path = QStringLiteral("/api/v1/knights/") + pathSegment(userId) + QStringLiteral("/series");
    const json::Object d = co_await data(path);
    co_return ContractRead::listOf(d.value(u"series"), &KnightSeries::fromJson);
}

QCoro::Task<SeriesEpisodes> HttpReelSeriesRepository::fetchSeries(QString seriesId) {
    const QString path = QStringLiteral("/api/v1/reels/series/") + pathSegment(seriesId);
    const json::Object d = co_await data(path);
    SeriesEpisodes out;
    const json::Value* series = d.find("series");
    if (!series || !series->isObject()) throw FeedException::malformed(QStringLiteral("UNKNOWN"));
    // Called for its check alone: SeriesEpisodes has no id, so the value is dropped. A title that
    // cannot be read becomes an empty string instead.
    ReelRead::requiredText(series->toObject(), "id", "SeriesEpisodes.series.id");
    out.title = ReelRead::text(series->toObject(), "title", "SeriesEpisodes.title").value_or(QString());
    out.reels = seriesReelsOf(d);
    co_return out;
}

QCoro::Task<std::vector<FeedReel>> HttpReelSeriesRepository::fetchReplies(QString reelId) {
    const QString path = QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/replies");
    const json::Object d = co_await data(path);
    co_return seriesReelsOf(d);
}

namespace {
FeedReel seriesSampleReel(const char* id, const QString& title, std::optional<int> pos) {
    FeedReel r;
    r.id = QString::fromLatin1(id);
    r.title = title;
    r.seriesPos = pos;
    return r;
}
}  // namespace

// An unknown id gives an empty title and no reels, not an exception. The episodes are listed by
// position (1, 2, 3), which is not the order of their ids (001, 005, 004).
QCoro::Task<SeriesEpisodes> MockReelSeriesRepository::fetchSeries(QString seriesId) {
    SeriesEpisodes out;
    if (seriesId != u"series-1") co_return out;
    out.title = tr2(QStringLiteral("أساسيات الضمان"), QStringLiteral("Escrow basics"));
    out.reels = {seriesSampleReel("reel_eg_001", tr2(QStringLiteral("كيف تحمي صفقاتك عبر الضمان"), QStringLiteral("How escrow protects your deals")), 1),
                 seriesSampleReel("reel_eg_005", tr2(QStringLiteral("خطوات استلام تحويل بأمان"), QStringLiteral("How to receive a transfer safely")), 2),
                 seriesSampleReel("reel_eg_004", tr2(QStringLiteral("لماذا نعتمد العقود الموثّقة"), QStringLiteral("Why we use verified contracts")), 3)};
    co_return out;
}

QCoro::Task<std::vector<FeedReel>> MockReelSeriesRepository::fetchReplies(QString reelId) {
    if (reelId != u"reel_eg_005" && reelId != u"reel_eg_001") co_return std::vector<FeedReel>{};
    co_return std::vector<FeedReel>{
        seriesSampleReel("reel_eg_003", tr2(QStringLiteral("وصلت الأدوات كما في الصور"), QStringLiteral("The goods arrived as pictured")), std::nullopt),
        seriesSampleReel("reel_eg_002", tr2(QStringLiteral("جولة في تشكيلة الخريف الجديدة"), QStringLiteral("A tour of the new autumn collection")), std::nullopt)};
}

const di::Provider<std::shared_ptr<ReelSeriesRepository>> reelSeriesRepositoryProvider{
    "reelSeriesRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelSeriesRepository> {
        // The HTTP client is asked for only in this branch, so the sample repository is built
        // without one.
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelSeriesRepository>(ref.watch(dioProvider));
        return std::make_shared<MockReelSeriesRepository>();
    }};
