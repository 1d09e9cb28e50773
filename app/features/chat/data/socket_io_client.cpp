/*
 * Runs one Socket.IO connection as a small state machine over a replaceable websocket transport.
 * openTransport starts an attempt, the server's open packet moves it to handshaking and leads to
 * CONNECT, and the accepted CONNECT makes it connected; dropTransport brings it back to idle.
 * Incoming text passes through onText for the Engine.IO layer and then onSocketIoPacket for the
 * Socket.IO one. Generation numbers tie transport signals and the wait for auth to the attempt
 * they began in, so late ones are ignored. Losses meet in onTransportLost, which reports them and
 * decides whether the reconnect timer starts.
 */
#include "app/features/chat/data/socket_io_client.h"

#include "app/features/chat/data/socket_io_transport.h"
#include "app/core/loader/on_demand_library.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

SocketIoClient::SocketIoClient(QUrl origin, Options options, AuthProvider auth, QObject* parent)
    : QObject(parent), origin_(std::move(origin)), options_(std::move(options)), auth_(std::move(auth)) {
    for (QTimer* t : {&pingTimer_, &openTimer_, &reconnectTimer_}) t->setSingleShot(true);
    QObject::connect(&pingTimer_, &QTimer::timeout, this, [this] { onTransportLost(QStringLiteral("ping timeout")); });
    QObject::connect(&openTimer_, &QTimer::timeout, this, [this] { onTransportLost(QStringLiteral("timeout")); });
    QObject::connect(&reconnectTimer_, &QTimer::timeout, this, [this] {
        if (onReconnectAttempt) onReconnectAttempt(attempts_);
        if (state_ == State::idle) openTransport();
    });
}

SocketIoClient::~SocketIoClient() {
    // No callback may run into an owner that is going away.
    onConnect = nullptr;
    onDisconnect = nullptr;
    onConnectError = nullptr;
    onReconnectAttempt = nullptr;
    onEvent = nullptr;
    dropTransport();
}

QUrl SocketIoClient::transportUrl(const QUrl& origin, const QString& path) {
    QUrl url = origin;
    // Only an https origin gives wss; any other scheme, http included, gives ws. The default path
    // ends up as "/socket.io/?EIO=4&transport=websocket", and a query or fragment of the origin is
    // replaced.
    url.setScheme(origin.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? QStringLiteral("wss")
                                                                                            : QStringLiteral("ws"));
    QString p = path.isEmpty() ? QStringLiteral("/socket.io") : path;
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    url.setPath(p);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    q.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(q);
    url.setFragment({});
    return url;
}

void SocketIoClient::connectSocket() {
    // A second call while a connection is opening, up or waiting for its next attempt changes
    // nothing, so the back-off is not cut short.
    if (state_ != State::idle || reconnectTimer_.isActive()) return;
    attempts_ = 0;
    openTransport();
}

void SocketIoClient::disconnectSocket() {
    // onTransportLost compares this count before and after its callbacks to learn that the owner
    // closed the client from inside one.
    ++ownerCloses_;
    reconnectTimer_.stop();
    attempts_ = 0;
    // Read before dropTransport sets the state to idle; the goodbye and the onDisconnect call both
    // depend on it.
    const bool wasConnected = state_ == State::connected;
    // The disconnect packet, then a close frame: the server hears a goodbye, not a loss.
    if (wasConnected) send(QStringLiteral("41"));
    dropTransport(/*goodbye=*/wasConnected);
    if (wasConnected && onDisconnect) onDisconnect(QStringLiteral("io client disconnect"));
}

bool SocketIoClient::emitEvent(const QString& event, const json::Object& payload) {
    if (state_ != State::connected) return false;
    const json::Array packet{json::Value(event), json::Value(payload)};
    // "4" is an Engine.IO message and "2" a Socket.IO event, so an event "typing" goes out as
    // 42["typing",{...}].
    send(QStringLiteral("42") + QString::fromUtf8(json::serialize(packet)));
    return true;
}

void SocketIoClient::send(const QString& text) {
    if (ws_) ws_->sendText(text);
}

