#include "app/core/network/money_write_transport.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Reads its bytes once and cannot seek back, so Qt's own re-send finds nothing to send.
class MoneyWriteOnePassBody : public QIODevice {
public:
    explicit MoneyWriteOnePassBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return (bytes_.size() - read_) + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return read_ >= bytes_.size() && QIODevice::bytesAvailable() == 0; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(maxSize, qint64(bytes_.size()) - read_);
        if (n <= 0) return read_ >= bytes_.size() ? -1 : 0;
        memcpy(data, bytes_.constData() + read_, size_t(n));
        read_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;
};
}  // namespace

QNetworkReply* sendMoneyWriteOnce(QNetworkRequest request, const QByteArray& method, const QByteArray& body) {
    auto* nam = new QNetworkAccessManager();
    nam->setTransferTimeout(0);
    nam->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    // HTTP/1.1 only: one request, one connection, nothing multiplexed that could be replayed.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.size()));
    auto* device = new MoneyWriteOnePassBody(body);
    QNetworkReply* reply = nam->sendCustomRequest(request, method, device);
    device->setParent(reply);
    // The manager (and its connection) goes once the caller has let go of the reply.
    QObject::connect(reply, &QObject::destroyed, nam, &QObject::deleteLater);
    return reply;
}
