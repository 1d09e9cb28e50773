/*
 * Turns raw account fields into labels in the active language, with nullopt meaning that there is
 * nothing to show. Country names are looked up by the normalized ISO code, while account types are
 * compared exactly as received.
 */
#include "app/features/profile/common/account_formatters.h"

#include "app/core/l10n/runtime_localizations.h"

std::optional<QString> accountNormalizedIso(std::optional<CountryCode> countryCode, std::optional<QString> iso) {
    // The text wins whenever it is present; the country code is read only in its absence. " eg "
    // becomes "EG".
    QString t = iso ? *iso : (countryCode ? countryCode->iso() : QString());
    t = t.trimmed().toUpper();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QString> accountCountryName(std::optional<CountryCode> countryCode, std::optional<QString> iso) {
    const std::optional<QString> code = accountNormalizedIso(countryCode, std::move(iso));
    if (!code) return std::nullopt;
    if (*code == QLatin1String("EG")) return tr2(QStringLiteral("مصر"), QStringLiteral("Egypt"));
    if (*code == QLatin1String("SA")) return tr2(QStringLiteral("السعودية"), QStringLiteral("Saudi Arabia"));
    if (*code == QLatin1String("AE")) return tr2(QStringLiteral("الإمارات العربية المتحدة"), QStringLiteral("United Arab Emirates"));
    return std::nullopt;
}

std::optional<QString> accountTypeLabel(const std::optional<QString>& type) {
    if (!type) return std::nullopt;
    if (*type == QLatin1String("PREMIUM")) return tr2(QStringLiteral("حساب شخصي"), QStringLiteral("Personal account"));
    if (*type == QLatin1String("BUSINESS")) return tr2(QStringLiteral("حساب أعمال"), QStringLiteral("Business account"));
    if (*type == QLatin1String("CORPORATE")) return tr2(QStringLiteral("حساب شركة"), QStringLiteral("Corporate account"));
    // The leading U+200F is a right-to-left mark: it keeps the Arabic label in right-to-left order
    // although its first letters are Latin.
    if (*type == QLatin1String("CORVEL_CASH")) return tr2(QStringLiteral(u"\u200FCorvelPay كاش"), QStringLiteral("CorvelPay Cash"));
    // Trimming comes after the exact matches, so it affects only unknown types: " GOLD " is shown
    // as "GOLD", and a blank one gives nullopt.
    const QString t = type->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}
