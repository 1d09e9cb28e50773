/*
 * Reads an Egyptian identity number into a birth date and a governorate, and tidies the name on
 * the card. Typed text needs normalizeNationalIdDigits first, because readEgyptianNationalId
 * accepts ASCII digits only. A reading holds either one problem or both values. Its governorate is
 * the Arabic name, which egyptianGovernorateShown looks up in the same table to get the English
 * one.
 */
#include "app/features/identity/domain/national_id.h"

#include "app/core/l10n/runtime_localizations.h"

#include <QStringList>
#include <QTimeZone>

#include <array>
#include <utility>

namespace {

struct NationalIdGovernorate {
    int code;
    const char16_t* name;
    const char* nameEn;
};

// The Arabic name doubles as the key for finding the English one, so it must stay unique. The
// array size is fixed: a new row needs the count raised, and a removed row needs it lowered, or an
// entry with null names is left at the end.
constexpr std::array<NationalIdGovernorate, 28> kNationalIdGovernorates{{
    {1, u"القاهرة", "Cairo"},        {2, u"الإسكندرية", "Alexandria"},   {3, u"بورسعيد", "Port Said"},      {4, u"السويس", "Suez"},
    {11, u"دمياط", "Damietta"},         {12, u"الدقهلية", "Dakahlia"},     {13, u"الشرقية", "Sharqia"},      {14, u"القليوبية", "Qalyubia"},
    {15, u"كفر الشيخ", "Kafr El Sheikh"},     {16, u"الغربية", "Gharbia"},      {17, u"المنوفية", "Monufia"},     {18, u"البحيرة", "Beheira"},
    {19, u"الإسماعيلية", "Ismailia"},   {21, u"الجيزة", "Giza"},       {22, u"بني سويف", "Beni Suef"},     {23, u"الفيوم", "Faiyum"},
    {24, u"المنيا", "Minya"},        {25, u"أسيوط", "Asyut"},        {26, u"سوهاج", "Sohag"},        {27, u"قنا", "Qena"},
    {28, u"أسوان", "Aswan"},         {29, u"الأقصر", "Luxor"},       {31, u"البحر الأحمر", "Red Sea"}, {32, u"الوادي الجديد", "New Valley"},
    {33, u"مطروح", "Matrouh"},         {34, u"شمال سيناء", "North Sinai"},   {35, u"جنوب سيناء", "South Sinai"},   {88, u"خارج الجمهورية", "Outside Egypt"},
}};

// Compares with the ASCII range because QChar::isDigit also accepts digits of other scripts, which
// nationalIdPair would turn into wrong numbers. An empty text passes, so callers check the size as
// well.
bool nationalIdAsciiDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

int nationalIdPair(const QString& s, int from) { return (s.at(from).unicode() - u'0') * 10 + (s.at(from + 1).unicode() - u'0'); }

// A refused reading carries no birth date or governorate, even for underAge, where both were
// already worked out.
NationalIdReading nationalIdProblemOnly(NationalIdProblem p) {
    NationalIdReading r;
    r.problem = p;
    return r;
}

}  // namespace

QString nationalIdProblemName(NationalIdProblem problem) {
    switch (problem) {
        case NationalIdProblem::format: return QStringLiteral("NationalIdProblem.format");
        case NationalIdProblem::century: return QStringLiteral("NationalIdProblem.century");
        case NationalIdProblem::birthDate: return QStringLiteral("NationalIdProblem.birthDate");
        case NationalIdProblem::governorate: return QStringLiteral("NationalIdProblem.governorate");
        case NationalIdProblem::underAge: return QStringLiteral("NationalIdProblem.underAge");
    }
    return {};
}

QString normalizeNationalIdDigits(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Both Arabic digit ranges run upward from zero, so the distance from the start of the range
    // is the digit: U+0663 is 3 past U+0660 and becomes '3'.
    for (char32_t cp : text.toUcs4()) {
        if (cp >= U'0' && cp <= U'9') out.append(QChar(char16_t(cp)));
        else if (cp >= 0x0660 && cp <= 0x0669) out.append(QChar(char16_t(u'0' + (cp - 0x0660))));
        else if (cp >= 0x06F0 && cp <= 0x06F9) out.append(QChar(char16_t(u'0' + (cp - 0x06F0))));
    }
    return out;
}

std::optional<QString> egyptianGovernorateName(const QString& code) {
    // The size test comes first so that nationalIdPair never reads past the end. "01" gives 1 and
    // is found; "05" gives 5, which has no row, so nothing is returned.
    if (code.size() != 2 || !nationalIdAsciiDigits(code)) return std::nullopt;
    const int n = nationalIdPair(code, 0);
    for (const auto& g : kNationalIdGovernorates)
        if (g.code == n) return QString::fromUtf16(g.name);
    return std::nullopt;
}

QString egyptianGovernorateShown(const QString& arabicName) {
    if (!RuntimeLocalizations::isEnglish()) return arabicName;
    for (const auto& g : kNationalIdGovernorates)
        if (arabicName == QString::fromUtf16(g.name)) return QString::fromLatin1(g.nameEn);
    // A name that is not in the table is shown as it came, even in English.
    return arabicName;
}

NationalIdReading readEgyptianNationalId(const QString& number, const QDateTime& now) {
    // Later steps read fixed positions, so length and digits are settled first. For a number
    // starting 295061421, the 2 selects 1900, 95 gives 1995, 06 and 14 give 14 June, and 21 is
    // Giza.
    if (number.size() != 14 || !nationalIdAsciiDigits(number)) return nationalIdProblemOnly(NationalIdProblem::format);
    int base = 0;
    if (number.at(0) == u'2') base = 1900;
    else if (number.at(0) == u'3') base = 2000;
    else return nationalIdProblemOnly(NationalIdProblem::century);

    const int year = base + nationalIdPair(number, 1);
    const int month = nationalIdPair(number, 3);
    const int day = nationalIdPair(number, 5);
    const QDate birth(year, month, day);  // invalid for month 0/13, day 0, 31 April, 29 February off leap years
    const QDate today = now.date();
    // A birth date equal to today passes here and is refused further down as underAge.
    if (month < 1 || month > 12 || day < 1 || !birth.isValid() || birth > today)
        return nationalIdProblemOnly(NationalIdProblem::birthDate);

    std::optional<QString> governorate = egyptianGovernorateName(number.mid(7, 2));
    if (!governorate) return nationalIdProblemOnly(NationalIdProblem::governorate);

    // The difference in years is one too many until the birthday comes round. Born on 14 June
    // 1995, a person is 18 - 1 = 17 on 13 June 2013 and 18 the next day. Someone born on 29
    // February turns a year older on 1 March in common years.
    int age = today.year() - year;
    if (today.month() < month || (today.month() == month && today.day() < day)) --age;
    if (age < 18) return nationalIdProblemOnly(NationalIdProblem::underAge);

    NationalIdReading r;
    r.birthDate = QDateTime(birth, QTime(0, 0), QTimeZone::utc());
    r.governorate = std::move(governorate);
    return r;
}

std::optional<QString> cleanCardName(const QString& text) {
    // QString::simplified folds every Unicode space (no-break and the like included).
    const QString cleaned = text.simplified();
    // Measured after folding, so padding spaces do not count towards either limit.
    if (cleaned.size() < 6 || cleaned.size() > 100) return std::nullopt;
    // Folding leaves single spaces and none at the ends, so each part of the split is a real word.
    if (cleaned.split(u' ').size() < 4) return std::nullopt;
    return cleaned;
}
