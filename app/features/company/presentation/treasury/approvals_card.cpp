/*
 * Turns one approval request, a user and a moment into the texts and the one offer a card shows.
 * approvalCardView looks at execution first and at a pending decision second; a request in neither
 * state keeps the offer none and has no note. The same moment goes into each check, so the label,
 * the count and the offer can't disagree.
 */
#include "app/features/company/presentation/treasury/approvals_card.h"

#include <QStringList>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/company/domain/approvals_records.h"
#include "app/features/company/domain/treasury_rules.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"

ApprovalCardView approvalCardView(const DualApprovalRequest& r, const std::optional<QString>& userId, const QDateTime& moment) {
    ApprovalCardView v;
    // An empty reason counts as none. The operation's label comes next, and a dash when the type
    // has no label.
    if (r.reason && !r.reason->isEmpty()) v.headline = *r.reason;
    else v.headline = companyOperationLabel(r.operationType).value_or(QStringLiteral("—"));
    v.amount = moneyFromMinor(r.amountMinor, QStringLiteral("EGP"));

    const bool awaitsDecision = r.awaitsDecisionAt(moment);
    // Parts that are missing leave no gap: a pending request without a date and with no approvals
    // shows its state alone, with no separator.
    QStringList facts;
    if (r.requestedAt && !r.requestedAt->isEmpty()) facts << treasury::isoDate(*r.requestedAt);
    facts << companyApprovalStateLabel(r, moment);
    if (awaitsDecision && r.approvals && *r.approvals >= 1) facts << companyApprovalCountText(*r.approvals);
    v.facts = facts.join(QStringLiteral(" · "));

    if (r.awaitsExecutionAt(moment)) {
        if (!r.executableBy(userId)) {
            v.offer = ApprovalCardOffer::executeByOther;
            v.note = tr2(QStringLiteral("اعتُمدت، وينفّذها عضو غير صاحب الطلب"), QStringLiteral("Approved — a member other than the asker carries it out"));
        } else {
            v.offer = ApprovalCardOffer::execute;
            v.note = tr2(QStringLiteral("وافق عضوان على هذا التحويل. ينفّذه عضو مؤهَّل غير صاحب الطلب، برمزك أو بصمتك."),
                         QStringLiteral("Two members approved this transfer. An eligible member other than the requester executes it, with your PIN or fingerprint."));
        }
    } else if (awaitsDecision) {
        if (r.decidableBy(userId)) {
            v.offer = ApprovalCardOffer::decide;
        } else if (userId && r.requestedBy && *userId == *r.requestedBy) {
            // Both ids must be present before they are compared, since reading an empty optional
            // is undefined.
            v.offer = ApprovalCardOffer::waitsAsRequester;
            v.note = tr2(QStringLiteral("طلبتَ هذه العملية، وتنتظر اعتماد عضو آخر"), QStringLiteral("You asked for this — it waits for another member to approve"));
        } else {
            v.offer = ApprovalCardOffer::waitsAsApprover;
            v.note = tr2(QStringLiteral("اعتمدتَها، وتنتظر اعتمادًا آخر"), QStringLiteral("You approved it — it waits for another approval"));
        }
    }
    return v;
}
