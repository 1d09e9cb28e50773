#include "app/features/merchant/books/domain/collect_records.h"

#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_read.h"

namespace collect_read {

QString textForm(const json::Object& o, QStringView key, const QString& fallback) {
    const json::Value& v = o.value(key);
    if (v.isNull()) return fallback;
    if (v.isString()) return v.toString();
    if (v.isNumber()) return QString::fromLatin1(v.numberText());
    throw MerchantReadError(key.toString());
}

std::optional<QString> textAsSent(const json::Object& o, QStringView key) { return merchant_read::optText(o, key); }

qint64 wholeNumber(const json::Object& o, QStringView key) { return merchant_read::integer(o, key); }

std::optional<QString> day(const json::Object& o, QStringView key) {
    if (o.value(key).isNull()) return std::nullopt;
    return books_read::dateCut(textForm(o, key, QString()));
}

}  // namespace collect_read

QString clientSortWire(ClientSort s) {
    switch (s) {
    case ClientSort::dueAsc: return QStringLiteral("due_asc");
    case ClientSort::overdueFirst: return QStringLiteral("overdue_first");
    case ClientSort::amountDesc: return QStringLiteral("amount_desc");
    case ClientSort::riskDesc: break;
    }
    return QStringLiteral("risk_desc");
}

MerchantClient MerchantClient::fromJson(const json::Object& o) {
    using namespace collect_read;
    MerchantClient c;
    c.totalOpen = textForm(o, u"totalOpen", QStringLiteral("0"));
    c.totalPlans = wholeNumber(o, u"totalPlans");
    c.activePlans = wholeNumber(o, u"activePlans");
    c.overdueCount = wholeNumber(o, u"overdueCount");
    c.health = textAsSent(o, u"health").value_or(QStringLiteral("GREEN"));
    c.buyerName = textAsSent(o, u"buyerName");
    c.buyerPhone = textAsSent(o, u"buyerPhone");
    c.buyerUserId = textAsSent(o, u"buyerUserId");
    c.nextDue = day(o, u"nextDue");
    return c;
}
