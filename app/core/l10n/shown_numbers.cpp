/*
 * Formats values with the locale of the runtime language, then passes the text through digits to
 * bring its numerals and separators to one form. The locale is looked up on each call, so the next
 * text after a language switch already follows it.
 */
#include "app/core/l10n/shown_numbers.h"

#include "app/core/l10n/qt_translations.h"
#include "app/core/l10n/runtime_localizations.h"

namespace shown {

// Works on its own copy and swaps one character for one, so the length and the positions in the
// text stay the same.
QString digits(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // The offset within the block is the digit's value: U+0663 is 3 past U+0660 and becomes
        // '3'. The next branch does the same from U+06F0.
        if (u >= 0x0660 && u <= 0x0669) c = QChar(char16_t(u'0' + (u - 0x0660)));
        else if (u >= 0x06F0 && u <= 0x06F9) c = QChar(char16_t(u'0' + (u - 0x06F0)));
        else if (u == 0x066B) c = QLatin1Char('.');
        else if (u == 0x066C) c = QLatin1Char(',');
        else if (u == 0x066A) c = QLatin1Char('%');
    }
    return text;
}

QLocale locale() { return qt_translations::uiLocale(RuntimeLocalizations::localeCode()); }

QString number(qint64 value) { return digits(locale().toString(value)); }
QString decimal(double value, int fractionDigits) { return digits(locale().toString(value, 'f', fractionDigits)); }
QString date(const QDate& day, const QString& format) { return digits(locale().toString(day, format)); }
QString date(const QDate& day, QLocale::FormatType format) { return digits(locale().toString(day, format)); }
QString time(const QTime& at, const QString& format) { return digits(locale().toString(at, format)); }
QString time(const QTime& at, QLocale::FormatType format) { return digits(locale().toString(at, format)); }
QString dateTime(const QDateTime& at, const QString& format) { return digits(locale().toString(at, format)); }
QString dateTime(const QDateTime& at, QLocale::FormatType format) { return digits(locale().toString(at, format)); }
// Month and weekday names are words, so these two skip digits.
QString monthName(int month, QLocale::FormatType format) { return locale().monthName(month, format); }
QString dayName(int weekday, QLocale::FormatType format) { return locale().dayName(weekday, format); }
QString dataSize(qint64 bytes, int precision) { return digits(locale().formattedDataSize(bytes, precision)); }

}  // namespace shown
