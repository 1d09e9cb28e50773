#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/network/http_interceptor.h"
#include "app/core/network/http_types.h"

// The HTTP client every repository calls: base options, an interceptor chain and the
// network library's transport (core/network/network_backend.h), loaded by the first request.
// `send` gives a reply with a 2xx status or throws HttpFailure. Made with create(); in-flight
// requests keep what they need alive.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    static std::shared_ptr<HttpClient> create(HttpOptions options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    const std::vector<std::shared_ptr<HttpInterceptor>>& interceptors() const;
    const HttpOptions& options() const;

    // Runs the request through every interceptor and the network.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(QString path);
    QCoro::Task<HttpResponse> post(QString path, json::Value body);
    QCoro::Task<HttpResponse> put(QString path, json::Value body);
    QCoro::Task<HttpResponse> patch(QString path, json::Value body);
    QCoro::Task<HttpResponse> del(QString path);

    struct Core;

private:
    explicit HttpClient(HttpOptions options);
    std::shared_ptr<Core> core_;
};
