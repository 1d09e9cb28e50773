/*
 * Finds debt phrases in Arabic chat text: who owes whom, how much, in which currency and on which
 * page. Text is cut into tokens that keep their offsets in the original and a normalized spelling,
 * against which the word tables are matched. ledgerFind starts from a word that names the side,
 * looks for an amount near it with ledgerAmountAt and drops phrases that are denied, asked,
 * measured in units or describe a payment. ledgerFirstAmount takes an amount without needing a
 * side word. The public finders near the end wrap both so that an exception becomes an empty
 * result.
 */
#include "app/features/ledger/domain/ledger_words.h"

#include <QRegularExpression>

#include <algorithm>
#include <QSet>

#include <exception>

#include "app/features/ledger/domain/ledger_records.h"

namespace {

// start and end are UTF-16 offsets into the original text, end exclusive. norm can be shorter than
// raw because marks are dropped, so its length must not be used for offsets.
struct LedgerTok {
    QString raw;
    int start = 0;
    int end = 0;
    QString norm;
};

struct LedgerAmountRead {
    MinorUnits minor;
    // Index of the last token used, including a multiplier, a currency word and its qualifier;
    // callers continue after it.
    int last = 0;
    std::optional<QString> currency;
};

// Folds spelling variants so that one table entry serves several: vowel marks and the stretching
// character are dropped, alef with hamza or madda becomes bare alef, alef maksura becomes yeh and
// teh marbuta becomes heh. New table words must be written in this folded form or they cannot
// match: ثلاثة is stored as ثلاثه.
QString ledgerWordsNorm(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640) continue;
        if (u == 0x0649) {
            out.append(QChar(0x064A));
        } else if (u == 0x0623 || u == 0x0625 || u == 0x0622) {
            out.append(QChar(0x0627));
        } else if (u == 0x0629) {
            out.append(QChar(0x0647));
        } else {
            out.append(c);
        }
    }
    return out.toLower();
}

