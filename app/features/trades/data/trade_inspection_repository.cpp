/*
 * Runs the buyer's inspection against the deal API, with a second implementation in memory. Over
 * HTTP, the JSON calls go through one helper that turns a failed reply into a
 * TradeInspectionException code, while the file's bytes go by a separate client straight to the
 * address the caller passes. The same address check is applied when an intent is read and again
 * before the bytes leave. The mock keeps only which deals were started, and refuses intents,
 * attachments and skips for the others with the code that the API's invalid transition maps to.
 */
#include "app/features/trades/data/trade_inspection_repository.h"

#include <QDateTime>

#include "app/core/network/path_segment.h"

namespace {

QString inspectionPath(const QString& tradeId, const QString& tail) {
    return QStringLiteral("/api/v1/trades/") + pathSegment(tradeId) + QStringLiteral("/inspection") + tail;
}

// The snake_case key wins; a blank or non-text value there falls through to the camelCase one. The
// text comes back trimmed, and empty when neither key has any, which the caller treats as missing.
QString firstNonBlank(const json::Value& data, const char* snake, const char* camel) {
    for (const char* key : {snake, camel}) {
        const json::Value& v = data[key];
        if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
    }
    return {};
}

// Gives nullopt for blank text too, so that mapError goes on to the next place a code may stand.
std::optional<QString> nonBlankText(const json::Value& v) {
    if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
    return std::nullopt;
}

}  // namespace

TradeInspectionUploadIntent inspectionUploadIntentFromEnvelope(const json::Value& body, const UploadUrlCheck& check) {
    TradeInspectionUploadIntent intent;
    if (body.isObject()) {
        const json::Value& data = body["data"].isObject() ? body["data"] : body;
        intent.uploadUrl = firstNonBlank(data, "upload_url", "uploadUrl");
        intent.objectKey = firstNonBlank(data, "object_key", "objectKey");
    }
    // An intent is whole or refused, so callers need not test its fields. A body that is not an
    // object ends here as well, its fields still empty, and the check only sees an address that
    // has text.
    if (intent.uploadUrl.isEmpty() || intent.objectKey.isEmpty() || !check(intent.uploadUrl))
        throw TradeInspectionException(QStringLiteral("inspection_upload_malformed"));
    return intent;
}

HttpTradeInspectionRepository::HttpTradeInspectionRepository(std::shared_ptr<HttpClient> api,
                                                             std::shared_ptr<HttpClient> upload, UploadUrlCheck check)
    : api_(std::move(api)), upload_(std::move(upload)), check_(std::move(check)) {}

// A blank code does not stop the search: {"error": {"code": " "}, "code": "NOT_FOUND"} passes over
// the blank, finds that `error` is not text, and gives inspection_upload_unavailable from the
// top-level code.
QString HttpTradeInspectionRepository::mapError(const HttpFailure& failure) {
    const json::Value& body = failure.body();
    std::optional<QString> code;
    if (body.isObject()) {
        const json::Value& e = body["error"];
        if (e.isObject()) code = nonBlankText(e["code"]);
        if (!code) code = nonBlankText(e);
        if (!code) code = nonBlankText(body["code"]);
    }
    if (code == u"INVALID_TRANSITION") return QStringLiteral("inspection_invalid_transition");
    if (code == u"INSUFFICIENT_ROLE") return QStringLiteral("inspection_forbidden");
    if (code == u"TRADE_NOT_FOUND") return QStringLiteral("inspection_trade_not_found");
    if (code == u"NOT_FOUND") return QStringLiteral("inspection_upload_unavailable");
    // Reached only when the code is missing or not listed above: a 422 then gives
    // inspection_rejected, a 500 inspection_failed.
    const int status = failure.status();
    if (status >= 400 && status <= 499) return QStringLiteral("inspection_rejected");
    return QStringLiteral("inspection_failed");
}

// Goes by the status alone, without reading the body: 403 is a denial, 503 counts as a network
// error, and the rest, such as 404, is a plain failure.
QString HttpTradeInspectionRepository::mapUploadError(const HttpFailure& failure) {
    const int status = failure.status();
    if (status == 403) return QStringLiteral("inspection_upload_denied");
    if (status >= 500) return QStringLiteral("inspection_upload_network_error");
    return QStringLiteral("inspection_upload_failed");
}

QCoro::Task<HttpResponse> HttpTradeInspectionRepository::post(QString path, std::optional<json::Value> body) {
    // The copy in the coroutine's frame keeps the client alive through the await even if the
    // repository is destroyed meanwhile. Nothing after the await touches a member, and mapError is
    // static; keep it so.
    std::shared_ptr<HttpClient> api = api_;
    HttpRequest r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = std::move(body);
    // Only HttpFailure is translated; other exceptions reach the awaiter unchanged.
    try {
        auto task = api->send(std::move(r));
        co_return co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw TradeInspectionException(mapError(f));
    }
}

QCoro::Task<void> HttpTradeInspectionRepository::startInspection(QString tradeId) {
    auto task = post(inspectionPath(tradeId, QStringLiteral("/start")), std::nullopt);
    co_await std::move(task);
}

