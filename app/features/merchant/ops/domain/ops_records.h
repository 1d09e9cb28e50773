#pragma once

// The records of the store's operations (alerts, counter-code stores, collecting for one
// product) and of the pay codes. Texts read strictly: a present value of another kind fails
// the read with MerchantReadError; ids and amounts take the text form of whatever is sent.

#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// One alert to the merchant. Muting works per category.
struct MerchantNotification {
    QString notificationId;
    QString category;
    bool read = false;
    std::optional<QString> severity, title, body, at;

    // "critical" anywhere in the category or the severity, in any letter case: never muted.
    bool isCritical() const;
    static MerchantNotification fromJson(const json::Object& o);
};

// One counter-code store: the page a customer lands on when scanning the counter code.
struct MerchantStore {
    QString storeId;
    QString name;
    bool active = true;
    qint64 products = 0;
    std::optional<QString> description;
    static MerchantStore fromJson(const json::Object& o);
};

struct PublicStoreProduct {
    QString templateId;
    QString priceMinor = QStringLiteral("0");  // the server's decimal text of minor units
    std::optional<QString> title;
    static PublicStoreProduct fromJson(const json::Object& o);
};

// A store as the customer sees it.
struct PublicStore {
    QString name;
    std::optional<QString> description, merchantName;
    std::vector<PublicStoreProduct> products;
    static PublicStore fromJson(const json::Object& o);
};

enum class CollectMethod { dynamicQr, invoice };
QString collectMethodWire(CollectMethod m);

struct CollectResult {
    CollectMethod method = CollectMethod::dynamicQr;
    std::optional<QString> payUrl;  // the pay code's content, or the invoice's link
    static CollectResult fromJson(CollectMethod asked, const json::Object& o);
};

// Who bears the fee of a payment through a counter code.
enum class FeePayerSide { merchant, customer, both };
QString feePayerSideWire(FeePayerSide side);
std::optional<FeePayerSide> feePayerSideFromWire(const json::Value& wire);

// A static counter code, printed once and left on the counter.
struct MerchantStaticCode {
    QString codeId;
    QString payload;  // shown exactly as received
    bool active = true;
    std::optional<QString> shopName, displayAlias;
    std::optional<FeePayerSide> feePayerSide;
    static MerchantStaticCode fromJson(const json::Object& o);
};

// A per-sale code: one amount, one payment, fifteen minutes.
struct MerchantDynamicCode {
    QString requestId;
    QString amountMinor = QStringLiteral("0");
    QString status;  // ACTIVE, SCANNED, PAID, CANCELLED, EXPIRED, or as received
    std::optional<QString> payload;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> description, operationRef;

    bool isPaid() const { return status == QLatin1String("PAID"); }
    bool isActive() const { return status == QLatin1String("ACTIVE"); }
    static MerchantDynamicCode fromJson(const json::Object& o);
};

