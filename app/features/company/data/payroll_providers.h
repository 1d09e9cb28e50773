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

extern const di::Provider<std::shared_ptr<PayrollRepository>> payrollRepositoryProvider;

QCoro::Task<std::optional<PayrollSummary>> payrollSummaryOf(std::shared_ptr<PayrollRepository> repository, QString corporateId);

extern const di::FutureProvider<std::vector<PayrollBatch>> payrollBatchesProvider;

extern const di::FutureProvider<std::vector<PayrollEmployee>> payrollEmployeesProvider;

extern const di::FutureProvider<std::optional<PayrollSummary>> payrollSummaryProvider;

extern const di::FutureProviderFamily<PayrollBatchDetail, QString> payrollBatchDetailProvider;

extern const di::FutureProvider<std::vector<SalaryHold>> mySalaryHoldsProvider;

extern const di::FutureProvider<std::vector<PayrollInvitation>> myPayrollInvitationsProvider;
