#include "app/core/network/money_write_interceptor.h"

#include "app/core/network/money_write_transport.h"

#include <QRegularExpression>
#include <QSet>

bool MoneyWriteInterceptor::isMoneyWriteFamily(const QString& family) {
    static const QSet<QString> families{
        QStringLiteral("trades"),      QStringLiteral("deals"),        QStringLiteral("wallet"),
        QStringLiteral("showroom"),    QStringLiteral("disputes"),     QStringLiteral("contracts"),
        QStringLiteral("ccash"),       QStringLiteral("merchant"),     QStringLiteral("business"),
        QStringLiteral("marketer"),    QStringLiteral("free-plan"),    QStringLiteral("user-domains"),
        QStringLiteral("user-domain-requests"), QStringLiteral("domain-catalog"), QStringLiteral("sim"),
        QStringLiteral("shipping"),    QStringLiteral("payroll"),      QStringLiteral("pay"),
        QStringLiteral("loyalty"),     QStringLiteral("expert"),       QStringLiteral("deposit"),
        QStringLiteral("bills"),       QStringLiteral("arbitrator"),   QStringLiteral("freelancer"),
        QStringLiteral("corporate"),   QStringLiteral("field-agents"), QStringLiteral("knights"),
        QStringLiteral("creator"),
    };
    return families.contains(family);
}

std::optional<QString> MoneyWriteInterceptor::familyOf(const QString& path) {
    static const QRegularExpression pattern(QStringLiteral("/api/v1/([a-z0-9_-]+)"));
    const QRegularExpressionMatch m = pattern.match(path);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

bool MoneyWriteInterceptor::isMoneyWrite(const QByteArray& method, const QString& path, std::optional<int> status) {
    const QByteArray upper = method.toUpper();
    if (upper == "GET" || upper == "HEAD") return false;
    if (!status) return false;
    if (*status < 200 || *status > 299) return false;
    const std::optional<QString> family = familyOf(path);
    return family && isMoneyWriteFamily(*family);
}

bool MoneyWriteInterceptor::mustNotResend(const HttpRequest& request) {
    const QByteArray upper = request.method.toUpper();
    if (upper == "GET" || upper == "HEAD") return false;
    if (request.headers.contains("Idempotency-Key")) return true;
    const std::optional<QString> family = familyOf(request.path);
    return family && isMoneyWriteFamily(*family);
}

QCoro::Task<RequestStep> MoneyWriteInterceptor::onRequest(HttpRequest request) {
    if (mustNotResend(request)) markMoneyWrite(request);
    co_return RequestStep::next(std::move(request));
}

QCoro::Task<ResponseStep> MoneyWriteInterceptor::onResponse(HttpResponse response) {
    try {
        const QString path = response.uri.path(QUrl::FullyEncoded);
        if (isMoneyWrite(response.request.method, path, response.status) && onMoneyWrite_) onMoneyWrite_();
    } catch (...) {
        // Never fails a request.
    }
    co_return ResponseStep::next(std::move(response));
}
