/*
 * Posts a clip in three steps: an intent gives a storage address and an object key, the file's
 * bytes go to that address, and a commit with the key turns the upload into a reel. Calls to the
 * API share two helpers, one that translates transport failures into reel errors and one that
 * unwraps the reply, while the bytes travel through a second client. The in-memory variant follows
 * the same order, and its commit relies on the file path noted by the upload before it. The
 * provider at the end picks one of the two by configuration.
 */
#include "app/features/reels/upload/reel_publish_repository.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/mapped_send.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Without a body the request's own default stays, so a GET carries no JSON object.
HttpRequest publishRequest(const char* method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

// The reply's `data` map; anything else is an unreadable answer.
json::Object publishData(const HttpResponse& reply) {
    const json::Value& data = reply.body["data"];
    if (!data.isObject()) throw UserReelException(UserReelErrorCode::unknown);
    return data.toObject();
}

// Each API call here passes through this wrapper, so callers see UserReelException for an HTTP
// failure, by the same mapping the reel repository uses.
QCoro::Task<HttpResponse> publishSend(std::shared_ptr<HttpClient> client, HttpRequest r) {
    return sendMapped(std::move(client), std::move(r), [](const HttpFailure& f) { return HttpUserReelRepository::mapError(f); });
}

}  // namespace

QCoro::Task<UserReelUploadIntent> HttpUserReelPublishRepository::createUploadIntent(QString contentType,
                                                                                    std::optional<QString> fileName,
                                                                                    qint64 sizeBytes) {
    // The coroutine takes its own share of the client, so the request in flight does not depend on
    // this object's member.
    auto client = api_;
    json::Object body;
    body.insert(QStringLiteral("contentType"), contentType);
    body.insert(QStringLiteral("sizeBytes"), sizeBytes);
    // An unknown file name leaves the key out; it is not sent as null.
    if (fileName) body.insert(QStringLiteral("filename"), *fileName);
    body.insert(QStringLiteral("contentPolicyAccepted"), true);
    body.insert(QStringLiteral("containsMusic"), false);
    body.insert(QStringLiteral("containsNudity"), false);
    HttpRequest intent = publishRequest("POST", QStringLiteral("/api/v1/reels/upload-intent"), body);
    auto awaited37 = publishSend(client, std::move(intent));
    const HttpResponse reply = co_await std::move(awaited37);
    const json::Object d = publishData(reply);
    const json::Value& url = d[u"uploadUrl"];
    const json::Value& key = d[u"objectKey"];
    // The later steps need both values: the address for the upload and the key for the commit. A
    // reply with just one of them is refused.
    if (!url.isString() || !key.isString()) throw UserReelException(UserReelErrorCode::unknown);
    co_return UserReelUploadIntent{url.toString(), key.toString()};
}

QCoro::Task<> HttpUserReelPublishRepository::uploadVideoFile(QString uploadUrl, QString path, QString contentType,
                                                            UploadProgress progress) {
    // Both the client and the address check are copied, as the transfer may run for a long time
    // across the wait.
    auto plain = plain_;
    auto check = check_;
    // An HTTP failure and a refused address look the same to the caller. Other exceptions pass
    // through unchanged.
    try {
        auto awaited38 = putFileStreamed(plain, check, uploadUrl, path, contentType, std::move(progress));
        co_await std::move(awaited38);
    } catch (const HttpFailure&) {
        throw UserReelException(UserReelErrorCode::uploadFailed);
    } catch (const RefusedTransferAddress&) {
        // Nothing was sent: the storage address is not one the bytes may go to.
        throw UserReelException(UserReelErrorCode::uploadFailed);
    }
}

QCoro::Task<UserReelCommitResult> HttpUserReelPublishRepository::commit(QString objectKey, ReelCommitFields fields) {
    auto client = api_;
    HttpRequest r = publishRequest("POST", QStringLiteral("/api/v1/reels"), reelCommitBody(objectKey, fields));
    auto awaited39 = publishSend(client, std::move(r));
    const HttpResponse reply = co_await std::move(awaited39);
    const json::Object d = publishData(reply);
    if (!d[u"reel"].isObject()) throw UserReelException(UserReelErrorCode::unknown);
    // A missing or non-boolean flag counts as not published; the reel itself is required.
    co_return UserReelCommitResult{MyUserReel::fromJson(d[u"reel"].toObject()), d[u"published"].isBool() && d[u"published"].toBool()};
}

