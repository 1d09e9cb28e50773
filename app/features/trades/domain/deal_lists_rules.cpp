/*
 * Turns deals, partner rows and invitation replies into the localized texts, filters and colours
 * the deals screens show. The functions keep no state between calls and pick Arabic or English
 * when called, so a language change shows up on the next call. The list path runs through
 * filtered, which asks matchesStage and matchesSide about each deal, and the card texts are then
 * built per deal. The invitation path starts at ShareInvitation::of, which relies on shareAmount
 * for both the deal amount and the cancellation fee. Unreadable input leads to a fallback text or
 * an empty optional.
 */
#include "app/features/trades/domain/deal_lists_rules.h"

#include <QLocale>
#include <QRegularExpression>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/contracts/contract_read.h"

namespace deal_lists {

namespace {
// The Arabic literals are UTF-8 bytes, so both texts go through fromUtf8 before tr2 receives them.
QString listsTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// The time is converted to the local zone before the date is taken: 23:30 UTC on 4 January is 5
// January in a UTC+2 zone. English then gives "Jan 5, 2025"; Arabic puts the day first, and
// QString::number keeps the digits Western.
QString listsDate(const QDateTime& t) {
    const QDate d = t.toLocalTime().date();
    if (RuntimeLocalizations::isEnglish())
        return QLocale(QLocale::English).monthName(d.month(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(d.day()) +
               QStringLiteral(", ") + QString::number(d.year());
    return QString::number(d.day()) + QLatin1Char(' ') + QLocale(QLocale::Arabic).monthName(d.month(), QLocale::ShortFormat) +
           QLatin1Char(' ') + QString::number(d.year());
}
}  // namespace

// Trimming and lower-casing make " Seller " count as seller. A missing role becomes empty text and
// so is not a seller.
bool isSeller(const Trade& t) { return t.myRole.value_or(QString()).trimmed().toLower() == QStringLiteral("seller"); }

bool matchesStage(const Trade& t, StageFilter stage) {
    switch (stage) {
    case StageFilter::none: return true;
    case StageFilter::needsAction: return t.needsAction();
    case StageFilter::inEscrow:
        return t.status == TradeStatus::fundedAwaitingCommitment || t.status == TradeStatus::active ||
               t.status == TradeStatus::inDelivery || t.status == TradeStatus::buyerConfirmed;
    case StageFilter::completed: return t.status == TradeStatus::completed;
    }
    // Reached only by a value outside the enumerators; such a filter hides nothing.
    return true;
}

bool matchesSide(const Trade& t, SideFilter side) {
    switch (side) {
    case SideFilter::all: return true;
    case SideFilter::sold: return isSeller(t);
    // Bought means "not seller", so a deal with a missing or unfamiliar role is listed on this
    // side.
    case SideFilter::bought: return !isSeller(t);
    }
    return true;
}

// A deal must pass both filters. The result holds copies in the input order, and none with all
// returns the whole list.
std::vector<Trade> filtered(const std::vector<Trade>& trades, StageFilter stage, SideFilter side) {
    std::vector<Trade> out;
    for (const Trade& t : trades)
        if (matchesStage(t, stage) && matchesSide(t, side)) out.push_back(t);
    return out;
}

StageFilter toggledStage(StageFilter current, StageFilter tapped) { return current == tapped ? StageFilter::none : tapped; }

QString statusLabel(TradeStatus s) {
    // There is no default label, so compilers that check enum switches can report a status added
    // later without a text here. Until it gets one, it shows the follow-up text below.
    switch (s) {
    case TradeStatus::pendingAcceptance: return listsTr("بانتظار القبول", "Awaiting acceptance");
    case TradeStatus::awaitingFunding: return listsTr("بانتظار الدفع", "Awaiting payment");
    case TradeStatus::fundedAwaitingCommitment: return listsTr("المبلغ محجوز", "Amount held");
    case TradeStatus::active: return listsTr("نشطة", "Active");
    case TradeStatus::inDelivery: return listsTr("جاري الفحص", "Under inspection");
    case TradeStatus::conditionProofSubmitted: return listsTr("إثبات الشرط", "Condition proof");
    case TradeStatus::buyerConfirmed: return listsTr("تم تأكيد المشتري", "Buyer confirmed");
    case TradeStatus::disputed: return listsTr("في نزاع", "In dispute");
    case TradeStatus::completed: return listsTr("مكتملة", "Completed");
    case TradeStatus::cancelled: return listsTr("ملغاة", "Cancelled");
    case TradeStatus::refunded: return listsTr("مستردة", "Refunded");
    case TradeStatus::expired: return listsTr("منتهية", "Expired");
    case TradeStatus::unknown: break;
    }
    return listsTr("قيد المتابعة", "Under follow-up");
}

QString cardStatusLabel(const Trade& t) {
    if (t.status == TradeStatus::disputed) {
        // The raw status is tested first because a decided dispute can still arrive with status
        // disputed; the seller must not be asked for a reply once it reads "Resolved".
        if (t.rawStatus == QStringLiteral("Resolved")) return listsTr("صدر قرار النزاع", "Dispute decided");
        if (isSeller(t) && t.disputeStatus.value_or(QString()).toUpper() == QStringLiteral("OPEN"))
            return listsTr("في نزاع — مطلوب ردّك", "In dispute — your reply is required");
    }
    return statusLabel(t.status);
}

QString roleLabel(const std::optional<QString>& role) {
    if (role == QStringLiteral("buyer")) return listsTr("مشتري", "Buyer");
    if (role == QStringLiteral("seller")) return listsTr("بائع", "Seller");
    return listsTr("طرف", "Party");
}

QString amountValue(const Trade& t) {
    const auto v = tryParseMinorUnits(json::Value(t.amountMinor.value_or(QString())));
    return v ? formatMinorUnits(*v) : QStringLiteral("—");
}

// Repeats the parse done in amountValue, so the currency name appears only beside a readable
// amount and the dash is paired with "Amount not set".
QString currencyLabel(const Trade& t) {
    if (!tryParseMinorUnits(json::Value(t.amountMinor.value_or(QString())))) return listsTr("مبلغ غير محدد", "Amount not set");
    return currencyFullName(t.currency);
}

// Falls from title to description to public number to a generic word. A title of spaces alone is
// passed over, while the number is tested only for emptiness and returned untrimmed.
QString headline(const Trade& t) {
    if (t.title && !t.title->trimmed().isEmpty()) return t.title->trimmed();
    if (!t.description.trimmed().isEmpty()) return t.description.trimmed();
    if (t.publicTradeNumber && !t.publicTradeNumber->isEmpty()) return *t.publicTradeNumber;
    return listsTr("صفقة", "Deal");
}

quint32 statusTone(TradeStatus s) {
    switch (s) {
    case TradeStatus::pendingAcceptance:
    case TradeStatus::awaitingFunding:
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted: return 0xFFE59B47;
    case TradeStatus::fundedAwaitingCommitment:
    case TradeStatus::buyerConfirmed: return 0xFFD4B074;
    case TradeStatus::active: return 0xFF6FA8E0;
    case TradeStatus::disputed: return 0xFFE26B6B;
    case TradeStatus::completed: return 0xFF4DD2B5;
    case TradeStatus::cancelled:
    case TradeStatus::refunded:
    case TradeStatus::expired: return 0xFF8C95A7;
    case TradeStatus::unknown: break;
    }
    return 0xFFA8B0C0;
}

QString partnerDisplayName(const TradePartnerDto& p) {
    if (p.name && !p.name->trimmed().isEmpty()) return p.name->trimmed();
    if (p.account && !p.account->isEmpty()) return *p.account;
    return listsTr("فارس", "Knight");
}

// Three completed deals, two sold to the user and none bought give "3 completed · sold to you 2 ·
// last Jan 5, 2025". Zero counts are left out, and so is the date when lastAt cannot be parsed.
QString partnerDetails(const TradePartnerDto& p) {
    QStringList parts{QString::number(p.completed) + listsTr(" صفقة مكتملة", " completed")};
    QStringList trade;
    if (p.theySold > 0) trade << listsTr("باعك ", "sold to you ") + QString::number(p.theySold);
    if (p.theyBought > 0) trade << listsTr("اشترى منك ", "bought from you ") + QString::number(p.theyBought);
    if (!trade.isEmpty()) parts << trade.join(QStringLiteral(" · "));
    const QDateTime last = QDateTime::fromString(p.lastAt, Qt::ISODateWithMs);
    if (last.isValid()) parts << listsTr("آخرها ", "last ") + listsDate(last);
    return parts.join(QStringLiteral(" · "));
}

// The account identifies the row when there is one; otherwise the key falls back to the displayed
// name, so renaming such a partner changes the key.
QString partnerRowKey(const TradePartnerDto& p) {
    return QStringLiteral("dealPartner_") + (p.account && !p.account->isEmpty() ? *p.account : partnerDisplayName(p));
}

bool isWellFormedShareToken(const QString& token) {
    // Built on the first call and reused. An empty token fails because at least one character is
    // required.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return re.match(token).hasMatch();
}

std::optional<QString> shareAmount(const QString& minor, const QString& currency) {
    if (minor.isEmpty() || minor == QStringLiteral("null")) return std::nullopt;
    const std::optional<MinorUnits> v = parseDecimalInteger(minor);
    if (!v || *v <= 0) return std::nullopt;
    // Division gives the whole part and the remainder is padded to two digits: 87505 becomes 875
    // and "05". Without the padding it would read "875.5". The check above keeps zero and negative
    // values away from the remainder.
    return QString::fromStdString(MinorUnits(*v / 100).str()) + QLatin1Char('.') +
           QStringLiteral("%1").arg(int(*v % 100), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') + displayCurrency(currency);
}

// Codes are compared exactly, case included; an unlisted one gets the general text at the end.
QString joinErrorMessage(const QString& code) {
    if (code == QStringLiteral("ACCOUNT_FROZEN")) return listsTr("حسابك موقوف حاليًا، تعذّر الانضمام.", "Your account is currently suspended, so you could not join.");
    if (code == QStringLiteral("TRADE_NOT_FOUND"))
        return listsTr("الصفقة غير موجودة أو انتهت صلاحيّة الرابط.", "The deal does not exist, or the link has expired.");
    if (code == QStringLiteral("VERSION_CONFLICT")) return listsTr("انضمّ طرفٌ آخر لهذه الصفقة بالفعل.", "Someone else has already joined this deal.");
    return listsTr("تعذّر الانضمام للصفقة.", "You could not be joined to the deal.");
}

ShareInvitation ShareInvitation::of(const json::Object& summary) {
    const json::Value& tv = summary.value(u"trade");
    // A summary whose trade is not an object is read as if the trade were empty, so an invitation
    // is still returned.
    const json::Object trade = tv.isObject() ? tv.toObject() : json::Object{};
    // Null turns into empty text, which lets the isEmpty tests below treat null and blank fields
    // alike.
    const auto text = [](const json::Value& v) { return v.isNull() ? QString() : ContractRead::strOf(v); };
    const QString title = text(summary.value(u"title")).trimmed();
    const QString description = text(trade.value(u"description")).trimmed();
    QString currency = text(trade.value(u"currency"));
    if (currency.isEmpty()) currency = QStringLiteral("EGP");
    ShareInvitation s;
    s.headline = title.isEmpty() ? description : title;
    // With no title the description has already become the headline, so it is left unset here to
    // avoid showing it twice.
    if (!title.isEmpty() && !description.isEmpty()) s.description = description;
    s.amount = shareAmount(text(trade.value(u"amount_minor")), currency).value_or(listsTr("غير محدد", "Not specified"));
    const QString role = text(summary.value(u"joiner_role"));
    if (role == QStringLiteral("BUYER")) s.role = listsTr("المشتري — أنت من سيدفع", "Buyer — you are the one who pays");
    else if (role == QStringLiteral("SELLER")) s.role = listsTr("البائع — أنت من سيسلّم", "Seller — you are the one who delivers");
    s.fee = shareAmount(text(summary.value(u"cancellation_fee_minor")), currency);
    const QString id = text(trade.value(u"id"));
    if (!id.isEmpty()) s.tradeId = id;
    return s;
}

}  // namespace deal_lists
