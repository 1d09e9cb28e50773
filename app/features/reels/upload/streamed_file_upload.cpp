/*
 * Sends one file as the body of an HTTP PUT. putFileStreamed checks the address, measures the file
 * and hands the client a factory for the body; the StreamedFileDevice it makes reads from an inner
 * QFile and reports progress. Its open, close and seek act on both the QFile and the QIODevice
 * base, whose positions must agree.
 */
#include "app/features/reels/upload/streamed_file_upload.h"

#include <QFileInfo>

#include <stdexcept>

StreamedFileDevice::StreamedFileDevice(const QString& path, UploadProgress progress, QObject* parent)
    : QIODevice(parent), file_(path), progress_(std::move(progress)) {}

bool StreamedFileDevice::open(OpenMode mode) {
    if (!file_.open(QIODevice::ReadOnly)) return false;
    return QIODevice::open(mode);
}

void StreamedFileDevice::close() {
    file_.close();
    QIODevice::close();
}

bool StreamedFileDevice::seek(qint64 pos) {
    if (!file_.seek(pos)) return false;
    return QIODevice::seek(pos);
}

qint64 StreamedFileDevice::readData(char* data, qint64 maxlen) {
    const qint64 n = file_.read(data, std::min(maxlen, kChunkBytes));
    // The count is the position in the file, so a 100000 byte file read in full chunks reports
    // 65536, then 100000, and a seek back lowers it. End of file and errors report nothing.
    if (n > 0 && progress_) progress_(file_.pos(), file_.size());
    return n;
}

qint64 uploadFileLength(const QString& path) {
    const QFileInfo info(path);
    // An empty file passes and gives 0; a directory throws.
    if (!info.isFile() || !info.isReadable()) throw std::runtime_error("upload file is not readable");
    return info.size();
}

QCoro::Task<void> putFileStreamed(std::shared_ptr<HttpClient> plainClient, TransferAddressCheck check, QString url,
                                  QString path, QString contentType, UploadProgress progress,
                                  StorageUploadTimeouts timeouts) {
    requireTransferAddress(check, url);
    const qint64 length = uploadFileLength(path);
    HttpRequest r;
    r.method = "PUT";
    r.path = url;
    r.headers.set("Content-Type", contentType.toUtf8());
    r.headers.set("content-length", QByteArray::number(length));
    r.headers.remove("Accept");
    r.connectTimeoutMs = timeouts.connectMs;
    r.sendIdleTimeoutMs = timeouts.idleMs;
    r.receiveTimeoutMs = timeouts.replyMs;
    // Each call makes a new device that starts at byte 0. It is returned unopened and without a
    // parent.
    r.bodyStream = [path, progress]() -> QIODevice* { return new StreamedFileDevice(path, progress); };
    auto task = plainClient->send(std::move(r));
    co_await std::move(task);
}
