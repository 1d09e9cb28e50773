#include "app/core/network/money_write_transport.h"

#include "app/core/network/money_write_interceptor.h"

namespace {
constexpr const char* kMoneyWriteExtraName = "money_write";
}  // namespace

void markMoneyWrite(HttpRequest& request) { request.extras.insert(QString::fromLatin1(kMoneyWriteExtraName), true); }

// A keyed write is one on any client, the bare one (no interceptors to mark it) included.
bool isMarkedMoneyWrite(const HttpRequest& request) {
    if (request.extras.value(QString::fromLatin1(kMoneyWriteExtraName)).toBool()) return true;
    const QByteArray method = request.method.toUpper();
    return method != "GET" && method != "HEAD" &&
           (request.headers.contains("Idempotency-Key") || MoneyWriteInterceptor::carriesMoneyKey(request));
}
