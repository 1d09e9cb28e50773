/*
 * Derives the ISO code and dial prefix from one stored value; `fromIso` compares against `iso()`
 * itself, so the two directions agree.
 */
#include "app/core/phone/country_code.h"

QString CountryCode::iso() const { return value_ == sa ? QStringLiteral("SA") : QStringLiteral("EG"); }

QString CountryCode::dial() const { return value_ == sa ? QStringLiteral("+966") : QStringLiteral("+20"); }

std::optional<CountryCode> CountryCode::fromIso(QStringView iso) {
    for (Value v : values)
        if (CountryCode(v).iso() == iso) return CountryCode(v);
    return std::nullopt;
}
