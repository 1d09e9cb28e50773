#pragma once

// What a user types from an Egyptian national identity card: the 14-digit number (read into
// a birth date and a governorate) and the name as printed. Pure; the server checks again.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

enum class NationalIdProblem { format, century, birthDate, governorate, underAge };

struct NationalIdReading {
    std::optional<NationalIdProblem> problem;
    std::optional<QDateTime> birthDate;  // midnight UTC of the birth day
    std::optional<QString> governorate;  // Arabic name, in both languages
    bool isGood() const { return !problem.has_value(); }
    bool operator==(const NationalIdReading&) const = default;
};

// "NationalIdProblem." followed by the value name.
QString nationalIdProblemName(NationalIdProblem problem);

// The digits of `text` folded to ASCII (Arabic-Indic and Extended Arabic-Indic included),
// walked by code point; everything else dropped. No length limit.
QString normalizeNationalIdDigits(const QString& text);

// The first problem found, in the order format, century, birth date, governorate, age;
// `now` is the caller's local date and time.
NationalIdReading readEgyptianNationalId(const QString& number, const QDateTime& now);

// The Arabic governorate name of a two-digit code, or nothing.
std::optional<QString> egyptianGovernorateName(const QString& code);
// The governorate a reading gives (its Arabic name) in the app language.
QString egyptianGovernorateShown(const QString& arabicName);

// Whitespace runs folded to one space and trimmed; nothing when shorter than 6 or longer
// than 100 UTF-16 units, or fewer than 4 words.
std::optional<QString> cleanCardName(const QString& text);
