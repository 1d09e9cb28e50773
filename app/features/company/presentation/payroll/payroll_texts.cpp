/*
 * Turns payroll codes, amounts, names and times into the words shown on screen, and typed text
 * into checked values. Labels are chosen by exact match on the server's status words, with a last
 * return that catches any status not listed. The two parsers, payrollInviteeOf() and
 * payrollBatchDraftOf(), return nullopt when the input cannot be used. Nothing here keeps state
 * between calls.
 */
#include "app/features/company/presentation/payroll/payroll_texts.h"

#include "app/core/di/error_report.h"
#include "app/core/l10n/plural_rules.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/company/presentation/company_texts.h"

// Codes with wording of their own are matched first, and every other code goes on to
// companySetupErrorText().
QString payrollErrorText(const QString& code) {
    if (code == u"USER_NOT_FOUND") return tr2(QStringLiteral("لم نجد مورّدًا بهذا الرقم"), QStringLiteral("No supplier found with this number"));
    if (code == u"INSUFFICIENT_CORPORATE_BALANCE")
        return tr2(QStringLiteral("رصيد الشركة لا يكفي لهذه الصفقة"), QStringLiteral("The company treasury is not enough for this deal"));
    if (code == u"INSUFFICIENT_PERMISSIONS" || code == u"CORPORATE_NOT_MEMBER" || code == u"FORBIDDEN")
        return tr2(QStringLiteral("دورك في الشركة لا يسمح بهذه الخطوة"), QStringLiteral("Your role in the company does not allow this step"));
    if (code == u"EMPLOYEE_LINK_INVALID_TRANSITION")
        return tr2(QStringLiteral("الحالة تغيّرت — حدّث الصفحة."), QStringLiteral("Something changed — refresh the page."));
    return companySetupErrorText(code);
}

