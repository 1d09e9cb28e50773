#include "app/features/chat/data/presigned_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include "app/core/network/http_types.h"
#include "app/core/network/reply_cap.h"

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
QByteArray settleTransfer(QNetworkReply* reply, const HttpRequest& req, CappedReply* capped = nullptr) {
    const bool tooLarge = capped && capped->tooLarge;
    std::optional<HttpResponse> response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QByteArray body = tooLarge ? QByteArray() : capped ? capped->takeBody(reply) : reply->readAll();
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
    const std::shared_ptr<CappedReply> capped = capReplyBytes(reply, maxBytes);
    co_await reply;
    co_return settleTransfer(reply, req, capped.get());
}
