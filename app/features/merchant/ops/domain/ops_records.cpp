#include "app/features/merchant/ops/domain/ops_records.h"
#include "app/core/contracts/contract_read.h"

#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_read.h"

namespace ops_read {

QString textForm(const json::Value& v, const QString& fallback) { return books_read::textOfValue(v, fallback); }

std::vector<json::Object> storeOpsRows(const json::Value& data, QStringView key) {
    const json::Value* at = &data;
    if (at->isObject() && !at->toObject().value(key).isNull()) at = &at->toObject().value(key);
    if (at->isObject() && !at->toObject().value(u"items").isNull()) at = &at->toObject().value(u"items");
    return merchant_read::objects(*at);
}

std::vector<json::Object> payCodeRows(const json::Value& data, QStringView key) {
    if (data.isArray()) return merchant_read::objects(data);
    if (data.isObject() && data.toObject().value(key).isArray()) return merchant_read::objects(data.toObject().value(key));
    return {};
}

}  // namespace ops_read

namespace {

using merchant_read::optText;
using ops_read::textForm;

bool opsHasCritical(const QString& text) { return text.contains(QLatin1String("critical"), Qt::CaseInsensitive); }

// The first value present and not null among `keys`; it must be a text.
std::optional<QString> opsFirstText(const json::Object& o, std::initializer_list<const char16_t*> keys) {
    for (const char16_t* k : keys) {
        const QStringView key(k);
        if (!o.value(key).isNull()) return optText(o, key);
    }
    return std::nullopt;
}

}  // namespace

bool MerchantNotification::isCritical() const { return opsHasCritical(category) || opsHasCritical(severity.value_or(QString())); }

MerchantNotification MerchantNotification::fromJson(const json::Object& o) {
    MerchantNotification n;
    n.notificationId = textForm(o.value(u"notificationId"), QString());
    n.category = textForm(o.value(u"category"), QString());
    n.read = merchant_read::isTrue(o, u"read");
    n.severity = optText(o, u"severity");
    n.title = optText(o, u"title");
    n.body = optText(o, u"body");
    if (!o.value(u"at").isNull()) n.at = textForm(o.value(u"at"), QString());
    return n;
}

MerchantStore MerchantStore::fromJson(const json::Object& o) {
    MerchantStore s;
    s.storeId = textForm(o.value(u"storeId"), QString());
    s.name = merchant_read::text(o, u"name");
    s.active = merchant_read::isNotFalse(o, u"active");
    const json::Value& products = o.value(u"products");
    s.products = ContractRead::wholeOf(products).value_or(0);
    s.description = optText(o, u"description");
    return s;
}

PublicStoreProduct PublicStoreProduct::fromJson(const json::Object& o) {
    PublicStoreProduct p;
    p.templateId = textForm(o.value(u"templateId"), QString());
    p.priceMinor = textForm(o.value(u"priceMinor"), QStringLiteral("0"));
    p.title = optText(o, u"title");
    return p;
}

PublicStore PublicStore::fromJson(const json::Object& o) {
    PublicStore s;
    s.name = merchant_read::text(o, u"name");
    s.description = optText(o, u"description");
    s.merchantName = optText(o, u"merchantName");
    for (const json::Object& p : merchant_read::objects(o.value(u"products"))) s.products.push_back(PublicStoreProduct::fromJson(p));
    return s;
}

QString collectMethodWire(CollectMethod m) { return m == CollectMethod::invoice ? QStringLiteral("invoice") : QStringLiteral("dynamic_qr"); }

CollectResult CollectResult::fromJson(CollectMethod asked, const json::Object& o) {
    CollectResult r;
    r.method = asked;
    r.payUrl = opsFirstText(o, {u"qrUrl", u"payload", u"url", u"payUrl"});
    return r;
}

QString feePayerSideWire(FeePayerSide side) {
    switch (side) {
    case FeePayerSide::merchant: return QStringLiteral("merchant");
    case FeePayerSide::customer: return QStringLiteral("customer");
    case FeePayerSide::both: return QStringLiteral("both");
    }
    return QStringLiteral("merchant");
}

std::optional<FeePayerSide> feePayerSideFromWire(const json::Value& wire) {
    if (!wire.isString()) return std::nullopt;
    for (FeePayerSide s : {FeePayerSide::merchant, FeePayerSide::customer, FeePayerSide::both})
        if (wire.toString() == feePayerSideWire(s)) return s;
    return std::nullopt;
}

MerchantStaticCode MerchantStaticCode::fromJson(const json::Object& o) {
    MerchantStaticCode c;
    c.codeId = textForm(o.value(u"codeId"), textForm(o.value(u"id"), QString()));
    c.payload = textForm(o.value(u"payload"), QString());
    c.active = merchant_read::isNotFalse(o, u"active");
    c.shopName = optText(o, u"shopName");
    c.displayAlias = optText(o, u"displayAlias");
    const json::Value& fee = o.value(u"feePreference");
    if (fee.isObject()) {
        // A present payer side must be a text; any other text means no side.
        optText(fee.toObject(), u"payerSide");
        c.feePayerSide = feePayerSideFromWire(fee.toObject().value(u"payerSide"));
    }
    return c;
}

MerchantDynamicCode MerchantDynamicCode::fromJson(const json::Object& o) {
    MerchantDynamicCode c;
    c.requestId = textForm(o.value(u"requestId"), textForm(o.value(u"id"), QString()));
    c.amountMinor = textForm(o.value(u"amountMinor"), QStringLiteral("0"));
    c.status = merchant_read::text(o, u"status");
    c.payload = optText(o, u"payload");
    c.currency = merchant_read::text(o, u"currency", QStringLiteral("EGP"));
    c.description = optText(o, u"description");
    c.operationRef = optText(o, u"operationRef");
    return c;
}
