#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_types.h"
#include "app/core/network/transfer_address.h"

class QNetworkAccessManager;

// The request body of an upload as consecutive 64 KiB views of the caller's buffer. Each
// chunk, once read out completely, is reported as (bytes sent so far, total); an empty
// buffer is one empty chunk, reported when the device opens.
class ChunkedBodyDevice : public QIODevice {
public:
    static constexpr qint64 kChunkBytes = 65536;
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    ChunkedBodyDevice(QByteArray bytes, qint64 chunkBytes, Progress progress, QObject* parent = nullptr);
    bool open(OpenMode mode) override;
    qint64 size() const override { return bytes_.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxlen) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 chunk_;
    Progress progress_;
    qint64 reported_ = -1;
};

// The plain client of presigned storage addresses: its own network access, no base URL,
// no interceptors and never the session's token. Only addresses the transfer check accepts
// are used (https; tests pass a loopback check). Transport failures are thrown as
// HttpFailure (a reply past the download's cap as a bad reply), a refused address as
// RefusedTransferAddress before any request.
class PresignedTransferClient {
public:
    explicit PresignedTransferClient(TransferAddressCheck check = httpsTransfersOnly());
    ~PresignedTransferClient();

    // PUT with "content-length" set to the byte count; `progress` may be empty.
    QCoro::Task<> put(QString url, QByteArray bytes, QString contentType, std::function<void(qint64, qint64)> progress,
                      qint64 chunkBytes = ChunkedBodyDevice::kChunkBytes);
    // At most `maxBytes` are taken in (the API reply cap unless given).
    QCoro::Task<QByteArray> get(QString url, qint64 maxBytes = kApiReplyCapBytes);

private:
    struct Core;
    std::shared_ptr<Core> core_;
};