QCoro::Task<TradeInspectionUploadIntent> HttpTradeInspectionRepository::createUploadIntent(
    QString tradeId, qint64 sizeBytes, QString filename, TradeInspectionMediaKind kind, QString contentType,
    TradeInspectionMediaType type) {
    json::Object body{{QStringLiteral("media_kind"), mediaKindWire(kind)},
                      {QStringLiteral("media_type"), mediaTypeWire(type)},
                      {QStringLiteral("content_type"), contentType},
                      {QStringLiteral("size_bytes"), sizeBytes},
                      {QStringLiteral("filename"), filename}};
    // Copied before the await, so that checking the reply does not depend on the repository still
    // existing.
    UploadUrlCheck check = check_;
    auto task = post(inspectionPath(tradeId, QStringLiteral("/media/upload-intent")), json::Value(std::move(body)));
    const HttpResponse reply = co_await std::move(task);
    co_return inspectionUploadIntentFromEnvelope(reply.body, check);
}

QCoro::Task<void> HttpTradeInspectionRepository::uploadInspectionMediaBytes(QString uploadUrl, QByteArray bytes,
                                                                            QString contentType) {
    // Refused before a byte is sent: the address is the caller's argument and need not come from a
    // checked intent.
    if (!check_(uploadUrl)) throw TradeInspectionException(QStringLiteral("inspection_upload_failed"));
    std::shared_ptr<HttpClient> upload = upload_;
    try {
        auto task = putPresigned(upload, std::move(uploadUrl), std::move(bytes), std::move(contentType));
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw TradeInspectionException(mapUploadError(f));
    }
}

QCoro::Task<void> HttpTradeInspectionRepository::addInspectionMedia(QString tradeId, TradeInspectionMediaKind kind,
                                                                    QString storageKey, TradeInspectionMediaType type) {
    json::Object body{{QStringLiteral("media_kind"), mediaKindWire(kind)},
                      {QStringLiteral("media_type"), mediaTypeWire(type)},
                      {QStringLiteral("storage_key"), storageKey}};
    auto task = post(inspectionPath(tradeId, QStringLiteral("/media")), json::Value(std::move(body)));
    co_await std::move(task);
}

// The kind passed in is not used: whichever one the caller names, the request says
// PRODUCT_INSPECTION.
QCoro::Task<void> HttpTradeInspectionRepository::skipInspectionMedia(QString tradeId, TradeInspectionMediaKind) {
    // The server knows one skippable kind.
    json::Object body{{QStringLiteral("media_kind"), QStringLiteral("PRODUCT_INSPECTION")}};
    auto task = post(inspectionPath(tradeId, QStringLiteral("/media/skip")), json::Value(std::move(body)));
    co_await std::move(task);
}

// An empty clock is replaced here, so clock_ can be called without a test.
MockTradeInspectionRepository::MockTradeInspectionRepository(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })) {}

// Called inside the coroutines below, so the exception reaches the awaiter just as a refusal from
// the API does.
void MockTradeInspectionRepository::requireStarted(const QString& tradeId) const {
    if (!started_.contains(tradeId)) throw TradeInspectionException(QStringLiteral("inspection_invalid_transition"));
}

QCoro::Task<void> MockTradeInspectionRepository::startInspection(QString tradeId) {
    started_.insert(tradeId);
    // Makes this function a coroutine. Starting a deal twice leaves the set as it was.
    co_return;
}

QCoro::Task<TradeInspectionUploadIntent> MockTradeInspectionRepository::createUploadIntent(
    QString tradeId, qint64, QString filename, TradeInspectionMediaKind, QString, TradeInspectionMediaType type) {
    requireStarted(tradeId);
    const bool video = type == TradeInspectionMediaType::video;
    TradeInspectionUploadIntent intent;
    intent.uploadUrl = QStringLiteral("mock://trade-inspection/") + tradeId + QLatin1Char('/') + filename;
    // For a photo of deal "t1" at clock 1000 the key is "trade-inspections/photos/t1-1000.jpg".
    // Folder and extension follow the media type, not the filename or content type.
    intent.objectKey = QStringLiteral("trade-inspections/") + (video ? QStringLiteral("videos") : QStringLiteral("photos")) +
                       QLatin1Char('/') + tradeId + QLatin1Char('-') + QString::number(clock_()) + QLatin1Char('.') +
                       (video ? QStringLiteral("mp4") : QStringLiteral("jpg"));
    co_return intent;
}

QCoro::Task<void> MockTradeInspectionRepository::uploadInspectionMediaBytes(QString, QByteArray bytes, QString) {
    // No deal id arrives here, so the start cannot be checked; empty bytes are the one thing
    // refused.
    if (bytes.isEmpty()) throw TradeInspectionException(QStringLiteral("inspection_upload_failed"));
    co_return;
}

QCoro::Task<void> MockTradeInspectionRepository::addInspectionMedia(QString tradeId, TradeInspectionMediaKind, QString,
                                                                    TradeInspectionMediaType) {
    requireStarted(tradeId);
    co_return;
}

QCoro::Task<void> MockTradeInspectionRepository::skipInspectionMedia(QString tradeId, TradeInspectionMediaKind) {
    requireStarted(tradeId);
    co_return;
}
