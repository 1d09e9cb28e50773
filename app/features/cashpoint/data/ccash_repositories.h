/*
 * Declares five abstract repositories whose calls are coroutines, and for each a form that sends
 * its requests through a shared HttpClient. A caller holds an interface and awaits the returned
 * task, so the HTTP form and the in-memory one can stand in for each other. The free functions
 * between the two groups cover the steps of a request: fitting an id into a path, building the
 * request, sending it and taking the data out of the reply. Parameters go by value because a
 * coroutine can suspend and outlive the caller's arguments; a reference could dangle by then.
 */
#pragma once

// The cash point's gateways to the backend under "/api/v1/ccash": the core (state, shifts,
// book activity, customers), the book, the credit book and the point itself. Each is one
// interface with its HTTP form; "dev" answers from the samples (ccash_samples.h). Every
// failure of a request is a CcashException with one code; ids enter paths as one segment.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/cashpoint/domain/ccash_records.h"

// Declared only, which is enough to name these types in signatures and shared pointers. A source
// that builds a request or reads a response must include their full definitions.
class HttpClient;
struct HttpRequest;
struct HttpResponse;

namespace ccash {

// An implementation must outlive the tasks it has started: a suspended member coroutine holds only
// a pointer to its object, not a share in it.
class CcashRepository {
public:
    // Virtual, so an owner may delete any form through the interface pointer.
    virtual ~CcashRepository() = default;
    virtual QCoro::Task<CcashState> fetchState() = 0;
    // Empty when no shift is open, which is an ordinary answer and not a failure.
    virtual QCoro::Task<std::optional<CcashShift>> fetchCurrentShift() = 0;
    virtual QCoro::Task<std::vector<CcashShift>> fetchShifts() = 0;
    virtual QCoro::Task<std::vector<CcashBookEntry>> fetchBook() = 0;
    virtual QCoro::Task<std::vector<CcashCustomer>> fetchCustomers() = 0;
    // Hands back no shift; a caller that needs the new one reads it with fetchCurrentShift. The
    // samples refuse with "SHIFT_ALREADY_OPEN" while another is open.
    virtual QCoro::Task<void> openShift() = 0;
};

class CcashBookRepository {
public:
    virtual ~CcashBookRepository() = default;
    // Amounts go in as whole minor units in qint64, so no rounding happens on the way. The preview
    // is a question only; recordTransaction is the call that writes.
    virtual QCoro::Task<CommissionPreview> previewCommission(qint64 amountMinor) = 0;
    // `idempotencyKey` travels as "Idempotency-Key": a retried entry is recorded once.
    virtual QCoro::Task<void> recordTransaction(CashTxType type, qint64 amountMinor, PayChannel channel,
                                                std::optional<QString> customerName, std::optional<QString> description,
                                                QString idempotencyKey) = 0;
    virtual QCoro::Task<json::Object> fetchBookSummary() = 0;
    virtual QCoro::Task<QString> exportBookCsv() = 0;
    virtual QCoro::Task<ShiftSettings> fetchShiftSettings() = 0;
    // This setting decides what recordTransaction does when no shift is open: in the samples, true
    // makes it open one first.
    virtual QCoro::Task<void> saveShiftSettings(bool autoOpenShifts) = 0;
    virtual QCoro::Task<std::vector<ShiftTransaction>> fetchShiftTransactions(QString shiftId) = 0;
    virtual QCoro::Task<ShiftBookSummary> fetchShiftBookSummary(QString shiftId) = 0;
    // The caller sends the cash it counted and gets the expected sum and the difference back in
    // the result. In the samples the difference is counted minus expected, so 24000 counted
    // against 25000 expected gives -1000, a shortage.
    virtual QCoro::Task<ShiftCloseResult> closeShiftWithCount(QString shiftId, qint64 countedCashMinor) = 0;
};

// Recording a debt while no shift is open; carries no code and is no CcashException.
class NoOpenShiftException : public std::exception {
public:
    // The base is std::exception itself, so a handler for CcashException lets this one pass.
    // Whoever awaits createDebt needs a separate handler for it.
    const char* what() const noexcept override { return "NoOpenShiftException"; }
};

class CcashDebtsRepository {
public:
    virtual ~CcashDebtsRepository() = default;
    virtual QCoro::Task<std::vector<CcashDebt>> fetchDebts() = 0;
    virtual QCoro::Task<CustomerStatement> fetchCustomerStatement(QString customerId) = 0;
    // `settledMinor` is the amount paid now, not the new total paid. The samples refuse more than
    // what remains with "AMOUNT_EXCEEDS_REMAINING".
    virtual QCoro::Task<void> settleDebt(QString debtId, qint64 settledMinor) = 0;
    // Throws NoOpenShiftException for the refusal "NO_OPEN_SHIFT".
    virtual QCoro::Task<void> createDebt(QString customerId, std::optional<QString> description, qint64 originalMinor) = 0;
};

// A partial change: an empty field means "leave as it is", which is different from false. To hide
// the phone a caller sets `showPhone` to false and leaves the other two empty.
struct MapSettingsChange {
    std::optional<bool> pointOpen;
    std::optional<bool> showPhone;
    std::optional<bool> tempHidden;
};

class CcashPointRepository {
public:
    virtual ~CcashPointRepository() = default;
    virtual QCoro::Task<VerificationLevel> fetchVerificationLevel() = 0;
    virtual QCoro::Task<std::optional<LastPayment>> fetchLastPayment() = 0;
    virtual QCoro::Task<std::vector<CcashAlert>> fetchAlerts() = 0;
    virtual QCoro::Task<qint64> sweepAlerts() = 0;
    virtual QCoro::Task<MapSettings> fetchMapSettings() = 0;
    // Opening the point can be refused: the samples answer "point_not_ready" while the point is
    // not active.
    virtual QCoro::Task<void> saveMapSettings(MapSettingsChange change) = 0;
    virtual QCoro::Task<QrAnalytics> fetchQrAnalytics() = 0;
    virtual QCoro::Task<QrPoster> fetchPoster() = 0;
    virtual QCoro::Task<void> setQrPaused(bool paused) = 0;
    // An empty optional takes the contact number away; it does not mean "unchanged" as it does in
    // MapSettingsChange.
    virtual QCoro::Task<void> setQrContact(std::optional<QString> contactPhone) = 0;
    // True when the new name is in force; false when it waits for review.
    virtual QCoro::Task<bool> setPointName(QString newName) = 0;
    virtual QCoro::Task<std::vector<NearbyPoint>> fetchNearby() = 0;
    virtual QCoro::Task<void> createPointProfile(PointProfileDraft draft) = 0;
    // Prices a transfer without making it. In the samples the fee comes out of the amount, so the
    // bank receives the amount less the fee.
    virtual QCoro::Task<VibanQuote> quoteTransfer(qint64 amountMinor) = 0;
    // `idempotencyKey` is minted by the caller's money write and repeated by every retry.
    virtual QCoro::Task<void> transferToBank(qint64 amountMinor, QString fromVaultId, QString idempotencyKey) = 0;
};

// A partial change like MapSettingsChange: empty fields stay as they are. A given permission list
// replaces the old one, so it must name everything the worker is to keep. An empty `phone`
// therefore cannot clear a stored number.
struct WorkerUpdate {
    std::optional<QString> displayName;
    std::optional<QString> phone;
    std::optional<std::vector<WorkerPerm>> permissions;
    std::optional<QString> status;
};

class CcashOpsRepository {
public:
    virtual ~CcashOpsRepository() = default;
    virtual QCoro::Task<std::vector<CcashWallet>> fetchWallets() = 0;
    // Position in the list is the priority, first wallet first. The list must name all the
    // wallets, not only those that moved; the samples refuse a shorter one with "INVALID_ORDER".
    virtual QCoro::Task<void> reorderWallets(std::vector<QString> vaultIdsInOrder) = 0;
    virtual QCoro::Task<void> setVibanOverflow(QString vaultId, bool enabled) = 0;
    // An empty cap removes the limit; zero is a real cap that leaves no room. Changing the cap
    // changes what routingPreview can place in the wallet.
    virtual QCoro::Task<void> setFillCap(QString vaultId, std::optional<qint64> fillCapMinor) = 0;
    // `enabled` is the opposite of the wallet's `paused`: true lets it collect, false pauses it.
    virtual QCoro::Task<void> setCollectionState(QString vaultId, bool enabled) = 0;
    // Shows how an amount would be spread over the wallets in priority order, and how much would
    // find no place. It moves nothing.
    virtual QCoro::Task<RoutingPlan> routingPreview(qint64 amountMinor) = 0;
    virtual QCoro::Task<std::vector<CcashWorker>> fetchWorkers() = 0;
    virtual QCoro::Task<std::vector<CcashWorkerAction>> fetchWorkerActions() = 0;
    // Returns the stored worker because the id and the verify code are made on the other side of
    // this call.
    virtual QCoro::Task<CcashWorker> addWorker(QString displayName, std::vector<WorkerPerm> permissions, std::optional<QString> phone) = 0;
    virtual QCoro::Task<void> updateWorker(QString workerId, WorkerUpdate update) = 0;
};

// An id as one path segment; "", "." and ".." are refused (CcashException "unavailable")
// before anything is sent.
QString ccashSegment(const QString& id);
// One request through the shared client; an HTTP failure becomes a CcashException.
QCoro::Task<HttpResponse> ccashSend(std::shared_ptr<HttpClient> client, HttpRequest request);
// The default leaves the request without a body. An explicit JSON null is still a body, which is
// why the parameter is an optional and not a plain Value.
HttpRequest ccashRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt);
// The reply body's `data` of one request.
QCoro::Task<json::Value> ccashPayload(std::shared_ptr<HttpClient> client, HttpRequest request);

