#pragma once

// The cash point's repositories (kept for the run, rebuilt only with the shared client) and
// its reads (auto-disposed: a screen that watches one again fetches afresh). A write never
// patches what is shown; it invalidates the reads whose data it changed.

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/features/cashpoint/data/ccash_repositories.h"

namespace ccash {

extern const di::Provider<std::shared_ptr<CcashRepository>> ccashRepositoryProvider;

extern const di::Provider<std::shared_ptr<CcashBookRepository>> ccashBookRepositoryProvider;

extern const di::Provider<std::shared_ptr<CcashDebtsRepository>> ccashDebtsRepositoryProvider;

extern const di::Provider<std::shared_ptr<CcashPointRepository>> ccashPointRepositoryProvider;

extern const di::Provider<std::shared_ptr<CcashOpsRepository>> ccashOpsRepositoryProvider;

// Core.
extern const di::FutureProvider<CcashState> ccashStateProvider;
extern const di::FutureProvider<std::optional<CcashShift>> ccashCurrentShiftProvider;
extern const di::FutureProvider<std::vector<CcashShift>> ccashShiftsProvider;
extern const di::FutureProvider<std::vector<CcashBookEntry>> ccashBookProvider;
extern const di::FutureProvider<std::vector<CcashCustomer>> ccashCustomersProvider;

// The book. Today's window is taken when the summary fetches.
extern const di::FutureProvider<json::Object> ccashBookSummaryProvider;
extern const di::FutureProvider<ShiftSettings> shiftSettingsProvider;
extern const di::FutureProviderFamily<std::vector<ShiftTransaction>, QString> shiftTransactionsProvider;
extern const di::FutureProviderFamily<ShiftBookSummary, QString> shiftBookSummaryProvider;

// The credit book.
extern const di::FutureProvider<std::vector<CcashDebt>> ccashDebtsProvider;
extern const di::FutureProviderFamily<CustomerStatement, QString> customerStatementProvider;

// Wallets and workers.
extern const di::FutureProvider<std::vector<CcashWallet>> ccashWalletsProvider;
extern const di::FutureProvider<std::vector<CcashWorker>> ccashWorkersProvider;
extern const di::FutureProvider<std::vector<CcashWorkerAction>> ccashWorkerActionsProvider;

// The point.
extern const di::FutureProvider<VerificationLevel> verificationLevelProvider;
extern const di::FutureProvider<std::optional<LastPayment>> lastPaymentProvider;
extern const di::FutureProvider<std::vector<CcashAlert>> ccashAlertsProvider;
extern const di::FutureProvider<MapSettings> mapSettingsProvider;
extern const di::FutureProvider<QrAnalytics> qrAnalyticsProvider;
extern const di::FutureProvider<QrPoster> qrPosterProvider;
extern const di::FutureProvider<std::vector<NearbyPoint>> nearbyPointsProvider;

}  // namespace ccash
