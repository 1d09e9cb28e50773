/*
 * Turns ledger values into the words and colours the user sees, in English or Arabic by the `en`
 * flag. Amounts are in minor units and are written without a sign; the balance sentence and the
 * balance colour carry the direction instead. Relative days are counted between calendar dates,
 * against a `today` that the caller may pass in. The tag functions give a label and a colour for a
 * badge, a line's status or its source, with the last return as the fallback. No function keeps
 * anything that changes between calls.
 */
#include "app/features/ledger/presentation/widgets/ledger_format.h"
#include "app/core/money/display_formats.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/core/l10n/bidi_text.h"
#include "app/core/theme/app_colors.h"
#include "app/features/ledger/domain/ledger_words.h"

// English text uses the code itself, so the table needs Arabic names alone. A code that is not in
// the table comes back unchanged in both languages.
QString ledgerCurrencyName(const QString& code, bool en) {
    struct Row {
        const char* code;
        const char16_t* ar;
    };
    static const Row rows[] = {{"EGP", u"جنيه"},          {"USD", u"دولار"},       {"EUR", u"يورو"},
                               {"GBP", u"جنيه إسترليني"}, {"SAR", u"ريال سعودي"}, {"AED", u"درهم إماراتي"},
                               {"QAR", u"ريال قطري"}};
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return en ? code : QString::fromUtf16(r.ar);
    return code;
}

QString ledgerAmountOf(const MinorUnits& minor, const QString& currency, bool en) {
    // The sign is dropped here, so -1250 and 1250 give the same text; a caller that cares about
    // the direction has to say it in words.
    const MinorUnits abs = minor < 0 ? MinorUnits(-minor) : minor;
    return formatMinorUnits(abs) + u' ' + ledgerCurrencyName(currency, en);
}

QString ledgerAmount(const std::optional<QString>& minor, const QString& currency, bool en) {
    return ledgerAmountOf(ledgerMinor(minor), currency, en);
}

QString ledgerWeekday(const QDate& day, bool en) {
    static const char* const english[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char16_t* const arabic[] = {u"الاثنين", u"الثلاثاء", u"الأربعاء", u"الخميس",
                                             u"الجمعة",  u"السبت",    u"الأحد"};
    // Qt numbers the days from Monday as 1 to Sunday as 7 and gives 0 for an invalid date, which
    // becomes -1 here and ends in an empty string.
    const int i = day.dayOfWeek() - 1;
    if (i < 0 || i > 6) return QString();
    return en ? QString::fromLatin1(english[i]) : QString::fromUtf16(arabic[i]);
}

QString ledgerDayPhrase(const std::optional<QDateTime>& time, bool en, const QDate& today) {
    if (!time || !time->isValid()) return QString();
    const QDate day = time->toLocalTime().date();
    // Calendar days: a daylight-saving change must not turn yesterday into today.
    const qint64 diff = day.daysTo(today);
    if (diff == 0) return en ? QStringLiteral("today") : QStringLiteral(u"اليوم");
    if (diff == 1) return en ? QStringLiteral("yesterday") : QStringLiteral(u"أمس");
    // A weekday is clear for up to six days back; at seven it would be today's own name again, so
    // the day and month are written instead.
    const QString what = diff > 6 ? QString::number(day.day()) + u'/' + QString::number(day.month()) : ledgerWeekday(day, en);
    return (en ? QStringLiteral("on ") : QStringLiteral(u"يوم ")) + what;
}

QString ledgerTwo(int n) { return QString::number(n).rightJustified(2, u'0'); }

QString ledgerTime(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QString();
    const QDateTime t = time->toLocalTime();
    return ledgerTwo(t.date().day()) + u'/' + ledgerTwo(t.date().month()) + u'/' + QString::number(t.date().year()) +
           u' ' + ledgerTwo(t.time().hour()) + u':' + ledgerTwo(t.time().minute());
}

QString ledgerDueLabel(const std::optional<QString>& text, bool en) {
    const QString s = text.value_or(QString());
    QDate d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid()) {
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid()) return s;
        // The day is taken as the text writes it, with no shift to local time, unlike in
        // ledgerTime: 2025-03-07T23:30:00Z stays Friday 7/3 for a reader east of UTC.
        d = dt.date();
    }
    return ledgerWeekday(d, en) + u' ' + QString::number(d.day()) + u'/' + QString::number(d.month());
}

