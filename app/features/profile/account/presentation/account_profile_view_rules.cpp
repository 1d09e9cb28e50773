/*
 * Turns an account profile, or the failure to load one, into the texts, colour and icon the
 * account page shows. The functions keep no state; all but the name read the language in use at
 * the call, so a caller must ask again after a language switch.
 */
#include "app/features/profile/account/presentation/account_profile_view_rules.h"

#include <QLocale>
#include <QStringList>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/profile/account/domain/profile_exception.h"

std::optional<QString> accountFullName(const AccountProfile& p) {
    QStringList parts;
    // Each part is tested and trimmed on its own: " Sara " with a blank last name gives "Sara",
    // with no stray space.
    for (const std::optional<QString>& part : {p.firstName, p.lastName})
        if (part && !part->trimmed().isEmpty()) parts.push_back(part->trimmed());
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char(' '));
}

AccountStatusLook accountStatusLook(const AccountProfile& p) {
    if (p.isFrozen) return {tr2(QStringLiteral("مُجمّد"), QStringLiteral("Frozen")), QColor(0xE2, 0x6B, 0x6B), QStringLiteral("ac_unit")};
    if (p.status == AccountStatus::closurePending)
        return {tr2(QStringLiteral("قيد الإغلاق"), QStringLiteral("Closure pending")), QColor(0xE5, 0x9B, 0x47), QStringLiteral("hourglass_bottom")};
    return {tr2(QStringLiteral("نشط"), QStringLiteral("Active")), QColor(0x4D, 0xD2, 0xB5), QStringLiteral("check_circle")};
}

QString accountProfileLoadError(std::exception_ptr error) {
    bool network = false;
    try {
        // A null pointer skips the rethrow and any other exception type is swallowed below, so
        // both end in the general text.
        if (error) std::rethrow_exception(error);
    } catch (const ProfileException& e) {
        network = e.code() == QLatin1String("profile_network_error");
    } catch (...) {
    }
    if (network)
        return tr2(QStringLiteral("تعذّر الاتصال. تحقّق من الإنترنت وحاول مجدداً."),
                   QStringLiteral("Connection failed. Check your internet and try again."));
    return tr2(QStringLiteral("تعذّر تحميل بيانات حسابك. حاول مرة أخرى."), QStringLiteral("Couldn't load your account. Please try again."));
}

QString accountMemberSince(const QDateTime& createdAt) {
    // Digits, day names and month names follow this regional choice, not the system's locale.
    const shown::Locale locale(RuntimeLocalizations::isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Arabic, QLocale::Egypt));
    return locale.toString(createdAt.date(), QStringLiteral("ddd d MMM"));
}
