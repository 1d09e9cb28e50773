#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Checks a local number as typed, before a code is requested. Blanks, dashes and a
// leading plus are ignored; an international or trunk prefix is accepted.
class PhoneValidator {
public:
    // None when valid, else "invalid_phone".
    static std::optional<QString> validateEgyptianLocal(QStringView typed);
    static std::optional<QString> validateSaudiLocal(QStringView typed);
};
