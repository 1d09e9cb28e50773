#include "host/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace host {

namespace {
const QByteArray kShow = QByteArrayLiteral("show\n");
}

SingleInstance::SingleInstance(QString runtimeDir, QObject* parent) : QObject(parent), dir_(std::move(runtimeDir)) {
    if (dir_.isEmpty()) dir_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir_.isEmpty()) dir_ = QDir::tempPath();
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const { return QDir(dir_).filePath(QString::fromLatin1(kName)); }

bool SingleInstance::claim() {
    QDir().mkpath(dir_);
    lock_ = std::make_unique<QLockFile>(socketPath() + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);  // stale only when its process is gone
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // The lock proves no other instance lives, so a socket left by a crash can go.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath()))
        qWarning("single instance: cannot listen on %s: %s", qPrintable(socketPath()), qPrintable(server_.errorString()));
    return true;
}

bool SingleInstance::notifyRunning(int timeoutMs) {
    // The first instance may still be starting and not listen yet: retry until the deadline.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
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

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            const QByteArray data = socket->readAll();
            // Only the show request exists; anything else (other arguments included) is ignored.
            if (data.contains(kShow)) {
                socket->write("ok\n");
                socket->flush();
                Q_EMIT showRequested();
            }
        });
    }
}

}  // namespace host
