/*
 * Turns cash point operations into HTTP requests and the replies into domain values. A method
 * builds an HttpRequest with ccashRequest; ccashSend performs it and maps failures to exceptions,
 * and ccashPayload adds the step from reply to JSON payload. Writes that need nothing back await
 * ccashSend and drop the reply, though its failures still reach the caller. The methods are
 * coroutines that use only locals after their await, because a coroutine does not keep its object
 * alive; the shared_ptr passed along keeps the client.
 */
#include "app/features/cashpoint/data/ccash_repositories.h"

#include "app/core/money/money_write.h"

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"
#include "app/features/cashpoint/domain/ccash_read.h"

namespace ccash {

// Sets only method, path and body. Callers add query values and headers to the returned request
// before sending it, and leaving out the body sends none.
HttpRequest ccashRequest(const char* method, QString path, std::optional<json::Value> body) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// For replies whose JSON is wanted: awaits ccashSend, then passes the body through payloadOf.
// Client and request are taken by value so that they live in this coroutine's frame, not the
// caller's.
QCoro::Task<json::Value> ccashPayload(std::shared_ptr<HttpClient> client, HttpRequest request) {
    auto t = ccashSend(std::move(client), std::move(request));
    HttpResponse reply = co_await std::move(t);
    co_return json::Value(payloadOf(reply.body));
}

namespace {

// Reads the rows that listOf finds into R values, in order. The key may be absent, as for shifts,
// and rowsStep is handed on unchanged; each caller picks the pair that suits its endpoint, so do
// not unify them.
template <class R>
std::vector<R> ccashListOf(const json::Value& payload, const std::optional<QString>& key, bool rowsStep) {
    std::vector<R> out;
    for (const json::Object& o : listOf(payload, key, rowsStep)) out.push_back(R::read(o));
    return out;
}

}  // namespace

// Makes an id fit for one path segment. It checks first and encodes second, and throws
// "unavailable" for a refused id. Since callers build the path before sending, no request leaves
// in that case. Ids that travel in a body do not need this step.
QString ccashSegment(const QString& id) {
    if (!isAllowedPathSegment(id)) throw CcashException(QStringLiteral("unavailable"));
    return pathSegment(id);
}

// A plain function, not a coroutine: it returns the task of sendMapped directly. The mapper is the
// one place where an HttpFailure becomes the exception that callers catch, so requests should go
// through here.
QCoro::Task<HttpResponse> ccashSend(std::shared_ptr<HttpClient> client, HttpRequest request) {
    return sendMapped(std::move(client), std::move(request), [](const HttpFailure& e) { return exceptionFrom(e); });
}

// --- Core ---

QCoro::Task<CcashState> ApiCcashRepository::fetchState() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/state")));
    const json::Value p = co_await std::move(t);
    co_return CcashState::read(objectOf(p));
}

QCoro::Task<std::optional<CcashShift>> ApiCcashRepository::fetchCurrentShift() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/shifts/current")));
    const json::Value p = co_await std::move(t);
    // No open shift is an expected state, so a payload that is not an object becomes an empty
    // optional before anything is read from it.
    if (!p.isObject()) co_return std::nullopt;
    co_return CcashShift::read(p.toObject());
}

QCoro::Task<std::vector<CcashShift>> ApiCcashRepository::fetchShifts() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/shifts")));
    const json::Value p = co_await std::move(t);
    // The only list here read without a key.
    co_return ccashListOf<CcashShift>(p, std::nullopt, true);
}

QCoro::Task<std::vector<CcashBookEntry>> ApiCcashRepository::fetchBook() {
    HttpRequest r = ccashRequest("GET", QStringLiteral("/api/v1/ccash/book/activity"));
    // The limit is text in the query, and no later page is requested, so this is a bounded list
    // and not the whole book.
    r.query = {{QStringLiteral("limit"), QStringLiteral("50")}};
    auto t = ccashPayload(client_, std::move(r));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashBookEntry>(p, QStringLiteral("entries"), true);
}

QCoro::Task<std::vector<CcashCustomer>> ApiCcashRepository::fetchCustomers() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/customers/overview")));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashCustomer>(p, QStringLiteral("customers"), true);
}