const QRegularExpression& ledgerTokenRe() {
    // Comma and dot are not separators, so "1,500.50" stays one token; the Arabic comma, brackets
    // and question marks end a token.
    static const QRegularExpression re(QStringLiteral("[^\\s\u060C\u061B;:!\u061F?\u00AB\u00BB()\\[\\]\"]+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& ledgerDigitsRe() {
    // Groups of exactly three digits are thousands whether split by comma or dot; one or two
    // digits after a last dot are a fraction. So "1.500" and "1.50" both match, and ledgerToMinor
    // tells them apart.
    static const QRegularExpression re(QStringLiteral("^[0-9]+(?:[.,][0-9]{3})*(?:\\.[0-9]{1,2})?$"));
    return re;
}

const QRegularExpression& ledgerKiloRe() {
    static const QRegularExpression re(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)[kK]$"));
    return re;
}

const QRegularExpression& ledgerGroupsRe() {
    static const QRegularExpression re(QStringLiteral("^[0-9]+([.,][0-9]{3})+$"));
    return re;
}

const QRegularExpression& ledgerTimeOfDayRe() {
    static const QRegularExpression re(QStringLiteral("^[0-9\u0660-\u0669]{1,2}[:\u066B][0-9\u0660-\u0669]{2}$"));
    return re;
}

QSet<QString> ledgerSet(std::initializer_list<const char16_t*> words) {
    QSet<QString> s;
    for (const char16_t* w : words) s.insert(QString::fromUtf16(w));
    return s;
}

// Words by which the sender admits owing the reader, such as لك and عليا. Together with the next
// set they anchor ledgerFind, which begins its search for an amount at one of these words.
const QSet<QString>& ledgerSideOwes() {
    static const QSet<QString> s = ledgerSet({u"ليك", u"لك", u"لكي", u"ليكي", u"ليكم", u"لكم", u"عليا", u"علي"});
    return s;
}
const QSet<QString>& ledgerSideIsOwed() {
    static const QSet<QString> s = ledgerSet({u"لي", u"ليا", u"ليه", u"عليك", u"عليكي", u"عليكم"});
    return s;
}

// Bare numbers up to ten. ledgerAmountAt accepts one just before a multiplier, so خمسه alone is no
// amount.
const QHash<QString, int>& ledgerNumberWords() {
    static const QHash<QString, int> m = [] {
        QHash<QString, int> h;
        const std::pair<const char16_t*, int> rows[] = {
            {u"واحد", 1},  {u"واحده", 1}, {u"اتنين", 2},  {u"اثنين", 2},  {u"اثنان", 2}, {u"تلاته", 3},
            {u"ثلاثه", 3}, {u"تلات", 3},  {u"ثلاث", 3},   {u"اربعه", 4},  {u"اربع", 4},  {u"خمسه", 5},
            {u"خمس", 5},   {u"سته", 6},   {u"ست", 6},     {u"سبعه", 7},   {u"سبع", 7},   {u"تمانيه", 8},
            {u"ثمانيه", 8}, {u"تمن", 8},  {u"تسعه", 9},   {u"تسع", 9},    {u"عشره", 10}, {u"عشر", 10}};
        for (const auto& [w, v] : rows) h.insert(QString::fromUtf16(w), v);
        return h;
    }();
    return m;
}

const QHash<QString, qint64>& ledgerMultiplierWords() {
    static const QHash<QString, qint64> m = [] {
        QHash<QString, qint64> h;
        const std::pair<const char16_t*, qint64> rows[] = {{u"الف", 1000},       {u"الاف", 1000}, {u"مليون", 1000000},
                                                           {u"ملايين", 1000000}, {u"ميه", 100},   {u"مائه", 100},
                                                           {u"ميت", 100}};
        for (const auto& [w, v] : rows) h.insert(QString::fromUtf16(w), v);
        return h;
    }();
    return m;
}

const QHash<QString, QString>& ledgerCurrencyWords() {
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> h;
        const std::pair<const char16_t*, const char*> rows[] = {
            {u"جنيه", "EGP"},   {u"جنيها", "EGP"},  {u"جنيهات", "EGP"},   {u"ج", "EGP"},
            {u"جم", "EGP"},     {u"اوراق", "EGP"},  {u"دولار", "USD"},    {u"دولارات", "USD"},
            {u"يورو", "EUR"},   {u"استرليني", "GBP"}, {u"ريال", "SAR"},   {u"ريالات", "SAR"},
            {u"درهم", "AED"},   {u"دراهم", "AED"}};
        for (const auto& [w, c] : rows) h.insert(QString::fromUtf16(w), QString::fromLatin1(c));
        return h;
    }();
    return m;
}

// A word of this set up to two tokens before the phrase cancels it, covering the past as well as
// negation: "was" and "not".
const QSet<QString>& ledgerDeniedWords() {
    static const QSet<QString> s = ledgerSet({u"مش", u"مو", u"ما", u"لا", u"ليس", u"مفيش", u"مافيش", u"مالكش", u"ماليش",
                                              u"مليش", u"ملكش", u"كان", u"كانت", u"كانو", u"كانوا"});
    return s;
}

const QSet<QString>& ledgerUnitWords() {
    static const QSet<QString> s = ledgerSet(
        {u"دقيقه", u"دقايق", u"دقائق", u"ساعه", u"ساعات", u"يوم",    u"ايام",  u"اسبوع", u"اسابيع", u"شهر",
         u"شهور",  u"سنه",   u"سنين",  u"مره",  u"مرات",  u"كيلو",   u"كيلوهات", u"متر", u"امتار",  u"جرام",
         u"لتر",   u"قطعه",  u"قطع",   u"حبه",  u"حبات",  u"نفر",    u"افراد", u"صوره",  u"صور",    u"رساله",
         u"رسائل", u"ثانيه", u"ثواني", u"%",    u"بالميه"});
    return s;
}

// Directly before the side word these make the phrase a transfer and not a debt: بعت لك 500 says
// that 500 was sent.
const QSet<QString>& ledgerPaymentVerbs() {
    static const QSet<QString> s =
        ledgerSet({u"بعت", u"بعتت", u"حولت", u"حولتلك", u"دفعت", u"ادفع", u"هبعت", u"هحول", u"هدفع", u"جبت", u"اشتريت",
                   u"اديت", u"ادي", u"قلت", u"قولت", u"هات", u"خد", u"خذ", u"رجعت", u"هرجع", u"سددت"});
    return s;
}

const QSet<QString>& ledgerContextWords() {
    static const QSet<QString> s = ledgerSet({u"يوم", u"تاريخ", u"الساعه", u"ساعه", u"رقم", u"غرفه", u"شقه", u"دور"});
    return s;
}

const QSet<QString>& ledgerMonthNames() {
    static const QSet<QString> s = ledgerSet({u"يناير", u"فبراير", u"مارس", u"ابريل", u"مايو", u"يونيو", u"يوليو",
                                              u"اغسطس", u"سبتمبر", u"اكتوبر", u"نوفمبر", u"ديسمبر"});
    return s;
}

const QSet<QString>& ledgerAccountWords() {
    static const QSet<QString> s = ledgerSet({u"حساب", u"بحساب", u"لحساب"});
    return s;
}

std::vector<LedgerTok> ledgerTokens(QStringView text) {
    std::vector<LedgerTok> out;
    auto it = ledgerTokenRe().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString raw = m.captured(0);
        while (raw.size() >= 2 && (raw.endsWith(u',') || raw.endsWith(u'.'))) raw.chop(1);
        LedgerTok t;
        t.start = int(m.capturedStart(0));
        // raw has lost trailing commas and dots by now, so the end is computed from its size.
        // ledgerIsQuestion starts at this end and thus still sees the dot of "500." as the end of
        // the sentence.
        t.end = t.start + int(raw.size());
        t.norm = ledgerWordsNorm(raw);
        t.raw = std::move(raw);
        out.push_back(std::move(t));
    }
    return out;
}

