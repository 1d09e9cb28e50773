#pragma once

// A presigned PUT of a file on disk, read as it goes out (never whole in memory), through
// a client without interceptors, so no session token leaves with it. The address must pass
// the transfer check (https with a host) or nothing is sent.

#include <QFile>
#include <QIODevice>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/network/transfer_address.h"

using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// Time-outs of a storage PUT: the connection must open within the first, and the body may
// stall at most the second between two chunks; the reply must come within the third.
struct StorageUploadTimeouts {
    int connectMs = 15000;
    int idleMs = 30000;
    int replyMs = 60000;
};

// The file in 64 KiB reads, each reported as (bytes read so far, total) once read.
class StreamedFileDevice : public QIODevice {
public:
    static constexpr qint64 kChunkBytes = 65536;
    StreamedFileDevice(const QString& path, UploadProgress progress, QObject* parent = nullptr);
    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override { return file_.size(); }
    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxlen) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    UploadProgress progress_;
};

// PUT `path` to `url` with "content-type" and "content-length". Throws
// RefusedTransferAddress for an address the check refuses, PlatformError-free
// std::runtime_error when the file cannot be read, and the client's HttpFailure.
QCoro::Task<void> putFileStreamed(std::shared_ptr<HttpClient> plainClient, TransferAddressCheck check, QString url,
                                  QString path, QString contentType, UploadProgress progress,
                                  StorageUploadTimeouts timeouts = {});

// The file's length, or throws std::runtime_error when it is no readable file.
qint64 uploadFileLength(const QString& path);