QCoro::Task<void> ApiCcashRepository::openShift() {
    // The opening cash is sent as 0 for every shift opened here; callers have no parameter for
    // another amount.
    auto t = ccashSend(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/shifts/open"),
                                             json::Object{{QStringLiteral("openingCashMinor"), json::Value(0)}}));
    co_await std::move(t);
}

// --- Book ---

QCoro::Task<CommissionPreview> ApiCcashBookRepository::previewCommission(qint64 amountMinor) {
    // A POST because the amount travels in the body; it asks for a preview, while the transaction
    // itself goes through recordTransaction.
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/commission/preview"),
                                                json::Object{{QStringLiteral("amountMinor"), json::Value(amountMinor)}}));
    const json::Value p = co_await std::move(t);
    co_return CommissionPreview::read(objectOf(p));
}

QCoro::Task<void> ApiCcashBookRepository::recordTransaction(CashTxType type, qint64 amountMinor, PayChannel channel,
                                                            std::optional<QString> customerName, std::optional<QString> description,
                                                            QString idempotencyKey) {
    // These three fields are sent every time; the amount is a whole number of minor units and goes
    // out as a JSON number.
    json::Object body{{QStringLiteral("txType"), wireOf(type)},
                      {QStringLiteral("amountMinor"), json::Value(amountMinor)},
                      {QStringLiteral("paymentChannel"), wireOf(channel)}};
    // A missing name or description leaves its key out altogether instead of sending null. The
    // inserts must come before the body is moved into the request.
    if (customerName) body.insert(QStringLiteral("customerName"), *customerName);
    if (description) body.insert(QStringLiteral("description"), *description);
    HttpRequest r = ccashRequest("POST", QStringLiteral("/api/v1/ccash/transactions"), json::Value(std::move(body)));
    // The key identifies one intended transaction. A caller that retries must pass the same key
    // again, as a fresh one would present the retry as a new transaction.
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto t = ccashSend(client_, std::move(r));
    co_await std::move(t);
}

QCoro::Task<json::Object> ApiCcashBookRepository::fetchBookSummary() {
    // Computed on each call and not stored, so a fetch after midnight gets the new day's bounds.
    const auto [from, to] = todayWindow();
    HttpRequest r = ccashRequest("GET", QStringLiteral("/api/v1/ccash/book/summary"));
    r.query = {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    auto t = ccashPayload(client_, std::move(r));
    const json::Value p = co_await std::move(t);
    // Returned as a raw JSON object, so its callers must do their own field checks.
    co_return objectOf(p);
}

QCoro::Task<QString> ApiCcashBookRepository::exportBookCsv() {
    HttpRequest r = ccashRequest("GET", QStringLiteral("/api/v1/ccash/book/export.csv"));
    // Replaces the whole header set of the request, so any further header must be added after this
    // line.
    r.headers = {{"Accept", "text/csv, text/plain"}};
    auto t = ccashSend(client_, std::move(r));
    const HttpResponse reply = co_await std::move(t);
    // Uses rawBody and skips ccashPayload, because CSV is not JSON and has no payload to unwrap.
    // Decoding as UTF-8 matters for Arabic text.
    co_return QString::fromUtf8(reply.rawBody);
}

QCoro::Task<ShiftSettings> ApiCcashBookRepository::fetchShiftSettings() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/shifts/settings")));
    const json::Value p = co_await std::move(t);
    co_return ShiftSettings::read(objectOf(p));
}

QCoro::Task<void> ApiCcashBookRepository::saveShiftSettings(bool autoOpenShifts) {
    // suggestedCloseHour goes out as null on every save, whatever the value of autoOpenShifts.
    json::Object body{{QStringLiteral("autoOpenShifts"), autoOpenShifts}, {QStringLiteral("suggestedCloseHour"), nullptr}};
    auto t = ccashSend(client_, ccashRequest("PUT", QStringLiteral("/api/v1/ccash/shifts/settings"), json::Value(std::move(body))));
    co_await std::move(t);
}

