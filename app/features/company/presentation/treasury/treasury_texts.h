#pragma once

// What the treasury, approvals and audit screens say, in the runtime language. Every table
// compares its codes exactly; these are tested as tables apart from widgets.

#include <QDateTime>
#include <QString>

#include <optional>

struct CompanyReport;
struct DualApprovalRequest;

// Approvals and audit.
QString companyApprovalStateLabel(const DualApprovalRequest& request, const QDateTime& moment);
std::optional<QString> companyOperationLabel(const std::optional<QString>& operationType);
QString companyApprovalErrorText(const QString& code);
QString companyAuditEventLabel(const std::optional<QString>& eventType);
// "1 of 2 approved" by the plural rules of the language (forms one and other only).
QString companyApprovalCountText(qint64 approvals);
QString companyApprovalGenericFailure();

// Treasury.
QString companySegmentLabel(const QString& segment);
std::optional<QString> companySegmentMovementLabel(const std::optional<QString>& lastReason);
QString companyLoadFailedTreasuryText();

// Reports.
QString reportTypeLabel(const QString& type);
QString reportSummary(const CompanyReport& report);

// Settlement.
QString settleDestinationLabel(const QString& type);
QString settleAmountErrorText();
QString settleReferenceErrorText();
QString settleRefusalText(const QString& code);
QString settleSaveFailedText();

// Keys.
QString apiKeyCreateErrorText(const QString& code);
QString apiKeyScopeLabel(const QString& scope);
