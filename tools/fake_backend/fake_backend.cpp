/*
 * Answers HTTP/1.1 requests on a loopback port with replies set up beforehand, or breaks the
 * exchange on purpose. Bytes from a socket gather in that connection's buffer until `readFrom` can
 * cut out a whole request; `dispatch` logs it, has `answerFor` choose the reply, and carries that
 * out at once, after a delay or when a gate opens. The `busy` flag keeps one request in progress
 * per connection, so replies leave in request order. Everything runs from Qt signals and timers,
 * so the event loop must turn for a request to be answered.
 */
#include "tools/fake_backend/fake_backend.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// The method's case is levelled but the path must match exactly: "get" and "/home" give "GET
// /home". Requests are looked up by their decoded path without the query, so replies must be
// registered in that form.
QString keyOf(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

// Names match in any case; of a repeated header the first value wins.
std::optional<QByteArray> FakeRequest::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

FakeReply FakeReply::json(int status, QByteArray body) { return text(status, std::move(body), "application/json"); }

FakeReply FakeReply::text(int status, QByteArray body, QByteArray contentType) {
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

FakeReply FakeReply::drop() {
    FakeReply r;
    r.action = Action::Drop;
    return r;
}

FakeReply FakeReply::hang() {
    FakeReply r;
    r.action = Action::Hang;
    return r;
}

FakeReply FakeReply::garbage(QByteArray bytes) {
    FakeReply r;
    r.action = Action::Garbage;
    r.body = std::move(bytes);
    return r;
}

// Shared by the socket's handlers and by replies still waiting, so it can outlive the socket;
// `socket` then reads null, which each later step checks first.
struct FakeBackend::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool busy = false;  // a reply is still to be written
};

FakeBackend::FakeBackend() = default;

FakeBackend::~FakeBackend() { stop(); }

bool FakeBackend::start() {
    stop();
    server_ = std::make_unique<QTcpServer>();
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { accept(); });
    // Port 0 lets the system pick a free port, so each start may give another `baseUrl()`.
    return server_->listen(QHostAddress::LocalHost, 0);
}

void FakeBackend::stop() {
    connections_.clear();
    server_.reset();  // closes every socket it owns
}

quint16 FakeBackend::port() const { return server_ ? server_->serverPort() : 0; }

QString FakeBackend::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void FakeBackend::on(const QByteArray& method, const QString& path, FakeReply reply) {
    on(method, path, Handler([reply](const FakeRequest&) { return reply; }));
}

void FakeBackend::on(const QByteArray& method, const QString& path, Handler handler) {
    standing_[keyOf(method, path)] = std::move(handler);
}

// Queued replies are used once each, in order, before the standing handler of the same key gets a
// turn.
void FakeBackend::queue(const QByteArray& method, const QString& path, FakeReply reply) {
    queued_[keyOf(method, path)].push_back(std::move(reply));
}

void FakeBackend::fallback(Handler handler) { fallback_ = std::move(handler); }

// The server keeps listening and open connections stay; only the replies and the log go.
void FakeBackend::reset() {
    standing_.clear();
    queued_.clear();
    fallback_ = nullptr;
    log_.clear();
}

int FakeBackend::count(const QByteArray& method, const QString& path) const {
    int n = 0;
    for (const auto& r : log_)
        if (r.method.compare(method, Qt::CaseInsensitive) == 0 && r.path == path) ++n;
    return n;
}

void FakeBackend::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        connections_.insert(socket, c);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, c] { readFrom(c); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeBackend::readFrom(const std::shared_ptr<Connection>& c) {
    if (!c->socket) return;
    c->buffer += c->socket->readAll();
    // A request that arrives while a reply is pending stays in the buffer; `dispatch` calls back
    // here once that reply is written.
    while (!c->busy) {
        const qsizetype end = c->buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = c->buffer.left(end).split('\n');
        FakeRequest req;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            QByteArray name = line.left(colon).trimmed();
            QByteArray value = line.mid(colon + 1).trimmed();
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
            req.headers.emplace_back(std::move(name), std::move(value));
        }
        // With the blank line at 100 and a Content-Length of 20, 124 bytes are needed. Until then
        // nothing is removed, and the head is parsed anew when more arrives.
        if (c->buffer.size() < end + 4 + length) return;
        req.body = c->buffer.mid(end + 4, length);
        c->buffer.remove(0, end + 4 + length);
        const qsizetype q = req.target.indexOf('?');
        // The query is split off before decoding, so an encoded "?" stays in the path:
        // "/a%20b?x=1" gives path "/a b" and query "x=1", the query left encoded.
        req.path = QUrl::fromPercentEncoding(q < 0 ? req.target : req.target.left(q));
        req.query = q < 0 ? QByteArray() : req.target.mid(q + 1);
        dispatch(c, std::move(req));
    }
}

FakeReply FakeBackend::answerFor(const FakeRequest& request) {
    const QString key = keyOf(request.method, request.path);
    if (auto it = queued_.find(key); it != queued_.end() && !it->second.empty()) {
        FakeReply r = std::move(it->second.front());
        it->second.pop_front();
        return r;
    }
    if (auto it = standing_.find(key); it != standing_.end()) return it->second(request);
    if (fallback_) return fallback_(request);
    return FakeReply::json(404, R"({"success":false,"error":{"code":"NOT_FOUND"}})");
}

void FakeBackend::dispatch(const std::shared_ptr<Connection>& c, FakeRequest request) {
    const bool keepAlive = request.header("Connection").value_or("keep-alive").toLower() != "close";
    log_.append(request);
    // The reply is chosen on arrival, before any delay or gate, so a held request has already used
    // up its queued reply and counts in the log.
    const FakeReply reply = answerFor(request);
    // Must come before the reply is carried out: `act` may run within this call and clear the
    // flag, and setting it afterwards would block the connection for good.
    c->busy = true;
    auto act = [this, c, reply, keepAlive] {
        if (!c->socket) return;
        switch (reply.action) {
        case FakeReply::Action::Hang: return;  // stays busy until the client leaves
        case FakeReply::Action::Drop: c->socket->abort(); return;
        case FakeReply::Action::Garbage:
            c->socket->write(reply.body);
            c->socket->disconnectFromHost();
            return;
        case FakeReply::Action::Respond: break;
        }
        write(c->socket, reply, keepAlive);
        if (!keepAlive) {
            c->socket->disconnectFromHost();
            return;
        }
        c->busy = false;
        readFrom(c);
    };
    auto timed = [c, reply, act] {
        if (!c->socket) return;
        // The socket is the timer's context, so a connection that goes away cancels its delayed
        // reply.
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, c->socket.data(), act);
        else
            act();
    };
    // The delay starts when the gate opens, not on arrival: with 200 ms and a gate opened after
    // one second, the reply leaves at about 1.2 seconds.
    if (reply.gate) reply.gate->whenOpen(timed);
    else timed();
}

void FakeReplyGate::open() {
    // Opened first, and the list moved out, because a step can read the next buffered request and
    // come back to `whenOpen`; that one then runs at once instead of growing the list being
    // walked.
    open_ = true;
    std::vector<std::function<void()>> steps = std::move(waiting_);
    waiting_.clear();
    for (auto& step : steps) step();
}

void FakeReplyGate::whenOpen(std::function<void()> step) {
    if (open_) step();
    else waiting_.push_back(std::move(step));
}

void FakeBackend::write(QTcpSocket* socket, const FakeReply& reply, bool keepAlive) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    // The length is taken from the body, so the client can tell where the reply ends on a
    // connection that stays open.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
}
