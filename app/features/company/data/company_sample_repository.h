#pragma once

// The company's samples for "dev": one company with its members, answering at once and
// keeping what the user changes for the run. Its money is the company books the treasury,
// the deals and the payroll samples share (its own when none is given).

#include "app/features/company/data/company_repository.h"
#include "app/core/samples/sample_words.h"
#include "app/features/company/data/company_setup_repository.h"

class SampleCompanyBooks;

class SampleCompanyRepository : public CompanyRepository {
public:
    explicit SampleCompanyRepository(bool member = true, std::shared_ptr<SampleCompanyBooks> books = nullptr);
    QCoro::Task<std::vector<CompanyMembership>> fetchMine() override;
    QCoro::Task<CompanyBalances> fetchBalances(QString companyId) override;
    QCoro::Task<std::vector<CompanyMember>> fetchMembers(QString companyId) override;
    QCoro::Task<> removeMember(QString companyId, QString memberId) override;
    QCoro::Task<> reactivateMember(QString companyId, QString memberId) override;
    QCoro::Task<> changeRole(QString companyId, QString memberId, CompanyRole role) override;
    QCoro::Task<CompanyInvite> invite(QString companyId, QString phone, CompanyRole role) override;

private:
    CompanyMember* member(const QString& id);
    std::vector<CompanyMember> members_;
    int invites_ = 0;
    bool member_ = true;
    std::shared_ptr<SampleCompanyBooks> books_;
    SampleWords words_;
};

class SampleCompanySetupRepository : public CompanySetupRepository {
public:
    explicit SampleCompanySetupRepository(QString status = QStringLiteral("PENDING"), std::optional<QString> reason = std::nullopt,
                                          std::shared_ptr<SampleCompanyBooks> books = nullptr);
    QCoro::Task<CompanySetup> fetchSetup() override;
    QCoro::Task<CompanySetup> saveProfile(CompanyProfile profile) override;
    QCoro::Task<> submit() override;
    QCoro::Task<> uploadPaper(QString paperType, QByteArray photo, QString contentType) override;
    QCoro::Task<> removePaper(QString paperId) override;
    QCoro::Task<CompanyDeals> fetchDeals(QString companyId) override;
    QCoro::Task<QString> createDeal(QString companyId, CompanyDealDraft draft) override;
    QCoro::Task<> confirmDeal(QString companyId, QString dealId, QString key) override;
    QCoro::Task<QString> fundDeal(QString companyId, QString dealId, QString key) override;
    QCoro::Task<CompanyTopup> createTopup(QString companyId, qint64 amountMinor, QString key) override;
    QCoro::Task<bool> topupCredited(QString companyId, QString orderId) override;

private:
    CompanyDeal& deal(const QString& id);
    CompanySetup setup_;
    std::vector<CompanyDeal> deals_;
    int papers_ = 0;
    int created_ = 0;
    int topupChecks_ = 0;
    // the top-up waiting for its credit, credited once
    qint64 topupMinor_ = 0;
    std::shared_ptr<SampleCompanyBooks> books_;
    SampleWords words_;
};
