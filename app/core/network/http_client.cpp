#include "app/core/network/http_client.h"

#include "app/core/network/money_write_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

#include "app/core/network/reply_cap.h"

namespace {

std::optional<HttpFailure> unknownFailure(const HttpRequest& request, const char* what) {
    return HttpFailure(HttpFailure::Kind::Unknown, request, std::nullopt, QString::fromUtf8(what));
}

json::Value parseBody(const QByteArray& raw) {
    if (raw.isEmpty()) return {};
    json::ParseResult parsed = json::parse(raw);
    return parsed.ok() ? parsed.value : json::Value();
}

bool isHttpScheme(const QUrl& url) {
    const QString s = url.scheme();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

int pick(int perRequest, int client) { return perRequest >= 0 ? perRequest : client; }
qint64 pickCap(qint64 perRequest, qint64 client) { return perRequest >= 0 ? perRequest : client; }

}  // namespace

struct HttpClient::Core {
    HttpOptions options;
    std::unique_ptr<QNetworkAccessManager> nam;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors;
};

namespace {

QCoro::Task<HttpResponse> transport(std::shared_ptr<HttpClient::Core> core, HttpRequest req) {
    const QUrl url = req.uri(core->options.baseUrl);
    if (!url.isValid() || !isHttpScheme(url) || url.host().isEmpty())
        throw HttpFailure(HttpFailure::Kind::Unknown, req, std::nullopt, QStringLiteral("invalid request address"));

    QNetworkRequest nr(url);
    HttpHeaders headers = core->options.headers;
    headers.merge(req.headers);
    // The session travels only to the API's own origin, whoever set the header.
    if (!isSameOrigin(url, QUrl(core->options.baseUrl))) {
        removeSessionHeaders(headers);
        removeSessionHeaders(req.headers);
    }
    for (const auto& [name, value] : headers.fields()) nr.setRawHeader(name, value);
    if (core->options.idleTimeoutMs > 0) nr.setTransferTimeout(core->options.idleTimeoutMs);

    QNetworkReply* reply = nullptr;
    if (isMarkedMoneyWrite(req) && !req.bodyStream) {
        const QByteArray bytes = req.rawBody ? *req.rawBody : req.body ? json::serialize(*req.body) : QByteArray();
        reply = sendMoneyWriteOnce(nr, req.method, bytes);
    } else if (req.bodyStream) {
        QIODevice* body = req.bodyStream();
        if (!body->isOpen()) body->open(QIODevice::ReadOnly);
        reply = core->nam->sendCustomRequest(nr, req.method, body);
        body->setParent(reply);
    } else if (req.rawBody) {
        reply = core->nam->sendCustomRequest(nr, req.method, *req.rawBody);
    } else if (req.body) {
        reply = core->nam->sendCustomRequest(nr, req.method, json::serialize(*req.body));
    } else if (req.method == "GET") {
        reply = core->nam->get(nr);
    } else {
        reply = core->nam->sendCustomRequest(nr, req.method);
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });

