#include "app/core/network/money_write_transport.h"

namespace {
constexpr const char* kMoneyWriteExtraName = "money_write";
}  // namespace

void markMoneyWrite(HttpRequest& request) { request.extras.insert(QString::fromLatin1(kMoneyWriteExtraName), true); }

bool isMarkedMoneyWrite(const HttpRequest& request) {
    return request.extras.value(QString::fromLatin1(kMoneyWriteExtraName)).toBool();
}
