/*
 * Stateless helpers turn quote, service and deliverable records, typed form text and caught
 * exceptions into display text, tones or checked drafts. Label functions look a status up in one
 * of two tables, and the line builders join those labels with dates and counts. The check
 * functions stop at their first failing field and return either a draft or the message to show, so
 * a caller has to test which one the variant holds. The error functions try codes with their own
 * wording first, then the server refusal texts where they use them, then a general failure text.
 * The caller passes in the clock, and a returned string keeps its language, so a language switch
 * needs a new call.
 */
#include "app/features/freelance/domain/freelance_rules.h"

#include <QRegularExpression>

#include "app/core/contracts/public_account_id.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/core/l10n/counted_words.h"

namespace freelance {

namespace {

// The wire value is compared as Latin-1 and has to stay ASCII; both labels are decoded as UTF-8,
// which the Arabic needs.
struct FreelanceLabelRow {
    const char* wire;
    const char* en;
    const char* ar;
};

// A status added here needs a row in kFreelancerLabels too, otherwise one side reads the raw wire
// value.
constexpr FreelanceLabelRow kClientLabels[] = {
    {"DRAFT", "Draft", "مسوّدة"},
    {"SENT", "Waiting for you", "بانتظار ردّك"},
    {"VIEWED", "Opened", "فتحتَه"},
    {"ACCEPTED", "Accepted", "قبلتَه"},
    {"REJECTED", "Rejected", "رفضتَه"},
    {"EXPIRED", "Expired", "انتهت مدّته"},
    {"NEEDS_REVISION", "Revision asked", "طلبتَ تعديلًا"},
    {"CONVERTED", "Became a contract", "صار عقدًا"},
};

// The client's labels speak to the client ("Waiting for you"); the sender reads the same
// statuses from the other side.
constexpr FreelanceLabelRow kFreelancerLabels[] = {
    {"DRAFT", "Draft", "مسوّدة"},
    {"SENT", "Sent", "أُرسل"},
    {"VIEWED", "Opened by the client", "فتحه العميل"},
    {"ACCEPTED", "Accepted by the client", "قبله العميل"},
    {"REJECTED", "Rejected by the client", "رفضه العميل"},
    {"EXPIRED", "Expired", "انتهت مدّته"},
    {"NEEDS_REVISION", "The client asked for a revision", "طلب العميل تعديلًا"},
    {"CONVERTED", "Became a contract", "صار عقدًا"},
};

// Taking the array by reference lets N follow the table, so rows can be added without keeping a
// count. The match is case-sensitive: "SENT" finds its row, while "sent" or a status unknown here
// comes back as it was received.
template <std::size_t N>
QString freelanceLabelIn(const FreelanceLabelRow (&rows)[N], const std::optional<QString>& status) {
    if (!status) return QString();
    for (const FreelanceLabelRow& r : rows)
        if (*status == QLatin1String(r.wire)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    return *status;
}

// The language code passed to ServerRefusals; whatever is not English counts as Arabic.
QString freelanceLanguage() { return RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

// Shared by the price and duration checks of both service forms and by the amount check of a
// quote.
QString freelanceInvalidAmountText() {
    return tr2(QStringLiteral("اكتب وصفًا ومبلغًا صحيحًا."), QStringLiteral("Enter a description and a valid amount."));
}

QString freelanceNoNameText() { return tr2(QStringLiteral("اكتب اسمًا للخدمة."), QStringLiteral("Give the service a name.")); }

// A whole number of days as typed: ASCII digits with an optional sign.
std::optional<qint64> freelanceTypedWhole(const QString& text) {
    // Nine digits at most keep the value far inside qint64, so the conversion below cannot
    // overflow. The pattern is anchored at both ends, so "12 days" and "1.5" are refused whole
    // instead of being read as 12 or 1. A minus sign passes here, and callers reject negative
    // values themselves.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,9}")));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}

}  // namespace

QString quoteStatusLabel(const std::optional<QString>& status) { return freelanceLabelIn(kClientLabels, status); }
QString freelancerQuoteStatusLabel(const std::optional<QString>& status) { return freelanceLabelIn(kFreelancerLabels, status); }

// "2031-04-09T22:30:00Z" gives "2031-04-09". This cuts text and converts no time zone, so the day
// is the one written in the string; a string without a "T" comes back whole.
QString datePart(const QString& isoDateTime) { return isoDateTime.section(QLatin1Char('T'), 0, 0); }

// A missing status compares unequal to both values, so such a quote is not answerable.
bool isAnswerable(const FreelancerQuote& q) { return q.status == QStringLiteral("SENT") || q.status == QStringLiteral("VIEWED"); }

// The comparison is exact, unlike freelancerQuoteTone, which upper-cases first. SENT and VIEWED
// share the warning tone because both still wait for the client, the same pair that isAnswerable
// accepts. A missing status becomes the empty text and ends up muted with DRAFT, NEEDS_REVISION
// and CONVERTED.
FreelanceTone clientQuoteTone(const std::optional<QString>& status) {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("ACCEPTED")) return FreelanceTone::success;
    if (s == QLatin1String("REJECTED") || s == QLatin1String("EXPIRED")) return FreelanceTone::danger;
    if (s == QLatin1String("SENT") || s == QLatin1String("VIEWED")) return FreelanceTone::warning;
    return FreelanceTone::muted;
}

QString clientQuoteMetaLine(const FreelancerQuote& q) {
    QStringList parts;
    parts << quoteStatusLabel(q.status);
    if (q.negotiable) parts << tr2(QStringLiteral("قابل للتفاوض"), QStringLiteral("Negotiable"));
    // The date is marked left-to-right so that its digits and hyphens keep their order inside an
    // Arabic line. A sent, negotiable quote reads in English "Waiting for you · Negotiable · Valid
    // until 2031-04-09".
    if (q.validityEndsAt) parts << tr2(QStringLiteral("صالح حتى "), QStringLiteral("Valid until ")) + bidi::ltr(datePart(*q.validityEndsAt));
    return parts.join(QStringLiteral(" · "));
}

// Both conditions matter: an accepted quote that already has a contract must not offer to open a
// second one.
bool offersOpenDealNow(const FreelancerQuote& q) { return !q.hasContract() && q.status == QStringLiteral("ACCEPTED"); }

// This only supplies text and blocks nothing; the general warning even tells the client that
// accepting is still possible.
std::optional<QString> eligibilityWarning(const QuoteEligibility& e) {
    if (e.eligible) return std::nullopt;
    const QString r = e.reason.value_or(QString());
    if (r == QLatin1String("aml_frozen"))
        return tr2(QStringLiteral("حسابك موقوف مؤقّتًا — راجعنا قبل المتابعة."), QStringLiteral("Your account is on hold — contact us before continuing."));
    // A prefix match, so a reason that carries more after "kyc_level" gets the same advice;
    // "aml_frozen" above has to match in full.
    if (r.startsWith(QLatin1String("kyc_level")))
        return tr2(QStringLiteral("أكمل توثيق حسابك قبل أن تصل خطوة حجز المال."),
                   QStringLiteral("Complete your verification before the money-holding step."));
    return tr2(QStringLiteral("حسابك لا يستطيع تمويل عقدٍ الآن — يمكنك القبول، لكن الخطوة التالية ستقف."),
               QStringLiteral("Your account cannot fund a contract right now — you may accept, but the next step will stop."));
}

bool quoteExpired(const FreelancerQuote& q, const QDateTime& now) {
    if (!q.validityEndsAt) return false;
    // An end that cannot be parsed counts as not expired, which leaves the quote open on this
    // side. The comparison is between instants, so `now` may be in another time zone, and it is
    // strict: at the exact end moment the quote has not expired yet.
    const QDateTime ends = QDateTime::fromString(*q.validityEndsAt, Qt::ISODateWithMs);
    return ends.isValid() && ends < now;
}

// Without an end date the text falls back to the undated wording that answerErrorText also uses
// for "QUOTE_EXPIRED".
QString quoteExpiredText(const FreelancerQuote& q) {
    if (!q.validityEndsAt) return tr2(QStringLiteral("انتهت صلاحية هذا العرض ولم يعد قبوله ممكنًا."), QStringLiteral("This offer has expired and can no longer be accepted."));
    const QString day = bidi::ltr(datePart(*q.validityEndsAt));
    return tr2(QStringLiteral("انتهت صلاحية هذا العرض في ") + day + QStringLiteral(" ولم يعد قبوله ممكنًا."),
               QStringLiteral("This offer expired on ") + day + QStringLiteral(" and can no longer be accepted."));
}

QString answerErrorText(const FreelancerException& e) {
    if (e.code() == QLatin1String("QUOTE_EXPIRED"))
        return tr2(QStringLiteral("انتهت صلاحية هذا العرض ولم يعد قبوله ممكنًا."), QStringLiteral("This offer has expired and can no longer be accepted."));
    // Matching by contains covers codes that wrap this word in a longer name. Both special cases
    // come before the ServerRefusals lookup, so their wording wins over any text found there.
    if (e.code().contains(QLatin1String("INVALID_TRANSITION")))
        return tr2(QStringLiteral("لم يعد هذا العرض مفتوحًا."), QStringLiteral("This quote is no longer open."));
    return ServerRefusals::forError(e, freelanceLanguage()).value_or(saveFailedText());
}

// Differs from answerErrorText in its last resort: "Could not complete" here, "Could not save"
// there.
QString openDealErrorText(std::exception_ptr e) {
    return ServerRefusals::forError(e, freelanceLanguage())
        .value_or(tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Could not complete. Try again.")));
}

// VIEWED gets no tone here, although clientQuoteTone marks it as a warning: for the sender only
// SENT stands out as waiting.
FreelanceTone freelancerQuoteTone(const std::optional<QString>& status) {
    const QString s = status.value_or(QString()).toUpper();
    if (s == QLatin1String("ACCEPTED")) return FreelanceTone::success;
    if (s == QLatin1String("REJECTED") || s == QLatin1String("EXPIRED")) return FreelanceTone::danger;
    if (s == QLatin1String("SENT")) return FreelanceTone::warning;
    return FreelanceTone::none;
}

QString freelancerQuoteSubtitle(const FreelancerQuote& q) {
    QStringList parts;
    // A missing status adds no part, so the line does not begin with a separator; with nothing to
    // say it is empty.
    if (q.status) parts << freelancerQuoteStatusLabel(q.status);
    if (q.hasContract()) parts << tr2(QStringLiteral("صار عقدًا"), QStringLiteral("Became a contract"));
    if (q.negotiable) parts << tr2(QStringLiteral("قابل للتفاوض"), QStringLiteral("Negotiable"));
    return parts.join(QStringLiteral(" · "));
}

// The conditional operator binds last, so the whole "has a status and it is ACTIVE" test selects
// the tone; a service without a status is muted.
FreelanceTone serviceTone(const std::optional<QString>& status) {
    return status && status->toUpper() == QLatin1String("ACTIVE") ? FreelanceTone::none : FreelanceTone::muted;
}

QString serviceSubtitle(const FreelancerService& s) {
    QStringList parts;
    if (s.description && !s.description->isEmpty()) parts << *s.description;
    // Tests whether a duration is present, not its value, so a stored 0 days is still shown.
    if (s.estDurationDays) parts << countedWords(*s.estDurationDays, CountedNoun::day);
    return parts.join(QStringLiteral(" · "));
}

QString dealWorkKindLabel(const QString& kind) {
    if (kind == QLatin1String("LINK")) return tr2(QStringLiteral("رابط"), QStringLiteral("Link"));
    if (kind == QLatin1String("FILE")) return tr2(QStringLiteral("ملف"), QStringLiteral("File"));
    if (kind == QLatin1String("IMAGE")) return tr2(QStringLiteral("صورة"), QStringLiteral("Image"));
    if (kind == QLatin1String("REEL")) return tr2(QStringLiteral("مقطع"), QStringLiteral("Reel"));
    // Any kind not matched above, "NOTE" or an unknown one, reads as a note instead of leaving the
    // label blank.
    return tr2(QStringLiteral("ملاحظة"), QStringLiteral("Note"));
}

// The emptiness test keeps a blank user id from matching a deliverable whose submitter is blank as
// well.
bool isMine(const Deliverable& d, const std::optional<QString>& userId) { return userId && !userId->isEmpty() && d.submittedBy == *userId; }

// The caller works out `mine`, normally with isMine, because the record alone does not tell who is
// looking. Milestone and date are left out when absent, while kind and deliverer always appear.
QString deliverableMetaLine(const Deliverable& d, bool mine) {
    QStringList parts;
    parts << dealWorkKindLabel(d.kind);
    if (d.milestoneNum) parts << tr2(QStringLiteral("المرحلة "), QStringLiteral("Milestone ")) + bidi::ltr(QString::number(*d.milestoneNum));
    parts << (mine ? tr2(QStringLiteral("سلّمته أنت"), QStringLiteral("Delivered by you"))
                   : tr2(QStringLiteral("سلّمه الطرف الآخر"), QStringLiteral("Delivered by the other party")));
    if (d.createdAt) parts << bidi::ltr(datePart(*d.createdAt));
    return parts.join(QStringLiteral(" · "));
}

std::optional<std::pair<QString, FreelanceTone>> revisionLine(const Deliverable& d) {
    if (d.revisionCount <= 0) return std::nullopt;
    // Each arg call fills the lowest-numbered placeholder left, so the order of the two calls has
    // to follow %1 and %2. Three requests with one open give "Change requests: 3 · open: 1" in the
    // warning tone; with none open the line stays but turns muted.
    const QString text = tr2(QStringLiteral("طلبات التعديل: %1 · المفتوح منها: %2"), QStringLiteral("Change requests: %1 · open: %2"))
                             .arg(d.revisionCount)
                             .arg(d.openRevisionCount);
    return std::pair{text, d.openRevisionCount > 0 ? FreelanceTone::warning : FreelanceTone::muted};
}

// Rethrowing is how the type behind an exception_ptr is found. A null pointer throws nothing and
// falls through to the general text, as do other exception types and other codes, so callers need
// no handling of their own.
QString dealWorkErrorText(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const FreelanceDealException& x) {
        if (x.code() == QLatin1String("FREELANCER_NOT_FOUND") || x.code() == QLatin1String("not_found"))
            return tr2(QStringLiteral("هذه الصفقة ليست صفقة عمل حرّ."), QStringLiteral("This deal is not a freelance deal."));
        if (x.code() == QLatin1String("FREELANCER_FORBIDDEN"))
            return tr2(QStringLiteral("لست طرفًا في هذه الصفقة."), QStringLiteral("You are not a party to this deal."));
    } catch (...) {
    }
    return tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Could not complete. Try again."));
}

QStringList listFromTextForTest(const QString& text) {
    // U+060C is the Arabic comma, so lists typed on either keyboard split alike.
    static const QRegularExpression separators(QStringLiteral("[,\\x{060C}\\n]"));
    QStringList out;
    for (const QString& piece : text.split(separators)) {
        const QString t = piece.trimmed();
        // The case-sensitive test keeps "Logo" and "logo" as two entries. "Logo, web,,Logo"
        // becomes "Logo" and "web": the empty piece and the repeat are dropped.
        if (!t.isEmpty() && !out.contains(t, Qt::CaseSensitive)) out << t;
    }
    return out;
}

QString majorFromMinorForTest(const QString& minor) {
    const std::optional<MinorUnits> n = parseDecimalInteger(minor.trimmed());
    // Text that is not an integer leaves the form field empty instead of showing a made-up price.
    if (!n) return QString();
    const MinorUnits pounds = *n / 100;  // cut towards zero
    MinorUnits cents = *n % 100;
    // The remainder takes the sign of the amount, and the whole part already carries it: -15050
    // splits into -150 and -50 and has to print as "-150.50".
    if (cents < 0) cents = -cents;
    const QString whole = QString::fromStdString(pounds.str());
    if (cents == 0) return whole;
    // Width 2 with a zero fill keeps the leading zero: 15005 gives "150.05", not "150.5", which
    // would read as fifty.
    return whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents.convert_to<int>(), 2, 10, QLatin1Char('0'));
}

// Fields are checked in the order name, price, days, so the user sees one message at a time.
// Price, days and description are optional and stay unset when blank; text that is present but
// malformed is an error, not a blank.
std::variant<ServiceDraft, QString> checkNewService(const QString& name, const QString& description, const QString& price,
                                                    const QString& days, bool listed) {
    ServiceDraft d;
    d.name = name.trimmed();
    if (d.name.isEmpty()) return freelanceNoNameText();
    if (const QString p = price.trimmed(); !p.isEmpty()) {
        d.priceMinor = poundsToMinor(p);
        if (!d.priceMinor) return freelanceInvalidAmountText();
    }
    if (const QString t = days.trimmed(); !t.isEmpty()) {
        d.estDurationDays = freelanceTypedWhole(t);
        // Zero days pass; only text that is no whole number and negative values are refused.
        if (!d.estDurationDays || *d.estDurationDays < 0) return freelanceInvalidAmountText();
    }
    if (const QString desc = description.trimmed(); !desc.isEmpty()) d.description = desc;
    d.active = listed;
    return d;
}

ServiceEditForm ServiceEditForm::of(const FreelancerService& s) {
    ServiceEditForm f;
    f.name = s.name.value_or(QString());
    f.description = s.description.value_or(QString());
    f.price = s.priceMinor ? majorFromMinorForTest(*s.priceMinor) : QString();
    f.days = s.estDurationDays ? QString::number(*s.estDurationDays) : QString();
    // Only PAUSED starts with the switch off; DRAFT, an unknown status and a missing one start
    // with it on. checkServiceEdit calls this function again to learn the starting position, so
    // both readings stay in step.
    f.active = s.status.value_or(QStringLiteral("ACTIVE")).toUpper() != QLatin1String("PAUSED");
    return f;
}

// All fields are validated before any is compared, so a bad price is reported even when another
// field has changed. ServiceEdit then carries only the differences, and an unset member means
// "leave as it is".
std::variant<ServiceEdit, QString> checkServiceEdit(const FreelancerService& s, const ServiceEditForm& form) {
    const QString name = form.name.trimmed();
    if (name.isEmpty()) return freelanceNoNameText();
    std::optional<qint64> price;
    if (const QString p = form.price.trimmed(); !p.isEmpty()) {
        price = poundsToMinor(p);
        if (!price) return freelanceInvalidAmountText();
    }
    std::optional<qint64> days;
    if (const QString t = form.days.trimmed(); !t.isEmpty()) {
        days = freelanceTypedWhole(t);
        // A negative duration is refused here as in the new-service sheet.
        if (!days || *days < 0) return freelanceInvalidAmountText();
    }
    ServiceEdit e;
    if (name != s.name.value_or(QString())) e.name = name;
    // Clearing the description is a change and is sent as empty text. Clearing price or days
    // leaves their optionals unset, so the stored values stay.
    if (const QString desc = form.description.trimmed(); desc != s.description.value_or(QString())) e.description = desc;
    // The stored price is a string of minor units, so the typed one is compared in that form:
    // "150" becomes 15000 and equals a stored "15000", which is no change.
    if (price && QString::number(*price) != s.priceMinor.value_or(QString())) e.priceMinor = price;
    if (days && days != s.estDurationDays) e.estDurationDays = days;
    if (form.active != ServiceEditForm::of(s).active) e.status = form.active ? QStringLiteral("ACTIVE") : QStringLiteral("PAUSED");
    if (e.isEmpty()) return tr2(QStringLiteral("لم تغيّر شيئًا."), QStringLiteral("You changed nothing."));
    return e;
}

std::variant<QuoteDraft, QString> checkNewQuote(const QString& client, const QString& title, const QString& description,
                                                const QString& amount, bool negotiable) {
    QuoteDraft d;
    // The draft takes the normalized account id, not the text as typed.
    const std::optional<QString> account = PublicAccountId::normalizeValid(client);
    if (!account)
        return tr2(QStringLiteral("اكتب رقم حساب صحيحًا: يبدأ بـ KX- وبعده ستّة رموز."),
                   QStringLiteral("Enter a valid account number: KX- followed by six characters."));
    d.clientPublicAccountId = *account;
    d.title = title.trimmed();
    if (d.title.isEmpty()) return tr2(QStringLiteral("اكتب عنوانًا للعرض."), QStringLiteral("Give the quote a title."));
    const std::optional<qint64> minor = poundsToMinor(amount);
    // A quote needs at least one minor unit, so "0" is refused here, while checkNewService sets no
    // such minimum for a price.
    if (!minor || *minor < 1) return freelanceInvalidAmountText();
    d.amountMinor = *minor;
    if (const QString desc = description.trimmed(); !desc.isEmpty()) d.description = desc;
    d.negotiable = negotiable;
    return d;
}

QString createQuoteErrorText(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const FreelancerException& x) {
        if (x.code() == QLatin1String("USER_NOT_FOUND"))
            return tr2(QStringLiteral("لا يوجد حساب بهذا الرقم."), QStringLiteral("No account has this number."));
        // The same code means something else in dealWorkErrorText, where it says that the user is
        // not a party to the deal.
        if (x.code() == QLatin1String("FREELANCER_FORBIDDEN"))
            return tr2(QStringLiteral("لا تستطيع أن ترسل عرضًا إلى حسابك أنت."), QStringLiteral("You cannot send a quote to your own account."));
        return ServerRefusals::text(x.code(), freelanceLanguage()).value_or(saveFailedText());
    } catch (...) {
    }
    // Reached by a null pointer and by exceptions other than FreelancerException; neither is
    // looked up in ServerRefusals.
    return saveFailedText();
}

QString saveFailedText() { return tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")); }
QString loadFailedText() { return tr2(QStringLiteral("تعذّر تحميل بياناتك"), QStringLiteral("Could not load your details")); }
QString quoteSentText() { return tr2(QStringLiteral("أُرسل العرض إلى العميل."), QStringLiteral("The quote was sent to the client.")); }
QString quoteDraftText() { return tr2(QStringLiteral("حُفظ العرض مسوّدة."), QStringLiteral("The quote was saved as a draft.")); }
// The text names the button by its label, so a renamed button needs both languages changed here.
QString quoteNotSentText() {
    return tr2(QStringLiteral("حُفظ العرض ولم يُرسَل. اضغط «أرسل العرض» مرّة أخرى."),
               QStringLiteral("The quote was saved but not sent. Press \"Send quote\" again."));
}

}  // namespace freelance
