#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/http_headers.h"

// Headers that carry the session: the bearer token and a money-exit authorization. They
// go only to the API's own origin and never leave the client inside a failure.
inline constexpr const char* kSessionHeaderNames[] = {"Authorization", "X-Action-Authorization"};
void removeSessionHeaders(HttpHeaders& headers);

// Same scheme, host and port (the scheme's default port when none is given).
bool isSameOrigin(const QUrl& a, const QUrl& b);

// Base options of a client.
// API replies are small records; 8 MiB is far beyond any of them.
inline constexpr qint64 kApiReplyCapBytes = 8LL * 1024 * 1024;
// A download may be as large as its policy allows, plus this for headers and rounding.
inline constexpr qint64 kDownloadCapMarginBytes = 1LL * 1024 * 1024;
inline constexpr qint64 downloadReplyCap(qint64 policyLimitBytes) { return policyLimitBytes + kDownloadCapMarginBytes; }

struct HttpOptions {
    QString baseUrl;
    int connectTimeoutMs = 15000;
    int receiveTimeoutMs = 30000;
    int sendTimeoutMs = 0;  // 0: none
    // No bytes moving either way for this long aborts the request (a stalled upload); 0: none.
    int idleTimeoutMs = 0;
    // Replies longer than this (by Content-Length or by what arrived) are aborted and fail
    // as a bad reply, so a broken or hostile server cannot fill the memory; 0: no cap.
    qint64 maxReplyBytes = kApiReplyCapBytes;
    HttpHeaders headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
};

// One request as the caller describes it. `path` is kept as the caller gave it (it is
// what the session rules look at); an absolute URL is used as it stands.
struct HttpRequest {
    QByteArray method = "GET";
    QString path;
    std::vector<std::pair<QString, QString>> query;
    HttpHeaders headers;
    std::optional<json::Value> body;     // sent as JSON text
    std::optional<QByteArray> rawBody;   // sent as is (uploads); wins over `body`
    // A streamed upload body, made afresh for each attempt and read as the request goes
    // out (the reply owns it); wins over `rawBody`. The caller sets "content-length".
    std::function<QIODevice*()> bodyStream;
    QVariantMap extras;                  // per-request values that hooks read and set
    // Per-request time-outs in milliseconds; negative keeps the client's own.
    int connectTimeoutMs = -1;
    int receiveTimeoutMs = -1;
    int sendTimeoutMs = -1;
    // While the body goes out: the longest pause between two chunks before the request
    // fails as a send time-out (a long upload is not limited as a whole); 0 or negative: none.
    int sendIdleTimeoutMs = -1;
    // The reply cap in bytes for this request (a download's own limit); negative keeps
    // the client's.
    qint64 maxReplyBytes = -1;

    // The full address against a base URL.
    QUrl uri(const QString& baseUrl) const;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray rawBody;
    json::Value body;     // the parsed body; null when empty or not JSON
    HttpRequest request;  // the request as it was sent
    QUrl uri;
};

// The client's own failure. Its texts never carry header values, and the client removes
// the session headers from its request (and its reply's request) before the caller sees
// it, so no token reaches a log, an error report or an exception text through it.
class HttpFailure : public std::exception {
public:
    enum class Kind { ConnectTimeout, SendTimeout, ReceiveTimeout, BadResponse, Cancelled, ConnectionError, Unknown };

    HttpFailure(Kind kind, HttpRequest request, std::optional<HttpResponse> response, QString message);

    Kind kind() const { return kind_; }
    const HttpRequest& request() const { return request_; }
    HttpRequest& request() { return request_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    // The reply's status, 0 when there is no reply.
    int status() const { return response_ ? response_->status : 0; }
    // The reply's body; null when there is no reply.
    const json::Value& body() const;
    bool isTimeout() const {
        return kind_ == Kind::ConnectTimeout || kind_ == Kind::SendTimeout || kind_ == Kind::ReceiveTimeout;
    }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static const char* kindName(Kind kind);

    // Removes the session headers from the request and from the reply's request.
    void removeSessionHeaders();

private:
    Kind kind_;
    HttpRequest request_;
    std::optional<HttpResponse> response_;
    QString message_;
    std::string what_;
};
