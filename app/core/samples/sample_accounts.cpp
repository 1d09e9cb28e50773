/*
 * Keeps one list of sample accounts, a fixed part followed by the sample showrooms that have an
 * account number, and searches it from the front by number or by name. The display name is found
 * by name first and then given in the current language.
 */
#include "app/core/samples/sample_accounts.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_showrooms.h"

// Built on the first call and unchanged afterwards, so references to it stay valid.
const std::vector<SampleAccount>& sampleAccounts() {
    static const std::vector<SampleAccount> accounts = [] {
        std::vector<SampleAccount> out{
            {QStringLiteral("KX-7Q4M2B"), QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")},
            {QStringLiteral("KX-4K9N3B"), QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil")},
            {QStringLiteral("KX-N7R4HD"), QStringLiteral("نور حسن"), QStringLiteral("Nour Hassan")},
            {QStringLiteral("KX-S7FZ3W"), QStringLiteral("سلمى فوزي"), QStringLiteral("Salma Fawzy")},
            {QStringLiteral("KX-HNY4F7"), QStringLiteral("هاني فتحي"), QStringLiteral("Hany Fathy")},
            // the suppliers of the sample contracts, shown by their numbers
            {QStringLiteral("KX-4D8W9T"), {}, {}},
            {QStringLiteral("KX-5T7R2H"), {}, {}},
            // a past deal partner and the trust card's sample, shown by their numbers
            {QStringLiteral("KX-9ZP7MQ"), {}, {}},
            {QStringLiteral("KX-D8M2QT"), {}, {}},
        };
        // Of the showrooms only "nile-store" has a number, which brings the nine entries above to
        // ten.
        for (const SampleShowroom& s : sampleShowrooms())
            if (!s.accountNumber.isEmpty()) out.push_back({s.accountNumber, s.nameAr, s.nameEn});
        return out;
    }();
    return accounts;
}

// The number must match exactly, including case and spaces.
std::optional<SampleAccount> sampleAccount(const QString& number) {
    for (const SampleAccount& a : sampleAccounts())
        if (a.number == number) return a;
    return std::nullopt;
}

std::optional<SampleAccount> sampleAccountNamed(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return std::nullopt;
    for (const SampleAccount& a : sampleAccounts())
        if (!a.nameAr.isEmpty() && (a.nameAr == n || a.nameEn == n)) return a;
    return std::nullopt;
}

// "Mona Adel" comes out in Arabic when Arabic is shown; a name without a match is returned
// untrimmed.
QString sampleAccountNameShown(const QString& name) {
    if (const std::optional<SampleAccount> a = sampleAccountNamed(name)) return tr2(a->nameAr, a->nameEn);
    return name;
}
