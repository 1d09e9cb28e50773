#pragma once

// A loopback HTTP server that answers every request with a long reply written a chunk at a
// time (so the server itself holds one chunk, whatever the length), and a sampler of this
// process's resident memory: together they show what a client keeps of a large reply.

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace test_support {

class StreamingServer {
public:
    // `declareLength`: the length goes out as Content-Length; otherwise the reply ends with
    // the connection.
    StreamingServer(qint64 totalBytes, bool declareLength) : total_(totalBytes), declare_(declareLength) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
        });
    }
    QString url(const QString& path = QStringLiteral("/big")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // Bytes of reply bodies written so far, over all connections.
    qint64 written() const { return *written_; }

private:
    void serve(QTcpSocket* s) {
        auto started = std::make_shared<bool>(false);
        auto sent = std::make_shared<qint64>(0);
        auto all = written_;
        const qint64 total = total_;
        const bool declare = declare_;
        auto pump = [s, sent, all, total] {
            static const QByteArray chunk(256 * 1024, 'x');
            while (*sent < total && s->bytesToWrite() < 1024 * 1024) {
                const qint64 n = std::min<qint64>(chunk.size(), total - *sent);
                s->write(chunk.constData(), n);
                *sent += n;
                *all += n;
            }
            if (*sent >= total && s->bytesToWrite() == 0) s->disconnectFromHost();
        };
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, started, declare, total, pump] {
            s->readAll();
            if (*started) return;
            *started = true;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
            if (declare) head += "Content-Length: " + QByteArray::number(total) + "\r\n";
            s->write(head + "\r\n");
            pump();
        });
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [started, pump] {
            if (*started) pump();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    QTcpServer server_;
    qint64 total_;
    bool declare_;
    std::shared_ptr<qint64> written_ = std::make_shared<qint64>(0);
};

// The process's resident memory in bytes now.
inline qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The highest resident memory seen, sampled every few milliseconds while it lives.
class PeakResidentMemory {
public:
    PeakResidentMemory() : base_(residentBytes()), peak_(base_) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { peak_ = std::max(peak_, residentBytes()); });
        timer_.start(5);
    }
    // How far above the start the memory went.
    qint64 growth() {
        peak_ = std::max(peak_, residentBytes());
        return peak_ - base_;
    }

private:
    QTimer timer_;
    qint64 base_;
    qint64 peak_;
};

}  // namespace test_support
