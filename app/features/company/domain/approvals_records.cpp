#include "app/features/company/domain/approvals_records.h"

#include <cmath>
#include <limits>

#include "app/features/company/domain/company_records.h"

namespace company_read {

std::optional<qint64> cutNumberOf(const json::Object& o, const char* key) {
    const json::Value* v = o.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isNumber()) throw CompanyReadError(QString::fromLatin1(key));
    if (v->isInteger())
        if (const auto n = v->toInt64()) return *n;
    const double d = std::trunc(v->toDouble().value_or(0));
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<qint64>::max() / 2)) throw CompanyReadError(QString::fromLatin1(key));
    return qint64(d);
}

}  // namespace company_read

DualApprovalRequest DualApprovalRequest::fromJson(const json::Object& o) {
    using namespace company_read;
    DualApprovalRequest r;
    r.id = textFormOf(o, {"id"}).value_or(QString());
    r.amountMinor = textFormOf(o, {"amountMinor", "amount_minor"});
    r.status = strictOf(o, {"status"});
    r.reason = strictOf(o, {"reason", "purpose"});
    r.requestedAt = strictOf(o, {"requestedAt", "created_at"});
    r.expiresAt = strictOf(o, {"expiresAt", "expires_at"});
    r.operationType = strictOf(o, {"operationType"});
    r.requestedBy = textFormOf(o, {"requestedBy"});
    const json::Value* approvers = o.find("approvers");
    if (approvers && approvers->isArray())
        for (const json::Value& e : approvers->toArray())
            if (auto t = textForm(e)) r.approvers << *t;
    r.approvals = cutNumberOf(o, "approvals");
    if (!r.approvals && approvers && approvers->isArray()) r.approvals = qint64(approvers->toArray().size());
    return r;
}

bool DualApprovalRequest::decidableBy(const std::optional<QString>& userId) const {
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
    return expiry > moment;
}

bool DualApprovalRequest::awaitsDecisionAt(const QDateTime& moment) const { return status == QStringLiteral("PENDING") && liveAt(moment); }

bool DualApprovalRequest::awaitsExecutionAt(const QDateTime& moment) const {
    return status == QStringLiteral("APPROVED") && operationType == QStringLiteral("EXTERNAL_SETTLEMENT") && liveAt(moment);
}

CompanyAuditEntry CompanyAuditEntry::fromJson(const json::Object& o) {
    using namespace company_read;
    CompanyAuditEntry e;
    e.eventType = strictOf(o, {"eventType", "event_type"});
    e.at = strictOf(o, {"at", "createdAt", "created_at"});
    e.summary = strictOf(o, {"summary", "description"});
    return e;
}
