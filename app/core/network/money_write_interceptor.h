#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "app/core/network/http_interceptor.h"

// Marks every write to a money-bearing API family (and every request with an idempotency key)
// so the network layer never re-sends it on its own; refreshes the money views after every
// successful one.
class MoneyWriteInterceptor : public HttpInterceptor {
public:
    explicit MoneyWriteInterceptor(std::function<void()> onMoneyWrite) : onMoneyWrite_(std::move(onMoneyWrite)) {}

    bool hasRequestHook() const override { return true; }
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override;
    bool hasResponseHook() const override { return true; }
    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override;

    static bool isMoneyWrite(const QByteArray& method, const QString& path, std::optional<int> status);
    // The first segment after "/api/v1/" (lower-case letters, digits, "_" and "-").
    static std::optional<QString> familyOf(const QString& path);
    static bool isMoneyWriteFamily(const QString& family);
    // A write that must be sent exactly as often as the caller sends it.
    static bool mustNotResend(const HttpRequest& request);
    // A write that moves money and must carry its key ("Idempotency-Key", or the body field
    // its API names); debug and Check builds refuse one without it, sending nothing.
    static bool isKeyedMoneyRoute(const QByteArray& method, const QString& path);
    static bool carriesMoneyKey(const HttpRequest& request);
    // Debug and Check builds: throws HttpFailure (kind Unknown) for a keyed money route without
    // its key, before anything is sent. Every client runs it, the bare one too.
    static void refuseKeylessMoneyWrite(const HttpRequest& request);

private:
    std::function<void()> onMoneyWrite_;
};
