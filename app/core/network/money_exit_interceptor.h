#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/network/http_interceptor.h"
#include "app/core/network/money_exit_routes.h"

// Asks the user to authorize a money exit (action, target id); gives the authorization
// text, or nothing when the user cancels.
using MoneyExitAuthorizer = std::function<QCoro::Task<std::optional<QString>>(QString action, QString targetId)>;

// The one process-wide authorizer, installed by the application root for its lifetime.
class MoneyExitAuthorizerSlot {
public:
    static MoneyExitAuthorizer current();
    static void install(MoneyExitAuthorizer authorizer);
    static void clear();
};

// Before a money-exit request leaves, asks the authorizer and sends its answer as
// "X-Action-Authorization"; a cancelled prompt fails the request with a synthetic 428.
class MoneyExitInterceptor : public HttpInterceptor {
public:
    using ReadAuthorizer = std::function<MoneyExitAuthorizer()>;
    using RouteLookup = std::function<std::optional<MoneyExit>(const QByteArray& method, const QString& path)>;

    explicit MoneyExitInterceptor(ReadAuthorizer readAuthorizer = &MoneyExitAuthorizerSlot::current,
                                  RouteLookup lookup = nullptr);

    bool hasRequestHook() const override { return true; }
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override;

    static constexpr const char* kHeader = "X-Action-Authorization";
    static HttpFailure cancelledFailure(const HttpRequest& request, const QUrl& uri);

    // The client's base URL, for the full URI of a request.
    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

private:
    static QCoro::Task<RequestStep> authorize(MoneyExitAuthorizer authorizer, MoneyExit exit, HttpRequest request,
                                              QUrl uri);

    ReadAuthorizer readAuthorizer_;
    RouteLookup lookup_;
    QString baseUrl_;
};