bool ledgerIsKeyword(const QString& word) { return ledgerSideOwes().contains(word) || ledgerSideIsOwed().contains(word); }

QString ledgerStripPrefix(const QString& word) {
    if (word.size() <= 2) return word;
    // A leading waw or feh can be a joined "and" or "so". It is removed only when a side word
    // remains, so وليك reads as ليك and other words keep their first letter.
    if ((word.front() == QChar(0x0648) || word.front() == QChar(0x0641)) && !ledgerNumberWords().contains(word)) {
        const QString rest = word.mid(1);
        if (ledgerIsKeyword(rest)) return rest;
    }
    return word;
}

std::optional<LedgerWordSide> ledgerSideOf(const std::vector<LedgerTok>& tokens, int i) {
    const QString w = ledgerStripPrefix(tokens[size_t(i)].norm);
    if (ledgerSideOwes().contains(w)) return LedgerWordSide::senderOwes;
    if (ledgerSideIsOwed().contains(w)) return LedgerWordSide::senderIsOwed;
    return std::nullopt;
}

// The cap is in minor units: 100000000000 is 1,000,000,000.00.
const MinorUnits& ledgerAmountCap() {
    static const MinorUnits cap("100000000000");
    return cap;
}

bool ledgerAllDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Returns minor units, or none for a malformed or too large number. "1.500" is all groups and
// becomes 150000; "1,500.50" loses its comma and becomes 1500 * 100 + 50 = 150050; "1.5" with
// factor 1000 becomes 150 * 1000 = 150000.
std::optional<MinorUnits> ledgerToMinor(QString s, qint64 factor) {
    if (ledgerGroupsRe().match(s).hasMatch()) {
        s.remove(u'.');
        s.remove(u',');
    }
    s.remove(u',');
    const QStringList parts = s.split(u'.');
    if (parts.size() > 2) return std::nullopt;
    if (!ledgerAllDigits(parts[0])) return std::nullopt;
    const MinorUnits whole(parts[0].toStdString());
    int fraction = 0;
    if (parts.size() == 2) {
        QString f = parts[1];
        while (f.size() < 2) f.append(u'0');
        f.truncate(2);
        bool ok = false;
        const int v = f.toInt(&ok);
        fraction = ok && ledgerAllDigits(f) ? v : 0;
    }
    MinorUnits amount = (whole * 100 + fraction) * factor;
    if (amount > ledgerAmountCap()) return std::nullopt;
    return amount;
}

