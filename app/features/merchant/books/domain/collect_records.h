#pragma once

// What the merchant's collections read about clients who owe him: the debtors list in a
// chosen order. Amounts stay the server's text of whole minor units.

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

// The reading rules of the collect replies: a value of another JSON kind than its rule
// accepts throws MerchantReadError (not a MerchantDataException).
namespace collect_read {
// A number as its decimal text, a text unchanged; `fallback` for absent or null.
QString textForm(const json::Object& o, QStringView key, const QString& fallback);
// Must be a text or null.
std::optional<QString> textAsSent(const json::Object& o, QStringView key);
// Must be a number or null; truncated toward zero; 0 when absent.
qint64 wholeNumber(const json::Object& o, QStringView key);
// None stays none; otherwise the text form up to its first "T".
std::optional<QString> day(const json::Object& o, QStringView key);
}  // namespace collect_read

enum class ClientSort { dueAsc, overdueFirst, amountDesc, riskDesc };
inline constexpr ClientSort kClientSorts[] = {ClientSort::dueAsc, ClientSort::overdueFirst, ClientSort::amountDesc, ClientSort::riskDesc};
QString clientSortWire(ClientSort s);

struct MerchantClient {
    QString totalOpen = QStringLiteral("0");
    qint64 totalPlans = 0;
    qint64 activePlans = 0;
    qint64 overdueCount = 0;
    QString health = QStringLiteral("GREEN");
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    std::optional<QString> buyerUserId;
    std::optional<QString> nextDue;
    static MerchantClient fromJson(const json::Object& o);
};
