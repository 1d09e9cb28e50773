#pragma once

#include <QString>
#include <QStringView>

#include "app/core/phone/country_code.h"

// Turns a number as typed into the international form the backend receives. Length is
// not checked here; the page validated it.
class PhoneNormalizer {
public:
    static QString normalize(QStringView typed, CountryCode country);
    static QString normalizeEgyptian(QStringView typed);
    static QString normalizeSaudi(QStringView typed);
    // The number as people read it: the dial prefix, a space, the national number without
    // its trunk 0 ("01001234567" in Egypt gives "+20 1001234567"). A number that is not of
    // the country keeps what was typed after the prefix.
    static QString display(QStringView typed, CountryCode country);
};
