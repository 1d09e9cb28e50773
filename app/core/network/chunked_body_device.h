#pragma once

#include <QByteArray>
#include <QIODevice>

#include <functional>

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
