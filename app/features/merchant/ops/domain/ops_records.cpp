/*
 * Turns JSON objects into the records of store operations and pay codes, and turns two enums into
 * their wire texts. Each fromJson fills a default record field by field, reading ids and amounts
 * through ContractRead and descriptive texts through MerchantStrict, whose failures pass straight
 * up to the caller. PublicStore builds its products through PublicStoreProduct, and a static code
 * reads its fee side through feePayerSideFromWire. No state is kept between calls.
 */
#include "app/features/merchant/ops/domain/ops_records.h"
#include "app/core/contracts/contract_read.h"

#include "app/features/merchant/domain/merchant_read.h"

namespace {

bool opsHasCritical(const QString& text) { return text.contains(QLatin1String("critical"), Qt::CaseInsensitive); }

}  // namespace

// Either field is enough: category "SECURITY_CRITICAL" with no severity is critical, and so is
// category "STOCK" with severity "Critical". A missing severity counts as empty text, which never
// matches.
bool MerchantNotification::isCritical() const { return opsHasCritical(category) || opsHasCritical(severity.value_or(QString())); }

MerchantNotification MerchantNotification::fromJson(const json::Object& o) {
    MerchantNotification n;
    n.notificationId = ContractRead::anyTextOf(o.value(u"notificationId"), QString());
    n.category = ContractRead::anyTextOf(o.value(u"category"), QString());
    n.read = ContractRead::isTrueOf(o.value(u"read"));
    n.severity = MerchantStrict::text(o, u"severity");
    n.title = MerchantStrict::text(o, u"title");
    n.body = MerchantStrict::text(o, u"body");
    // A null time leaves the field without a value, so a reader can tell "no time" from a time
    // sent as text.
    if (!o.value(u"at").isNull()) n.at = ContractRead::anyTextOf(o.value(u"at"), QString());
    return n;
}

MerchantStore MerchantStore::fromJson(const json::Object& o) {
    MerchantStore s;
    s.storeId = ContractRead::anyTextOf(o.value(u"storeId"), QString());
    s.name = MerchantStrict::text(o, u"name").value_or(QString());
    // The flag is read with isNotFalseOf, in line with the record's default of true, whereas an
    // alert's read mark goes through isTrueOf and defaults to false.
    s.active = ContractRead::isNotFalseOf(o.value(u"active"));
    const json::Value& products = o.value(u"products");
    // A count that wholeOf cannot give as a whole number becomes 0 and does not fail the record.
    s.products = ContractRead::wholeOf(products).value_or(0);
    s.description = MerchantStrict::text(o, u"description");
    return s;
}

PublicStoreProduct PublicStoreProduct::fromJson(const json::Object& o) {
    PublicStoreProduct p;
    p.templateId = ContractRead::anyTextOf(o.value(u"templateId"), QString());
    p.priceMinor = ContractRead::anyTextOf(o.value(u"priceMinor"), QStringLiteral("0"));
    p.title = MerchantStrict::text(o, u"title");
    return p;
}

PublicStore PublicStore::fromJson(const json::Object& o) {
    PublicStore s;
    s.name = MerchantStrict::text(o, u"name").value_or(QString());
    s.description = MerchantStrict::text(o, u"description");
    s.merchantName = MerchantStrict::text(o, u"merchantName");
    for (const json::Object& p : ContractRead::objectsOf(o.value(u"products"))) s.products.push_back(PublicStoreProduct::fromJson(p));
    return s;
}

QString collectMethodWire(CollectMethod m) { return m == CollectMethod::invoice ? QStringLiteral("invoice") : QStringLiteral("dynamic_qr"); }

// The method is the one the caller asked for and is not read from the answer. The link may arrive
// under any of four keys, listed in the order in which they are passed to firstText.
CollectResult CollectResult::fromJson(CollectMethod asked, const json::Object& o) {
    CollectResult r;
    r.method = asked;
    r.payUrl = MerchantStrict::firstText(o, {"qrUrl", "payload", "url", "payUrl"});
    return r;
}

QString feePayerSideWire(FeePayerSide side) {
    switch (side) {
    case FeePayerSide::merchant: return QStringLiteral("merchant");
    case FeePayerSide::customer: return QStringLiteral("customer");
    case FeePayerSide::both: return QStringLiteral("both");
    }
    // Reached only if the enum holds a value outside its three names, for example after a cast;
    // the switch has no default so that compilers can warn when a new side is not handled.
    return QStringLiteral("merchant");
}

// Compares against feePayerSideWire instead of keeping a second table of texts, so both directions
// stay in step. The match is exact: "both" is found, "Both" gives no side. A new enum value must
// also be added to this list to be readable.
std::optional<FeePayerSide> feePayerSideFromWire(const json::Value& wire) {
    if (!wire.isString()) return std::nullopt;
    for (FeePayerSide s : {FeePayerSide::merchant, FeePayerSide::customer, FeePayerSide::both})
        if (wire.toString() == feePayerSideWire(s)) return s;
    return std::nullopt;
}

MerchantStaticCode MerchantStaticCode::fromJson(const json::Object& o) {
    MerchantStaticCode c;
    // The key codeId comes first, with id as the fallback and empty text after that; the sale code
    // below does the same with requestId.
    c.codeId = ContractRead::anyTextOf(o.value(u"codeId"), ContractRead::anyTextOf(o.value(u"id"), QString()));
    c.payload = ContractRead::anyTextOf(o.value(u"payload"), QString());
    c.active = ContractRead::isNotFalseOf(o.value(u"active"));
    c.shopName = MerchantStrict::text(o, u"shopName");
    c.displayAlias = MerchantStrict::text(o, u"displayAlias");
    const json::Value& fee = o.value(u"feePreference");
    // When feePreference is not an object, the side stays empty and the rest of the code is still
    // read.
    if (fee.isObject()) {
        // A present payer side must be a text; any other text means no side.
        MerchantStrict::text(fee.toObject(), u"payerSide");
        c.feePayerSide = feePayerSideFromWire(fee.toObject().value(u"payerSide"));
    }
    return c;
}

MerchantDynamicCode MerchantDynamicCode::fromJson(const json::Object& o) {
    MerchantDynamicCode c;
    c.requestId = ContractRead::anyTextOf(o.value(u"requestId"), ContractRead::anyTextOf(o.value(u"id"), QString()));
    c.amountMinor = ContractRead::anyTextOf(o.value(u"amountMinor"), QStringLiteral("0"));
    c.status = MerchantStrict::text(o, u"status").value_or(QString());
    c.payload = MerchantStrict::text(o, u"payload");
    // Only a missing currency falls back to EGP; a currency that is sent is kept as received, with
    // no check against a list.
    c.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    c.description = MerchantStrict::text(o, u"description");
    c.operationRef = MerchantStrict::text(o, u"operationRef");
    return c;
}
