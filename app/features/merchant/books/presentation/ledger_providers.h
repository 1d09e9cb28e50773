#pragma once

// The book's run-wide choices (tab and category filter) and the providers of its profit tab
// and of the brief card. Each fetch provider is disposed when no page shows it, so every
// visit fetches afresh.

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/books/data/books_choice.h"
#include "app/features/merchant/books/data/merchant_repository.h"

// A value that one control sets and others watch.

// 0 Profit, 1 Movements, 2 Customers & credit; kept for the run.
extern const di::StateNotifierProvider<BooksChoice<int>> ledgerTabProvider;

// None: all categories; kept for the run.
extern const di::StateNotifierProvider<BooksChoice<std::optional<LedgerCategory>>> ledgerFilterProvider;

extern const di::FutureProvider<MerchantReports> merchantReportsProvider;

extern const di::FutureProvider<std::vector<DailySummary>> dailySummariesProvider;

extern const di::FutureProvider<std::vector<MerchantReview>> merchantLatestReviewsProvider;

extern const di::FutureProvider<DailyBrief> merchantBriefProvider;