// The sign is seen from the reader's side: 5000 reads "They owe you" and -5000 "You owe them",
// both with the same amount after it.
QString ledgerBalanceSentence(const QString& balanceMinor, const QString& currency, bool en) {
    const MinorUnits b = ledgerMinor(balanceMinor);
    if (b == 0) return en ? QStringLiteral("Nothing between you") : QStringLiteral(u"لا شيء بينكما");
    // One left-to-right run, so the amount and its currency keep their order in Arabic.
    const QString amount = moneyRun(ledgerAmountOf(b, currency, en));
    if (b > 0) return (en ? QStringLiteral("They owe you ") : QStringLiteral(u"عليه لك ")) + amount;
    return (en ? QStringLiteral("You owe them ") : QStringLiteral(u"عليك له ")) + amount;
}

// Uses the same sign rule as ledgerBalanceSentence; the two must change together, or the colour
// would contradict the words.
QColor ledgerBalanceColor(const QString& balanceMinor) {
    const MinorUnits b = ledgerMinor(balanceMinor);
    if (b == 0) return ChatAppColors::textSecondary();
    return b > 0 ? ChatAppColors::positive() : ChatAppColors::negative();
}

QString ledgerDayLabel(const QDate& day, bool en, const QDate& today) {
    const qint64 diff = day.daysTo(today);
    if (diff == 0) return en ? QStringLiteral("today") : QStringLiteral(u"اليوم");
    if (diff == 1) return en ? QStringLiteral("yesterday") : QStringLiteral(u"أمس");
    // The lower bound keeps future days, whose difference is negative, out of the weekday case.
    // They get the full date, as do days a week or more back.
    if (diff >= 2 && diff <= 6) return ledgerWeekday(day, en);
    return QString::number(day.day()) + u'/' + QString::number(day.month()) + u'/' + QString::number(day.year());
}

// Works in two passes: first a search for the amount as digits in the normalised text, then the
// ledger's own amount reader on the text as it was written.
bool ledgerTextShowsAmount(const QString& text, const std::optional<QString>& amountMinor) {
    const MinorUnits amount = ledgerMinor(amountMinor);
    // A missing, zero or negative amount counts as shown, as there is nothing to look for.
    if (amount <= 0) return true;
    const MinorUnits whole = amount / 100;
    const MinorUnits centsBig = amount % 100;
    const int cents = centsBig.convert_to<int>();
    QString norm = ledgerNorm(text);
    // Thousands separators, Latin and Arabic, go before the search, so that 1,500 is met as 1500.
    norm.remove(u',');
    norm.remove(QChar(0x066C));
    QString written = QString::fromStdString(whole.str());
    // 150000 is searched as 1500 and 150005 as 1500.05; without the padding, 5 cents would read as
    // .5, which is 50.
    if (cents != 0) written += u'.' + ledgerTwo(cents);
    // The edges keep 500 from being found inside 1500, 5000 or 2.500, while the optional zeros
    // accept 500.00. The amount is escaped because its decimal point would otherwise match any
    // character.
    const QRegularExpression re(QStringLiteral("(^|[^0-9.])") + QRegularExpression::escape(written) +
                                QStringLiteral("(\\.0+)?($|[^0-9])"));
    if (re.match(norm).hasMatch()) return true;
    // For amounts the pattern misses. Just the first amount read from the text is compared, so a
    // different number in front of the right one gives false.
    const std::optional<LedgerAmountGuess> guess = firstLedgerAmount(text);
    return guess && guess->amountMinor == amount;
}

