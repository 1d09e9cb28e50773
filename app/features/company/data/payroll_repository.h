#pragma once

// The company's gateway to the payroll service ("/api/v1/payroll"): the company side (employees,
// batches, their approval and payment) and the employee side (salary inbox, claims, receipts,
// invitations). Every request failure becomes a CompanyException with one code.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/features/company/domain/company_records.h"
#include "app/features/company/domain/payroll_records.h"

class HttpClient;
class HttpFailure;
struct HttpRequest;

enum class PayrollLinkAction { pause, resume, terminate };

// Employee user id to amount in minor units, in the order the sheet lists them.
using PayrollAmounts = std::vector<std::pair<QString, qint64>>;

class PayrollRepository {
public:
    virtual ~PayrollRepository() = default;
    virtual QCoro::Task<std::vector<PayrollBatch>> batches(QString corporateId) = 0;
    virtual QCoro::Task<std::vector<PayrollEmployee>> employees(QString corporateId) = 0;
    virtual QCoro::Task<PayrollSummary> summary(QString corporateId) = 0;
    virtual QCoro::Task<PayrollBatchDetail> batchDetail(QString batchId) = 0;
    virtual QCoro::Task<PayrollReceipt> receipt(QString holdId) = 0;
    virtual QCoro::Task<> approve(QString batchId) = 0;
    // A money exit: the client asks for the user's authorization first.
    virtual QCoro::Task<> process(QString batchId, QString idempotencyKey) = 0;
    virtual QCoro::Task<PayrollBatchCreated> createBatch(QString corporateId, PayrollAmounts amounts, QString idempotencyKey,
                                                         QString reference) = 0;
    virtual QCoro::Task<> invite(QString corporateId, std::optional<QString> employeeAccount, QString jobTitle,
                                 std::optional<QString> employeePhone) = 0;
    virtual QCoro::Task<> setEmployeeState(QString corporateId, QString linkId, PayrollLinkAction action, bool force,
                                           QString reason) = 0;
    // A money exit keyed by the hold, so a repeated claim of one hold is one claim.
    virtual QCoro::Task<> claim(QString holdId) = 0;
    virtual QCoro::Task<> accept(QString invitationToken) = 0;
    virtual QCoro::Task<std::vector<SalaryHold>> inbox() = 0;
    virtual QCoro::Task<std::vector<PayrollInvitation>> myInvitations() = 0;
};

// The code of a failed payroll request: the reply's "error" when it is a non-empty text, else the
// company rule ("error"."code", "not_found" for a 404, "unavailable").
QString payrollErrorCode(const HttpFailure& failure);

// How a claim is confirmed on this desktop: the money exit asks for the PIN.
inline constexpr const char* kPayrollClaimMethod = "PIN";
QString payrollClaimKey(const QString& holdId);

class ApiPayrollRepository : public PayrollRepository {
public:
    explicit ApiPayrollRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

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
    // One request; the reply's "data" object (empty when it is not one).
    QCoro::Task<json::Object> data(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};
