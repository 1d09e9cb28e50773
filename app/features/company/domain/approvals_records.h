#pragma once

// The dual approvals of a company (operations waiting for a second member) and its audit
// log, read by the same conventions as the other company records.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/core/json/json_value.h"

struct DualApprovalRequest {
    QString id;
    std::optional<QString> amountMinor;
    std::optional<QString> status;
    std::optional<QString> reason;
    std::optional<QString> requestedAt;
    std::optional<QString> expiresAt;
    std::optional<QString> operationType;
    std::optional<qint64> approvals;
    std::optional<QString> requestedBy;
    QStringList approvers;

    static DualApprovalRequest fromJson(const json::Object& o);

    // The user may approve or reject: anyone but the requester and those who approved.
    bool decidableBy(const std::optional<QString>& userId) const;
    // The user may carry it out: anyone but the requester.
    bool executableBy(const std::optional<QString>& userId) const;
    bool awaitsDecisionAt(const QDateTime& moment) const;
    bool awaitsExecutionAt(const QDateTime& moment) const;
    // No expiry, one that does not parse, or one strictly after the moment.
    bool liveAt(const QDateTime& moment) const;
};

struct CompanyAuditEntry {
    std::optional<QString> eventType;
    std::optional<QString> at;
    std::optional<QString> summary;
    static CompanyAuditEntry fromJson(const json::Object& o);
};