QCoro::Task<std::vector<ShiftTransaction>> ApiCcashBookRepository::fetchShiftTransactions(QString shiftId) {
    HttpRequest r = ccashRequest("GET", QStringLiteral("/api/v1/ccash/shifts/") + ccashSegment(shiftId) + QStringLiteral("/transactions"));
    // Asks for 100 rows at most, so totals for a longer shift should come from
    // fetchShiftBookSummary and not from adding up this list.
    r.query = {{QStringLiteral("limit"), QStringLiteral("100")}};
    auto t = ccashPayload(client_, std::move(r));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<ShiftTransaction>(p, QStringLiteral("transactions"), false);
}

QCoro::Task<ShiftBookSummary> ApiCcashBookRepository::fetchShiftBookSummary(QString shiftId) {
    const QString path = QStringLiteral("/api/v1/ccash/shifts/") + ccashSegment(shiftId) + QStringLiteral("/book-summary");
    auto t = ccashPayload(client_, ccashRequest("GET", path));
    const json::Value p = co_await std::move(t);
    co_return ShiftBookSummary::read(objectOf(p));
}

// Closes the shift against the cash that was counted and returns the server's result, so the
// caller needs no second request to show the outcome.
QCoro::Task<ShiftCloseResult> ApiCcashBookRepository::closeShiftWithCount(QString shiftId, qint64 countedCashMinor) {
    // The shift id is a body field here, which is why it does not pass ccashSegment as it does in
    // the two reads above.
    json::Object body{{QStringLiteral("shiftId"), shiftId}, {QStringLiteral("countedCashMinor"), json::Value(countedCashMinor)}};
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/shifts/close-v2"), json::Value(std::move(body))));
    const json::Value p = co_await std::move(t);
    co_return ShiftCloseResult::read(objectOf(p));
}

// --- Debts ---

QCoro::Task<std::vector<CcashDebt>> ApiCcashDebtsRepository::fetchDebts() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/debts")));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashDebt>(p, QStringLiteral("debts"), false);
}

QCoro::Task<CustomerStatement> ApiCcashDebtsRepository::fetchCustomerStatement(QString customerId) {
    const QString path = QStringLiteral("/api/v1/ccash/customers/") + ccashSegment(customerId) + QStringLiteral("/statement");
    auto t = ccashPayload(client_, ccashRequest("GET", path));
    const json::Value p = co_await std::move(t);
    co_return CustomerStatement::read(objectOf(p));
}

// The debt is named in the path and the settled amount in the body, in minor units. Nothing is
// returned, so the debts must be read again to see what is left.
QCoro::Task<void> ApiCcashDebtsRepository::settleDebt(QString debtId, qint64 settledMinor) {
    const QString path = QStringLiteral("/api/v1/ccash/debts/") + ccashSegment(debtId) + QStringLiteral("/settle");
    auto t = ccashSend(client_, ccashRequest("POST", path, json::Object{{QStringLiteral("settledMinor"), json::Value(settledMinor)}}));
    co_await std::move(t);
}

QCoro::Task<void> ApiCcashDebtsRepository::createDebt(QString customerId, std::optional<QString> description, qint64 originalMinor) {
    json::Object body{{QStringLiteral("customerId"), customerId}, {QStringLiteral("originalMinor"), json::Value(originalMinor)}};
    if (description) body.insert(QStringLiteral("description"), *description);
    // The await must stay inside the try: a failed request throws when its task is awaited, and
    // awaiting outside would bypass the handler.
    try {
        auto t = ccashSend(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/debts"), json::Value(std::move(body))));
        co_await std::move(t);
    } catch (const CcashException& e) {
        // Gives this one code a type of its own, so callers can tell a missing shift from other
        // failures without comparing strings.
        if (e.code() == QLatin1String("NO_OPEN_SHIFT")) throw NoOpenShiftException();
        // Rethrows the same exception, with its code and type intact.
        throw;
    }
}

// --- Point ---

QCoro::Task<VerificationLevel> ApiCcashPointRepository::fetchVerificationLevel() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/verification/level")));
    const json::Value p = co_await std::move(t);
    co_return VerificationLevel::read(objectOf(p));
}

