#include "app/features/identity/presentation/controllers/esim_number_selection_controller.h"

#include "app/core/money/money_intents.h"

namespace {

QCoro::Task<std::optional<AdditionalLineQuote>> esimLoadQuoteSafe(std::shared_ptr<SimLineRepository> lines) {
    try {
        auto task = lines->getAdditionalLineQuote();
        co_return co_await std::move(task);
    } catch (const SimLineException&) {
        co_return std::nullopt;
    }
}

}  // namespace

EsimNumberSelectionController::EsimNumberSelectionController(std::shared_ptr<EsimNumberRepository> numbers,
                                                             std::shared_ptr<SimLineRepository> lines,
                                                             std::function<QString()> mintKey)
    : StateNotifier(EsimNumberSelectionState{}),
      numbers_(std::move(numbers)),
      lines_(std::move(lines)),
      reserve_(mintKey ? MoneyWrite(std::move(mintKey)) : MoneyWrite()) {}

QCoro::Task<void> EsimNumberSelectionController::load() {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<EsimNumberRepository> numbers = numbers_;
    setState(EsimNumberSelectionState{});
    // A new look at the list ends the last hold's key, but not one whose answer was lost: that
    // hold may stand, and the same number again must find it.
    const std::optional<MoneyIntent> last = reserve_.pendingIntent();
    if (!last || !reserve_.intents()->record(*last)->unknown) reserve_.forget();
    // The quote and the list are asked for at the same time.
    auto quoteTask = esimLoadQuoteSafe(lines_);
    std::vector<AvailableEsimNumber> list;
    std::optional<QString> failure;
    try {
        auto listTask = numbers->listAvailableEsimNumbers();
        list = co_await std::move(listTask);
    } catch (const EsimNumberException& e) {
        failure = e.code();
    }
    std::optional<AdditionalLineQuote> quote = co_await std::move(quoteTask);
    if (alive.expired()) co_return;
    EsimNumberSelectionState s;
    if (failure) {
        s.phase = EsimNumberPhase::loadError;
        s.errorKey = failure;
    } else {
        s.phase = EsimNumberPhase::ready;
        s.quote = std::move(quote);
        s.numbers = std::move(list);
    }
    setState(std::move(s));
}

QCoro::Task<void> EsimNumberSelectionController::selectNumber(QString inventoryId) {
    const EsimNumberSelectionState start = state();
    if (start.phase != EsimNumberPhase::ready && start.phase != EsimNumberPhase::selectionError) co_return;
    bool listed = false;
    for (const auto& n : start.numbers) listed = listed || n.id == inventoryId;
    if (!listed) co_return;
    // The hold's key lasts from the reservation to its confirmation.
    const QString key = reserve_.keyFor({QStringLiteral("esim_number_reserve"), moneyIntentId(inventoryId), QString(), QString()});
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<EsimNumberRepository> numbers = numbers_;
    // The hold is under way for the whole session while it is asked for: the same number from
    // the page opened again sends nothing and says a reservation is already running.
    std::shared_ptr<void> claim = reserve_.claim();
    if (!claim) {
        setState(state().copyWith(EsimNumberPhase::selectionError, QStringLiteral("esim_reservation_active")));
        co_return;
    }
    setState(state().copyWith(EsimNumberPhase::reserving, std::nullopt, inventoryId));
    EsimNumberReservation reserved;
    try {
        auto task = numbers->reserveEsimNumber(key, inventoryId);
        reserved = co_await std::move(task);
    } catch (const EsimNumberException& e) {
        if (alive.expired()) co_return;
        // A refusal frees the key; a lost answer (or one we could not read) keeps it, so the
        // retry finds the hold it may have made.
        reserve_.settle(e.moneyOutcome().value_or(MoneyOutcome::unknown));
        setState(state().copyWith(EsimNumberPhase::selectionError, e.code()));
        co_return;
    }
    if (alive.expired()) co_return;
    setState(state().copyWith(EsimNumberPhase::confirming, std::nullopt, inventoryId));
    EsimNumberReservation confirmed;
    try {
        auto task = numbers->confirmReservation(reserved.id);
        confirmed = co_await std::move(task);
    } catch (const EsimNumberException& e) {
        if (alive.expired()) co_return;
        // The server's refusal ends the hold's intent: the number chosen again, or after a
        // reselect, is reserved under a new key. Only a lost answer keeps it.
        if (e.code() != QLatin1String("esim_number_network_error") && e.code() != QLatin1String("malformed_response"))
            reserve_.settle(MoneyOutcome::refused);
        const bool expired = e.code() == QLatin1String("esim_reservation_expired");
        setState(state().copyWith(expired ? EsimNumberPhase::expired : EsimNumberPhase::selectionError, e.code()));
        co_return;
    }
    if (alive.expired()) co_return;
    reserve_.settle(MoneyOutcome::done);
    EsimNumberSelectionState s = state().copyWith(EsimNumberPhase::confirmed);
    s.reservation = std::move(confirmed);
    setState(std::move(s));
}
