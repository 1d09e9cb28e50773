#pragma once

// The company's treasury side of the corporate service: dual approvals, the audit log, the
// detailed treasury, integration keys, reports and external settlement. It shares the
// company repository's request form and error rule: every failure is a CompanyException.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/features/company/domain/approvals_records.h"
#include "app/features/company/domain/treasury_records.h"

class HttpClient;

class CompanyTreasuryRepository {
public:
    virtual ~CompanyTreasuryRepository() = default;
    virtual QCoro::Task<std::vector<DualApprovalRequest>> fetchApprovals(QString companyId) = 0;
    virtual QCoro::Task<> approve(QString requestId, QString key) = 0;
    virtual QCoro::Task<> reject(QString requestId, QString reason) = 0;
    // `key` travels as "Idempotency-Key": one per confirmed execution.
    virtual QCoro::Task<> execute(QString requestId, QString key) = 0;
    // `key` travels as "Idempotency-Key": a retried request opens one dual approval.
    virtual QCoro::Task<> createDualApproval(QString companyId, qint64 amountMinor, QString operationType, json::Object payload,
                                             QString key) = 0;
    virtual QCoro::Task<std::vector<CompanyAuditEntry>> fetchAudit(QString companyId) = 0;
    virtual QCoro::Task<DetailedBalances> fetchDetailedBalances(QString companyId) = 0;
    virtual QCoro::Task<std::vector<ApiKeyInfo>> listApiKeys(QString companyId) = 0;
    virtual QCoro::Task<ApiKeyCreated> createApiKey(QString companyId, QString name, QStringList scopes) = 0;
    virtual QCoro::Task<> revokeApiKey(QString companyId, QString keyId) = 0;
    virtual QCoro::Task<CompanyReport> generateReport(QString companyId, QString periodFrom, QString periodTo, QString reportType) = 0;
    // The key is sent unchanged as "Idempotency-Key", never in the body.
    virtual QCoro::Task<SettlementRequested> requestSettlement(QString companyId, qint64 amountMinor, QString destinationRef,
                                                               QString destinationType, QString key) = 0;
};

inline constexpr int kCompanyAuditLimit = 50;

class ApiCompanyTreasuryRepository : public CompanyTreasuryRepository {
public:
    explicit ApiCompanyTreasuryRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<std::vector<DualApprovalRequest>> fetchApprovals(QString companyId) override;
    QCoro::Task<> approve(QString requestId, QString key) override;
    QCoro::Task<> reject(QString requestId, QString reason) override;
    QCoro::Task<> execute(QString requestId, QString key) override;
    QCoro::Task<> createDualApproval(QString companyId, qint64 amountMinor, QString operationType, json::Object payload,
                                     QString key) override;
    QCoro::Task<std::vector<CompanyAuditEntry>> fetchAudit(QString companyId) override;
    QCoro::Task<DetailedBalances> fetchDetailedBalances(QString companyId) override;
    QCoro::Task<std::vector<ApiKeyInfo>> listApiKeys(QString companyId) override;
    QCoro::Task<ApiKeyCreated> createApiKey(QString companyId, QString name, QStringList scopes) override;
    QCoro::Task<> revokeApiKey(QString companyId, QString keyId) override;
    QCoro::Task<CompanyReport> generateReport(QString companyId, QString periodFrom, QString periodTo, QString reportType) override;
    QCoro::Task<SettlementRequested> requestSettlement(QString companyId, qint64 amountMinor, QString destinationRef,
                                                       QString destinationType, QString key) override;

private:
    std::shared_ptr<HttpClient> client_;
};