QCoro::Task<std::optional<LastPayment>> ApiCcashPointRepository::fetchLastPayment() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/alerts/last-payment")));
    const json::Value p = co_await std::move(t);
    // Having no payment yet is a normal answer, handled like the missing shift in
    // fetchCurrentShift.
    if (!p.isObject()) co_return std::nullopt;
    co_return LastPayment::read(p.toObject());
}

QCoro::Task<std::vector<CcashAlert>> ApiCcashPointRepository::fetchAlerts() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/alerts")));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashAlert>(p, QStringLiteral("alerts"), false);
}

// Asks the server to run its alert sweep and returns the emitted count from the reply. It does not
// return the alerts; those come from fetchAlerts.
QCoro::Task<qint64> ApiCcashPointRepository::sweepAlerts() {
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/alerts/sweep")));
    const json::Value p = co_await std::move(t);
    // A reply without an object counts as nothing emitted, not as an error.
    if (!p.isObject()) co_return 0;
    co_return strictTruncated(p.toObject(), "emitted", 0);
}

QCoro::Task<MapSettings> ApiCcashPointRepository::fetchMapSettings() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/map-settings")));
    const json::Value p = co_await std::move(t);
    // Without an object the caller gets default settings, so this read has no separate "not set"
    // result.
    if (!p.isObject()) co_return MapSettings();
    co_return MapSettings::read(p.toObject());
}

// Sends only the switches that the change carries, leaving the others unmentioned.
QCoro::Task<void> ApiCcashPointRepository::saveMapSettings(MapSettingsChange change) {
    json::Object body;
    // Tests whether a value is present, not whether it is true. A change with only pointOpen set
    // to false sends {"pointOpen": false}; testing the value instead would make it impossible to
    // switch anything off.
    if (change.tempHidden) body.insert(QStringLiteral("tempHidden"), *change.tempHidden);
    if (change.showPhone) body.insert(QStringLiteral("showPhone"), *change.showPhone);
    if (change.pointOpen) body.insert(QStringLiteral("pointOpen"), *change.pointOpen);
    auto t = ccashSend(client_, ccashRequest("PUT", QStringLiteral("/api/v1/ccash/map-settings"), json::Value(std::move(body))));
    co_await std::move(t);
}

QCoro::Task<QrAnalytics> ApiCcashPointRepository::fetchQrAnalytics() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/qr/analytics")));
    const json::Value p = co_await std::move(t);
    co_return QrAnalytics::read(objectOf(p));
}

QCoro::Task<QrPoster> ApiCcashPointRepository::fetchPoster() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/qr/poster")));
    const json::Value p = co_await std::move(t);
    co_return QrPoster::read(objectOf(p));
}

QCoro::Task<void> ApiCcashPointRepository::setQrPaused(bool paused) {
    // The wanted state is in the path and there is no body: true posts to /api/v1/ccash/qr/pause,
    // false to /api/v1/ccash/qr/resume.
    const QString path = QStringLiteral("/api/v1/ccash/qr/") + (paused ? QStringLiteral("pause") : QStringLiteral("resume"));
    auto t = ccashSend(client_, ccashRequest("POST", path));
    co_await std::move(t);
}

QCoro::Task<void> ApiCcashPointRepository::setQrContact(std::optional<QString> contactPhone) {
    // An absent number is sent as an explicit null, unlike the optional fields elsewhere that are
    // left out, so the key is in every request.
    json::Object body{{QStringLiteral("contactPhone"), contactPhone ? json::Value(*contactPhone) : json::Value(nullptr)}};
    auto t = ccashSend(client_, ccashRequest("PUT", QStringLiteral("/api/v1/ccash/qr/contact"), json::Value(std::move(body))));
    co_await std::move(t);
}

// Returns whether the server says the new name was applied. False is not a failure: the request
// went through, but the reply did not confirm the change. Failures are thrown.
QCoro::Task<bool> ApiCcashPointRepository::setPointName(QString newName) {
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/settings/name"),
                                                json::Object{{QStringLiteral("newName"), newName}}));
    const json::Value p = co_await std::move(t);
    // The order matters: the object check comes before the lookup, and the type check before the
    // conversion. Only a real JSON true counts, so text such as "true" gives false.
    co_return p.isObject() && p["applied"].isBool() && p["applied"].toBool();
}

