/*
 * Turns stored keys and minor-unit amounts into the text the market shows, and typed amounts back
 * into minor units. Labels come from constant tables searched by one shared lookup, and each label
 * function chooses what an unknown key shows. Money passes through a strict whole-number parse,
 * then grouping, then digit conversion for the current language. The language is asked for on each
 * call, so no finished text is kept here.
 */
#include "app/features/creator_market/domain/creator_format.h"

#include <QRegularExpression>
#include <QStringList>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"

namespace {

// The key is compared as Latin-1, the English read as UTF-8 and the Arabic as UTF-16, so each
// literal must keep its own encoding.
struct CreatorLabelRow {
    const char* key;
    const char* en;
    const char16_t* ar;
};

// The first matching row wins and case counts: "listed" does not find "LISTED". A miss gives
// nullopt so that the caller can choose its own fallback.
std::optional<QString> creatorLabelOf(const CreatorLabelRow* rows, std::size_t n, const QString& key) {
    for (std::size_t k = 0; k < n; ++k)
        if (key == QLatin1String(rows[k].key)) return tr2(QString::fromUtf16(rows[k].ar), QString::fromUtf8(rows[k].en));
    return std::nullopt;
}

// Takes the row count from the array itself, so a row can be added to a table without changing a
// number elsewhere.
template <std::size_t N>
std::optional<QString> creatorLabel(const CreatorLabelRow (&rows)[N], const QString& key) {
    return creatorLabelOf(rows, N, key);
}

const CreatorLabelRow kCreatorStatusRows[] = {
    {"PROCESSING", "Preparing", u"نجهّزه"},
    {"PENDING_REVIEW", "Waiting for review", u"ينتظر المراجعة"},
    {"LISTED", "Listed", u"معروض"},
    {"REJECTED", "Rejected", u"مرفوض"},
    {"PAUSED", "Paused", u"موقوف"},
    {"PRIVATE", "Private", u"خاصّ"},
    {"TAKEN_DOWN", "Taken down", u"أُزيل"},
    {"FAILED", "Could not be prepared", u"تعذّر تجهيزه"},
};

const CreatorLabelRow kCreatorShapeRows[] = {
    {"VERTICAL", "Vertical", u"طوليّ"},
    {"HORIZONTAL", "Horizontal", u"عرضيّ"},
    {"SQUARE", "Square", u"مربّع"},
};

// "OTHER" has no row: it gets its text from the fallback in creatorTopicLabel. A new topic needs a
// row here and an entry in creatorTopics(), or its chip will read "Other".
const CreatorLabelRow kCreatorTopicRows[] = {
    {"COOKING", "Cooking", u"طبخ"},       {"TIPS", "Tips", u"نصائح"},         {"SCENERY", "Scenery", u"مناظر"},
    {"SPORTS", "Sports", u"رياضة"},       {"FUNNY", "Funny", u"مضحك"},        {"EDUCATION", "Education", u"تعليم"},
    {"LIFESTYLE", "Lifestyle", u"حياة يوميّة"}, {"FASHION", "Fashion", u"أزياء"}, {"TECH", "Tech", u"تقنية"},
    {"TRAVEL", "Travel", u"سفر"},         {"KIDS", "Kids", u"أطفال"},
};

const CreatorLabelRow kCreatorOfferRows[] = {
    {"OPEN", "Open", u"مفتوح"},
    {"COUNTERED", "Countered", u"ردّ بسعر آخر"},
    {"ACCEPTED", "Accepted and sold", u"قُبل وتمّ البيع"},
    {"REJECTED", "Declined", u"رُفض"},
    {"EXPIRED", "Expired", u"انتهت مدّته"},
    {"FAILED_BALANCE", "The buyer\u2019s balance was short", u"لم يكفِ رصيد المشتري"},
};

const CreatorLabelRow kCreatorPurchaseRows[] = {
    {"HELD", "Held 24 h", u"محفوظ ٢٤ ساعة"},
    {"RELEASED", "Done", u"تمّ"},
    {"REFUNDED", "Refunded", u"رُدّ المال"},
    {"COMPLAINED", "Under complaint", u"في شكوى"},
};

const CreatorLabelRow kCreatorHistoryRows[] = {
    {"CREATED", "Filmed by the creator", u"صوّره المبدع"},
    {"COPY_SOLD", "A copy was sold", u"بيعت نسخة"},
    {"EXCLUSIVE_SOLD", "Sold exclusively", u"بيع حصريًّا"},
    {"RESOLD", "Resold", u"أُعيد بيعه"},
    {"CORVEL_BOUGHT", "Bought by Corvel", u"اشتراه Corvel"},
};

const CreatorLabelRow kCreatorAccessRows[] = {
    {"CREATOR_HAS", "Has the product", u"عنده المنتج"},
    {"SHOP_VISIT", "Visits the shop", u"يزور المحلّ"},
};

// The pattern refuses forms that toLongLong would accept, such as "+5" or " 5 ". The ok flag then
// catches what the pattern cannot: 9223372036854775808 is all digits but one past the 64-bit
// range, so it gives nullopt.
std::optional<qint64> creatorParseWhole(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
// 1234,567 at k = 4, then 1,234,567 at k = 1. Pass no negative value, as the minus sign would be
// counted as a digit.
QString creatorGrouped(qint64 v) {
    QString digits = QString::number(v);
    for (int k = digits.size() - 3; k > 0; k -= 3) digits.insert(k, QLatin1Char(','));
    return digits;
}

}  // namespace

// In English, "-250075" has magnitude 250075, grouped as "2,500", then ".75", then the sign:
// "-2,500.75 EGP".
QString clipMoney(const std::optional<QString>& minor, const QString& currency) {
    const qint64 v = minor ? creatorParseWhole(*minor).value_or(0) : 0;
    const bool negative = v < 0;
    // Magnitude by halves so the smallest 64-bit value cannot overflow.
    const quint64 mag = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    QString text = creatorGrouped(qint64(mag / 100));
    // Padded to two places, so 105 gives "1.05" and not "1.5"; whole pounds show no decimals.
    if (mag % 100 != 0) text += QStringLiteral(".") + QStringLiteral("%1").arg(int(mag % 100), 2, 10, QLatin1Char('0'));
    if (negative) text.prepend(QLatin1Char('-'));
    // The currency is added after the digit conversion, so its own text is left as it is.
    return clipDigits(text) + QLatin1Char(' ') + displayCurrency(currency);
}

// "0" and "007" pass; an empty text, "-5" and a number too large for 64 bits do not.
bool isWholeMinor(const QString& minor) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(minor).hasMatch() && creatorParseWhole(minor).has_value();
}

