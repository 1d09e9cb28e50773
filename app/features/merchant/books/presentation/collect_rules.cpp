/*
 * Turns records, typed text and channels into the words, colours and permissions that the
 * collection pages show. Its only shared state is two constant tables, so the functions can be
 * called in any order. Invoice label, tone, send and cancel all come from one table row, found by
 * one lookup; copying is decided apart from the table, by the link and the status. Instalment
 * statuses have their own table. A new status needs a row there, or it falls back to the
 * unknown-code behaviour of each function.
 */
#include "app/features/merchant/books/presentation/collect_rules.h"

#include <QDateTime>

#include <cmath>
#include <limits>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/l10n/counted_words.h"

namespace books {

namespace {

constexpr QRgb kCollectTeal = 0xFF4DD2B5;
constexpr QRgb kCollectAmber = 0xFFE59B47;
constexpr QRgb kCollectRed = 0xFFE26B6B;

// Both tables share this row. The send and cancel flags are read for invoices only, so instalment
// rows leave them false. A tone of 0 can stand for "none" because the real colours have a full
// alpha byte and are therefore never 0.
struct CollectStatusRow {
    const char* status;
    const char* en;
    const char* ar;
    QRgb tone;  // 0: none
    bool send;
    bool cancel;
};

// Codes are matched exactly, case included. The flags differ by small steps: SENT can be sent
// again and cancelled, VIEWED can only be cancelled, and SEND_FAILED can be sent again but not
// cancelled.
const CollectStatusRow kInvoiceStatuses[] = {
    {"DRAFT", "Draft", "مسوّدة", 0, true, true},
    {"SENT", "Sent", "أُرسلت", kCollectAmber, true, true},
    {"VIEWED", "Opened", "فتحها العميل", kCollectAmber, false, true},
    {"PAID", "Paid", "مدفوعة", kCollectTeal, false, false},
    {"CANCELLED", "Cancelled", "ملغاة", kCollectRed, false, false},
    {"EXPIRED", "Expired", "انتهت مدّتها", kCollectRed, false, false},
    {"SEND_FAILED", "Send failed", "فشل الإرسال", kCollectRed, true, false},
    {"UNDER_REVIEW", "Under review", "قيد المراجعة", kCollectAmber, false, false},
};

// Returns a pointer into the constant table, so it stays valid for good and nobody frees it. It is
// null for a code without a row, which each caller has to check.
const CollectStatusRow* invoiceStatusRow(const QString& status) {
    for (const CollectStatusRow& r : kInvoiceStatuses) {
        if (status == QLatin1String(r.status)) return &r;
    }
    return nullptr;
}

const CollectStatusRow kInstalmentStatuses[] = {
    {"PENDING", "Upcoming", "لم يحن بعد", 0, false, false},
    {"SENT", "Reminded", "أُرسل تذكيره", 0, false, false},
    {"PAID", "Collected", "محصَّل", kCollectTeal, false, false},
    {"SKIPPED", "Skipped", "متجاوَز", 0xFF8C95A7, false, false},
    {"OVERDUE", "Overdue", "متأخّر", kCollectAmber, false, false},
};

}  // namespace

// Commas are dropped wherever they stand, not only between thousands: " 1,250.5 " becomes
// "1250.5", and "12,5" becomes "125", not twelve and a half.
std::optional<qint64> typedAmountMinor(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) return std::nullopt;
    for (QChar ch : t) {
        // A sign, an exponent, an inner space or an Arabic-Indic digit ends here. A second "."
        // passes this loop and is left to the parser.
        if (ch != u'.' && (ch < u'0' || ch > u'9')) return std::nullopt;
    }
    const std::optional<MinorUnits> minor = parseMajorToMinorUnits(t);
    if (!minor) return std::nullopt;
    // The whole part is read as a 64-bit number, and so is the result: nothing wraps.
    const MinorUnits limit = std::numeric_limits<qint64>::max();
    // Compared in the wide type before it is narrowed. Only the upper bound needs a check, since
    // no minus sign gets past the filter above.
    if (*minor > limit) return std::nullopt;
    return minor->convert_to<qint64>();
}

