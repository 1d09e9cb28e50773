/*
 * Sends the three identity images and the person's details to the backend. Each image needs two
 * requests, one asking the backend for an upload address and object key and one putting the bytes
 * there; a last request submits the three keys with the name and national id. Failures become
 * KycDocumentException codes, with backend refusals going through mapSubmitError. The mock only
 * waits and approves, and the disposer removes temporary photos afterwards without ever reporting
 * an error.
 */
#include "app/features/identity/data/kyc_document_repository.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/reply_envelope.h"
#include "app/platform/private_files.h"

namespace {

// An Unknown failure counts as a network problem only when there is no reply; with one, the server
// was reached and its answer should decide the code.
bool kycNetworkKind(const HttpFailure& f) {
    switch (f.kind()) {
        case HttpFailure::Kind::ConnectTimeout:
        case HttpFailure::Kind::SendTimeout:
        case HttpFailure::Kind::ReceiveTimeout:
        case HttpFailure::Kind::ConnectionError: return true;
        case HttpFailure::Kind::Unknown: return !f.response().has_value();
        default: return false;
    }
}

// The nested code wins: {"error":{"code":"A"},"code":"B"} gives A. The top-level code is used when
// "error" is not an object or has no text code.
std::optional<QString> kycBodyCode(const json::Value& body) {
    if (!body.isObject()) return std::nullopt;
    const json::Value& error = body["error"];
    if (error.isObject() && error["code"].isString()) return error["code"].toString();
    if (body["code"].isString()) return body["code"].toString();
    return std::nullopt;
}

// A missing value and one that is not text both come back empty, so callers need only an isEmpty
// test.
QString kycNonEmptyText(const json::Value& data, const char* key) {
    const json::Value& v = data[key];
    return v.isString() ? v.toString() : QString();
}

}  // namespace

// Specific body codes are tested before the status, otherwise a 403 with KYC_UNDER_AGE would show
// as "feature_off" instead of "under_age". A 500 without a known code ends as "submit_failed".
QString HttpKycDocumentRepository::mapSubmitError(const HttpFailure& f) {
    if (kycNetworkKind(f)) return QStringLiteral("network_error");
    const std::optional<QString> code = f.response() ? kycBodyCode(f.response()->body) : std::nullopt;
    if (code == QStringLiteral("KYC_LEVEL_ALREADY_MET")) return QStringLiteral("already_verified");
    if (code == QStringLiteral("NATIONAL_ID_INVALID")) return QStringLiteral("nid_invalid");
    if (code == QStringLiteral("NATIONAL_ID_ALREADY_USED")) return QStringLiteral("nid_taken");
    if (code == QStringLiteral("KYC_UNDER_AGE")) return QStringLiteral("under_age");
    if (f.status() == 401) return QStringLiteral("session_expired");
    // FORBIDDEN is also accepted by its code alone, because a refusal inside a 2xx reply has no
    // 403 status.
    if (f.status() == 403 || code == QStringLiteral("FORBIDDEN")) return QStringLiteral("feature_off");
    return QStringLiteral("submit_failed");
}