// The check comes first because clipMoney would show an unreadable text as 0.
QString clipPrice(const QString& minor, const QString& currency) {
    return isWholeMinor(minor) ? clipMoney(minor, currency) : QStringLiteral("\u2014");
}

// Every "." and "," is replaced, not just those between digits, so pass number text and not a
// sentence.
QString clipDigits(const QString& value) {
    if (RuntimeLocalizations::isEnglish()) return value;
    QString out = value;
    for (QChar& c : out) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) c = QChar(0x0660 + (c.unicode() - '0'));
        else if (c == QLatin1Char('.')) c = QChar(0x066B);
        else if (c == QLatin1Char(',')) c = QChar(0x066C);
    }
    return out;
}

// Minutes are not folded into hours: 125 gives "2:05" and 3600 gives "60:00".
QString clipDuration(std::optional<qint64> seconds) {
    if (!seconds || *seconds <= 0) return {};
    return QString::number(*seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(*seconds % 60, 2, 10, QLatin1Char('0'));
}

QString clipStatusLabel(const QString& status) { return creatorLabel(kCreatorStatusRows, status).value_or(status); }

// Unlike a status, an unknown shape shows nothing instead of its raw key.
QString clipShapeLabel(const std::optional<QString>& orientation) {
    return orientation ? creatorLabel(kCreatorShapeRows, *orientation).value_or(QString()) : QString();
}

QString creatorTopicLabel(const std::optional<QString>& topic) {
    if (topic)
        if (auto l = creatorLabel(kCreatorTopicRows, *topic)) return *l;
    return tr2(QStringLiteral(u"أخرى"), QStringLiteral("Other"));
}

QString offerStatusLabel(const QString& status) {
    return creatorLabel(kCreatorOfferRows, status).value_or(tr2(QStringLiteral(u"أُغلق"), QStringLiteral("Closed")));
}

QString clipPurchaseStatusLabel(const QString& status) { return creatorLabel(kCreatorPurchaseRows, status).value_or(status); }

QString clipHistoryEventLabel(const QString& event) { return creatorLabel(kCreatorHistoryRows, event).value_or(event); }

QString clipProductAccessLabel(const QString& access) { return creatorLabel(kCreatorAccessRows, access).value_or(access); }

// Tested on the count, so an average of 0 with no ratings is not shown as a score.
QString clipRatingLine(double average, qint64 count) {
    if (count == 0) return tr2(QStringLiteral(u"لا تقييمات بعد"), QStringLiteral("No ratings yet"));
    return QString::number(average, 'f', 1) + QStringLiteral(" \u2605 (") + QString::number(count) + QLatin1Char(')');
}

QString clipDatePart(const std::optional<QString>& at) { return at && at->size() >= 10 ? at->left(10) : QString(); }

// Folds both Arabic-Indic and Persian digits to ASCII before parsing: "١٥٠٫٥٠" reaches
// poundsToMinor as "150.50".
std::optional<qint64> typedPoundsToMinor(const QString& text) {
    QString t = text;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) c = QChar('0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) c = QChar('0' + (u - 0x06F0));
        else if (u == 0x066B) c = QLatin1Char('.');
        else if (u == 0x066C || u == 0x060C) c = QLatin1Char(',');
    }
    return poundsToMinor(t, 9);
}

