#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_types.h"
#include "app/core/network/transfer_address.h"

#include "app/core/network/chunked_body_device.h"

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