void SocketIoClient::openTransport() {
    dropTransport();
    // Each attempt gets a new number, and the handlers below capture it; a signal from an earlier
    // transport no longer matches and does nothing.
    const int generation = ++generation_;
    state_ = State::opening;
    try {
        ws_ = createSocketIoTransport(options_.maxMessageBytes, this);
    } catch (const loader::OnDemandLibraryMissing& e) {
        // An incomplete installation: said, and then handled like a transport that never opened.
        qWarning("%s", e.what());
        // Reported from the event loop, so onConnectError does not run inside the caller's
        // connectSocket. If the client was closed or reopened by then, the generation differs and
        // nothing is reported.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_) onTransportLost(QStringLiteral("transport error"));
        });
        return;
    }
    QObject::connect(ws_, &SocketIoTransport::textReceived, this, [this, generation](const QString& m) {
        if (generation == generation_) onText(m);
    });
    QObject::connect(ws_, &SocketIoTransport::disconnected, this, [this, generation] {
        if (generation == generation_) onTransportLost(QStringLiteral("transport close"));
    });
    QObject::connect(ws_, &SocketIoTransport::failed, this, [this, generation] {
        if (generation == generation_) onTransportLost(QStringLiteral("transport error"));
    });
    // Covers the whole way to the accepted CONNECT, not just the websocket's opening. It starts
    // before open, so a failure signalled from within that call still finds it running and stops
    // it.
    openTimer_.start(options_.openTimeoutMs);
    ws_->open(transportUrl(origin_, options_.path));
}

void SocketIoClient::dropTransport(bool goodbye) {
    pingTimer_.stop();
    openTimer_.stop();
    // Makes handlers and a sendConnect still waiting for its auth stale, even when no new attempt
    // follows.
    ++generation_;
    state_ = State::idle;
    sid_.clear();
    // The member is cleared and the signals are cut before the socket closes, so the close cannot
    // come back as another loss. Deletion is deferred because this may run inside one of the
    // transport's own signals.
    if (SocketIoTransport* ws = std::exchange(ws_, nullptr)) {
        ws->disconnect(this);
        if (!goodbye) {
            ws->abort();
            ws->deleteLater();
            return;
        }
        // Out of our hands, so it outlives this client until the close is done.
        ws->setParent(nullptr);
        QObject::connect(ws, &SocketIoTransport::disconnected, ws, &QObject::deleteLater);
        // The transport is the timer's context: if the close finishes first and deletes it, the
        // timer never fires.
        QTimer::singleShot(kCloseGraceMs, ws, [ws] {
            ws->abort();
            ws->deleteLater();
        });
        ws->closeNormally();
    }
}

void SocketIoClient::onTransportLost(const QString& reason) {
    const State was = state_;
    // The attempt has already been torn down, so there is nothing left to report.
    if (was == State::idle) return;
    // Dropped before the callbacks run, so they see an idle client; the earlier state is kept in a
    // local to tell a lost connection from a failed attempt.
    dropTransport();
    // A callback may close the client for good; then nothing is rescheduled.
    const int closes = ownerCloses_;
    if (was == State::connected) {
        if (onDisconnect) onDisconnect(reason);
        if (options_.reconnection && closes == ownerCloses_) scheduleReconnect();
        return;
    }
    // The connection never came up in this attempt.
    if (onConnectError)
        onConnectError(ConnectErrorKind::transport, json::Object{{QStringLiteral("message"), QStringLiteral("websocket error")},
                                                                 {QStringLiteral("description"), reason}});
    // attempts_ is above zero only within a series of reconnections, so a failed first open is
    // reported and left to the owner, while a failed retry leads to the next one.
    if (attempts_ > 0 && options_.reconnection && closes == ownerCloses_) scheduleReconnect();
}

int SocketIoClient::nextDelayMs() {
    // Socket.IO's back-off: base * 2^n, moved by up to the randomization factor, capped.
    const double base = double(options_.reconnectionDelayMs) * std::pow(2.0, std::min(attempts_ - 1, 20));
    const double rand = QRandomGenerator::global()->generateDouble();
    const double deviation = std::floor(rand * options_.randomizationFactor * base);
    // The first decimal of the random number picks the direction: with a base of 1000 and a factor
    // of 0.5, 0.25 gives 1000 - 125 = 875 and 0.75 gives 1000 + 375 = 1375. The cap comes last, so
    // jitter cannot lift the delay above it.
    const double ms = (int(std::floor(rand * 10)) & 1) == 0 ? base - deviation : base + deviation;
    return int(std::min(ms, double(options_.reconnectionDelayMaxMs)));
}

void SocketIoClient::scheduleReconnect() {
    if (reconnectTimer_.isActive()) return;
    ++attempts_;
    reconnectTimer_.start(nextDelayMs());
}