// Reads an amount that begins at token i, given as digits, digits with a k suffix, or number
// words. It takes in a following multiplier and currency: 5 الاف جنيه gives 500 * 1000 = 500000
// minor units in EGP, with last at i + 2. i must be a valid index.
std::optional<LedgerAmountRead> ledgerAmountAt(const std::vector<LedgerTok>& tokens, int i) {
    const int n = int(tokens.size());
    const QString s = ledgerLatinDigits(tokens[size_t(i)].norm);
    LedgerAmountRead a;
    a.last = i;
    std::optional<MinorUnits> amount;
    if (const QRegularExpressionMatch k = ledgerKiloRe().match(s); k.hasMatch()) {
        amount = ledgerToMinor(k.captured(1), 1000);
    } else if (ledgerDigitsRe().match(s).hasMatch()) {
        amount = ledgerToMinor(s, 1);
        if (amount && i + 1 < n) {
            const auto m = ledgerMultiplierWords().constFind(tokens[size_t(i + 1)].norm);
            if (m != ledgerMultiplierWords().cend()) {
                *amount *= m.value();
                a.last = i + 1;
            }
        }
    } else {
        std::optional<qint64> major;
        if (s == QStringLiteral(u"الفين")) {
            major = 2000;
        } else if (s == QStringLiteral(u"مليونين")) {
            major = 2000000;
        } else if (s == QStringLiteral(u"ميتين")) {
            major = 200;
        } else if (const auto nw = ledgerNumberWords().constFind(s); nw != ledgerNumberWords().cend()) {
            if (i + 1 < n) {
                const auto m = ledgerMultiplierWords().constFind(tokens[size_t(i + 1)].norm);
                if (m != ledgerMultiplierWords().cend()) {
                    major = qint64(nw.value()) * m.value();
                    a.last = i + 1;
                }
            }
        } else if (s == QStringLiteral(u"الف")) {
            major = 1000;
        } else if (s == QStringLiteral(u"مليون")) {
            major = 1000000;
        }
        if (major) amount = MinorUnits(*major) * 100;
    }
    if (!amount || *amount <= 0) return std::nullopt;
    a.minor = *amount;
    if (a.last + 1 < n) {
        const auto c = ledgerCurrencyWords().constFind(tokens[size_t(a.last + 1)].norm);
        if (c != ledgerCurrencyWords().cend()) {
            a.currency = c.value();
            a.last += 1;
            if (a.last + 1 < n) {
                // The qualifier settles an ambiguous currency word: جنيه استرليني turns EGP into
                // GBP. A confirming word such as مصري changes nothing but is still consumed, so
                // the caller's look at the next word starts behind it.
                const QString& q = tokens[size_t(a.last + 1)].norm;
                if (*a.currency == QLatin1String("SAR") && q == QStringLiteral(u"قطري")) {
                    a.currency = QStringLiteral("QAR");
                    a.last += 1;
                } else if (*a.currency == QLatin1String("SAR") && q == QStringLiteral(u"سعودي")) {
                    a.last += 1;
                } else if (*a.currency == QLatin1String("EGP") && q == QStringLiteral(u"استرليني")) {
                    a.currency = QStringLiteral("GBP");
                    a.last += 1;
                } else if (*a.currency == QLatin1String("EGP") && q == QStringLiteral(u"مصري")) {
                    a.last += 1;
                }
            }
        }
    }
    return a;
}

bool ledgerDeniedOrPast(const std::vector<LedgerTok>& tokens, int first) {
    for (int k = first - 1; k >= first - 2 && k >= 0; --k)
        if (ledgerDeniedWords().contains(tokens[size_t(k)].norm)) return true;
    return false;
}

// Only the rest of the same clause counts: in "500, ok?" the comma ends the search before the
// question mark.
bool ledgerIsQuestion(QStringView text, const std::vector<LedgerTok>& tokens, int last) {
    for (qsizetype p = tokens[size_t(last)].end; p < text.size(); ++p) {
        const QChar c = text[p];
        if (c == u'\u061F' || c == u'?') return true;
        if (c == u'.' || c == u'\n' || c == u'!' || c == u'\u060C' || c == u',') return false;
    }
    return false;
}

// Looks for an account word among the three tokens from k and takes up to three raw tokens after
// it as the name. Raw keeps the writer's spelling; ledgerNotebookPage folds a name when comparing.
std::optional<QString> ledgerPageNameAfter(const std::vector<LedgerTok>& tokens, int k) {
    const int n = int(tokens.size());
    for (int p = k; p <= k + 2 && p < n; ++p) {
        if (!ledgerAccountWords().contains(tokens[size_t(p)].norm)) continue;
        QStringList parts;
        for (int q = p + 1; q <= p + 3 && q < n; ++q) parts.append(tokens[size_t(q)].raw);
        const QString name = parts.join(u' ').trimmed();
        if (name.isEmpty()) return std::nullopt;
        return name;
    }
    return std::nullopt;
}

