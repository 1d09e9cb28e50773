#pragma once

// The payroll values. The company side hangs off the current company like every company value:
// without a membership the lists are empty, the summary absent, and nothing is sent. The
// employee side (inbox, invitations) needs no membership.

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/payroll_repository.h"

inline const di::Provider<std::shared_ptr<PayrollRepository>> payrollRepositoryProvider{
    "payrollRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<PayrollRepository> { return std::make_shared<ApiPayrollRepository>(ref.watch(dioProvider)); }};

QCoro::Task<std::optional<PayrollSummary>> payrollSummaryOf(std::shared_ptr<PayrollRepository> repository, QString corporateId);

inline const di::FutureProvider<std::vector<PayrollBatch>> payrollBatchesProvider{
    "payrollBatchesProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::vector<PayrollBatch>(),
                               [&ref](const QString& id) { return ref.watch(payrollRepositoryProvider)->batches(id); });
    },
    true};

inline const di::FutureProvider<std::vector<PayrollEmployee>> payrollEmployeesProvider{
    "payrollEmployeesProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::vector<PayrollEmployee>(),
                               [&ref](const QString& id) { return ref.watch(payrollRepositoryProvider)->employees(id); });
    },
    true};

inline const di::FutureProvider<std::optional<PayrollSummary>> payrollSummaryProvider{
    "payrollSummaryProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::optional<PayrollSummary>(),
                               [&ref](const QString& id) { return payrollSummaryOf(ref.watch(payrollRepositoryProvider), id); });
    },
    true};

inline const di::FutureProviderFamily<PayrollBatchDetail, QString> payrollBatchDetailProvider{
    "payrollBatchDetailProvider",
    [](di::Ref& ref, const QString& batchId) { return ref.watch(payrollRepositoryProvider)->batchDetail(batchId); }, true};

inline const di::FutureProvider<std::vector<SalaryHold>> mySalaryHoldsProvider{
    "mySalaryHoldsProvider", [](di::Ref& ref) { return ref.watch(payrollRepositoryProvider)->inbox(); }, true};

inline const di::FutureProvider<std::vector<PayrollInvitation>> myPayrollInvitationsProvider{
    "myPayrollInvitationsProvider", [](di::Ref& ref) { return ref.watch(payrollRepositoryProvider)->myInvitations(); }, true};