QCoro::Task<QString> HttpKycDocumentRepository::uploadOne(CapturedDocument document) {
    // The members are copied before the first await, so the rest of this upload does not touch the
    // repository.
    std::shared_ptr<HttpClient> api = api_;
    std::shared_ptr<HttpClient> uploads = uploads_;
    TransferAddressCheck check = uploadCheck_;
    HttpResponse intent;
    try {
        const QString path = QStringLiteral("/api/v1/kyc/documents/upload-intent");
        json::Object body{{QStringLiteral("kind"), kycDocumentWireKind(document.kind)},
                          {QStringLiteral("content_type"), document.contentType},
                          {QStringLiteral("size_bytes"), qint64(document.sizeBytes)}};
        auto task = api->post(path, json::Value(std::move(body)));
        intent = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw KycDocumentException(mapSubmitError(f));
    }
    // Refers to the intent reply, which lives in the coroutine until the end.
    const json::Value& data = envelope::dataOf(intent.body);
    const QString url = kycNonEmptyText(data, "upload_url");
    const QString key = kycNonEmptyText(data, "object_key");
    // Only an https address with a host receives the image.
    if (url.isEmpty() || key.isEmpty() || !allowsTransfer(check, url))
        throw KycDocumentException(QStringLiteral("upload_failed"));

    HttpRequest put;
    put.method = "PUT";
    put.path = url;
    // Repeats the content type announced in the intent, so that the upload matches what the
    // backend was told.
    put.headers.set("Content-Type", document.contentType.toUtf8());
    // Has to be computed before the bytes are moved into the request below, or it would no longer
    // give the image's size.
    put.headers.set("content-length", QByteArray::number(document.bytes.size()));
    put.headers.remove("Accept");
    put.rawBody = std::move(document.bytes);
    try {
        auto task = uploads->send(std::move(put));
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        // The answer comes from the upload address and not from the backend's own API, so its body
        // is not searched for codes: anything but a network failure is "upload_failed".
        throw KycDocumentException(kycNetworkKind(f) ? QStringLiteral("network_error") : QStringLiteral("upload_failed"));
    }
    co_return key;
}

QCoro::Task<KycSubmitResult> HttpKycDocumentRepository::submitDocuments(CapturedDocument front, CapturedDocument back,
                                                                        CapturedDocument selfie, QString fullName,
                                                                        QString nationalId) {
    // The images go up one after another, and the first failure ends the submission before the
    // later ones are sent. Each uploadOne starts from this object's members, so the repository
    // must stay alive until the uploads are done.
    auto a = uploadOne(std::move(front));
    const QString frontKey = co_await std::move(a);
    auto b = uploadOne(std::move(back));
    const QString backKey = co_await std::move(b);
    auto c = uploadOne(std::move(selfie));
    const QString selfieKey = co_await std::move(c);

    std::shared_ptr<HttpClient> api = api_;
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/kyc/documents/submit");
        json::Object body{{QStringLiteral("front_key"), frontKey},       {QStringLiteral("back_key"), backKey},
                          {QStringLiteral("selfie_key"), selfieKey},     {QStringLiteral("national_id"), nationalId},
                          {QStringLiteral("full_name"), fullName}};
        auto task = api->post(path, json::Value(std::move(body)));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw KycDocumentException(mapSubmitError(f));
    }
    // An explicit refusal inside a 2xx is read like a refused reply.
    if (envelope::refusalCode(reply.body)) {
        // Wrapping the reply in a BadResponse failure lets mapSubmitError read its body code as
        // usual: KYC_UNDER_AGE inside a 200 still gives "under_age". The kind matters, since a
        // network kind would give "network_error" before the body is read.
        HttpFailure refused(HttpFailure::Kind::BadResponse, reply.request, reply, QStringLiteral("refused"));
        throw KycDocumentException(mapSubmitError(refused));
    }
    // Any other 2xx was accepted: without a readable record it waits for review rather
    // than being reported as failed (a second submission would meet "already submitted").
    const json::Value& data = envelope::dataOf(reply.body);
    KycSubmitResult result;
    result.recordId = kycNonEmptyText(data, "record_id");
    // The status is taken only together with a record id; otherwise the result keeps its default
    // status.
    if (!result.recordId.isEmpty() && data["status"].isString()) result.status = data["status"].toString();
    co_return result;
}

QCoro::Task<KycSubmitResult> MockKycDocumentRepository::submitDocuments(CapturedDocument, CapturedDocument,
                                                                        CapturedDocument, QString, QString) {
    // The wait lets the caller's loading state show; a delay of 0 can be passed to the constructor
    // to shorten it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs_));
    co_return KycSubmitResult{QStringLiteral("mock-kyc-record"), QStringLiteral("APPROVED")};
}

// Errors are swallowed so that a failed clean-up cannot disturb the flow that asked for it. An
// empty path or a missing file store makes this a no-op.
void IoKycTempFileDisposer::deleteFile(const QString& path) {
    if (path.isEmpty() || !files_) return;
    try {
        files_->remove(path);  // ignores paths outside the private folder
    } catch (...) {
    }
}
