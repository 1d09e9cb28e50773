// Qt WebSockets behind the Socket.IO client's transport (the on-demand websocket library).
#include <QWebSocket>

#include "app/features/chat/data/socket_io_transport.h"
#include "app/core/loader/on_demand_library.h"

namespace {

// Forwards each transport call to one QWebSocket and relays its signals, so the client needs no Qt
// WebSockets types.
class QtSocketIoTransport final : public SocketIoTransport {
public:
    QtSocketIoTransport(qint64 maxMessageBytes, QObject* parent)
        : SocketIoTransport(parent), ws_(QString(), QWebSocketProtocol::VersionLatest, this) {
        // Zero or less leaves Qt's own limits. Both sizes are set because a message may arrive
        // split over several frames, each small by itself.
        if (maxMessageBytes > 0) {
            ws_.setMaxAllowedIncomingMessageSize(quint64(maxMessageBytes));
            ws_.setMaxAllowedIncomingFrameSize(quint64(maxMessageBytes));
        }
        // Binary frames only carry attachments of binary packets, which are not used.
        connect(&ws_, &QWebSocket::textMessageReceived, this, &SocketIoTransport::textReceived);
        connect(&ws_, &QWebSocket::disconnected, this, &SocketIoTransport::disconnected);
        // The error code is dropped here; listeners learn only that the socket failed.
        connect(&ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this] { Q_EMIT failed(); });
    }
    void open(const QUrl& url) override { ws_.open(url); }
    void sendText(const QString& text) override { ws_.sendTextMessage(text); }
    void abort() override { ws_.abort(); }
    void closeNormally() override { ws_.close(QWebSocketProtocol::CloseCodeNormal); }

private:
    QWebSocket ws_;
};

}  // namespace

// The name and the parameter list must match what createSocketIoTransport looks up, as no compiler
// checks the two against each other.
APP_ON_DEMAND_EXPORT SocketIoTransport* appWebsocketTransport(qint64 maxMessageBytes, QObject* parent) {
    return new QtSocketIoTransport(maxMessageBytes, parent);
}
