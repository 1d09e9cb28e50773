#pragma once

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

enum class PayoutAccountType { corvelWallet, mobileWallet, bankAccount, instapay };

QString payoutAccountTypeWire(PayoutAccountType type);
// Exact match; anything else is corvelWallet.
PayoutAccountType payoutAccountTypeFromWire(const QString& text);

// Where a seller's deal money goes. corvelWallet with nothing else set means "no outside
// account".
struct PayoutAccount {
    PayoutAccountType type = PayoutAccountType::corvelWallet;
    std::optional<QString> provider;
    std::optional<QString> mobileNumber;
    std::optional<QString> iban;
    std::optional<QString> bankCode;
    std::optional<QString> bankName;
    std::optional<QString> instapayAddress;
    std::optional<QString> accountName;
    bool isVerified = false;

    static PayoutAccount fromJson(const json::Object& json);
    // Only the fields of the account's kind; missing texts as "".
    json::Object toJson() const;
    // For display: the last four characters behind "•••• ", an InstaPay address whole.
    std::optional<QString> maskedReference() const;
    bool operator==(const PayoutAccount&) const = default;
};

struct PayoutBank {
    QString code;
    QString nameAr;
    QString nameEn;
    static PayoutBank fromJson(const json::Object& json);
    QString localizedName() const;
    bool operator==(const PayoutBank&) const = default;
};

struct PayoutWalletProvider {
    QString code;
    QString nameAr;
    QString nameEn;
    static PayoutWalletProvider fromJson(const json::Object& json);
    QString localizedName() const;
    bool operator==(const PayoutWalletProvider&) const = default;
};

// Normalise and check what the user types for an outside payout account; nothing when
// the input is not acceptable.
namespace PayoutAccountRules {
QString asciiDigits(const QString& text);
std::optional<QString> egIban(const QString& text);
std::optional<QString> egMobile(const QString& text);
std::optional<QString> name(const QString& text);
}  // namespace PayoutAccountRules