void SocketIoClient::onText(const QString& message) {
    if (message.isEmpty()) return;
    const QChar type = message.at(0);
    if (type == QLatin1Char('0')) {  // open
        const json::Value open = json::parse(message.mid(1).toUtf8()).value;
        // Timings out of range keep the defaults or are cut, so the dead-peer timer always runs
        // and a tiny value does not declare the peer dead (and reconnect) over and over.
        if (auto i = open["pingInterval"].toInt64(); i && *i > 0)
            pingIntervalMs_ = int(std::clamp(*i, kMinPingIntervalMs, kMaxPingTimingMs));
        if (auto t = open["pingTimeout"].toInt64(); t && *t > 0)
            pingTimeoutMs_ = int(std::clamp(*t, kMinPingTimeoutMs, kMaxPingTimingMs));
        // The server must ping within the sum of both timings, 45000 ms with the defaults; each
        // ping starts the wait afresh.
        pingTimer_.start(pingIntervalMs_ + pingTimeoutMs_);
        state_ = State::handshaking;
        sendConnect(QPointer<SocketIoClient>(this), generation_);
    } else if (type == QLatin1Char('2')) {  // ping: answer at once
        send(QStringLiteral("3"));
        pingTimer_.start(pingIntervalMs_ + pingTimeoutMs_);
    } else if (type == QLatin1Char('1')) {  // the server closes the transport
        onTransportLost(QStringLiteral("transport close"));
    } else if (type == QLatin1Char('4')) {
        onSocketIoPacket(QStringView(message).mid(1));
    }
}

// Static and given a guarded pointer, because the auth provider may take its time and the client
// can be destroyed meanwhile. If the provider throws, auth stays an empty object and CONNECT is
// still sent.
QCoro::Task<> SocketIoClient::sendConnect(QPointer<SocketIoClient> self, int generation) {
    json::Object auth;
    try {
        if (self->auth_) {
            auto task = self->auth_();
            auth = co_await std::move(task);
        }
    } catch (...) {
        // The server's middleware tells what a missing token means.
    }
    // Checked in this order after the wait: the client still exists, the transport is the one that
    // asked, and the handshake is still open. Otherwise the payload would go to a connection that
    // never asked for it.
    if (!self || self->generation_ != generation || self->state_ != State::handshaking) co_return;
    self->send(QStringLiteral("40") + QString::fromUtf8(json::serialize(auth)));
}

void SocketIoClient::onSocketIoPacket(QStringView packet) {
    if (packet.isEmpty()) return;
    const QChar type = packet.at(0);
    QStringView rest = packet.mid(1);
    // Another namespace than "/" is not ours.
    if (rest.startsWith(QLatin1Char('/'))) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QStringView nsp = comma < 0 ? rest : rest.left(comma);
        // A packet for "/admin,..." stops here, while "/,{...}" goes on with "{...}" as if the
        // namespace had been left out.
        if (nsp != u"/") return;
        rest = comma < 0 ? QStringView() : rest.mid(comma + 1);
    }
    if (type == QLatin1Char('0')) {  // CONNECT accepted
        if (state_ != State::handshaking) return;
        openTimer_.stop();
        state_ = State::connected;
        // A completed handshake ends the back-off series, so the next loss starts again from the
        // base delay.
        attempts_ = 0;
        sid_ = json::parse(rest.toUtf8()).value["sid"].toString();
        if (onConnect) onConnect();
    } else if (type == QLatin1Char('4')) {  // CONNECT refused by the server's middleware
        const json::Value data = json::parse(rest.toUtf8()).value;
        attempts_ = 0;
        reconnectTimer_.stop();
        // Dropped before the callback, so the owner may call connectSocket from it and find the
        // client idle.
        dropTransport();
        if (onConnectError) onConnectError(ConnectErrorKind::server, data);
    } else if (type == QLatin1Char('1')) {  // the server disconnected us: no reconnection
        // Taken before the drop resets it; a disconnect that arrives during the handshake ends the
        // attempt without calling onDisconnect.
        const bool wasConnected = state_ == State::connected;
        attempts_ = 0;
        reconnectTimer_.stop();
        dropTransport();
        if (wasConnected && onDisconnect) onDisconnect(QStringLiteral("io server disconnect"));
    } else if (type == QLatin1Char('2')) {  // EVENT
        if (state_ != State::connected) return;
        // In 12["message",{...}] the digits are skipped and parsing starts at the bracket.
        qsizetype i = 0;
        while (i < rest.size() && rest.at(i).isDigit()) ++i;  // an ack id, never answered
        const json::ParseResult parsed = json::parse(rest.mid(i).toUtf8());
        if (!parsed.ok() || !parsed.value.isArray()) return;
        const json::Array& items = parsed.value.toArray();
        if (items.empty() || !items.front().isString()) return;
        // Only the first argument is handed on; an event without one gets a default json::Value.
        // Packets that are not an array starting with a string were dropped above.
        const json::Value argument = items.size() > 1 ? items[1] : json::Value();
        if (onEvent) onEvent(items.front().toString(), argument);
    }
    // ACK (3) and the binary packets (5, 6) are ignored.
}
