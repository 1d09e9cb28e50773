#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The websocket under the Socket.IO client. Qt WebSockets lives in the on-demand library
// data/app_websocket.so, loaded when the first connection opens (after the start's first
// frame), so a start never maps it.
class SocketIoTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void open(const QUrl& url) = 0;
    virtual void sendText(const QString& text) = 0;
    // Cuts the line at once.
    virtual void abort() = 0;
    // Sends a normal close frame after what was written went out.
    virtual void closeNormally() = 0;

Q_SIGNALS:
    void textReceived(const QString& message);
    void disconnected();
    void failed();
};

// A transport that refuses larger messages and frames than `maxMessageBytes` (0: Qt's limits).
// Throws loader::OnDemandLibraryMissing when the library is not installed.
SocketIoTransport* createSocketIoTransport(qint64 maxMessageBytes, QObject* parent);
