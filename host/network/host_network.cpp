// The host's local socket (one running host per user): in data/host_network.so, so that a
// start maps Qt Network only once its window is drawn (host/single_instance.h).
#include <QLocalServer>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

#define HOST_NETWORK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");

class ShowServer : public QLocalServer {
public:
    ShowServer(std::function<void()> onShow, QObject* parent) : QLocalServer(parent), onShow_(std::move(onShow)) {
        connect(this, &QLocalServer::newConnection, this, &ShowServer::take);
    }

private:
    void take() {
        while (QLocalSocket* socket = nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
                const QByteArray data = socket->readAll();
                // Only the show request exists; anything else (other arguments included) is ignored.
                if (data.contains(kShow)) {
                    socket->write("ok\n");
                    socket->flush();
                    onShow_();
                }
            });
        }
    }

    std::function<void()> onShow_;
};

}  // namespace

// Listens on `path` (only this user may connect) and calls `onShow` for each show request; the
// server is a child of `parent`. A socket left by a crash is removed first: the caller holds
// the lock that proves no other instance lives.
HOST_NETWORK_EXPORT QObject* hostServeShowRequests(const QString& path, std::function<void()> onShow, QObject* parent) {
    QLocalServer::removeServer(path);
    auto* server = new ShowServer(std::move(onShow), parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path))
        qWarning("single instance: cannot listen on %s: %s", qPrintable(path), qPrintable(server->errorString()));
    return server;
}

// Asks the instance listening on `path` to show its window and waits for its answer. The first
// instance may still be starting and not listen yet: retried until the deadline.
HOST_NETWORK_EXPORT bool hostNotifyRunning(const QString& path, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(kShow);
            socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
            // Wait for the first instance to acknowledge, so the request is not lost when we end.
            socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}
