#pragma once

// A scripted HTTP/1.1 server on loopback for integration tests. It is a raw QTcpServer
// rather than Qt HttpServer so that a test can close a connection without any reply,
// hold a reply back, or send bytes that are not HTTP at all.
//
//   FakeBackend backend;
//   backend.start();
//   backend.on("POST", "/api/v1/auth/refresh", FakeReply::json(200, R"({"success":true})"));
//   backend.queue("GET", "/api/v1/me", FakeReply::json(401, "{}"));   // first call only
//   backend.on("GET", "/slow", FakeReply::json(200, "{}").after(500));
//   backend.on("GET", "/gone", FakeReply::drop());
//   backend.on("POST", "/late", FakeReply::json(200, "{}").heldBy(gate));  // after gate->open()

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

struct FakeRequest {
    QByteArray method;
    QByteArray target;  // as on the request line: path and query
    QString path;       // decoded path without the query
    QByteArray query;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const;
};

// Holds the replies given it until the test opens it: a reply that must come after a step of
// the test (its page closed, its container gone) comes then, however slow the machine is.
class FakeReplyGate {
public:
    void open();
    bool isOpen() const { return open_; }
    void whenOpen(std::function<void()> step);
    // Forgets the replies held here: a gate never opened would keep them, and their
    // connections, alive with itself.
    void drop() { waiting_.clear(); }

private:
    bool open_ = false;
    std::vector<std::function<void()>> waiting_;
};

struct FakeReply {
    enum class Action { Respond, Drop, Hang, Garbage };
    Action action = Action::Respond;
    int status = 200;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    std::shared_ptr<FakeReplyGate> gate;

    static FakeReply json(int status, QByteArray body);
    static FakeReply text(int status, QByteArray body, QByteArray contentType = "text/plain");
    // Closes the connection without writing anything.
    static FakeReply drop();
    // Never answers (the connection stays open until the client gives up).
    static FakeReply hang();
    // Writes bytes that are not an HTTP reply, then closes.
    static FakeReply garbage(QByteArray bytes);
    FakeReply after(int ms) const {
        FakeReply r = *this;
        r.delayMs = ms;
        return r;
    }
    FakeReply heldBy(std::shared_ptr<FakeReplyGate> g) const {
        FakeReply r = *this;
        r.gate = std::move(g);
        return r;
    }
    FakeReply withHeader(QByteArray name, QByteArray value) const {
        FakeReply r = *this;
        r.headers.emplace_back(std::move(name), std::move(value));
        return r;
    }
};

class FakeBackend {
public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;

    FakeBackend();
    ~FakeBackend();
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    // Listens on 127.0.0.1 at a free port.
    bool start();
    void stop();
    quint16 port() const;
    QString baseUrl() const;

    // The standing answer for a method and path (the path without its query).
    void on(const QByteArray& method, const QString& path, FakeReply reply);
    void on(const QByteArray& method, const QString& path, Handler handler);
    // One-shot answers, used in order before the standing one.
    void queue(const QByteArray& method, const QString& path, FakeReply reply);
    // Answer for anything unscripted; a 404 envelope unless set.
    void fallback(Handler handler);
    void reset();

    // Every request received, in order of arrival.
    const QList<FakeRequest>& log() const { return log_; }
    int count(const QByteArray& method, const QString& path) const;
    void clearLog() { log_.clear(); }

private:
    struct Connection;
    void accept();
    void readFrom(const std::shared_ptr<Connection>& c);
    void dispatch(const std::shared_ptr<Connection>& c, FakeRequest request);
    FakeReply answerFor(const FakeRequest& request);
    static void write(QTcpSocket* socket, const FakeReply& reply, bool keepAlive);

    std::unique_ptr<QTcpServer> server_;
    std::map<QString, Handler> standing_;
    std::map<QString, std::deque<FakeReply>> queued_;
    Handler fallback_;
    QList<FakeRequest> log_;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> connections_;
};
