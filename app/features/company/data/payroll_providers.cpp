/*
 * Builds the payroll repository on the injected HTTP client and turns its read calls into
 * asynchronous values. Each value gets the repository by watching payrollRepositoryProvider and
 * starts one call on it. Batches, employees and the summary go through companyIdScoped, which
 * takes a fallback value and a callback receiving the company id; batch detail, salary inbox and
 * invitations call the repository directly.
 */
#include "app/features/company/data/payroll_providers.h"

// Lifts the summary into an optional, so the task's type matches the empty optional that
// payrollSummaryProvider passes as its fallback. The repository pointer is taken by value, which
// keeps the repository alive in the coroutine frame until the request ends.
QCoro::Task<std::optional<PayrollSummary>> payrollSummaryOf(std::shared_ptr<PayrollRepository> repository, QString corporateId) {
    auto task = repository->summary(std::move(corporateId));
    co_return co_await std::move(task);
}

const di::Provider<std::shared_ptr<PayrollRepository>> payrollRepositoryProvider{
    "payrollRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<PayrollRepository> { return std::make_shared<ApiPayrollRepository>(ref.watch(dioProvider)); }};

const di::FutureProvider<std::vector<PayrollBatch>> payrollBatchesProvider{
    "payrollBatchesProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::vector<PayrollBatch>(),
                               [&ref](const QString& id) { return ref.watch(payrollRepositoryProvider)->batches(id); });
    },
    true};

const di::FutureProvider<std::vector<PayrollEmployee>> payrollEmployeesProvider{
    "payrollEmployeesProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::vector<PayrollEmployee>(),
                               [&ref](const QString& id) { return ref.watch(payrollRepositoryProvider)->employees(id); });
    },
    true};

const di::FutureProvider<std::optional<PayrollSummary>> payrollSummaryProvider{
    "payrollSummaryProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::optional<PayrollSummary>(),
                               [&ref](const QString& id) { return payrollSummaryOf(ref.watch(payrollRepositoryProvider), id); });
    },
    true};

const di::FutureProviderFamily<PayrollBatchDetail, QString> payrollBatchDetailProvider{
    "payrollBatchDetailProvider",
    [](di::Ref& ref, const QString& batchId) { return ref.watch(payrollRepositoryProvider)->batchDetail(batchId); }, true};

const di::FutureProvider<std::vector<SalaryHold>> mySalaryHoldsProvider{
    "mySalaryHoldsProvider", [](di::Ref& ref) { return ref.watch(payrollRepositoryProvider)->inbox(); }, true};

const di::FutureProvider<std::vector<PayrollInvitation>> myPayrollInvitationsProvider{
    "myPayrollInvitationsProvider", [](di::Ref& ref) { return ref.watch(payrollRepositoryProvider)->myInvitations(); }, true};
