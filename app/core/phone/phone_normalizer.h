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
};
