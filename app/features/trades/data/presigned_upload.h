#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/network/transfer_address.h"

// Which upload addresses may receive the bytes: the core transfer check (https) in the
// application; tests against the loopback backend pass their own check.
using UploadUrlCheck = TransferAddressCheck;
inline UploadUrlCheck httpsUploadsOnly() { return httpsTransfersOnly(); }

// PUT of the bytes, as one chunk with "content-length" and the file's type, through a
// client that has no interceptors (so no session token). The reply is not read; the
// client's failure passes through.
QCoro::Task<void> putPresigned(std::shared_ptr<HttpClient> uploadClient, QString url, QByteArray bytes,
                               QString contentType);