// The client is its only member, so it keeps no answers between calls; a caller that wants fresh
// data after a write must fetch again.
class ApiCcashRepository : public CcashRepository {
public:
    explicit ApiCcashRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<CcashState> fetchState() override;
    QCoro::Task<std::optional<CcashShift>> fetchCurrentShift() override;
    QCoro::Task<std::vector<CcashShift>> fetchShifts() override;
    QCoro::Task<std::vector<CcashBookEntry>> fetchBook() override;
    QCoro::Task<std::vector<CcashCustomer>> fetchCustomers() override;
    QCoro::Task<void> openShift() override;

private:
    // Shared ownership keeps the client alive as long as this object. ccashSend takes its own copy
    // of the pointer, so a request under way does not depend on this member.
    std::shared_ptr<HttpClient> client_;
};

class ApiCcashBookRepository : public CcashBookRepository {
public:
    explicit ApiCcashBookRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<CommissionPreview> previewCommission(qint64 amountMinor) override;
    QCoro::Task<void> recordTransaction(CashTxType type, qint64 amountMinor, PayChannel channel, std::optional<QString> customerName,
                                        std::optional<QString> description, QString idempotencyKey) override;
    QCoro::Task<json::Object> fetchBookSummary() override;
    QCoro::Task<QString> exportBookCsv() override;
    QCoro::Task<ShiftSettings> fetchShiftSettings() override;
    QCoro::Task<void> saveShiftSettings(bool autoOpenShifts) override;
    QCoro::Task<std::vector<ShiftTransaction>> fetchShiftTransactions(QString shiftId) override;
    QCoro::Task<ShiftBookSummary> fetchShiftBookSummary(QString shiftId) override;
    // `shiftId` becomes part of a path, so it has to go through ccashSegment; an id that is
    // refused there fails before any count is sent.
    QCoro::Task<ShiftCloseResult> closeShiftWithCount(QString shiftId, qint64 countedCashMinor) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// Its createDebt has to tell one refusal from the rest: "NO_OPEN_SHIFT" leaves as
// NoOpenShiftException, the others as CcashException.
class ApiCcashDebtsRepository : public CcashDebtsRepository {
public:
    explicit ApiCcashDebtsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<CcashDebt>> fetchDebts() override;
    QCoro::Task<CustomerStatement> fetchCustomerStatement(QString customerId) override;
    QCoro::Task<void> settleDebt(QString debtId, qint64 settledMinor) override;
    QCoro::Task<void> createDebt(QString customerId, std::optional<QString> description, qint64 originalMinor) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class ApiCcashPointRepository : public CcashPointRepository {
public:
    explicit ApiCcashPointRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<VerificationLevel> fetchVerificationLevel() override;
    QCoro::Task<std::optional<LastPayment>> fetchLastPayment() override;
    QCoro::Task<std::vector<CcashAlert>> fetchAlerts() override;
    QCoro::Task<qint64> sweepAlerts() override;
    QCoro::Task<MapSettings> fetchMapSettings() override;
    QCoro::Task<void> saveMapSettings(MapSettingsChange change) override;
    QCoro::Task<QrAnalytics> fetchQrAnalytics() override;
    QCoro::Task<QrPoster> fetchPoster() override;
    QCoro::Task<void> setQrPaused(bool paused) override;
    QCoro::Task<void> setQrContact(std::optional<QString> contactPhone) override;
    QCoro::Task<bool> setPointName(QString newName) override;
    QCoro::Task<std::vector<NearbyPoint>> fetchNearby() override;
    QCoro::Task<void> createPointProfile(PointProfileDraft draft) override;
    QCoro::Task<VibanQuote> quoteTransfer(qint64 amountMinor) override;
    // The key comes from the caller and must be the same for each retry of one transfer. A new key
    // made in here would turn a retry into a second transfer.
    QCoro::Task<void> transferToBank(qint64 amountMinor, QString fromVaultId, QString idempotencyKey) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class ApiCcashOpsRepository : public CcashOpsRepository {
public:
    explicit ApiCcashOpsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<CcashWallet>> fetchWallets() override;
    QCoro::Task<void> reorderWallets(std::vector<QString> vaultIdsInOrder) override;
    QCoro::Task<void> setVibanOverflow(QString vaultId, bool enabled) override;
    QCoro::Task<void> setFillCap(QString vaultId, std::optional<qint64> fillCapMinor) override;
    QCoro::Task<void> setCollectionState(QString vaultId, bool enabled) override;
    QCoro::Task<RoutingPlan> routingPreview(qint64 amountMinor) override;
    QCoro::Task<std::vector<CcashWorker>> fetchWorkers() override;
    QCoro::Task<std::vector<CcashWorkerAction>> fetchWorkerActions() override;
    QCoro::Task<CcashWorker> addWorker(QString displayName, std::vector<WorkerPerm> permissions, std::optional<QString> phone) override;
    QCoro::Task<void> updateWorker(QString workerId, WorkerUpdate update) override;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace ccash
