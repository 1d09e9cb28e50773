// The creator tools of the feed side: photo posts, series, clip replies and creator edits.

#include <QDateTime>

#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/actions/reel_share_earn.h"
#include "app/features/trades/data/presigned_upload.h"

namespace feed {

namespace {

// Without a body argument the request's body is left untouched, as the GET and DELETE calls need.
// The path is used as given, so callers pass ids through pathSegment first.
HttpRequest feedCreatorCall(const char* method, QString path, std::optional<json::Object> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

// Reads leniently around the items but not inside them: a value that is no array gives an empty
// list and items that are not maps are skipped, so [{...}, 7, {...}] yields two entries. An
// exception from `read` is not caught and fails the whole list.
template <class T, class Read>
std::vector<T> feedCreatorList(const json::Value& v, Read read) {
    std::vector<T> out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray())
        if (item.isObject()) out.push_back(read(item.toObject()));
    return out;
}

std::vector<KnightSeries> feedCreatorSeries(const json::Value& v) { return feedCreatorList<KnightSeries>(v, KnightSeries::fromJson); }
std::vector<FeedReel> feedCreatorReels(const json::Value& v) { return feedCreatorList<FeedReel>(v, FeedReel::fromJson); }

// Stricter than the list readers: a missing or mistyped map raises UNKNOWN instead of giving an
// empty result. The returned reference points into `d`, so the caller must keep the reply alive
// while using it.
const json::Object& feedCreatorMap(const json::Object& d, const char* key) {
    const json::Value& v = d.value(QString::fromLatin1(key));
    if (!v.isObject()) throw CreatorException(QStringLiteral("UNKNOWN"));
    return v.toObject();
}

QString feedSeriesPath(const QString& seriesId) { return QStringLiteral("/api/v1/reels/series/") + pathSegment(seriesId); }

}  // namespace

std::shared_ptr<HttpClient> creatorPlainClient() {
    HttpOptions o;
    // A storage PUT that stalls fails instead of hanging.
    o.idleTimeoutMs = 30000;
    return buildPlainClient(std::move(o));
}

// Serves the calls whose reply content is not needed, such as rename, delete and edit. An
// HttpFailure leaves as whatever mapError makes of it; other exceptions pass through unchanged.
QCoro::Task<> HttpCreatorRepository::send(HttpRequest request) {
    try {
        auto task = client_->send(std::move(request));
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

// Works in three steps: ask the API for an upload address, PUT the bytes there, then return the
// object key. That key, not the address, is what publishPhotos later takes for each image.
QCoro::Task<QString> HttpCreatorRepository::uploadImage(QByteArray jpeg) {
    // The client and the check are copied before the first wait, so the transfer below uses these
    // copies rather than the members.
    auto plain = plain_;
    auto check = check_;
    // Measured on the very bytes that are sent later, so the size declared in the intent matches
    // the upload.
    const qint64 size = jpeg.size();
    auto intent = data(feedCreatorCall("POST", QStringLiteral("/api/v1/reels/image-intent"),
                                   json::Object{{QStringLiteral("contentType"), QStringLiteral("image/jpeg")},
                                                {QStringLiteral("sizeBytes"), size}}));
    const json::Object d = co_await std::move(intent);
    // Both fields are checked before any byte is sent; otherwise an image could be uploaded with
    // no key to return for it.
    if (!d[u"uploadUrl"].isString() || !d[u"objectKey"].isString()) throw CreatorException(QStringLiteral("UNKNOWN"));
    const QString url = d[u"uploadUrl"].toString();
    // Only https storage takes the bytes; the plain client carries no session token.
    if (!plain || !allowsTransfer(check, url)) throw CreatorException(QStringLiteral("UNKNOWN"));
    // The PUT does not go through send(), so its failure is mapped here in the same way.
    try {
        auto put = putPresigned(plain, url, std::move(jpeg), QStringLiteral("image/jpeg"));
        co_await std::move(put);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    co_return d[u"objectKey"].toString();
}

QCoro::Task<UserReelCommitResult> HttpCreatorRepository::publishPhotos(QStringList imageKeys, ReelPhotoFields fields) {
    HttpRequest r = feedCreatorCall("POST", QStringLiteral("/api/v1/reels/from-photos"), reelPhotoPostBody(imageKeys, fields));
    // Replaces the request's usual receive timeout for this call alone.
    r.receiveTimeoutMs = kPhotoPostReceiveMs;
    auto task = data(std::move(r));
    const json::Object d = co_await std::move(task);
    // Only a real boolean true counts as published: a missing field, null or the text "true" gives
    // false. A reply without a "reel" map throws instead.
    co_return UserReelCommitResult{MyUserReel::fromJson(feedCreatorMap(d, "reel")), d[u"published"].isBool() && d[u"published"].toBool()};
}

QCoro::Task<std::vector<KnightSeries>> HttpCreatorRepository::mySeries() {
    auto task = data(feedCreatorCall("GET", QStringLiteral("/api/v1/reels/series/mine")));
    const json::Object d = co_await std::move(task);
    co_return feedCreatorSeries(d[u"series"]);
}

QCoro::Task<std::vector<KnightSeries>> HttpCreatorRepository::knightSeries(QString userId) {
    auto task = data(feedCreatorCall("GET", QStringLiteral("/api/v1/knights/") + pathSegment(userId) + QStringLiteral("/series")));
    const json::Object d = co_await std::move(task);
    co_return feedCreatorSeries(d[u"series"]);
}

QCoro::Task<SeriesEpisodes> HttpCreatorRepository::fetchSeries(QString seriesId) {
    auto task = data(feedCreatorCall("GET", feedSeriesPath(seriesId)));
    const json::Object d = co_await std::move(task);
    const json::Object& series = feedCreatorMap(d, "series");
    // The results of these two reads are dropped; they are made for their checks. A series without
    // a text id, or with a mistyped author, fails the fetch, while a missing title just becomes an
    // empty string.
    ReelRead::requiredText(series, "id", "SeriesEpisodes.series");
    ReelRead::text(series, "authorUserId", "SeriesEpisodes.series");
    co_return SeriesEpisodes{ReelRead::text(series, "title", "SeriesEpisodes.series").value_or(QString()), feedCreatorReels(d[u"reels"])};
}

QCoro::Task<KnightSeries> HttpCreatorRepository::createSeries(QString title) {
    // Outer blanks are removed before sending, so "  Tips " goes out as "Tips". A title of blanks
    // alone is still sent, as an empty string.
    auto task = data(feedCreatorCall("POST", QStringLiteral("/api/v1/reels/series"), json::Object{{QStringLiteral("title"), title.trimmed()}}));
    const json::Object d = co_await std::move(task);
    co_return KnightSeries::fromJson(feedCreatorMap(d, "series"));
}

QCoro::Task<> HttpCreatorRepository::renameSeries(QString seriesId, QString title) {
    auto task = send(feedCreatorCall("PATCH", feedSeriesPath(seriesId), json::Object{{QStringLiteral("title"), title.trimmed()}}));
    co_await std::move(task);
}

QCoro::Task<> HttpCreatorRepository::deleteSeries(QString seriesId) {
    auto task = send(feedCreatorCall("DELETE", feedSeriesPath(seriesId)));
    co_await std::move(task);
}

QCoro::Task<std::vector<FeedReel>> HttpCreatorRepository::fetchReplies(QString reelId) {
    auto task = data(feedCreatorCall("GET", QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/replies")));
    const json::Object d = co_await std::move(task);
    co_return feedCreatorReels(d[u"reels"]);
}

QCoro::Task<> HttpCreatorRepository::editCreator(QString reelId, CreatorEdit edit) {
    auto task = send(feedCreatorCall("PATCH", QStringLiteral("/api/v1/reels/mine/") + pathSegment(reelId) + QStringLiteral("/creator"), edit.body()));
    co_await std::move(task);
}

// ---- dev ------------------------------------------------------------------------------------

MockCreatorRepository::MockCreatorRepository() {
    // One series is there from the start, so mySeries() has something to return and the first
    // created series is numbered 2.
    KnightSeries tips;
    tips.id = QStringLiteral("series-1");
    tips.title = QStringLiteral("Phone care tips");
    tips.episodeCount = 3;
    series_.push_back(tips);
}

QCoro::Task<QString> MockCreatorRepository::uploadImage(QByteArray) {
    // The counter is padded with zeros to 12 digits, so 7 ends the name in 000000000007. It goes
    // up after each use, which gives successive uploads different keys.
    co_return QStringLiteral("reels/user-images/00000000-0000-4000-8000-%1.jpg").arg(images_++, 12, 10, QChar(u'0'));
}

QCoro::Task<UserReelCommitResult> MockCreatorRepository::publishPhotos(QStringList imageKeys, ReelPhotoFields f) {
    // Stored before the id is made, because the id uses the new count: the first post becomes
    // photo-1.
    posts_.push_back(MockPhotoPost{imageKeys, f.title, f.extras});
    MyUserReel r;
    r.id = QStringLiteral("photo-%1").arg(posts_.size());
    r.title = f.title;
    r.videoUrl = QStringLiteral("https://media.invalid/reels/photos.mp4");
    // Three seconds for each picture, so four pictures give 12.
    r.durationSeconds = 3 * imageKeys.size();
    r.status = QStringLiteral("APPROVED");
    r.createdAt = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    // Only a time still ahead schedules the post. Without a time, or with one already past, it
    // counts as published at once, since the result's published flag is the opposite of
    // isScheduled.
    if (f.publishAt && *f.publishAt > QDateTime::currentDateTime()) {
        r.scheduledAt = f.publishAt->toString(Qt::ISODateWithMs);
        r.isScheduled = true;
    }
    co_return UserReelCommitResult{r, !r.isScheduled};
}

QCoro::Task<std::vector<KnightSeries>> MockCreatorRepository::mySeries() { co_return std::vector<KnightSeries>(series_); }

QCoro::Task<std::vector<KnightSeries>> MockCreatorRepository::knightSeries(QString) { co_return std::vector<KnightSeries>{}; }

// An unknown id is not an error here: the title stays empty. Episodes are not kept, so the reel
// list is empty for a known series as well.
QCoro::Task<SeriesEpisodes> MockCreatorRepository::fetchSeries(QString seriesId) {
    SeriesEpisodes out;
    for (const auto& s : series_)
        if (s.id == seriesId) {
            out.title = s.title;
            break;
        }
    co_return out;
}

QCoro::Task<KnightSeries> MockCreatorRepository::createSeries(QString title) {
    KnightSeries s;
    // Numbered from the current count plus one: with only the seeded series present, the new one
    // is series-2. It is then inserted at the front, so the newest comes first in mySeries().
    s.id = QStringLiteral("series-%1").arg(series_.size() + 1);
    s.title = title;
    series_.insert(series_.begin(), s);
    co_return s;
}

// An id that matches nothing changes nothing and raises no error; deleteSeries() behaves the same
// way.
QCoro::Task<> MockCreatorRepository::renameSeries(QString seriesId, QString title) {
    for (auto& s : series_)
        if (s.id == seriesId) {
            s.title = title;
            break;
        }
    co_return;
}

QCoro::Task<> MockCreatorRepository::deleteSeries(QString seriesId) {
    std::erase_if(series_, [&seriesId](const KnightSeries& s) { return s.id == seriesId; });
    co_return;
}

QCoro::Task<std::vector<FeedReel>> MockCreatorRepository::fetchReplies(QString) { co_return std::vector<FeedReel>{}; }

QCoro::Task<> MockCreatorRepository::editCreator(QString reelId, CreatorEdit edit) {
    // Edits are appended in call order, so repeated edits of one reel remain as separate entries.
    // They are not applied to the stored posts.
    edits_.emplace_back(reelId, edit);
    co_return;
}

}  // namespace feed
