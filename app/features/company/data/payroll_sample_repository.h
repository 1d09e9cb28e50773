#pragma once

// Payroll samples for "dev": the sample company's employees and batches, and a salary inbox
// with an invitation, answering at once and keeping what the user does for the run.

#include "app/core/samples/sample_words.h"
#include "app/features/company/data/payroll_repository.h"

class SampleCompanyBooks;

class SamplePayrollRepository : public PayrollRepository {
public:
    // With the company books on the run's sample world, a processed batch leaves the company's
    // treasury and a claimed salary lands in the wallet.
    explicit SamplePayrollRepository(std::shared_ptr<SampleCompanyBooks> books = nullptr);
    QCoro::Task<std::vector<PayrollBatch>> batches(QString corporateId) override;
    QCoro::Task<std::vector<PayrollEmployee>> employees(QString corporateId) override;
    QCoro::Task<PayrollSummary> summary(QString corporateId) override;
    QCoro::Task<PayrollBatchDetail> batchDetail(QString batchId) override;
    QCoro::Task<PayrollReceipt> receipt(QString holdId) override;
    QCoro::Task<> approve(QString batchId) override;
    QCoro::Task<> process(QString batchId, QString idempotencyKey) override;
    QCoro::Task<PayrollBatchCreated> createBatch(QString corporateId, PayrollAmounts amounts, QString idempotencyKey,
                                                 QString reference) override;
    QCoro::Task<> invite(QString corporateId, std::optional<QString> employeeAccount, QString jobTitle,
                         std::optional<QString> employeePhone) override;
    QCoro::Task<> setEmployeeState(QString corporateId, QString linkId, PayrollLinkAction action, bool force,
                                   QString reason) override;
    QCoro::Task<> claim(QString holdId) override;
    QCoro::Task<> accept(QString invitationToken) override;
    QCoro::Task<std::vector<SalaryHold>> inbox() override;
    QCoro::Task<std::vector<PayrollInvitation>> myInvitations() override;

private:
    struct Batch {
        PayrollBatch batch;
        std::vector<PayrollLine> lines;
    };
    Batch& batch(const QString& id);
    PayrollEmployee* employee(const QString& employeeId);

    std::vector<PayrollEmployee> employees_;

    std::shared_ptr<SampleCompanyBooks> books_;
    SampleWords words_;
    std::vector<Batch> batches_;
    std::vector<SalaryHold> inbox_;
    std::vector<PayrollInvitation> invitations_;
    std::vector<PayrollReceipt> receipts_;
    // Keys already seen: a repeated create with one key is the same batch.
    std::vector<std::pair<QString, QString>> createdByKey_;
    int made_ = 0;
};