std::vector<LedgerWord> ledgerFind(QStringView text) {
    std::vector<LedgerWord> out;
    if (text.size() > kLedgerTextLimit) return out;
    const std::vector<LedgerTok> tokens = ledgerTokens(text);
    const int n = int(tokens.size());
    int j = 0;
    while (j < n) {
        const std::optional<LedgerWordSide> side = ledgerSideOf(tokens, j);
        if (!side) {
            ++j;
            continue;
        }
        std::optional<LedgerAmountRead> amount;
        int first = j;
        // Amounts after the side word win, nearest first within four tokens; those before it are
        // tried next, within two.
        for (int k = j + 1; k <= j + 4 && k < n && !amount; ++k) amount = ledgerAmountAt(tokens, k);
        if (!amount) {
            for (int k = j - 1; k >= j - 2 && k >= 0 && !amount; --k) {
                amount = ledgerAmountAt(tokens, k);
                if (amount) first = k;
            }
        }
        if (!amount) {
            ++j;
            continue;
        }
        const int last = amount->last;
        const QString after = last + 1 < n ? tokens[size_t(last + 1)].norm : QString();
        // A unit after the number rules it out unless a currency was read, so ليك 5 كيلو is
        // dropped.
        const bool refused = ledgerDeniedOrPast(tokens, first) || ledgerIsQuestion(text, tokens, last) ||
                             (!amount->currency && ledgerUnitWords().contains(after)) ||
                             (j > 0 && ledgerPaymentVerbs().contains(tokens[size_t(j - 1)].norm));
        // The amount may stand on either side of the side word. In 500 جنيه ليك, j is 2 and last
        // is 1, so the phrase runs from token 0 through token 2.
        const int phraseEnd = std::max(j, last);
        if (!refused) {
            LedgerWord w;
            w.start = tokens[size_t(first)].start;
            w.end = tokens[size_t(phraseEnd)].end;
            w.side = *side;
            w.amountMinor = amount->minor;
            w.currency = amount->currency;
            w.pageName = ledgerPageNameAfter(tokens, phraseEnd + 1);
            out.push_back(std::move(w));
        }
        j = phraseEnd + 1;
    }
    return out;
}

std::optional<LedgerAmountGuess> ledgerFirstAmount(QStringView text) {
    if (text.size() > kLedgerTextLimit) return std::nullopt;
    const std::vector<LedgerTok> tokens = ledgerTokens(text);
    const int n = int(tokens.size());
    int i = 0;
    while (i < n) {
        const std::optional<LedgerAmountRead> a = ledgerAmountAt(tokens, i);
        if (!a) {
            ++i;
            continue;
        }
        // A currency settles it, even after a word such as يوم; the checks below are for bare
        // numbers.
        if (a->currency) return LedgerAmountGuess{a->minor, a->currency};
        const QString before = i > 0 ? tokens[size_t(i - 1)].norm : QString();
        const QString after = a->last + 1 < n ? tokens[size_t(a->last + 1)].norm : QString();
        if (ledgerContextWords().contains(before) || ledgerMonthNames().contains(after) ||
            ledgerUnitWords().contains(after) || ledgerTimeOfDayRe().match(tokens[size_t(i)].raw).hasMatch()) {
            // Skips the whole rejected amount and goes on: in a text with يوم 15 and later a plain
            // 500, the 15 is passed over and 500 gives 50000.
            i = a->last + 1;
            continue;
        }
        return LedgerAmountGuess{a->minor, std::nullopt};
    }
    return std::nullopt;
}

}  // namespace

// Each character maps to one character, so length and offsets stay the same. Both Arabic digit
// ranges are shifted to ASCII: U+0665 is 0x0660 + 5 and becomes 5. The Arabic decimal and
// thousands signs become dot and comma, as the number patterns expect.
QString ledgerLatinDigits(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) {
            out.append(QChar(u'0' + (u - 0x0660)));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            out.append(QChar(u'0' + (u - 0x06F0)));
        } else if (u == 0x066B) {
            out.append(u'.');
        } else if (u == 0x066C) {
            out.append(u',');
        } else {
            out.append(c);
        }
    }
    return out;
}

QString ledgerNorm(QStringView text) { return ledgerWordsNorm(ledgerLatinDigits(text)); }

QString ledgerFold(QStringView text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return ledgerWordsNorm(text).replace(spaces, QStringLiteral(" ")).trimmed();
}

// The empty list stands for no finds, a text over kLedgerTextLimit and a failure alike, so the
// caller cannot tell them apart.
std::vector<LedgerWord> findLedgerWords(QStringView text) {
    try {
        return ledgerFind(text);
    } catch (...) {
        return {};
    }
}

std::optional<LedgerAmountGuess> firstLedgerAmount(QStringView text) {
    try {
        return ledgerFirstAmount(text);
    } catch (...) {
        return std::nullopt;
    }
}

// The side is told from the sender's view and the result from mine. A peer's لك 500 is senderOwes
// and gives OWES_ME; the same words sent by me give I_OWE.
QString ledgerDirectionOf(LedgerWordSide side, bool sentByMe) {
    const bool owesMe = sentByMe ? side == LedgerWordSide::senderIsOwed : side == LedgerWordSide::senderOwes;
    return owesMe ? ledger_wire::owesMe : ledger_wire::iOwe;
}
