#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "app/core/network/http_interceptor.h"

// Refreshes the money views after every successful write to a money-bearing API family.
class MoneyWriteInterceptor : public HttpInterceptor {
public:
    explicit MoneyWriteInterceptor(std::function<void()> onMoneyWrite) : onMoneyWrite_(std::move(onMoneyWrite)) {}

    bool hasResponseHook() const override { return true; }
    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override;

    static bool isMoneyWrite(const QByteArray& method, const QString& path, std::optional<int> status);
    // The first segment after "/api/v1/" (lower-case letters, digits, "_" and "-").
    static std::optional<QString> familyOf(const QString& path);
    static bool isMoneyWriteFamily(const QString& family);

private:
    std::function<void()> onMoneyWrite_;
};