// When this is true the amount is present, so a caller may dereference it without a test of its
// own. Spaces around the description don't count: " ab " has 2 characters and is refused, as is an
// amount of 0.
bool collectInputAcceptable(const QString& description, const std::optional<qint64>& amountMinor) {
    return description.trimmed().size() >= 3 && amountMinor && *amountMinor >= 1;
}

QString collectInputRefusedText() { return tr2(QStringLiteral("اكتب وصفًا ومبلغًا صحيحًا."), QStringLiteral("Enter a description and a valid amount.")); }

QString collectSaveFailedText() { return tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")); }

std::optional<QString> optionalField(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

bool isKnownInvoiceStatus(const QString& status) { return invoiceStatusRow(status) != nullptr; }

QString invoiceStatusLabel(const QString& status) {
    const CollectStatusRow* r = invoiceStatusRow(status);
    // A code from a newer server is not shown raw: the merchant reads words.
    if (!r) return tr2(QStringLiteral("حالة غير معروفة"), QStringLiteral("Unknown status"));
    return tr2(QString::fromUtf8(r->ar), QString::fromLatin1(r->en));
}

// None has two causes, an unknown code or a known row whose tone is 0, such as DRAFT.
std::optional<QColor> invoiceStatusTone(const QString& status) {
    const CollectStatusRow* r = invoiceStatusRow(status);
    if (!r || !r->tone) return std::nullopt;
    return QColor::fromRgba(r->tone);
}

// An unknown status gets neither send nor cancel, but can still be copied when it has a share
// link, because copying excludes just the two statuses named here. A PAID invoice with a link
// likewise offers copy alone.
InvoiceActions invoiceActions(const MerchantInvoice& invoice) {
    const CollectStatusRow* r = invoiceStatusRow(invoice.status);
    InvoiceActions a;
    a.send = r && r->send;
    a.cancel = r && r->cancel;
    a.copy = invoice.shareLink().has_value() && invoice.status != u"CANCELLED" && invoice.status != u"EXPIRED";
    return a;
}

QString invoiceStatusLine(const MerchantInvoice& invoice) {
    QString line = invoiceStatusLabel(invoice.status);
    // The name is isolated so that its writing direction can't reorder the status and the dot
    // beside it.
    if (invoice.buyerName) line += QStringLiteral(" · ") + bidi::isolate(*invoice.buyerName);
    return line;
}

QString channelTitle(SendChannel c) {
    switch (c) {
    case SendChannel::manual: return tr2(QStringLiteral("أُبلغه بنفسي"), QStringLiteral("I will tell them myself"));
    case SendChannel::whatsappMerchant: return tr2(QStringLiteral("واتساب من هاتفي"), QStringLiteral("WhatsApp from my phone"));
    case SendChannel::whatsappCorvel: return tr2(QStringLiteral("واتساب من CorvelPay"), QStringLiteral("WhatsApp from Corvel"));
    // The last channel leaves the switch for the return below, so the function returns a value on
    // every path.
    case SendChannel::smsCorvel: break;
    }
    return tr2(QStringLiteral("رسالة نصّية من CorvelPay"), QStringLiteral("SMS from Corvel"));
}

QString invoiceSentWords(SendChannel c) {
    const QString copied = tr2(QStringLiteral("نُسخ رابط الفاتورة"), QStringLiteral("Invoice link copied"));
    // From the merchant's own phone the link is what he sends; by Corvel it has already gone.
    if (c == SendChannel::manual || c == SendChannel::whatsappMerchant) return copied;
    return tr2(QStringLiteral("أُرسلت الفاتورة إلى عميلك عبر «%1». "), QStringLiteral("The invoice was sent to your customer by «%1». ")).arg(channelTitle(c)) +
           copied;
}

QString channelCreditLine(SendChannel c) {
    const int n = sendChannelCredits(c);
    if (n == 0) return tr2(QStringLiteral("بلا رصيد"), QStringLiteral("Free"));
    return tr2(QStringLiteral("يخصم ") + QString::number(n) + QStringLiteral(" من رصيد الرسائل"),
               QStringLiteral("Uses ") + QString::number(n) + QStringLiteral(" message credits"));
}

QString channelIcon(SendChannel c) {
    switch (c) {
    case SendChannel::manual: return QStringLiteral("record_voice_over");
    case SendChannel::whatsappMerchant: return QStringLiteral("share");
    case SendChannel::whatsappCorvel: return QStringLiteral("chat_bubble_outline");
    case SendChannel::smsCorvel: break;
    }
    return QStringLiteral("sms");
}

QString creditsLine(qint64 balance) {
    return tr2(QStringLiteral("رصيد الرسائل: "), QStringLiteral("Message credits: ")) + bidi::ltr(QString::number(balance));
}

// Unlike an invoice status, an unknown code is returned as it came.
QString instalmentStatusLabel(const QString& status) {
    for (const CollectStatusRow& r : kInstalmentStatuses) {
        if (status == QLatin1String(r.status)) return tr2(QString::fromUtf8(r.ar), QString::fromLatin1(r.en));
    }
    return status;
}

std::optional<QColor> instalmentTone(const QString& status) {
    for (const CollectStatusRow& r : kInstalmentStatuses) {
        if (status == QLatin1String(r.status) && r.tone) return QColor::fromRgba(r.tone);
    }
    return std::nullopt;
}

// The status is always there, the other parts only when they have something to say. With no due
// date, status SENT and 2 reminders, the line is "Reminded · 2 reminders".
QString instalmentSecondLine(const InstalmentRow& row) {
    QStringList parts;
    if (row.dueDate) parts << tr2(QStringLiteral("يستحقّ "), QStringLiteral("Due ")) + bidi::ltr(*row.dueDate);
    parts << instalmentStatusLabel(row.status);
    if (row.reminderCount > 0) {
        parts << tr2(QString::number(row.reminderCount) + QStringLiteral(" تذكير"), QString::number(row.reminderCount) + QStringLiteral(" reminders"));
    }
    return parts.join(QStringLiteral(" · "));
}

QString planCustomer(const InstalmentPlanDetail& plan) {
    if (plan.buyerName) return *plan.buyerName;
    if (plan.buyerPhone) return bidi::ltr(*plan.buyerPhone);
    return QStringLiteral("—");
}

QString planTitle(const InstalmentPlanDetail& plan) {
    return plan.description.isEmpty() ? tr2(QStringLiteral("خطة الأقساط"), QStringLiteral("Instalment plan")) : plan.description;
}

// 2592000 seconds are 30 days of 24 hours. This counts elapsed time, not calendar days, so a clock
// change in between can move the result by a day when the sheet is opened near midnight.
QDate planDefaultFirstDue(const QDateTime& opened) { return opened.addSecs(2592000).date(); }

QDate planPickerFirst(const QDateTime& now) { return now.addDays(-1).date(); }

// 1095 days are three times 365, counted from the moment given.
QDate planPickerLast(const QDateTime& now) { return now.addDays(1095).date(); }

QString planDayText(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// Rounding comes before the wording is picked, so 1.4 is worded as 1 day and 1.5 as 2.
QString averageDelayText(double days) {
    const qint64 n = qint64(std::round(days));  // halves away from zero
    return countedWords(n, CountedNoun::day);
}

QString clientSheetTitleFallback() { return tr2(QStringLiteral("عميل"), QStringLiteral("Customer")); }

QColor labelColor(const ClientLabel& label) { return QColor::fromRgba(label.colorValue()); }

}  // namespace books
