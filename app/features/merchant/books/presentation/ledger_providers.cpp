/*
 * Defines two in-memory choices, which start at tab 0 and no category, and four fetches that ask
 * whichever merchant repository the container provides.
 */
#include "app/features/merchant/books/presentation/ledger_providers.h"

const di::StateNotifierProvider<BooksChoice<int>> ledgerTabProvider{
    "ledgerTabProvider", [](di::Ref&) { return std::make_shared<BooksChoice<int>>(0); }};

// An empty optional is a real choice here, meaning no filter, so it needs no extra category value.
const di::StateNotifierProvider<BooksChoice<std::optional<LedgerCategory>>> ledgerFilterProvider{
    "ledgerFilterProvider", [](di::Ref&) { return std::make_shared<BooksChoice<std::optional<LedgerCategory>>>(std::nullopt); }};

// The fetches pass a trailing true that the two run-long choices leave out.
const di::FutureProvider<MerchantReports> merchantReportsProvider{
    "merchantReportsProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchReports(30); }, true};

const di::FutureProvider<std::vector<DailySummary>> dailySummariesProvider{
    "dailySummariesProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchDailySummaries(60); }, true};

const di::FutureProvider<std::vector<MerchantReview>> merchantLatestReviewsProvider{
    "merchantLatestReviewsProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchReviews(5); }, true};

const di::FutureProvider<DailyBrief> merchantBriefProvider{
    "merchantBriefProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchBrief(); }, true};
