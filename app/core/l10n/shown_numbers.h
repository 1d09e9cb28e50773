#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <type_traits>
#include <utility>

// Numbers, dates, times and sizes as the interface shows them: in the words of the app's
// language (Arabic month and day names, "ص"/"م") but always with the digits 0-9, in both
// languages, as money is written. Qt's Arabic (Egypt) locale writes Arabic-Indic digits and
// separators; everything shown goes through here instead of a bare QLocale.
namespace shown {

// Arabic-Indic and Extended Arabic-Indic digits as 0-9, the Arabic decimal and thousands
// separators as "." and ",", the Arabic percent sign as "%"; everything else unchanged.
QString digits(QString text);
// The locale of the runtime language (month and day names, AM/PM words).
QLocale locale();

QString number(qint64 value);
QString decimal(double value, int fractionDigits);
QString date(const QDate& day, const QString& format);
QString date(const QDate& day, QLocale::FormatType format);
QString time(const QTime& at, const QString& format);
QString time(const QTime& at, QLocale::FormatType format);
QString dateTime(const QDateTime& at, const QString& format);
QString dateTime(const QDateTime& at, QLocale::FormatType format);
QString monthName(int month, QLocale::FormatType format = QLocale::LongFormat);
QString dayName(int weekday, QLocale::FormatType format = QLocale::LongFormat);
QString dataSize(qint64 bytes, int precision = 1);

// A QLocale whose texts come out with 0-9: for a page that picks its own locale.
class Locale {
public:
    Locale() : locale_(shown::locale()) {}
    template <class... A>
        requires std::is_constructible_v<QLocale, A...>
    explicit Locale(A&&... args) : locale_(std::forward<A>(args)...) {}

    template <class... A>
    QString toString(A&&... args) const { return digits(locale_.toString(std::forward<A>(args)...)); }
    QString monthName(int month, QLocale::FormatType format = QLocale::LongFormat) const { return locale_.monthName(month, format); }
    QString dayName(int weekday, QLocale::FormatType format = QLocale::LongFormat) const { return locale_.dayName(weekday, format); }
    QString formattedDataSize(qint64 bytes, int precision = 2) const { return digits(locale_.formattedDataSize(bytes, precision)); }
    const QLocale& qlocale() const { return locale_; }

private:
    QLocale locale_;
};

}  // namespace shown