QCoro::Task<std::vector<NearbyPoint>> ApiCcashPointRepository::fetchNearby() {
    // Lies under the pay map and not under the cash point's own root. The query carries only a
    // limit of 50 and no position.
    HttpRequest r = ccashRequest("GET", QStringLiteral("/api/v1/pay/map/nearby"));
    r.query = {{QStringLiteral("limit"), QStringLiteral("50")}};
    auto t = ccashPayload(client_, std::move(r));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<NearbyPoint>(p, QStringLiteral("points"), false);
}

QCoro::Task<void> ApiCcashPointRepository::createPointProfile(PointProfileDraft draft) {
    // The shop name and showOnMap are sent every time; the four optional fields between them
    // appear only when filled in.
    json::Object body{{QStringLiteral("shopName"), draft.shopName}};
    if (draft.activityType) body.insert(QStringLiteral("activityType"), *draft.activityType);
    if (draft.phone) body.insert(QStringLiteral("phone"), *draft.phone);
    if (draft.governorate) body.insert(QStringLiteral("governorate"), *draft.governorate);
    if (draft.city) body.insert(QStringLiteral("city"), *draft.city);
    body.insert(QStringLiteral("showOnMap"), draft.showOnMap);
    auto t = ccashSend(client_, ccashRequest("POST", QStringLiteral("/api/v1/onboarding/profile/corvel-cash"), json::Value(std::move(body))));
    co_await std::move(t);
}

// Asks what a transfer of this amount would involve. Nothing from the quote is passed to
// transferToBank, so the caller must give both the same amount.
QCoro::Task<VibanQuote> ApiCcashPointRepository::quoteTransfer(qint64 amountMinor) {
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/viban-transfer/quote"),
                                                json::Object{{QStringLiteral("amountMinor"), json::Value(amountMinor)}}));
    const json::Value p = co_await std::move(t);
    co_return VibanQuote::read(objectOf(p));
}

QCoro::Task<void> ApiCcashPointRepository::transferToBank(qint64 amountMinor, QString fromVaultId, QString idempotencyKey) {
    // The key goes in the body here, not in a header as in recordTransaction, and exactly as the
    // caller gave it. Retrying the same transfer must repeat the key.
    json::Object body{{QStringLiteral("fromVaultId"), fromVaultId},
                      {QStringLiteral("amountMinor"), json::Value(amountMinor)},
                      {QStringLiteral("idempotencyKey"), idempotencyKey}};
    auto t = ccashSend(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/viban-transfer"), json::Value(std::move(body))));
    co_await std::move(t);
}

// --- Operations: wallets and workers ---

QCoro::Task<std::vector<CcashWallet>> ApiCcashOpsRepository::fetchWallets() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/wallets/overview")));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashWallet>(p, QStringLiteral("wallets"), true);
}

QCoro::Task<void> ApiCcashOpsRepository::reorderWallets(std::vector<QString> vaultIdsInOrder) {
    // Array position carries the order: {b, a} is sent as ["b", "a"]. Pass the ids in their final
    // order, since they are neither sorted nor checked for duplicates here.
    json::Array ids;
    for (const QString& id : vaultIdsInOrder) ids.push_back(id);
    auto t = ccashSend(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/wallets/reorder"),
                                             json::Object{{QStringLiteral("vaultIdsInOrder"), json::Value(std::move(ids))}}));
    co_await std::move(t);
}

QCoro::Task<void> ApiCcashOpsRepository::setVibanOverflow(QString vaultId, bool enabled) {
    const QString path = QStringLiteral("/api/v1/ccash/wallets/") + ccashSegment(vaultId) + QStringLiteral("/viban-overflow");
    auto t = ccashSend(client_, ccashRequest("POST", path, json::Object{{QStringLiteral("enabled"), enabled}}));
    co_await std::move(t);
}

