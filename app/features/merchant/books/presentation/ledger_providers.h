#pragma once

// The book's run-wide choices (tab and category filter) and the providers of its profit tab
// and of the brief card. Each fetch provider is disposed when no page shows it, so every
// visit fetches afresh.

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/books/data/merchant_repository.h"

// A value that one control sets and others watch.
template <class S>
class BooksChoice : public di::StateNotifier<S> {
public:
    explicit BooksChoice(S initial) : di::StateNotifier<S>(std::move(initial)) {}
    void set(S next) { this->setState(std::move(next)); }
};

// 0 Profit, 1 Movements, 2 Customers & credit; kept for the run.
inline const di::StateNotifierProvider<BooksChoice<int>> ledgerTabProvider{
    "ledgerTabProvider", [](di::Ref&) { return std::make_shared<BooksChoice<int>>(0); }};

// None: all categories; kept for the run.
inline const di::StateNotifierProvider<BooksChoice<std::optional<LedgerCategory>>> ledgerFilterProvider{
    "ledgerFilterProvider", [](di::Ref&) { return std::make_shared<BooksChoice<std::optional<LedgerCategory>>>(std::nullopt); }};

inline const di::FutureProvider<MerchantReports> merchantReportsProvider{
    "merchantReportsProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchReports(30); }, true};

inline const di::FutureProvider<std::vector<DailySummary>> dailySummariesProvider{
    "dailySummariesProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchDailySummaries(60); }, true};

inline const di::FutureProvider<std::vector<MerchantReview>> merchantLatestReviewsProvider{
    "merchantLatestReviewsProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchReviews(5); }, true};

inline const di::FutureProvider<DailyBrief> merchantBriefProvider{
    "merchantBriefProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchBrief(); }, true};
