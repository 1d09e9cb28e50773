/*
 * Value types for the user's deal defaults, the choices and fees offered with them, and the payout
 * account. DealSettingsBundle ties them together: its fromJson fills the whole tree, and edits are
 * made as new copies through withCompleted and copyWith. The member initializers double as
 * fallbacks for reply parts that are absent. Defaulted equality compares member by member, so a
 * changed field makes two bundles differ.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/trades/domain/payout_account.h"

// The user's deal defaults as the server keeps them.
struct DealSettings {
    QString defaultCurrency = QStringLiteral("EGP");
    QStringList sellerReceiveMethods{QStringLiteral("CORVEL_WALLET")};
    QStringList buyerPayMethods{QStringLiteral("CORVEL_WALLET")};
    // Unset when the reply holds no readable whole number. No range is applied on reading, not
    // even maxExpiresHours.
    std::optional<qint64> defaultExpiresHours;
    bool completed = false;

    static DealSettings fromJson(const json::Object& json);
    json::Object toJson() const;  // `completed` is never sent
    // Changes a copy and leaves this object as it was.
    DealSettings withCompleted(bool value) const {
        DealSettings s = *this;
        s.completed = value;
        return s;
    }
    bool operator==(const DealSettings&) const = default;
};

struct DealCurrency {
    QString code = QStringLiteral("EGP");
    QString nameAr;
    QString unitAr;
    QString nameEn;
    QString unitEn;

    static DealCurrency fromJson(const json::Object& json);
    static DealCurrency egyptianPound();
    QString localizedName() const;
    QString localizedUnit() const;
    bool operator==(const DealCurrency&) const = default;
};

struct DealPaymentMethodInfo {
    QString code;
    QString nameAr;
    QString nameEn;
    bool movesMoneyInApp = false;
    // Basis points as text; pspFeePercent turns "250" into 2.5.
    std::optional<QString> pspFeeBps;
    QString noteAr;
    QString noteEn;

    static DealPaymentMethodInfo fromJson(const json::Object& json);
    std::optional<double> pspFeePercent() const;
    QString localizedNote() const;
    QString localizedName() const;
    bool operator==(const DealPaymentMethodInfo&) const = default;
};

struct DealFeeDisclosure {
    std::optional<QString> platformFeeRateBps;
    std::optional<QString> vatRateBps;
    std::optional<QString> pspFeeBps;
    bool pspFeeApplies = false;
    std::vector<DealPaymentMethodInfo> methods;

    static DealFeeDisclosure fromJson(const json::Object& json);
    std::optional<double> platformFeePercent() const;
    bool operator==(const DealFeeDisclosure&) const = default;
};

// Everything GET /api/v1/me/deal-settings gives.
struct DealSettingsBundle {
    DealSettings settings;
    // Starts with one entry but can be empty after parsing, so read the current one through
    // currency() and not front().
    std::vector<DealCurrency> currencies{DealCurrency::egyptianPound()};
    DealFeeDisclosure fees;
    qint64 maxExpiresHours = 720;
    std::optional<PayoutAccount> payoutAccount;
    // Used until the reply brings an array of its own, even an empty one.
    std::vector<PayoutWalletProvider> walletProviders = defaultWalletProviders();
    std::vector<PayoutBank> banks;
    bool payoutDirect = false;

    static DealSettingsBundle fromJson(const json::Object& json);
    static std::vector<PayoutWalletProvider> defaultWalletProviders();
    DealCurrency currency() const;
    DealCurrency currencyFor(const QString& code) const;

    // Only the members that are set replace the bundle's values.
    struct Changes {
        std::optional<DealSettings> settings{};
        std::optional<PayoutAccount> payoutAccount{};
    };
    DealSettingsBundle copyWith(const Changes& changes) const;
    bool operator==(const DealSettingsBundle&) const = default;
};

// "250" basis points give 2.5; nothing for a missing, unreadable or non-positive text.
std::optional<double> percentFromBps(const std::optional<QString>& bps);
