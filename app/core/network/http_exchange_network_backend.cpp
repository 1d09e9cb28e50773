#include "app/core/network/network_backend.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include "app/core/network/chunked_body_device.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/network/reply_cap.h"
#include "app/core/loader/on_demand_library.h"

namespace {

json::Value parseBody(const QByteArray& raw) {
    if (raw.isEmpty()) return {};
    json::ParseResult parsed = json::parse(raw);
    return parsed.ok() ? parsed.value : json::Value();
}

// Deletes the reply (later, as Qt asks) when the exchange that sent it ends.
using ReplyOwner = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)>;
ReplyOwner ownReply(QNetworkReply* reply) { return ReplyOwner(reply, [](QNetworkReply* r) { r->deleteLater(); }); }

// The checks every finished exchange ends with, after its own: a failed connection (Qt's
// network-layer and proxy codes, below 200, even when a partial reply had begun), no reply at
// all, or a status outside 2xx throws.
void requireAnswered(QNetworkReply::NetworkError error, const QString& message, const HttpRequest& req,
                     std::optional<HttpResponse>& response) {
    if (error != QNetworkReply::NoError && int(error) < 200)
        throw HttpFailure(HttpFailure::Kind::ConnectionError, req, std::move(response), message);
    if (!response) throw HttpFailure(HttpFailure::Kind::ConnectionError, req, std::nullopt, message);
    if (response->status < 200 || response->status > 299)
        throw HttpFailure(HttpFailure::Kind::BadResponse, req, std::move(response), message);
}

int pick(int perRequest, int client) { return perRequest >= 0 ? perRequest : client; }
qint64 pickCap(qint64 perRequest, qint64 client) { return perRequest >= 0 ? perRequest : client; }

