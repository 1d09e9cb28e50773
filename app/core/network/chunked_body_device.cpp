/*
 * Serves an upload from memory, with the current position deciding both what is copied and which
 * progress is due.
 */
#include "app/core/network/chunked_body_device.h"

#include <algorithm>
#include <cstring>

ChunkedBodyDevice::ChunkedBodyDevice(QByteArray bytes, qint64 chunkBytes, Progress progress, QObject* parent)
    : QIODevice(parent), bytes_(std::move(bytes)), chunk_(chunkBytes > 0 ? chunkBytes : kChunkBytes), progress_(std::move(progress)) {}

bool ChunkedBodyDevice::open(OpenMode mode) {
    if (!QIODevice::open(mode | QIODevice::Unbuffered)) return false;
    // The starting value of -1 lets this run once, even if the device is opened again.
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
    // One read stays within one chunk: at 70000 with 65536-byte chunks the end is (1 + 1) * 65536
    // = 131072, or the total if that is smaller.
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