std::vector<LedgerTextPiece> ledgerTextWithNumbers(const QString& text) {
    // A number starts with a digit and takes in the separators that follow it, so "500," is one
    // piece with its comma.
    static const QRegularExpression numRe(QStringLiteral("[0-9\u0660-\u0669][0-9\u0660-\u0669,\u066C.]*"));
    std::vector<LedgerTextPiece> out;
    qsizetype at = 0;
    auto it = numRe.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text between two numbers becomes a plain piece, so the pieces in order join back to
        // the exact input: "paid 1,500 cash" gives "paid ", "1,500" and " cash". Empty pieces are
        // left out, and an empty text gives no pieces.
        if (m.capturedStart() > at) out.push_back({text.mid(at, m.capturedStart() - at), false});
        out.push_back({m.captured(0), true});
        at = m.capturedEnd();
    }
    if (at < text.size()) out.push_back({text.mid(at), false});
    return out;
}

LedgerTagLook ledgerPageBadgeTag(LedgerPageBadge badge, bool en) {
    // There is no default case, so a compiler that checks enum switches can point out a badge left
    // unhandled. The return after the switch serves onlyYou and a value outside the enum.
    switch (badge) {
    case LedgerPageBadge::settled:
        return {en ? QStringLiteral("Settled") : QStringLiteral(u"خالصين"), ChatAppColors::textSecondary()};
    case LedgerPageBadge::awaitingApproval:
        return {en ? QStringLiteral("Awaiting approval") : QStringLiteral(u"تنتظر الاعتماد"), ChatAppColors::warning()};
    case LedgerPageBadge::approvedByBoth:
        return {en ? QStringLiteral("Approved by both") : QStringLiteral(u"معتمدة من الطرفين"), ChatAppColors::positive()};
    case LedgerPageBadge::onlyYou:
        break;
    }
    return {en ? QStringLiteral("Only you") : QStringLiteral(u"خاصّة بك"), ChatAppColors::info()};
}

LedgerTagLook ledgerLineStatusTag(const ChatLedgerLineDto& line, bool en) {
    switch (ledgerLineStatusTagOf(line)) {
    case LedgerLineStatusTag::struck:
        return {en ? QStringLiteral("Struck out") : QStringLiteral(u"مشطوب"), ChatAppColors::textMuted()};
    case LedgerLineStatusTag::approved:
        return {en ? QStringLiteral("Approved") : QStringLiteral(u"معتمد"), ChatAppColors::positive()};
    case LedgerLineStatusTag::awaiting:
        return {en ? QStringLiteral("Awaiting approval") : QStringLiteral(u"تنتظر الاعتماد"), ChatAppColors::warning()};
    case LedgerLineStatusTag::rejected:
        return {en ? QStringLiteral("Rejected") : QStringLiteral(u"مرفوض"), ChatAppColors::negative()};
    case LedgerLineStatusTag::draft:
        break;
    }
    return {en ? QStringLiteral("Draft — yours alone") : QStringLiteral(u"مسوّدة — لك وحدك"), ChatAppColors::info()};
}

LedgerTagLook ledgerLineSourceTag(const ChatLedgerLineDto& line, bool en) {
    if (line.source == ledger_wire::assistant)
        return {en ? QStringLiteral("Added by the assistant") : QStringLiteral(u"أضافه المساعد"), ChatAppColors::violet()};
    if (line.source == ledger_wire::message)
        return {en ? QStringLiteral("From a message") : QStringLiteral(u"من رسالة"), ChatAppColors::textSecondary()};
    // A source that is neither of the two above, an unknown one included, reads as manual.
    return {en ? QStringLiteral("Manual") : QStringLiteral(u"يدويّ"), ChatAppColors::textSecondary()};
}

QString ledgerDefaultPageTitle(bool en) { return en ? QStringLiteral("Account") : QStringLiteral(u"الحساب"); }