// An error that carries a company code is an expected answer and is only put into words. One
// without a code is also reported, with `where` naming the action, and the user gets a general
// sentence. `where` is read as Latin-1, so keep it to plain ASCII.
QString payrollFailureText(std::exception_ptr error, const char* where) {
    const QString code = companyErrorCodeOf(error);
    if (!code.isEmpty()) return payrollErrorText(code);
    di::reportError(error, QString::fromLatin1(where));
    return tr2(QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through"));
}

QString payrollBatchStatusLabel(const QString& status) {
    if (status == u"DRAFT" || status == u"VALIDATING") return tr2(QStringLiteral("جاهز للصرف"), QStringLiteral("Ready to pay"));
    if (status == u"PENDING_DUAL_APPROVAL")
        return tr2(QStringLiteral("يحتاج موافقة زميل (مبلغ كبير)"), QStringLiteral("Needs a colleague's approval (large amount)"));
    if (status == u"PROCESSING") return tr2(QStringLiteral("قيد الصرف"), QStringLiteral("Being paid"));
    if (status == u"COMPLETED") return tr2(QStringLiteral("صُرف"), QStringLiteral("Paid"));
    if (status == u"PARTIAL_FAILURE") return tr2(QStringLiteral("صُرف جزئيًّا"), QStringLiteral("Partly paid"));
    // Also reached by a status this function does not know, so a new server status reads as not
    // paid until it is added above.
    return tr2(QStringLiteral("لم يُصرف"), QStringLiteral("Not paid"));
}

PayrollLabel payrollLinkLabel(const QString& status) {
    if (status == u"PENDING_CONSENT") return {tr2(QStringLiteral("بانتظار موافقته"), QStringLiteral("Waiting for his consent")), PayrollTone::waiting};
    if (status == u"ACTIVE") return {tr2(QStringLiteral("مربوط"), QStringLiteral("Linked")), PayrollTone::good};
    if (status == u"PAUSED") return {tr2(QStringLiteral("موقوف"), QStringLiteral("Paused")), PayrollTone::waiting};
    return {tr2(QStringLiteral("منتهٍ"), QStringLiteral("Ended")), PayrollTone::waiting};
}

// FAILED and REJECTED share their words but not their tone: only the first is marked bad. Labels
// given without a tone keep the default of PayrollLabel. CLAIMED is also the status that
// PayrollLineDelegate::hasReceipt() looks for.
PayrollLabel payrollLineLabel(const QString& status) {
    if (status == u"HELD" || status == u"PENDING_CLAIM" || status == u"PROCESSED")
        return {tr2(QStringLiteral("ينتظر استلامه"), QStringLiteral("Waiting for him"))};
    if (status == u"CLAIMED") return {tr2(QStringLiteral("استلمه"), QStringLiteral("Received")), PayrollTone::good};
    if (status == u"REVERSED") return {tr2(QStringLiteral("عاد للخزينة"), QStringLiteral("Returned to the treasury"))};
    if (status == u"FAILED" || status == u"INVALID") return {tr2(QStringLiteral("لم يُصرف"), QStringLiteral("Not paid")), PayrollTone::bad};
    if (status == u"REJECTED") return {tr2(QStringLiteral("لم يُصرف"), QStringLiteral("Not paid"))};
    return {tr2(QStringLiteral("لم يُصرف بعد"), QStringLiteral("Not paid yet"))};
}

// nullopt means the tone has no colour and the caller uses its normal text colour. The switch has
// no default, so the compiler can warn when a new tone is not handled.
std::optional<QColor> payrollToneColour(PayrollTone tone) {
    switch (tone) {
        case PayrollTone::good: return QColor::fromRgba(domain_look::kDone);
        case PayrollTone::waiting: return QColor::fromRgba(domain_look::kRequired);
        case PayrollTone::bad: return QColor(0xE5, 0x57, 0x5B);
        case PayrollTone::plain: break;
    }
    return std::nullopt;
}

// An empty string counts as missing, so an empty name with account "A-17" gives "A-17". With
// neither there is a dash, and callers never get an empty text.
QString payrollPersonName(const std::optional<QString>& displayName, const std::optional<QString>& publicAccountId) {
    if (displayName && !displayName->isEmpty()) return *displayName;
    if (publicAccountId && !publicAccountId->isEmpty()) return *publicAccountId;
    return QStringLiteral("—");
}

QString payrollReceivedText(qint64 claimed, qint64 total) {
    // The Arabic text has two numbers around a word in a right-to-left sentence, so it goes
    // through the bidi helper to keep them in order. In English, 3 and 10 give "3 of 10 received".
    return tr2(QStringLiteral("استلم ") + bidi::figuresAround(QString::number(claimed), QStringLiteral("من"), QString::number(total), Qt::RightToLeft),
               QStringLiteral("%1 of %2 received").arg(claimed).arg(total));
}

QString payrollHoursText(double hours) {
    const bool english = RuntimeLocalizations::isEnglish();
    // QString::number ignores the locale, so the figure has Latin digits and a decimal point in
    // Arabic too.
    const QString number = QString::number(hours, 'f', 1);
    // One decimal is always shown, so the number is a fraction to the plural rule.
    const bool one = pluralCategory(qint64(hours), 1, english) == PluralCategory::one;
    return number + QLatin1Char(' ') + (english ? QString::fromLatin1(one ? "hour" : "hours") : QStringLiteral("ساعة"));
}

std::optional<PayrollInvitee> payrollInviteeOf(const QString& typed) {
    QString who = typed.trimmed();
    who.remove(QLatin1Char(' '));
    // The length is checked after the spaces are gone: "12 3" becomes "123" and is refused. A
    // result has either phone or account filled, never both.
    if (who.size() < 4) return std::nullopt;
    PayrollInvitee out;
    // The same rule as a deal's supplier: an Egyptian mobile number, or anything after "+20".
    if (companyDealSupplierIsPhone(who)) out.phone = who;
    else out.account = who;
    return out;
}

// A blank amount leaves that employee out, but an unreadable one or one below 1 minor unit rejects
// the whole draft, so nobody is dropped unnoticed because of a typing error. For example, "500"
// and "" give a draft with one entry, while "500" and "0" give nullopt. At least one amount and a
// trimmed name of two characters are required.
std::optional<PayrollBatchDraft> payrollBatchDraftOf(const QString& name, const std::vector<std::pair<QString, QString>>& typed) {
    PayrollBatchDraft draft;
    draft.reference = name.trimmed();
    bool valid = true;
    for (const auto& [employeeId, text] : typed) {
        if (text.trimmed().isEmpty()) continue;
        const std::optional<qint64> minor = PayrollAmount::toMinor(text);
        if (!minor || *minor < 1) valid = false;
        else draft.amounts.emplace_back(employeeId, *minor);
    }
    if (!valid || draft.amounts.empty() || draft.reference.size() < 2) return std::nullopt;
    return draft;
}

// Gives a fixed form that does not depend on the language: 09:07 UTC on 28 October 2026, in a zone
// two hours ahead, reads "2026-10-28 11:07". The date is taken after the conversion, so it can
// differ from the UTC date near midnight. A missing or invalid time gives a dash.
QString payrollReceiptTime(const std::optional<QDateTime>& at, const QTimeZone& zone) {
    if (!at || !at->isValid()) return QStringLiteral("—");
    const QDateTime local = at->toTimeZone(zone);
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::number(d.year()) + u'-' + two(d.month()) + u'-' + two(d.day()) + u' ' + two(t.hour()) + u':' + two(t.minute());
}