class QtHttpExchange : public HttpExchange {
public:
    QtHttpExchange() {
        // Time-outs are ours. Redirects are followed only within the origin the request went
        // to: Qt re-sends every header on a redirect, the session headers included.
        nam_.setTransferTimeout(0);
        nam_.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    QCoro::Task<HttpResponse> send(HttpOptions options, HttpRequest req) override;

private:
    QNetworkAccessManager nam_;
};

QCoro::Task<HttpResponse> QtHttpExchange::send(HttpOptions options, HttpRequest req) {
    const QUrl url = req.uri(options.baseUrl);

    QNetworkRequest nr(url);
    HttpHeaders headers = options.headers;
    headers.merge(req.headers);
    // The session travels only to the API's own origin, whoever set the header.
    if (!isSameOrigin(url, QUrl(options.baseUrl))) {
        removeSessionHeaders(headers);
        removeSessionHeaders(req.headers);
    }
    for (const auto& [name, value] : headers.fields()) nr.setRawHeader(name, value);
    if (options.idleTimeoutMs > 0) nr.setTransferTimeout(options.idleTimeoutMs);

    QNetworkReply* reply = nullptr;
    if (isMarkedMoneyWrite(req) && !req.bodyStream) {
        const QByteArray bytes = req.rawBody ? *req.rawBody : req.body ? json::serialize(*req.body) : QByteArray();
        reply = sendMoneyWriteOnce(nr, req.method, bytes);
    } else if (req.bodyStream) {
        QIODevice* body = req.bodyStream();
        if (!body->isOpen()) body->open(QIODevice::ReadOnly);
        reply = nam_.sendCustomRequest(nr, req.method, body);
        body->setParent(reply);
    } else if (req.rawBody) {
        reply = nam_.sendCustomRequest(nr, req.method, *req.rawBody);
    } else if (req.body) {
        reply = nam_.sendCustomRequest(nr, req.method, json::serialize(*req.body));
    } else if (req.method == "GET") {
        reply = nam_.get(nr);
    } else {
        reply = nam_.sendCustomRequest(nr, req.method);
    }
    const ReplyOwner owner = ownReply(reply);

    // Our own timers, so a connect, send and receive time-out are told apart (Qt's
    // transfer time-out is one inactivity limit for everything).
    const int connectMs = pick(req.connectTimeoutMs, options.connectTimeoutMs);
    const int receiveMs = pick(req.receiveTimeoutMs, options.receiveTimeoutMs);
    const int sendMs = pick(req.sendTimeoutMs, options.sendTimeoutMs);
    auto timedOut = std::make_shared<std::optional<HttpFailure::Kind>>();
    auto* connectTimer = new QTimer(reply);
    auto* sendTimer = new QTimer(reply);
    auto* receiveTimer = new QTimer(reply);
    for (QTimer* t : {connectTimer, sendTimer, receiveTimer}) t->setSingleShot(true);
    auto expire = [reply, timedOut](HttpFailure::Kind kind) {
        if (*timedOut || reply->isFinished()) return;
        *timedOut = kind;
        reply->abort();
    };
    QObject::connect(connectTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailure::Kind::ConnectTimeout); });
    QObject::connect(sendTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailure::Kind::SendTimeout); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailure::Kind::ReceiveTimeout); });
    if (connectMs > 0) connectTimer->start(connectMs);
    // A money write's body is streamed once, and an empty one reports no progress: its answer
    // is timed from the start, so a server that never answers ends it all the same.
    if (isMarkedMoneyWrite(req) && receiveMs > 0) receiveTimer->start(receiveMs);
    auto sent = std::make_shared<bool>(false);
    auto* idleTimer = new QTimer(reply);
    idleTimer->setSingleShot(true);
    const int idleMs = req.sendIdleTimeoutMs;
    QObject::connect(idleTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailure::Kind::SendTimeout); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [connectTimer, sendTimer, idleTimer, idleMs, sendMs, sent](qint64 bytes, qint64) {
                         if (bytes <= 0) return;
                         connectTimer->stop();
                         if (sendMs > 0 && !*sent && !sendTimer->isActive()) sendTimer->start(sendMs);
                         if (idleMs > 0 && !*sent) idleTimer->start(idleMs);
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [connectTimer, sendTimer, idleTimer, receiveTimer, receiveMs, sent] {
        *sent = true;
        connectTimer->stop();
        sendTimer->stop();
        idleTimer->stop();
        if (receiveMs > 0) receiveTimer->start(receiveMs);
    });
    auto receiving = [connectTimer, sendTimer, receiveTimer, receiveMs] {
        connectTimer->stop();
        sendTimer->stop();
        if (receiveMs > 0) receiveTimer->start(receiveMs);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, receiving);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, receiving);

    // A reply past the cap is cut off as soon as its length or its bytes say so.
    const qint64 capBytes = pickCap(req.maxReplyBytes, options.maxReplyBytes);
    const std::shared_ptr<CappedReply> capped = capReplyBytes(reply, capBytes);

    co_await reply;
    for (QTimer* t : {connectTimer, sendTimer, receiveTimer, idleTimer}) t->stop();

    std::optional<HttpResponse> response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        HttpResponse r;
        r.status = status.toInt();
        for (const auto& [name, value] : reply->rawHeaderPairs()) r.headers.set(name, value);
        if (!capped->tooLarge) {
            r.rawBody = capped->takeBody(reply);
            r.body = parseBody(r.rawBody);
        }
        r.request = req;
        r.uri = url;
        response = std::move(r);
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QString message = reply->errorString();

    if (*timedOut) throw HttpFailure(**timedOut, std::move(req), std::move(response), message);
    if (capped->tooLarge)
        throw HttpFailure(HttpFailure::Kind::BadResponse, std::move(req), std::move(response),
                          QStringLiteral("reply larger than %1 bytes").arg(capBytes));
    // A redirect to another origin is not followed (it would carry the session headers
    // there): the caller gets the redirect itself as a reply outside 2xx.
    if (error == QNetworkReply::InsecureRedirectError && response)
        throw HttpFailure(HttpFailure::Kind::BadResponse, std::move(req), std::move(response), message);
    if (error == QNetworkReply::OperationCanceledError)
        throw HttpFailure(HttpFailure::Kind::Cancelled, std::move(req), std::move(response), message);
    requireAnswered(error, message, req, response);
    co_return std::move(*response);
}

HttpRequest describeTransfer(const QByteArray& method, const QString& url) {
    HttpRequest r;
    r.method = method;
    r.path = url;
    return r;
}

// Marks a reply its transfers ended on purpose (cancelAll), not by its time limit.
constexpr char kCancelledByOwner[] = "cancelledByOwner";

