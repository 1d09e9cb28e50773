/*
 * Turns domain types, statuses, outcomes and error codes into the text shown to the user, in the
 * runtime language. Types and error codes are searched by key in their tables, while statuses and
 * badges are taken by the enumeration's number, so those two tables must keep the enumeration's
 * order. Replies to a request or a claim are reduced to one sentence each. Types and codes that no
 * table lists still get a text.
 */
#include "app/features/workspaces/domain/domains_l10n.h"

#include <QRegularExpression>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/workspaces/data/domains_repository.h"

namespace {

// The key is compared for types and error codes only; in the tables indexed by number it just
// names the row.
struct DomainsTextRow {
    const char* key;
    const char* en;
    const char* ar;
};

// The row holds English before Arabic, while tr2 takes Arabic first, hence the swap.
QString domainsPick(const DomainsTextRow& row) { return tr2(QString::fromUtf8(row.ar), QString::fromUtf8(row.en)); }

// Keys must be upper case, since type() upper-cases its argument before comparing.
const DomainsTextRow kDomainTypeNames[] = {
    {"MERCHANT", "Merchant", "تاجر"},
    {"CORVEL_CASH", "CorvelPay Cash", "CorvelPay كاش"},
    {"FREELANCER", "Freelancer", "مستقل"},
    {"EXPERT", "Expert", "خبير"},
    {"MARKETER", "Marketer", "مسوّق"},
    {"COMPANY", "Company", "شركة"},
    {"AGENT", "Agent", "وكيل"},
    {"SUPERVISOR", "Supervisor", "مشرف"},
    {"FIELD_MARKETER", "Field Marketer", "مسوّق ميداني"},
    {"DELIVERY_REP", "Delivery Rep", "مندوب توصيل"},
    {"ARBITRATOR", "Arbitrator", "محكّم"},
};

// In the enumeration's order.
const DomainsTextRow kDomainStatusNames[] = {
    {"pendingKyc", "Pending verification", "بانتظار التوثيق"},
    {"pendingApproval", "Under review", "قيد المراجعة"},
    {"pendingPayment", "Pending payment", "بانتظار الدفع"},
    {"active", "Active", "نشط"},
    {"suspended", "Suspended", "موقوف"},
    {"closed", "Closed", "مغلق"},
    {"rejected", "Rejected", "مرفوض"},
    {"unknown", "Unknown", "غير معروف"},
};

// Indexed by DomainEligibilityOutcome, so blockedQuota, number 7, needs the eighth row. The last
// value, `unknown`, has no row and must be turned away before the lookup.
const DomainsTextRow kDomainBadges[] = {
    {"wouldBeActive", "Activates now", "يُفعَّل فوراً"},
    {"wouldBePendingKyc", "Needs verification", "يتطلب توثيقاً"},
    {"wouldBePendingPayment", "Needs payment", "يتطلب دفعاً"},
    {"requiresTeamApproval", "Needs approval", "يتطلب موافقة"},
    {"alreadyHeld", "Held", "مملوك"},
    {"blockedAdminOnly", "Admin only", "بالإدارة فقط"},
    {"blockedNotRequestable", "Unavailable", "غير متاح"},
    {"blockedQuota", "Quota full", "الحصة ممتلئة"},
    {"blockedCatalogInactive", "Unavailable", "غير متاح"},
};

const DomainsTextRow kDomainErrors[] = {
    {"session_required", "Your session expired. Please sign in again.", "انتهت الجلسة. سجّل الدخول من جديد."},
    {"domains_not_authorized", "Domains aren't available for your account yet.", "المجالات غير متاحة لحسابك حالياً."},
    {"domains_not_found", "This domain doesn't exist or isn't available to you.", "المجال غير موجود أو غير متاح لك."},
    {"domains_network_error", "Couldn't reach the server. Check your connection.", "تعذّر الاتصال بالخادم. تحقّق من اتصالك بالإنترنت."},
};

QString domainsNotAvailableNow() {
    return tr2(QStringLiteral("لا يمكن تنفيذ هذا الإجراء حالياً."), QStringLiteral("This action isn't available right now."));
}

}  // namespace