QCoro::Task<void> ApiCcashOpsRepository::setFillCap(QString vaultId, std::optional<qint64> fillCapMinor) {
    const QString path = QStringLiteral("/api/v1/ccash/wallets/") + ccashSegment(vaultId) + QStringLiteral("/fill-cap");
    // No cap and a cap of zero are different requests: an empty optional is sent as null, while 0
    // is sent as the number 0.
    json::Object body{{QStringLiteral("fillCapMinor"), fillCapMinor ? json::Value(*fillCapMinor) : json::Value(nullptr)}};
    auto t = ccashSend(client_, ccashRequest("POST", path, json::Value(std::move(body))));
    co_await std::move(t);
}

QCoro::Task<void> ApiCcashOpsRepository::setCollectionState(QString vaultId, bool enabled) {
    const QString path = QStringLiteral("/api/v1/ccash/wallets/") + ccashSegment(vaultId) + QStringLiteral("/collection-state");
    // This endpoint takes a word and not a boolean as setVibanOverflow does: true becomes
    // "enabled" and false becomes "paused".
    auto t = ccashSend(client_, ccashRequest("POST", path,
                                             json::Object{{QStringLiteral("state"), enabled ? QStringLiteral("enabled") : QStringLiteral("paused")}}));
    co_await std::move(t);
}

// Returns the plan for a given amount as the server would route it; the amount is the only input,
// so wallet settings must be saved before they can show up in it.
QCoro::Task<RoutingPlan> ApiCcashOpsRepository::routingPreview(qint64 amountMinor) {
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/wallets/routing-preview"),
                                                json::Object{{QStringLiteral("amountMinor"), json::Value(amountMinor)}}));
    const json::Value p = co_await std::move(t);
    co_return RoutingPlan::read(objectOf(p));
}

QCoro::Task<std::vector<CcashWorker>> ApiCcashOpsRepository::fetchWorkers() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/workers")));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashWorker>(p, QStringLiteral("workers"), true);
}

QCoro::Task<std::vector<CcashWorkerAction>> ApiCcashOpsRepository::fetchWorkerActions() {
    HttpRequest r = ccashRequest("GET", QStringLiteral("/api/v1/ccash/workers/actions"));
    // Asks for 50 actions at most, with no later page.
    r.query = {{QStringLiteral("limit"), QStringLiteral("50")}};
    auto t = ccashPayload(client_, std::move(r));
    const json::Value p = co_await std::move(t);
    co_return ccashListOf<CcashWorkerAction>(p, QStringLiteral("actions"), true);
}

QCoro::Task<CcashWorker> ApiCcashOpsRepository::addWorker(QString displayName, std::vector<WorkerPerm> permissions, std::optional<QString> phone) {
    json::Object body{{QStringLiteral("displayName"), displayName}};
    if (phone) body.insert(QStringLiteral("phone"), *phone);
    // Sent even when the list is empty, so a new worker's permissions are always stated. The
    // phone, in contrast, is left out when absent.
    body.insert(QStringLiteral("permissions"), permissionMap(permissions));
    auto t = ccashPayload(client_, ccashRequest("POST", QStringLiteral("/api/v1/ccash/workers"), json::Value(std::move(body))));
    const json::Value p = co_await std::move(t);
    // The worker is read from the reply and not put together from the arguments.
    co_return CcashWorker::read(objectOf(p));
}

// Changes an existing worker by PATCH with only the fields that the update carries. The id is
// checked first, so a refused one throws before anything is sent.
QCoro::Task<void> ApiCcashOpsRepository::updateWorker(QString workerId, WorkerUpdate update) {
    const QString path = QStringLiteral("/api/v1/ccash/workers/") + ccashSegment(workerId);
    json::Object body;
    if (update.displayName) body.insert(QStringLiteral("displayName"), *update.displayName);
    if (update.phone) body.insert(QStringLiteral("phone"), *update.phone);
    // An empty permission list that is present is still sent, which differs from leaving
    // permissions out. The list is the full set to map, not an addition to earlier ones.
    if (update.permissions) body.insert(QStringLiteral("permissions"), permissionMap(*update.permissions));
    // Passed on as given; no check of the status word is made here.
    if (update.status) body.insert(QStringLiteral("status"), *update.status);
    auto t = ccashSend(client_, ccashRequest("PATCH", path, json::Value(std::move(body))));
    co_await std::move(t);
}

}  // namespace ccash
