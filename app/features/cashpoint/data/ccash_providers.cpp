/*
 * Defines how the cash point's repositories are built and which repository call stands behind each
 * read. Repositories watch dioProvider for the shared client; reads watch a repository and start
 * one fetch on it, so a new client leads to new repositories and then to new reads. The reads pass
 * a final true and the repositories do not, which is the difference between values dropped when
 * unwatched and values kept. Reads that concern one shift or one customer are families keyed by
 * id.
 */
#include "app/features/cashpoint/data/ccash_providers.h"

namespace ccash {

// The lambda names the interface as its return type because make_shared yields a pointer to the
// concrete class. The four repositories below follow the same form.
const di::Provider<std::shared_ptr<CcashRepository>> ccashRepositoryProvider{
    "ccashRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CcashRepository> { return std::make_shared<ApiCcashRepository>(ref.watch(dioProvider)); }};

const di::Provider<std::shared_ptr<CcashBookRepository>> ccashBookRepositoryProvider{
    "ccashBookRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CcashBookRepository> { return std::make_shared<ApiCcashBookRepository>(ref.watch(dioProvider)); }};

const di::Provider<std::shared_ptr<CcashDebtsRepository>> ccashDebtsRepositoryProvider{
    "ccashDebtsRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CcashDebtsRepository> { return std::make_shared<ApiCcashDebtsRepository>(ref.watch(dioProvider)); }};

const di::Provider<std::shared_ptr<CcashPointRepository>> ccashPointRepositoryProvider{
    "ccashPointRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CcashPointRepository> { return std::make_shared<ApiCcashPointRepository>(ref.watch(dioProvider)); }};

const di::Provider<std::shared_ptr<CcashOpsRepository>> ccashOpsRepositoryProvider{
    "ccashOpsRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CcashOpsRepository> { return std::make_shared<ApiCcashOpsRepository>(ref.watch(dioProvider)); }};

const di::FutureProvider<CcashState> ccashStateProvider{
    "ccashStateProvider", [](di::Ref& ref) { return ref.watch(ccashRepositoryProvider)->fetchState(); }, true};

// An empty optional is a normal answer meaning that no shift is open, so watchers must handle it
// apart from a failure.
const di::FutureProvider<std::optional<CcashShift>> ccashCurrentShiftProvider{
    "ccashCurrentShiftProvider", [](di::Ref& ref) { return ref.watch(ccashRepositoryProvider)->fetchCurrentShift(); }, true};

const di::FutureProvider<std::vector<CcashShift>> ccashShiftsProvider{
    "ccashShiftsProvider", [](di::Ref& ref) { return ref.watch(ccashRepositoryProvider)->fetchShifts(); }, true};

// Comes from the core repository, not from the book repository that serves the summary below. It
// asks for at most 50 entries.
const di::FutureProvider<std::vector<CcashBookEntry>> ccashBookProvider{
    "ccashBookProvider", [](di::Ref& ref) { return ref.watch(ccashRepositoryProvider)->fetchBook(); }, true};

const di::FutureProvider<std::vector<CcashCustomer>> ccashCustomersProvider{
    "ccashCustomersProvider", [](di::Ref& ref) { return ref.watch(ccashRepositoryProvider)->fetchCustomers(); }, true};

// The day's bounds are fixed when the fetch starts. A result still held after midnight covers the
// earlier day until this read is invalidated.
const di::FutureProvider<json::Object> ccashBookSummaryProvider{
    "ccashBookSummaryProvider", [](di::Ref& ref) { return ref.watch(ccashBookRepositoryProvider)->fetchBookSummary(); }, true};

const di::FutureProvider<ShiftSettings> shiftSettingsProvider{
    "shiftSettingsProvider", [](di::Ref& ref) { return ref.watch(ccashBookRepositoryProvider)->fetchShiftSettings(); }, true};

// The id arrives by reference but the fetch takes it by value, so the running coroutine has its
// own copy. An id that cannot be a path segment makes the read fail with a CcashException.
const di::FutureProviderFamily<std::vector<ShiftTransaction>, QString> shiftTransactionsProvider{
    "shiftTransactionsProvider",
    [](di::Ref& ref, const QString& id) { return ref.watch(ccashBookRepositoryProvider)->fetchShiftTransactions(id); }, true};

// A separate request from the transactions of the same shift; after a write that affects both,
// both must be invalidated for that id.
const di::FutureProviderFamily<ShiftBookSummary, QString> shiftBookSummaryProvider{
    "shiftBookSummaryProvider",
    [](di::Ref& ref, const QString& id) { return ref.watch(ccashBookRepositoryProvider)->fetchShiftBookSummary(id); }, true};

const di::FutureProvider<std::vector<CcashDebt>> ccashDebtsProvider{
    "ccashDebtsProvider", [](di::Ref& ref) { return ref.watch(ccashDebtsRepositoryProvider)->fetchDebts(); }, true};

// Keyed by customer id, not by debt id. Settling a debt touches this statement as well as
// ccashDebtsProvider.
const di::FutureProviderFamily<CustomerStatement, QString> customerStatementProvider{
    "customerStatementProvider",
    [](di::Ref& ref, const QString& id) { return ref.watch(ccashDebtsRepositoryProvider)->fetchCustomerStatement(id); }, true};

const di::FutureProvider<std::vector<CcashWallet>> ccashWalletsProvider{
    "ccashWalletsProvider", [](di::Ref& ref) { return ref.watch(ccashOpsRepositoryProvider)->fetchWallets(); }, true};

const di::FutureProvider<std::vector<CcashWorker>> ccashWorkersProvider{
    "ccashWorkersProvider", [](di::Ref& ref) { return ref.watch(ccashOpsRepositoryProvider)->fetchWorkers(); }, true};

// Holds at most 50 actions, as the repository sets that limit in its query.
const di::FutureProvider<std::vector<CcashWorkerAction>> ccashWorkerActionsProvider{
    "ccashWorkerActionsProvider", [](di::Ref& ref) { return ref.watch(ccashOpsRepositoryProvider)->fetchWorkerActions(); }, true};

const di::FutureProvider<VerificationLevel> verificationLevelProvider{
    "verificationLevelProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchVerificationLevel(); }, true};

// Empty when the server reports no payment, which is not an error.
const di::FutureProvider<std::optional<LastPayment>> lastPaymentProvider{
    "lastPaymentProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchLastPayment(); }, true};

const di::FutureProvider<std::vector<CcashAlert>> ccashAlertsProvider{
    "ccashAlertsProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchAlerts(); }, true};

// Falls back to default settings when the reply holds no object, so a value here does not prove
// that settings were ever saved.
const di::FutureProvider<MapSettings> mapSettingsProvider{
    "mapSettingsProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchMapSettings(); }, true};

const di::FutureProvider<QrAnalytics> qrAnalyticsProvider{
    "qrAnalyticsProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchQrAnalytics(); }, true};

const di::FutureProvider<QrPoster> qrPosterProvider{
    "qrPosterProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchPoster(); }, true};

const di::FutureProvider<std::vector<NearbyPoint>> nearbyPointsProvider{
    "nearbyPointsProvider", [](di::Ref& ref) { return ref.watch(ccashPointRepositoryProvider)->fetchNearby(); }, true};

}  // namespace ccash