namespace DomainsL10n {

// "field_marketer" finds the FIELD_MARKETER row, while an unlisted "pet_care" becomes "Pet Care"
// in both languages.
QString type(const QString& domainType, const std::optional<QString>& catalogName) {
    if (catalogName && !catalogName->trimmed().isEmpty()) return catalogName->trimmed();
    const QString token = domainType.toUpper();
    for (const DomainsTextRow& row : kDomainTypeNames)
        if (token == QLatin1String(row.key)) return domainsPick(row);
    return titlecase(domainType);
}

// `unknown` shares the self-service label.
QString domainClass(DomainClass c) {
    if (c == DomainClass::fieldOps) return tr2(QStringLiteral("ميداني"), QStringLiteral("Field ops"));
    return tr2(QStringLiteral("ذاتي"), QStringLiteral("Self-service"));
}

QString status(DomainStatus s) { return domainsPick(kDomainStatusNames[int(s)]); }

std::optional<QString> eligibilityBadge(DomainEligibilityOutcome o) {
    if (o == DomainEligibilityOutcome::unknown) return std::nullopt;
    return domainsPick(kDomainBadges[int(o)]);
}

// Either sign is enough: the reply's flag, or an outcome of requested or reRequested. An
// alreadyHeld reply without the flag gets the "not available" text.
QString requestResultMessage(const DomainRequestResult& r) {
    const bool filed = r.requested || r.outcome == DomainRequestOutcome::requested || r.outcome == DomainRequestOutcome::reRequested;
    if (!filed) return domainsNotAvailableNow();
    return tr2(QStringLiteral("تم إرسال طلبك، بانتظار موافقة الفريق."), QStringLiteral("Request sent — awaiting team approval."));
}

// A reply counts as joined by its flag or by one of the three claimable outcomes. The two pending
// outcomes are told apart first because they ask the user for a further step; what remains,
// including a claimed reply with an `unknown` outcome, gets the plain joined text.
QString claimResultMessage(const DomainClaimResult& r) {
    using O = DomainEligibilityOutcome;
    const bool claimableOutcome = r.outcome == O::wouldBeActive || r.outcome == O::wouldBePendingKyc || r.outcome == O::wouldBePendingPayment;
    if (!r.claimed && !claimableOutcome) return domainsNotAvailableNow();
    if (r.outcome == O::wouldBePendingKyc)
        return tr2(QStringLiteral("تم الطلب — أكمل توثيق الهوية لإتمام التفعيل."),
                   QStringLiteral("Requested — complete ID verification to activate."));
    if (r.outcome == O::wouldBePendingPayment)
        return tr2(QStringLiteral("تم الطلب — بانتظار الدفع."), QStringLiteral("Requested — awaiting payment."));
    return tr2(QStringLiteral("تم الانضمام إلى المجال."), QStringLiteral("You've joined the domain."));
}

// Codes are compared exactly; no code and an unlisted code both end at the generic text.
QString error(const std::optional<QString>& code) {
    if (code)
        for (const DomainsTextRow& row : kDomainErrors)
            if (*code == QLatin1String(row.key)) return domainsPick(row);
    return tr2(QStringLiteral("حدث خطأ. حاول مجدداً."), QStringLiteral("Something went wrong. Please try again."));
}

QString titlecase(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[_\\s]+"));
    QStringList pieces = text.toLower().split(separators, Qt::SkipEmptyParts);
    // Skipping empty parts guarantees that p[0] exists: "__FIELD  rep_" gives "Field Rep", and a
    // text of separators alone gives an empty one.
    for (QString& p : pieces) p[0] = p[0].toUpper();
    return pieces.join(QLatin1Char(' '));
}

}  // namespace DomainsL10n
