/*
 * Turns the codes of the treasury, approvals and reports into words in the user's language. Most
 * functions look a code up in a small table of their own and differ in what they do when it is not
 * there: show the code itself, use a general phrase, or, for refusals, ask for the server's text
 * before a general phrase. The language is looked up at the call and no text is kept here, so a
 * screen has to ask again after a language change.
 */
#include "app/features/company/presentation/treasury/treasury_texts.h"

#include <initializer_list>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/l10n/plural_rules.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/company/domain/approvals_records.h"
#include "app/features/company/domain/treasury_records.h"

namespace {

// English stands before Arabic here, while tr2 takes Arabic first; treasuryLookup puts them in the
// right order.
struct TreasuryTextRow {
    const char* code;
    const char* en;
    const char* ar;
};

// Compares whole codes, case included, and the first match wins. An unknown code gives nothing,
// which leaves the fallback to the caller. The rows are read during the call and the result owns
// its text, so temporary tables are fine.
std::optional<QString> treasuryLookup(std::initializer_list<TreasuryTextRow> rows, const QString& code) {
    for (const TreasuryTextRow& r : rows)
        if (code == QLatin1StringView(r.code)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    return std::nullopt;
}

// The fallback of the refusal texts, used once their own tables have no row: the server's text for
// this code in the current language if there is one, otherwise the general pair given.
QString treasuryServerTextOr(const QString& code, const QString& ar, const QString& en) {
    if (auto server = ServerRefusals::text(code, RuntimeLocalizations::localeCode())) return *server;
    return tr2(ar, en);
}

}  // namespace

// A request still marked PENDING is judged by the given moment: once it no longer awaits a
// decision it reads "Lapsed", the same words as EXPIRED, even though its status has not changed. A
// status outside the table is shown as it came.
QString companyApprovalStateLabel(const DualApprovalRequest& r, const QDateTime& moment) {
    if (r.status == QStringLiteral("PENDING")) {
        return r.awaitsDecisionAt(moment) ? tr2(QStringLiteral("بانتظار القرار"), QStringLiteral("Awaiting a decision"))
                                          : tr2(QStringLiteral("انتهت مهلته"), QStringLiteral("Lapsed"));
    }
    // Must stand before the lookup, which reads the status. A missing status does not equal
    // PENDING, so it passes the test above and ends here as a dash.
    if (!r.status) return QStringLiteral("—");
    return treasuryLookup({{"APPROVED", "Fully approved", "اكتملت الموافقة"},
                           {"REJECTED", "Rejected", "مرفوض"},
                           {"EXECUTED", "Carried out", "نُفِّذ"},
                           {"EXPIRED", "Lapsed", "انتهت مهلته"}},
                          *r.status)
        .value_or(*r.status);
}

// No type gives no label, so the caller can tell it from an unknown type, which gets a general
// phrase and not its raw code.
std::optional<QString> companyOperationLabel(const std::optional<QString>& type) {
    if (!type) return std::nullopt;
    return treasuryLookup({{"TRADE_CREATE", "Pay a deal from the treasury", "دفع صفقة من رصيد الشركة"},
                           {"BULK_PAYOUT", "Bulk payout", "صرفٌ جماعيّ"},
                           {"VIBAN_TRANSFER", "Transfer to the bank account", "تحويل إلى الحساب البنكيّ"},
                           {"EXTERNAL_SETTLEMENT", "Settlement to an outside party", "تسوية إلى جهة خارجية"},
                           {"MEMBER_REMOVE", "Remove a member", "إزالة عضو"},
                           {"API_KEY_CREATE", "Create an access key", "إنشاء مفتاح وصول"},
                           {"RISK_ADJUST", "Change risk limits", "تعديل حدود المخاطر"},
                           {"ACCOUNT_CLOSE", "Close the company account", "إغلاق حساب الشركة"}},
                          *type)
        .value_or(tr2(QStringLiteral("عملية تحتاج موافقة"), QStringLiteral("An operation awaiting approval")));
}

QString companyApprovalGenericFailure() { return tr2(QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through")); }

QString companyApprovalErrorText(const QString& code) {
    // Two codes below mean the same to the reader, so they share these words.
    const char* gone = "This request is no longer awaiting a decision.";
    const char* goneAr = "هذا الطلب لم يعد ينتظر قرارًا.";
    // The app's own words come first: for these codes a server text is not looked up.
    if (auto own = treasuryLookup(
            {{"SELF_APPROVAL_FORBIDDEN", "Whoever made a request cannot approve it — another member must.",
              "صاحب الطلب لا يوافق على طلبه — يلزم عضوٌ آخر."},
             {"INSUFFICIENT_PERMISSIONS", "You do not have permission to approve requests.", "ليست لديك صلاحيّة الموافقة على الطلبات."},
             {"ALREADY_APPROVED_BY_THIS_USER", "You have already approved this request.", "سبق أن وافقتَ على هذا الطلب."},
             {"APPROVAL_REQUEST_NOT_FOUND_OR_EXPIRED", gone, goneAr},
             {"APPROVAL_REQUEST_NOT_FOUND", gone, goneAr},
             {"DUAL_APPROVAL_NOT_EXECUTABLE", "This request cannot be executed now: it lapsed or its state changed.",
              "لا يمكن تنفيذ هذا الطلب الآن: انتهت مهلته أو تغيّرت حالته."}},
            code))
        return *own;
    return treasuryServerTextOr(code, QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through"));
}

// Unlike the operation label, this one gives a text in every case: a dash without a type and a
// general phrase for an unknown one.
QString companyAuditEventLabel(const std::optional<QString>& type) {
    if (!type) return QStringLiteral("—");
    return treasuryLookup({{"CORPORATE_STATE_CHANGED", "The company account status changed", "تغيّرت حالة حساب الشركة"},
                           {"CORPORATE_VAULT_TRANSFER", "A transfer between treasury compartments", "تحويل بين أقسام الخزينة"},
                           {"CORPORATE_DEPOSIT", "A deposit into the treasury", "إيداع في الخزينة"},
                           {"CORPORATE_RISK_ADJUSTED", "Spending limits were changed", "عُدّلت حدود الإنفاق"},
                           {"CORPORATE_SETTLEMENT_REQUESTED", "An external withdrawal was requested", "طُلب سحبٌ خارجي"},
                           {"CORPORATE_SETTLEMENT_CONFIRMED", "An external withdrawal was confirmed", "تأكّد سحبٌ خارجي"},
                           {"CORPORATE_KYB_APPROVED", "The company documents were approved", "اعتُمدت مستندات الشركة"},
                           {"CORPORATE_KYB_REJECTED", "The company documents were rejected", "رُفضت مستندات الشركة"},
                           {"CORPORATE_MEMBER_ROLE_CHANGED", "A member's role changed", "تغيّر دور عضو"},
                           {"CORPORATE_MEMBER_REACTIVATED", "A member was reactivated", "أُعيد تفعيل عضو"},
                           {"CORPORATE_MEMBER_PERM_GRANTED", "A permission was granted to a member", "مُنحت صلاحيّة لعضو"},
                           {"CORPORATE_MEMBER_PERM_REVOKED", "A permission was revoked from a member", "سُحبت صلاحيّة من عضو"}},
                          *type)
        .value_or(tr2(QStringLiteral("حدثٌ في حساب الشركة"), QStringLiteral("An event on the company account")));
}

// The "of 2" is part of the words, not an argument. In English 0 gives "0 of 2 approved" and 1
// gives "1 of 2 approved". The Arabic form for one spells the member out, while 2 keeps its digit.
QString companyApprovalCountText(qint64 n) {
    const bool one = pluralCategory(n, RuntimeLocalizations::isEnglish()) == PluralCategory::one;
    if (RuntimeLocalizations::isEnglish()) return one ? QStringLiteral("1 of 2 approved") : QString::number(n) + QStringLiteral(" of 2 approved");
    return one ? QStringLiteral("وافق عضوٌ واحد من اثنين") : QStringLiteral("وافق ") + QString::number(n) + QStringLiteral(" من اثنين");
}

// An unknown segment shows its code, so its money still has a name in the list.
QString companySegmentLabel(const QString& segment) {
    return treasuryLookup({{"OPERATIONAL", "Operational balance", "الرصيد التشغيلي"},
                           {"ESCROW_ALLOCATION", "Held in escrow", "محجوز في الضمان"},
                           {"FEE_ACCOUNT", "Fee account", "حساب الرسوم"},
                           {"SETTLEMENT_HOLDING", "On its way to settlement", "في طريقه للتسوية"}},
                          segment)
        .value_or(segment);
}

// Without a reason there is no label, and the segment's row then leaves out its second line.
// CORPORATE_DEPOSIT is also an audit event with other words, which is why each function keeps its
// own table.
std::optional<QString> companySegmentMovementLabel(const std::optional<QString>& reason) {
    if (!reason) return std::nullopt;
    return treasuryLookup({{"CORPORATE_INTERNAL_TRANSFER", "Last movement: internal transfer", "آخر حركة: تحويل داخلي"},
                           {"CORPORATE_DEPOSIT", "Last movement: deposit", "آخر حركة: إيداع"},
                           {"CORPORATE_SETTLEMENT_CONFIRMED", "Last movement: confirmed withdrawal", "آخر حركة: سحبٌ مؤكَّد"}},
                          *reason)
        .value_or(tr2(QStringLiteral("آخر حركة: قيدٌ مالي"), QStringLiteral("Last movement: a ledger entry")));
}

QString companyLoadFailedTreasuryText() { return tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")); }

// These are the same six codes the reports panel makes chips from. A type added there without a
// row here shows its code on the chip.
QString reportTypeLabel(const QString& type) {
    return treasuryLookup({{"DAILY_BALANCE", "Daily balances", "الأرصدة اليوميّة"},
                           {"MONTHLY_STATEMENT", "Monthly statement", "كشف الحساب الشهري"},
                           {"TRANSACTIONS", "Transactions", "الحركات"},
                           {"DISPUTES", "Disputes", "النزاعات"},
                           {"FEES", "Fees", "الرسوم"},
                           {"SETTLEMENTS", "Settlements", "السحوبات"}},
                          type)
        .value_or(type);
}

// The panel's one line after "Report generated:". A missing row count and a count of zero are
// different answers: the first says "Ready", the second that the period holds nothing. Both return
// before any total is looked at.
QString reportSummary(const CompanyReport& report) {
    if (!report.rowCount) return tr2(QStringLiteral("جاهز"), QStringLiteral("Ready"));
    const qint64 n = *report.rowCount;
    if (n == 0) return tr2(QStringLiteral("لا شيء في هذه الفترة"), QStringLiteral("Nothing in this period"));
    const bool english = RuntimeLocalizations::isEnglish();
    const QString number = QString::number(n);
    QString count;
    if (english) {
        count = pluralCategory(n, true) == PluralCategory::one ? QStringLiteral("1 row") : number + QStringLiteral(" rows");
    } else {
        // By the Arabic plural rules one and two are words without a digit, few covers numbers
        // such as 5 and takes the plural noun, and numbers such as 25 fall to the default with the
        // singular. Zero has already returned above.
        switch (pluralCategory(n, false)) {
        case PluralCategory::one: count = QStringLiteral("سطرٌ واحد"); break;
        case PluralCategory::two: count = QStringLiteral("سطران"); break;
        case PluralCategory::few: count = number + QStringLiteral(" أسطر"); break;
        default: count = number + QStringLiteral(" سطرًا"); break;
        }
    }
    // A missing or zero total is left out, so 12 rows without one read "12 rows", and with one "12
    // rows, totalling" and the amount.
    if (report.totalMinor && *report.totalMinor != u"0") {
        const QString money = moneyInTextFromMinor(report.totalMinor, QStringLiteral("EGP"));
        return english ? count + QStringLiteral(", totalling ") + money : count + QStringLiteral(" بإجمالي ") + money;
    }
    return count;
}

// A destination type outside these three is shown as its code.
QString settleDestinationLabel(const QString& type) {
    return treasuryLookup({{"BANK_ACCOUNT", "Bank account", "حساب بنكي"}, {"VIBAN", "Virtual account", "حساب افتراضي"}, {"PSP", "Payment provider", "مزوّد دفع"}},
                          type)
        .value_or(type);
}

// The form has no description field, so the amount error names only the amount.
QString settleAmountErrorText() { return tr2(QStringLiteral("اكتب مبلغًا صحيحًا."), QStringLiteral("Enter a valid amount.")); }

// The bounds are written into the words in both languages and follow no constant, so changing the
// accepted length means changing this text too.
QString settleReferenceErrorText() {
    return tr2(QStringLiteral("اكتب رقم حسابٍ من خمسة أحرف إلى مئة."), QStringLiteral("Enter a destination between five and a hundred characters."));
}

QString settleSaveFailedText() { return tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")); }

// Its own words come before the server's, as the first of them also tells the user what to do
// next. Both permission codes read the same. Any other code falls back to the server's text, then
// to the words of settleSaveFailedText().
QString settleRefusalText(const QString& code) {
    if (auto own = treasuryLookup(
            {{"REQUIRES_DUAL_APPROVAL", "The amount exceeds the single-signature limit. Nothing was created yet — open a dual-approval request.",
              "المبلغ يتجاوز حدّ التوقيع المنفرد. لم يُنشأ طلبٌ بعد — افتح طلب توقيعٍ مزدوج."},
             {"PERMISSION_DENIED", "Withdrawal is for the owner and the finance officer only.", "السحب للمالك وللمسؤول المالي فقط."},
             {"FORBIDDEN", "Withdrawal is for the owner and the finance officer only.", "السحب للمالك وللمسؤول المالي فقط."}},
            code))
        return *own;
    return treasuryServerTextOr(code, QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again."));
}

QString apiKeyCreateErrorText(const QString& code) {
    // Either code gives the same words, and no server text is asked for.
    if (code == u"PERMISSION_DENIED" || code == u"FORBIDDEN")
        return tr2(QStringLiteral("ليست لديك صلاحيّة إنشاء المفاتيح."), QStringLiteral("You do not have permission to create keys."));
    return treasuryServerTextOr(code, QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company"));
}

// Scopes are lower case and the lookup minds case: "settle" finds its label, "SETTLE" would be
// shown as it is.
QString apiKeyScopeLabel(const QString& scope) {
    return treasuryLookup({{"read", "Read", "قراءة"}, {"write", "Write", "كتابة"}, {"settle", "Settle", "سحب"}}, scope).value_or(scope);
}
