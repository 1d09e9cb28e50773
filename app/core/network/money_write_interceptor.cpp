/*
 * Guards money writes on the way out and reports them on the way back. onRequest refuses a keyless
 * write in debug builds, then marks requests that must not be sent again; onResponse calls
 * onMoneyWrite_ after a successful write. Two tests of different width are at work: the family
 * test looks at one path segment after "/api/v1/", while isKeyedMoneyRoute matches whole routes.
 */
#include "app/core/network/money_write_interceptor.h"

#include "app/core/network/money_exit_routes.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/network/http_types.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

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

// True only for a write that succeeded: a POST to "/api/v1/trades/7/lock" counts with status 201,
// but not with 302 or with no status at all.
bool MoneyWriteInterceptor::isMoneyWrite(const QByteArray& method, const QString& path, std::optional<int> status) {
    const QByteArray upper = method.toUpper();
    if (upper == "GET" || upper == "HEAD") return false;
    if (!status) return false;
    if (*status < 200 || *status > 299) return false;
    const std::optional<QString> family = familyOf(path);
    return family && isMoneyWriteFamily(*family);
}

// Wider than isKeyedMoneyRoute: any write that carries a key qualifies, whatever its path, and
// without a key the family alone decides. The header counts here by its presence, even when its
// value is blank.
bool MoneyWriteInterceptor::mustNotResend(const HttpRequest& request) {
    const QByteArray upper = request.method.toUpper();
    if (upper == "GET" || upper == "HEAD") return false;
    // A key in the body is a key too: the server dedups it, the flow decides when to repeat it.
    if (request.headers.contains("Idempotency-Key") || carriesMoneyKey(request)) return true;
    const std::optional<QString> family = familyOf(request.path);
    return family && isMoneyWriteFamily(*family);
}

// In the fixed list each id is exactly one segment and the match covers the whole path:
// "/api/v1/trades/7/lock" matches, "/api/v1/trades/7/lock/x" does not.
bool MoneyWriteInterceptor::isKeyedMoneyRoute(const QByteArray& method, const QString& path) {
    // Every money exit, and the money moves that need no action authorization: writes the
    // server tells apart by their key only.
    static const QRegularExpression moves(QStringLiteral(
        "^/api/v1/(?:"
        "wallet/send|trades/[^/]+/lock|disputes/[^/]+/open|corporate/[^/]+/dual-approval|loyalty/redeem|"
        "ccash/transactions|merchant/invoices/[^/]+/send|sim/lines|deposit/intent"
        ")$"));
    const QByteArray upper = method.toUpper();
    if (upper != "POST" && upper != "PUT" && upper != "PATCH" && upper != "DELETE") return false;
    const QString local = path.startsWith(QLatin1String("http")) ? QUrl(path).path(QUrl::FullyEncoded) : path;
    // The table is null until the application installs it; until then the fixed list alone
    // decides. The local shared pointer keeps the table alive during the match even if another one
    // is installed.
    if (const std::shared_ptr<const MoneyExitRoutes> exits = installedMoneyExitTable(); exits && moneyExitFor(upper, local, *exits))
        return true;
    return moves.match(local).hasMatch();
}

// Looks in the header and in the JSON `body` only. A write sent as rawBody or bodyStream has to
// carry its key in the header, because those bytes are not searched.
bool MoneyWriteInterceptor::carriesMoneyKey(const HttpRequest& request) {
    const std::optional<QByteArray> header = request.headers.value("Idempotency-Key");
    // A header of nothing but spaces is no key; the search then goes on in the body.
    if (header && !header->trimmed().isEmpty()) return true;
    if (!request.body || !request.body->isObject()) return false;
    for (const char* field : {"idempotency_key", "idempotencyKey", "request_key", "requestKey"})
        if (!(*request.body)[field].toString().trimmed().isEmpty()) return true;
    return false;
}

void MoneyWriteInterceptor::refuseKeylessMoneyWrite(const HttpRequest& request) {
#ifndef NDEBUG
    // A money write without its key could be paid twice by a retry; debug and Check builds (and
    // so every test) refuse it before it leaves.
    if (isKeyedMoneyRoute(request.method, request.path) && !carriesMoneyKey(request)) {
        noteMoneyWriteStopped(request);
        throw HttpFailure(HttpFailure::Kind::Unknown, request, std::nullopt,
                          QStringLiteral("money write without an Idempotency-Key: ") + request.path);
    }
#else
    // With NDEBUG set nothing is checked here, and a keyless write goes on to the marking step in
    // onRequest.
    Q_UNUSED(request);
#endif
}

QCoro::Task<RequestStep> MoneyWriteInterceptor::onRequest(HttpRequest request) {
    // Comes before the marking, so a refused request is never marked. The exception leaves through
    // this coroutine's task and reaches whoever awaits it.
    refuseKeylessMoneyWrite(request);
    if (mustNotResend(request)) markMoneyWrite(request);
    co_return RequestStep::next(std::move(request));
}

QCoro::Task<ResponseStep> MoneyWriteInterceptor::onResponse(HttpResponse response) {
    try {
        const QString path = response.uri.path(QUrl::FullyEncoded);
        // Judged by the address of the reply and the method of the request as sent. The callback
        // may be unset, and it runs before the reply is passed on, so a slow one delays the
        // caller.
        if (isMoneyWrite(response.request.method, path, response.status) && onMoneyWrite_) onMoneyWrite_();
    } catch (...) {
        // Never fails a request.
    }
    co_return ResponseStep::next(std::move(response));
}
