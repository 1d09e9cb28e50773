/*
 * Builds the text shown for amounts, currency codes, wallet numbers and times. displayMoney joins
 * the formatted amount to its currency word, and moneyRun then isolates the digits so that mixed
 * Arabic and Latin text keeps its order; moneyInText and moneyLeftToRight both rest on it.
 * plainMoneyText does its own arithmetic on the minor units. Nothing is kept between calls but the
 * compiled pattern.
 */
#include "app/core/money/display_formats.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"

QString displayCurrency(const QString& code) {
    const QString c = code.trimmed();
    // Trimming comes first, so a code of spaces alone also counts as EGP.
    if (c.isEmpty() || c == QStringLiteral("EGP")) return tr2(QStringLiteral("جنيه"), QStringLiteral("EGP"));
    return c;
}

QString currencyFullName(const QString& code) {
    return code == QStringLiteral("EGP") ? tr2(QStringLiteral("جنيه مصري"), QStringLiteral("Egyptian pound")) : code;
}

QString displayMoney(const MinorUnits& amount, const QString& currency) {
    return formatMinorUnits(amount) + QLatin1Char(' ') + displayCurrency(currency);
}

QString moneyInText(const MinorUnits& amount, const QString& currency) { return moneyRun(displayMoney(amount, currency)); }

QString moneyRun(const QString& money) {
    // Text that already carries isolate characters (U+2066 to U+2069) goes back untouched, so a
    // second pass never nests isolates.
    for (QChar c : money)
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069) return money;
    // A sign, then digits (0-9 or Arabic-Indic) with grouping and a fraction.
    static const QRegularExpression amount(QStringLiteral("[-\\x{2212}+]?[0-9\\x{0660}-\\x{0669}][0-9\\x{0660}-\\x{0669},\\x{066C}]*(?:[.\\x{066B}][0-9\\x{0660}-\\x{0669}]+)?"));
    QString out;
    // `from` marks the end of the last match: in "EGP 1500.00" the match spans 4 to 11, so "EGP "
    // is copied as is, the digits are isolated, and the tail after 11 is empty.
    qsizetype from = 0;
    for (auto it = amount.globalMatch(money); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += money.mid(from, m.capturedStart() - from) + bidi::ltr(m.captured());
        from = m.capturedEnd();
    }
    return out + money.mid(from);
}

QString moneyLeftToRight(const QString& money) {
    // Arabic-Indic digits have a direction class of their own, so they do not count as words here;
    // only right-to-left letters do.
    const bool words = std::any_of(money.begin(), money.end(),
                                   [](QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; });
    return words ? bidi::rtl(moneyRun(money)) : bidi::ltr(money);
}

QString plainMoneyText(const MinorUnits& amount) {
    // The sign is taken off first because division truncates toward zero: -5 / 100 is 0 and would
    // lose it. Here -5 gives whole 0 and cents 5, padded to "-0.05".
    const MinorUnits magnitude = amount < 0 ? MinorUnits(-amount) : amount;
    const QString whole = QString::fromStdString(MinorUnits(magnitude / 100).str());
    const int cents = MinorUnits(magnitude % 100).convert_to<int>();
    return (amount < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

QString egpMarkedAmount(const QString& amount) {
    const QString run = bidi::ltr(amount);
    return tr2(run + QStringLiteral(" ج.م"), QStringLiteral("EGP ") + run);
}

QString formatWalletNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    const bool plus = t.startsWith(QLatin1Char('+'));
    QString digits;
    digits.reserve(t.size());
    for (QChar c : t)
        if (c.unicode() >= '0' && c.unicode() <= '9') digits.append(c);
    if (digits.isEmpty()) return t;
    // "+20 101 234 5678" leaves the digits 201012345678; dropping "20" and adding "0" gives
    // 01012345678.
    if (digits.size() == 12 && digits.startsWith(QStringLiteral("201"))) return QLatin1Char('0') + digits.mid(2);
    if (digits.size() == 11 && digits.startsWith(QStringLiteral("01"))) return digits;
    if (digits.size() == 10 && digits.startsWith(QLatin1Char('1'))) return QLatin1Char('0') + digits;
    return plus ? QLatin1Char('+') + digits : t;
}

QString displayDateTime(const QDateTime& time) { return displayDateTime(time, QDateTime::currentDateTime()); }

QString displayDateTime(const QDateTime& time, const QDateTime& now) {
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    const AppLocalizations& texts = RuntimeLocalizations::current();

    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    const int hour12 = clock.hour() % 12 == 0 ? 12 : clock.hour() % 12;
    const bool pm = clock.hour() >= 12;
    const QString marker = texts.isEnglish() ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                             : (pm ? QStringLiteral("م") : QStringLiteral("ص"));

    QString out = QString::number(date.day()) + QLatin1Char(' ') +
                  texts.chatMonthName(QStringLiteral("m%1").arg(date.month()));
    // Both years are read in local time, so around New Year a UTC `now` cannot be compared in
    // another zone.
    if (date.year() != now.toLocalTime().date().year()) out += QLatin1Char(' ') + QString::number(date.year());
    out += QStringLiteral(" · ") + QString::number(hour12) + QLatin1Char(':') +
           QStringLiteral("%1").arg(clock.minute(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') + marker;
    return out;
}

std::optional<QString> displayDateTimeOf(const QString& text) {
    if (text.isNull()) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return displayDateTime(parsed);
}
