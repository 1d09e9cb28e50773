#include "app/features/chat/data/presigned_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <cstring>

#include "app/core/network/http_types.h"
#include "app/core/network/reply_cap.h"

ChunkedBodyDevice::ChunkedBodyDevice(QByteArray bytes, qint64 chunkBytes, Progress progress, QObject* parent)
    : QIODevice(parent), bytes_(std::move(bytes)), chunk_(chunkBytes > 0 ? chunkBytes : kChunkBytes), progress_(std::move(progress)) {}

bool ChunkedBodyDevice::open(OpenMode mode) {
    if (!QIODevice::open(mode | QIODevice::Unbuffered)) return false;
    if (bytes_.isEmpty() && reported_ < 0) {
        reported_ = 0;
        if (progress_) progress_(0, 0);
    }
    return true;
}

qint64 ChunkedBodyDevice::readData(char* data, qint64 maxlen) {
    const qint64 at = pos();
    const qint64 total = bytes_.size();
    if (at >= total) return 0;
    const qint64 boundary = std::min(total, (at / chunk_ + 1) * chunk_);
    const qint64 n = std::min(maxlen, boundary - at);
    std::memcpy(data, bytes_.constData() + at, size_t(n));
    // A chunk counts once, even when the network layer rewinds and reads it again.
    if (at + n == boundary && boundary > reported_) {
        reported_ = boundary;
        if (progress_) progress_(boundary, total);
    }
    return n;
}

struct PresignedTransferClient::Core {
    TransferAddressCheck check;
    QNetworkAccessManager nam;
};

namespace {

constexpr int kPresignedTimeoutMs = 30000;

HttpRequest describeTransfer(const QByteArray& method, const QString& url) {
    HttpRequest r;
    r.method = method;
    r.path = url;
    return r;
}

// Turns a finished reply into bytes or an HttpFailure.
QByteArray settleTransfer(QNetworkReply* reply, const HttpRequest& req, bool tooLarge = false) {
    std::optional<HttpResponse> response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QByteArray body = tooLarge ? QByteArray() : reply->readAll();
    if (status.isValid()) {
        HttpResponse r;
        r.status = status.toInt();
        r.rawBody = body;
        r.request = req;
        response = std::move(r);
    }
    const auto error = reply->error();
    const QString message = reply->errorString();
    if (tooLarge) throw HttpFailure(HttpFailure::Kind::BadResponse, req, std::move(response), QStringLiteral("reply too large"));
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw HttpFailure(HttpFailure::Kind::ReceiveTimeout, req, std::move(response), message);
    if (error != QNetworkReply::NoError && int(error) < 200)
        throw HttpFailure(HttpFailure::Kind::ConnectionError, req, std::move(response), message);
    if (!response) throw HttpFailure(HttpFailure::Kind::ConnectionError, req, std::nullopt, message);
    if (response->status < 200 || response->status > 299)
        throw HttpFailure(HttpFailure::Kind::BadResponse, req, std::move(response), message);
    return body;
}

}  // namespace

PresignedTransferClient::PresignedTransferClient(TransferAddressCheck check) : core_(std::make_shared<Core>()) {
    core_->check = std::move(check);
    core_->nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

PresignedTransferClient::~PresignedTransferClient() = default;

QCoro::Task<> PresignedTransferClient::put(QString url, QByteArray bytes, QString contentType,
                                           std::function<void(qint64, qint64)> progress, qint64 chunkBytes) {
    auto core = core_;
    const HttpRequest req = describeTransfer("PUT", url);
    requireTransferAddress(core->check, url);
    const QUrl address(url.trimmed());
    QNetworkRequest nr(address);
    nr.setTransferTimeout(kPresignedTimeoutMs);
    nr.setHeader(QNetworkRequest::ContentLengthHeader, qint64(bytes.size()));
    if (!contentType.isEmpty()) nr.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    auto* device = new ChunkedBodyDevice(bytes, chunkBytes, std::move(progress));
    device->open(QIODevice::ReadOnly);
    QNetworkReply* reply = core->nam.put(nr, device);
    device->setParent(reply);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    co_await reply;
    settleTransfer(reply, req);
}

QCoro::Task<QByteArray> PresignedTransferClient::get(QString url, qint64 maxBytes) {
    auto core = core_;
    const HttpRequest req = describeTransfer("GET", url);
    requireTransferAddress(core->check, url);
    const QUrl address(url.trimmed());
    QNetworkRequest nr(address);
    nr.setTransferTimeout(kPresignedTimeoutMs);
    QNetworkReply* reply = core->nam.get(nr);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    const std::shared_ptr<bool> tooLarge = capReplyBytes(reply, maxBytes);
    co_await reply;
    co_return settleTransfer(reply, req, *tooLarge);
}
