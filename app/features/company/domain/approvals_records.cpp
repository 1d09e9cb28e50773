/*
 * Turns JSON replies into approval requests and audit entries, and answers what may still be done
 * with a request. Reading happens once in the static readers; the later questions look only at the
 * stored texts and at the user and moment given by the caller, so no clock or session is consulted
 * here. Whether a user may act and whether the request is in a fitting state are separate tests,
 * and neither includes the other.
 */
#include "app/features/company/domain/approvals_records.h"

#include <cmath>
#include <limits>

#include "app/features/company/domain/company_records.h"


DualApprovalRequest DualApprovalRequest::fromJson(const json::Object& o) {
    DualApprovalRequest r;
    r.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    r.amountMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"amountMinor", "amount_minor"}));
    r.status = CompanyStrict::text(o, u"status");
    r.reason = CompanyStrict::firstText(o, {"reason", "purpose"});
    r.requestedAt = CompanyStrict::firstText(o, {"requestedAt", "created_at"});
    r.expiresAt = CompanyStrict::firstText(o, {"expiresAt", "expires_at"});
    r.operationType = CompanyStrict::text(o, u"operationType");
    r.requestedBy = ContractRead::anyTextOrNullOf(o.value(u"requestedBy"));
    const json::Value* approvers = o.find("approvers");
    if (approvers && approvers->isArray())
        for (const json::Value& e : approvers->toArray())
            if (auto t = ContractRead::anyTextOrNullOf(e)) r.approvers << *t;
    // A stated count wins; without one the length of the approvers array stands in, so two
    // approvers and no "approvals" give 2. With neither, the count stays none rather than 0.
    r.approvals = CompanyStrict::whole(o, u"approvals");
    if (!r.approvals && approvers && approvers->isArray()) r.approvals = qint64(approvers->toArray().size());
    return r;
}

bool DualApprovalRequest::decidableBy(const std::optional<QString>& userId) const {
    // With no known user nobody can be ruled out, so the answer is yes.
    if (!userId) return true;
    if (requestedBy && *userId == *requestedBy) return false;
    return !approvers.contains(*userId);
}

bool DualApprovalRequest::executableBy(const std::optional<QString>& userId) const {
    return !userId || !requestedBy || *userId != *requestedBy;
}

bool DualApprovalRequest::liveAt(const QDateTime& moment) const {
    if (!expiresAt) return true;
    const QDateTime expiry = QDateTime::fromString(*expiresAt, Qt::ISODateWithMs);
    if (!expiry.isValid()) return true;
    // The comparison is strict: a request expiring at 12:00:00 is no longer live at 12:00:00
    // exactly.
    return expiry > moment;
}

bool DualApprovalRequest::awaitsDecisionAt(const QDateTime& moment) const { return status == QStringLiteral("PENDING") && liveAt(moment); }

// Approval alone is not enough: other operation types never wait for execution here, and an
// approved settlement stops waiting once it expires.
bool DualApprovalRequest::awaitsExecutionAt(const QDateTime& moment) const {
    return status == QStringLiteral("APPROVED") && operationType == QStringLiteral("EXTERNAL_SETTLEMENT") && liveAt(moment);
}

CompanyAuditEntry CompanyAuditEntry::fromJson(const json::Object& o) {
    CompanyAuditEntry e;
    e.eventType = CompanyStrict::firstText(o, {"eventType", "event_type"});
    e.at = CompanyStrict::firstText(o, {"at", "createdAt", "created_at"});
    e.summary = CompanyStrict::firstText(o, {"summary", "description"});
    return e;
}