QString unreadableAmountText() {
    return tr2(QStringLiteral(u"اكتب المبلغ بالجنيه، مثل 150 أو 150.50."),
               QStringLiteral("Write the amount in pounds, like 150 or 150.50."));
}

// The check also guarantees that toLongLong below succeeds, so its result needs no flag.
QString minorToPoundsField(const std::optional<QString>& minor) {
    if (!minor || !isWholeMinor(*minor)) return {};
    const qint64 v = minor->toLongLong();
    if (v % 100 == 0) return QString::number(v / 100);
    return QString::number(v / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(int(v % 100), 2, 10, QLatin1Char('0'));
}

// Keeps the decimals even when they are zero: 1200 gives "12.00", where minorToPoundsField gives
// "12".
QString minorToPoundsWithCents(qint64 minor) {
    return QString::number(minor / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(int(minor % 100), 2, 10, QLatin1Char('0'));
}

const QStringList& creatorTopics() {
    static const QStringList topics{
        QStringLiteral("COOKING"), QStringLiteral("TIPS"),    QStringLiteral("SCENERY"), QStringLiteral("SPORTS"),
        QStringLiteral("FUNNY"),   QStringLiteral("EDUCATION"), QStringLiteral("LIFESTYLE"), QStringLiteral("FASHION"),
        QStringLiteral("TECH"),    QStringLiteral("TRAVEL"),  QStringLiteral("KIDS"),    QStringLiteral("OTHER")};
    return topics;
}

const QStringList& clipShapes() {
    static const QStringList shapes{QStringLiteral("VERTICAL"), QStringLiteral("HORIZONTAL"), QStringLiteral("SQUARE")};
    return shapes;
}