    // Our own timers, so a connect, send and receive time-out are told apart (Qt's
    // transfer time-out is one inactivity limit for everything).
    const int connectMs = pick(req.connectTimeoutMs, core->options.connectTimeoutMs);
    const int receiveMs = pick(req.receiveTimeoutMs, core->options.receiveTimeoutMs);
    const int sendMs = pick(req.sendTimeoutMs, core->options.sendTimeoutMs);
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
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [connectTimer, sendTimer, sendMs, sent](qint64 bytes, qint64) {
                         if (bytes <= 0) return;
                         connectTimer->stop();
                         if (sendMs > 0 && !*sent && !sendTimer->isActive()) sendTimer->start(sendMs);
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [connectTimer, sendTimer, receiveTimer, receiveMs, sent] {
        *sent = true;
        connectTimer->stop();
        sendTimer->stop();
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
    const qint64 capBytes = pickCap(req.maxReplyBytes, core->options.maxReplyBytes);
    const std::shared_ptr<CappedReply> capped = capReplyBytes(reply, capBytes);

    co_await reply;
    for (QTimer* t : {connectTimer, sendTimer, receiveTimer}) t->stop();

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
    // Network-layer and proxy errors (Qt's codes below 200): the connection failed,
    // even when a partial reply had begun.
    if (error != QNetworkReply::NoError && int(error) < 200)
        throw HttpFailure(HttpFailure::Kind::ConnectionError, std::move(req), std::move(response), message);
    if (!response) throw HttpFailure(HttpFailure::Kind::ConnectionError, std::move(req), std::nullopt, message);
    if (response->status < 200 || response->status > 299)
        throw HttpFailure(HttpFailure::Kind::BadResponse, std::move(req), std::move(response), message);
    co_return std::move(*response);
}

QCoro::Task<HttpResponse> runChain(std::shared_ptr<HttpClient::Core> core, HttpRequest req) {
    const auto interceptors = core->interceptors;
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    bool replyHooks = true;
    bool errorHooks = true;

    // Request hooks.
    bool decided = false;
    for (const auto& ic : interceptors) {
        if (!ic->hasRequestHook()) continue;
        try {
            RequestStep step = co_await ic->onRequest(req);
            if (step.action == RequestStep::Action::Next) {
                req = std::move(step.request);
                continue;
            }
            decided = true;
            if (step.action == RequestStep::Action::Resolve) {
                response = std::move(step.response);
                replyHooks = step.callFollowing;
            } else {
                failure = std::move(step.failure);
                errorHooks = step.callFollowing;
            }
        } catch (const HttpFailure& f) {
            decided = true;
            failure = f;
        } catch (const std::exception& e) {
            decided = true;
            failure = unknownFailure(req, e.what());
        } catch (...) {
            decided = true;
            failure = unknownFailure(req, "request hook failed");
        }
        break;
    }

    // The network.
    if (!decided) {
        try {
            response = co_await transport(core, req);
        } catch (const HttpFailure& f) {
            failure = f;
        } catch (const std::exception& e) {
            failure = unknownFailure(req, e.what());
        }
    }

    // Reply hooks.
    if (response && replyHooks) {
        for (const auto& ic : interceptors) {
            if (!ic->hasResponseHook()) continue;
            try {
                ResponseStep step = co_await ic->onResponse(*response);
                if (step.action == ResponseStep::Action::Next) {
                    response = std::move(step.response);
                    continue;
                }
                if (step.action == ResponseStep::Action::Resolve) {
                    response = std::move(step.response);
                } else {
                    failure = std::move(step.failure);
                    response.reset();
                    errorHooks = step.callFollowing;
                }
            } catch (const std::exception& e) {
                failure = unknownFailure(req, e.what());
                response.reset();
            } catch (...) {
                failure = unknownFailure(req, "reply hook failed");
                response.reset();
            }
            break;
        }
    }
    if (response) co_return std::move(*response);

    // Error hooks.
    if (failure && errorHooks) {
        for (const auto& ic : interceptors) {
            if (!ic->hasErrorHook()) continue;
            try {
                ErrorStep step = co_await ic->onError(*failure);
                if (step.action == ErrorStep::Action::Next) {
                    failure = std::move(step.failure);
                    continue;
                }
                if (step.action == ErrorStep::Action::Resolve) co_return std::move(*step.response);
                failure = std::move(step.failure);
            } catch (const HttpFailure& f) {
                failure = f;
            } catch (const std::exception& e) {
                failure = unknownFailure(req, e.what());
            } catch (...) {
                failure = unknownFailure(req, "error hook failed");
            }
            break;
        }
    }
    if (!failure) failure = unknownFailure(req, "request ended without a result");
    // The hooks above needed the headers as sent (token comparison, a retry that reuses
    // the authorization); the caller never gets them.
    failure->removeSessionHeaders();
    throw std::move(*failure);
}

HttpRequest makeRequest(QByteArray method, QString path, std::optional<json::Value> body) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
    core_->nam = std::make_unique<QNetworkAccessManager>();
    // Time-outs are ours. Redirects are followed only within the origin the request went
    // to: Qt re-sends every header on a redirect, the session headers included.
    core_->nam->setTransferTimeout(0);
    core_->nam->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::create(HttpOptions options) {
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    core_->interceptors.push_back(std::move(interceptor));
}

const std::vector<std::shared_ptr<HttpInterceptor>>& HttpClient::interceptors() const { return core_->interceptors; }
const HttpOptions& HttpClient::options() const { return core_->options; }

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) { return runChain(core_, std::move(request)); }

QCoro::Task<HttpResponse> HttpClient::get(QString path) { return send(makeRequest("GET", std::move(path), std::nullopt)); }
QCoro::Task<HttpResponse> HttpClient::post(QString path, json::Value body) {
    return send(makeRequest("POST", std::move(path), std::move(body)));
}
QCoro::Task<HttpResponse> HttpClient::put(QString path, json::Value body) {
    return send(makeRequest("PUT", std::move(path), std::move(body)));
}
QCoro::Task<HttpResponse> HttpClient::patch(QString path, json::Value body) {
    return send(makeRequest("PATCH", std::move(path), std::move(body)));
}
QCoro::Task<HttpResponse> HttpClient::del(QString path) { return send(makeRequest("DELETE", std::move(path), std::nullopt)); }
