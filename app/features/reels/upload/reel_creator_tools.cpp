/*
 * Creates cover and photo uploads, photo posts and series for the upload screen, over HTTP or in
 * memory; the provider at the end picks one of the two from the app configuration. Each HTTP call
 * builds a request, sends it through one helper that turns transport failures into
 * ReelCreatorError, then unwraps the reply's "data" object. A photo post takes two stages: each
 * image is uploaded first and yields an object key, and the keys are then sent with the post's
 * fields. The in-memory set keeps its counters and series in the object itself, so they last as
 * long as it does.
 */
#include "app/features/reels/upload/reel_creator_tools.h"

#include <utility>

#include "app/core/contracts/contract_read.h"
#include "app/core/network/dio_client.h"
#include "app/features/reels/upload/reel_publish_repository.h"
#include "app/features/trades/data/presigned_upload.h"
#include "app/core/network/mapped_send.h"
#include "app/core/network/reply_envelope.h"

namespace {

// A reply whose "data" is missing or not an object becomes the "UNKNOWN" error, so callers only
// have to check the fields inside it.
json::Object creatorData(const HttpResponse& reply) {
    const json::Value& data = reply.body["data"];
    if (!data.isObject()) throw ReelCreatorError(QStringLiteral("UNKNOWN"));
    return data.toObject();
}

QCoro::Task<HttpResponse> creatorSend(std::shared_ptr<HttpClient> client, HttpRequest r) {
    // The failure's body is searched for the server's error code; a body without one gives
    // "UNKNOWN".
    return sendMapped(std::move(client), std::move(r), [](const HttpFailure& f) {
        return ReelCreatorError(envelope::errorCode(f.body()).value_or(QStringLiteral("UNKNOWN")));
    });
}

HttpRequest creatorRequest(const char* method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

std::vector<KnightSeries> creatorSeriesList(const json::Object& d) {
    return ContractRead::listOf(d[u"series"], &KnightSeries::fromJson);
}

}  // namespace

QCoro::Task<QString> HttpReelCreatorTools::uploadImage(QByteArray jpeg) {
    // The members are copied before the first suspension and not touched afterwards, so the upload
    // can finish even if this object is destroyed meanwhile.
    auto client = api_;
    auto plain = plain_;
    auto check = check_;
    json::Object intentBody;
    intentBody.insert(QStringLiteral("contentType"), QStringLiteral("image/jpeg"));
    // The size has to be read here, since the bytes are moved away by the upload below.
    intentBody.insert(QStringLiteral("sizeBytes"), qint64(jpeg.size()));
    HttpRequest intent = creatorRequest("POST", QStringLiteral("/api/v1/reels/image-intent"), intentBody);
    auto awaited10 = creatorSend(client, std::move(intent));
    const HttpResponse reply = co_await std::move(awaited10);
    const json::Object d = creatorData(reply);
    // Both fields are checked before any image byte is sent: an upload without a key could not be
    // used in a post.
    if (!d[u"uploadUrl"].isString() || !d[u"objectKey"].isString()) throw ReelCreatorError(QStringLiteral("UNKNOWN"));
    const QString url = d[u"uploadUrl"].toString();
    // The address comes from the reply, so it must pass the transfer check before the image goes
    // to it.
    if (!allowsTransfer(check, url)) throw ReelCreatorError(QStringLiteral("UNKNOWN"));
    try {
        auto awaited11 = putPresigned(plain, url, std::move(jpeg), QStringLiteral("image/jpeg"));
        co_await std::move(awaited11);
    } catch (const HttpFailure&) {
        // Only a failed transfer gets this code, which lets a caller tell it from a refused
        // intent.
        throw ReelCreatorError(QStringLiteral("UPLOAD_FAILED"));
    }
    co_return d[u"objectKey"].toString();
}

QCoro::Task<UserReelCommitResult> HttpReelCreatorTools::publishPhotos(QStringList imageKeys, ReelPhotoFields fields) {
    auto client = api_;
    HttpRequest r = creatorRequest("POST", QStringLiteral("/api/v1/reels/from-photos"), reelPhotoPostBody(imageKeys, fields));
    r.receiveTimeoutMs = kPhotoPostReceiveMs;
    auto awaited12 = creatorSend(client, std::move(r));
    const HttpResponse reply = co_await std::move(awaited12);
    const json::Object d = creatorData(reply);
    if (!d[u"reel"].isObject()) throw ReelCreatorError(QStringLiteral("UNKNOWN"));
    // A "published" that is absent or not a boolean counts as false.
    co_return UserReelCommitResult{MyUserReel::fromJson(d[u"reel"].toObject()), d[u"published"].isBool() && d[u"published"].toBool()};
}

QCoro::Task<std::vector<KnightSeries>> HttpReelCreatorTools::mySeries() {
    auto client = api_;
    auto awaited13 = creatorSend(client, creatorRequest("GET", QStringLiteral("/api/v1/reels/series/mine")));
    const HttpResponse reply = co_await std::move(awaited13);
    co_return creatorSeriesList(creatorData(reply));
}

QCoro::Task<KnightSeries> HttpReelCreatorTools::createSeries(QString title) {
    auto client = api_;
    json::Object body;
    body.insert(QStringLiteral("title"), title.trimmed());
    HttpRequest r = creatorRequest("POST", QStringLiteral("/api/v1/reels/series"), body);
    auto awaited14 = creatorSend(client, std::move(r));
    const HttpResponse reply = co_await std::move(awaited14);
    const json::Object d = creatorData(reply);
    if (!d[u"series"].isObject()) throw ReelCreatorError(QStringLiteral("UNKNOWN"));
    co_return KnightSeries::fromJson(d[u"series"].toObject());
}

QCoro::Task<QString> MockReelCreatorTools::uploadImage(QByteArray) {
    // The counter is padded to twelve digits, so the first key ends in 000000000000 and the second
    // in 000000000001.
    co_return QStringLiteral("reels/user-images/00000000-0000-4000-8000-%1.jpg").arg(images_++, 12, 10, QChar(u'0'));
}

QCoro::Task<UserReelCommitResult> MockReelCreatorTools::publishPhotos(QStringList imageKeys, ReelPhotoFields f) {
    MyUserReel r;
    r.id = QStringLiteral("photo-%1").arg(++posts_);
    r.title = f.title;
    r.ctaType = QStringLiteral("NONE");
    // Only a time still ahead schedules the post; a past or absent one counts as published at
    // once.
    if (f.publishAt && *f.publishAt > QDateTime::currentDateTime()) {
        r.scheduledAt = reelUtcText(*f.publishAt);
        r.isScheduled = true;
    }
    // Without a repository, or with one of another type, the cast gives null and the post is only
    // returned.
    if (auto* mock = dynamic_cast<MockUserReelPublishRepository*>(reels_.get())) mock->keep(r);
    co_return UserReelCommitResult{r, !r.isScheduled};
}

QCoro::Task<std::vector<KnightSeries>> MockReelCreatorTools::mySeries() { co_return std::as_const(series_); }

QCoro::Task<KnightSeries> MockReelCreatorTools::createSeries(QString title) {
    // The list starts with one entry and only grows, so the first series created here is
    // series_dev_2 and numbers do not repeat.
    KnightSeries s{QStringLiteral("series_dev_%1").arg(series_.size() + 1), title.trimmed(), 0};
    series_.insert(series_.begin(), s);
    co_return s;
}

std::shared_ptr<ReelCreatorTools> makeReelCreatorTools(di::Ref& ref) {
    if (reelsUseBackend(ref.watch(appConfigProvider)))
        return std::make_shared<HttpReelCreatorTools>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
    return std::make_shared<MockReelCreatorTools>(ref.watch(userReelPublishRepositoryProvider));
}

const di::Provider<std::shared_ptr<ReelCreatorTools>> reelCreatorToolsProvider{"reelCreatorToolsProvider",
                                                                                     makeReelCreatorTools};