QCoro::Task<std::vector<MyUserReel>> HttpUserReelPublishRepository::listMine(int limit) {
    auto client = api_;
    HttpRequest r = publishRequest("GET", QStringLiteral("/api/v1/reels/mine"));
    // The offset is fixed at 0, so this gives the first `limit` reels and no later page.
    r.query = {{QStringLiteral("limit"), QString::number(limit)}, {QStringLiteral("offset"), QStringLiteral("0")}};
    auto awaited40 = publishSend(client, std::move(r));
    const HttpResponse reply = co_await std::move(awaited40);
    const json::Object data = publishData(reply);  // held: the list is a reference into it
    co_return ContractRead::listOf(data[u"reels"], &MyUserReel::fromJson);
}

QCoro::Task<UserReelUploadIntent> MockUserReelPublishRepository::createUploadIntent(QString, std::optional<QString>, qint64) {
    // The counter fills twelve digits: the first key ends in 000000000000.mp4, the next in
    // 000000000001.mp4, so keys do not repeat within a run.
    const QString key = QStringLiteral("reels/user/00000000-0000-4000-8000-%1.mp4").arg(uploads_++, 12, 10, QChar(u'0'));
    co_return UserReelUploadIntent{QStringLiteral("https://storage.example.invalid/upload"), key};
}

QCoro::Task<> MockUserReelPublishRepository::uploadVideoFile(QString, QString path, QString, UploadProgress progress) {
    // Nothing is copied or sent. The path is noted for the commit, which makes it the reel's
    // playable address.
    lastFile_ = path;
    // One of one reports the upload as complete in a single call.
    if (progress) progress(1, 1);
    co_return;
}

QCoro::Task<UserReelCommitResult> MockUserReelPublishRepository::commit(QString, ReelCommitFields f) {
    MyUserReel r;
    // The number follows the count of reels held, photo posts added through keep() included: after
    // one clip and one photo post the next id is mock-3.
    r.id = QStringLiteral("mock-%1").arg(reels_.size() + 1);
    r.title = f.title;
    r.overlayText = f.extras.overlayText;
    r.overlayPos = f.extras.overlayPos;
    r.ctaType = QStringLiteral("NONE");
    // Only a time still ahead makes the reel scheduled. A time already past publishes at once, as
    // does none.
    if (f.publishAt && *f.publishAt > QDateTime::currentDateTime()) {
        r.scheduledAt = reelUtcText(*f.publishAt);
        r.isScheduled = true;
    }
    keep(r);
    // The cast gives null both for an absent repository and for one of another kind, and the copy
    // is then skipped. The feed has its own record type, so the fields are carried over one by
    // one.
    if (auto* members = dynamic_cast<MockUserReelRepository*>(members_.get())) {
        feed::MyUserReel mine;
        mine.id = r.id;
        mine.title = f.title;
        if (!lastFile_.isEmpty()) mine.videoUrl = QUrl::fromLocalFile(lastFile_).toString();
        mine.description = f.description;
        mine.tags = f.tags;
        mine.durationSeconds = f.durationSeconds;
        mine.status = QStringLiteral("APPROVED");
        mine.createdAt = reelUtcText(QDateTime::currentDateTimeUtc());
        mine.scheduledAt = r.scheduledAt;
        mine.isScheduled = r.isScheduled;
        members->keep(std::move(mine));
    }
    co_return UserReelCommitResult{r, !r.isScheduled};
}

void MockUserReelPublishRepository::keep(const MyUserReel& reel) {
    // Inserting at the front keeps the newest first, which is the order listMine() cuts from.
    reels_.insert(reels_.begin(), reel);
    // The studio's "My clips" shows what was published in this run.
    if (auto* studio = dynamic_cast<MockCreatorStudioRepository*>(studio_.get())) studio->reels.insert(studio->reels.begin(), reel);
}

QCoro::Task<std::vector<MyUserReel>> MockUserReelPublishRepository::listMine(int limit) {
    // A limit above the count gives the whole list: 20 asked with 3 held answers 3.
    std::vector<MyUserReel> out(reels_.begin(), reels_.begin() + std::min<qsizetype>(limit, qsizetype(reels_.size())));
    co_return out;
}

const di::Provider<std::shared_ptr<UserReelPublishRepository>> userReelPublishRepositoryProvider{
    "userReelPublishRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<UserReelPublishRepository> {
        // The backend variant gets the app's shared API client and, for the file bytes, a separate
        // client built with default options.
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpUserReelPublishRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
        return std::make_shared<MockUserReelPublishRepository>(ref.watch(creatorStudioRepositoryProvider), ref.watch(userReelRepositoryProvider));
    }};