// Turns a finished reply into bytes or an HttpFailure.
QByteArray settleTransfer(QNetworkReply* reply, const HttpRequest& req, CappedReply* capped = nullptr) {
    const bool tooLarge = capped && capped->tooLarge;
    std::optional<HttpResponse> response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QByteArray body = tooLarge ? QByteArray() : capped ? capped->takeBody(reply) : reply->isOpen() ? reply->readAll() : QByteArray();
    if (status.isValid()) {
        HttpResponse r;
        r.status = status.toInt();
        r.rawBody = body;
        r.request = req;
        response = std::move(r);
    }
    const auto error = reply->error();
    const QString message = reply->errorString();
    if (tooLarge) throw HttpFailure(HttpFailure::Kind::BadResponse, req, std::move(response), QStringLiteral("reply too large"));
    if (capped && capped->sinkRefused)
        throw HttpFailure(HttpFailure::Kind::BadResponse, req, std::move(response), QStringLiteral("the reply could not be kept"));
    if (error == QNetworkReply::OperationCanceledError && reply->property(kCancelledByOwner).toBool())
        throw HttpFailure(HttpFailure::Kind::Cancelled, req, std::move(response), message);
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw HttpFailure(HttpFailure::Kind::ReceiveTimeout, req, std::move(response), message);
    requireAnswered(error, message, req, response);
    return body;
}

class QtPlainTransfers : public PlainTransfers {
public:
    QtPlainTransfers() { nam_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy); }
    // A reply the manager deleted unfinished would leave its task waiting for good.
    ~QtPlainTransfers() override { cancelAll(); }

    void cancelAll() override {
        // An abort tells the reply's end at once and its task goes on from there, which may end
        // (delete) another reply of the list before its turn.
        const QList<QNetworkReply*> open = nam_.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
        QList<QPointer<QNetworkReply>> replies(open.begin(), open.end());
        for (const QPointer<QNetworkReply>& reply : replies) {
            if (!reply || reply->isFinished()) continue;
            reply->setProperty(kCancelledByOwner, true);
            reply->abort();
        }
    }

    QCoro::Task<QByteArray> get(QString url, int timeoutMs, qint64 capBytes) override {
        const HttpRequest req = describeTransfer("GET", url);
        QNetworkRequest nr{QUrl(url.trimmed())};
        nr.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = nam_.get(nr);
        const ReplyOwner owner = ownReply(reply);
        const std::shared_ptr<CappedReply> capped = capReplyBytes(reply, capBytes);
        co_await reply;
        co_return settleTransfer(reply, req, capped.get());
    }

    QCoro::Task<> getInto(QString url, int timeoutMs, qint64 capBytes, std::function<bool(const QByteArray&)> sink) override {
        const HttpRequest req = describeTransfer("GET", url);
        QNetworkRequest nr{QUrl(url.trimmed())};
        nr.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = nam_.get(nr);
        const ReplyOwner owner = ownReply(reply);
        const std::shared_ptr<CappedReply> capped = capReplyBytes(reply, capBytes, std::move(sink));
        co_await reply;
        settleTransfer(reply, req, capped.get());
    }

    QCoro::Task<> put(QString url, QByteArray bytes, QString contentType, std::function<void(qint64, qint64)> progress,
                      qint64 chunkBytes, int timeoutMs) override {
        const HttpRequest req = describeTransfer("PUT", url);
        QNetworkRequest nr{QUrl(url.trimmed())};
        nr.setTransferTimeout(timeoutMs);
        nr.setHeader(QNetworkRequest::ContentLengthHeader, qint64(bytes.size()));
        if (!contentType.isEmpty()) nr.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        auto* device = new ChunkedBodyDevice(bytes, chunkBytes, std::move(progress));
        device->open(QIODevice::ReadOnly);
        QNetworkReply* reply = nam_.put(nr, device);
        device->setParent(reply);
        const ReplyOwner owner = ownReply(reply);
        co_await reply;
        settleTransfer(reply, req);
    }

private:
    QNetworkAccessManager nam_;
};

}  // namespace

APP_ON_DEMAND_EXPORT HttpExchange* appNetworkHttpExchange() { return new QtHttpExchange; }
APP_ON_DEMAND_EXPORT PlainTransfers* appNetworkPlainTransfers() { return new QtPlainTransfers; }
