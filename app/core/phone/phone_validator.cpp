/*
 * Strips a typed number down to its national digits, then checks their count and first digit.
 */
#include "app/core/phone/phone_validator.h"

namespace {

std::optional<QString> validate(QStringView typed, QStringView country, QChar lead, qsizetype length) {
    QString d;
    d.reserve(typed.size());
    for (QChar c : typed)
        if (c >= u'0' && c <= u'9') d.append(c);

    const QString intl = QStringLiteral("00") + country.toString();
    // After "00" the country code goes at any length; without it, only when the total fits, for
    // Egypt 10 + 2 = 12 digits.
    if (d.startsWith(intl))
        d.remove(0, intl.size());
    else if (d.startsWith(country) && d.size() == length + country.size())
        d.remove(0, country.size());
    if (d.startsWith(u'0')) d.remove(0, 1);

    // The size is compared first, so `front()` is not reached on an empty string.
    if (d.size() == length && d.front() == lead) return std::nullopt;
    return QStringLiteral("invalid_phone");
}

}  // namespace

std::optional<QString> PhoneValidator::validateEgyptianLocal(QStringView typed) {
    return validate(typed, u"20", u'1', 10);
}

std::optional<QString> PhoneValidator::validateSaudiLocal(QStringView typed) {
    return validate(typed, u"966", u'5', 9);
}
