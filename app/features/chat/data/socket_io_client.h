#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/core/json/json_value.h"
#include "app/core/network/reply_cap.h"

class SocketIoTransport;

// A Socket.IO 5 client over Engine.IO 4, websocket transport only, namespace "/".
//
// It answers the server's pings, sends CONNECT with the auth payload (asked for afresh
// before every CONNECT, reconnections included; never put in the address), delivers
// events whose first argument is JSON, and emits events only while connected (no send
// buffer, no acks; binary packets are ignored). After an unexpected loss of an established
// connection it reconnects on its own with capped, jittered back-off; a refused CONNECT,
// a server-side disconnect or a failed first open are reported and not retried here.
class SocketIoClient : public QObject {
public:
    struct Options {
        QString path = QStringLiteral("/socket.io");
        bool reconnection = true;
        int reconnectionDelayMs = 1000;
        int reconnectionDelayMaxMs = 5000;
        double randomizationFactor = 0.5;
        int openTimeoutMs = 20000;  // from opening the transport to the server's CONNECT
        // Chat events are small records: a larger message or frame closes the transport
        // before it is held in memory.
        qint64 maxMessageBytes = kRealtimeMessageCapBytes;
    };
    // The server's ping timings are clamped to this, so no sum of them overflows a timer.
    static constexpr qint64 kMaxPingTimingMs = 10 * 60 * 1000;
    // ... and from below to the protocol's defaults.
    static constexpr qint64 kMinPingIntervalMs = 25000;
    static constexpr qint64 kMinPingTimeoutMs = 20000;
    // How long our own close waits for the server's close frame before it cuts the line.
    static constexpr int kCloseGraceMs = 2000;
    enum class ConnectErrorKind { server, transport };
    using AuthProvider = std::function<QCoro::Task<json::Object>()>;

    // Callbacks; set by the one owner before connecting.
    std::function<void()> onConnect;
    std::function<void(const QString& reason)> onDisconnect;
    std::function<void(ConnectErrorKind kind, const json::Value& data)> onConnectError;
    std::function<void(int attempt)> onReconnectAttempt;
    std::function<void(const QString& event, const json::Value& argument)> onEvent;

    SocketIoClient(QUrl origin, Options options, AuthProvider auth, QObject* parent = nullptr);
    ~SocketIoClient() override;

    void connectSocket();
    // A disconnect of our own: no reconnection follows.
    void disconnectSocket();
    bool isConnected() const { return state_ == State::connected; }
    bool isActive() const { return state_ != State::idle || reconnectTimer_.isActive(); }
    // Sends ["event", payload]; false (and nothing sent) unless connected.
    bool emitEvent(const QString& event, const json::Object& payload);
    QString sessionId() const { return sid_; }
    int reconnectAttempts() const { return attempts_; }
    // How long the dead-peer timer waits now; -1 when it is not running.
    int deadPeerTimeoutMs() const { return pingTimer_.isActive() ? pingTimer_.interval() : -1; }

    // The address the transport opens (no credentials in it).
    static QUrl transportUrl(const QUrl& origin, const QString& path);

private:
    enum class State { idle, opening, handshaking, connected };
    static QCoro::Task<> sendConnect(QPointer<SocketIoClient> self, int generation);
    void openTransport();
    // `goodbye`: the websocket closes with a close frame after what was written went out;
    // otherwise it is cut at once.
    void dropTransport(bool goodbye = false);
    void onText(const QString& message);
    void onSocketIoPacket(QStringView packet);
    void onTransportLost(const QString& reason);
    void scheduleReconnect();
    int nextDelayMs();
    void send(const QString& text);

    QUrl origin_;
    Options options_;
    AuthProvider auth_;
    SocketIoTransport* ws_ = nullptr;
    State state_ = State::idle;
    int generation_ = 0;
    int attempts_ = 0;
    int ownerCloses_ = 0;
    int pingIntervalMs_ = int(kMinPingIntervalMs);
    int pingTimeoutMs_ = int(kMinPingTimeoutMs);
    QString sid_;
    QTimer pingTimer_;
    QTimer openTimer_;
    QTimer reconnectTimer_;
};
