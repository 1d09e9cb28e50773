#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include <stdexcept>

#include "app/core/network/chunked_body_device.h"

class QNetworkAccessManager;

// An address the transfer client will not use (not https, or not an address at all).
class RefusedTransferAddress : public std::runtime_error {
public:
    RefusedTransferAddress() : std::runtime_error("refused transfer address") {}
};

// The plain client of presigned storage addresses: its own network access, no base URL,
// no interceptors and never the session's token. Only https addresses are accepted
// (tests widen the schemes for a loopback server). Transport failures are thrown as
// HttpFailure, a refused address as RefusedTransferAddress before any request.
class PresignedTransferClient {
public:
    explicit PresignedTransferClient(QStringList allowedSchemes = {QStringLiteral("https")});
    ~PresignedTransferClient();

    // PUT with "content-length" set to the byte count; `progress` may be empty.
    QCoro::Task<> put(QString url, QByteArray bytes, QString contentType, std::function<void(qint64, qint64)> progress,
                      qint64 chunkBytes = ChunkedBodyDevice::kChunkBytes);
    QCoro::Task<QByteArray> get(QString url);

private:
    struct Core;
    std::shared_ptr<Core> core_;
};
