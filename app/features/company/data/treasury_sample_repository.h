#pragma once

// The treasury's samples for "dev": the demo company's detailed treasury, requests waiting
// for approval (a colleague's among them), its audit, keys and reports, keeping what the user
// does for the run. The signed-in user of "dev" is "mock-user-1".

#include "app/core/samples/sample_words.h"
#include "app/features/company/data/treasury_repository.h"

class SampleCompanyBooks;

class SampleCompanyTreasuryRepository : public CompanyTreasuryRepository {
public:
    // A withdrawal above this many minor units asks for a second signature.
    static constexpr qint64 kSingleSignatureLimitMinor = 5'000'000;

    // The company books the overview, the deals and the payroll samples share (its own when none is given).
    explicit SampleCompanyTreasuryRepository(std::shared_ptr<SampleCompanyBooks> books = nullptr);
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
    DualApprovalRequest& request(const QString& id);
    void logEvent(const char* type, const QString& summary);
    std::vector<DualApprovalRequest> requests_;
    std::vector<CompanyAuditEntry> audit_;
    std::vector<ApiKeyInfo> keys_;
    std::shared_ptr<SampleCompanyBooks> books_;
    SampleWords words_;
    int created_ = 0;
};
