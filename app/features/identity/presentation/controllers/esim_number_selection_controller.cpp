#include "app/features/identity/presentation/controllers/esim_number_selection_controller.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/same_payment_question.h"

namespace {

QCoro::Task<std::optional<AdditionalLineQuote>> esimLoadQuoteSafe(std::shared_ptr<SimLineRepository> lines) {
    try {
        auto task = lines->getAdditionalLineQuote();
        co_return co_await std::move(task);
    } catch (const SimLineException&) {
        co_return std::nullopt;
    }
}

// The hold: the reservation, then its confirmation; `confirming` says the first one went.
QCoro::Task<EsimNumberReservation> esimHold(std::shared_ptr<EsimNumberRepository> numbers, QString key, QString inventoryId,
                                            std::shared_ptr<bool> confirming, std::function<void()> reserved) {
    auto task = numbers->reserveEsimNumber(key, inventoryId);
    const EsimNumberReservation hold = co_await std::move(task);
    *confirming = true;
    reserved();
    auto confirm = numbers->confirmReservation(hold.id);
    co_return co_await std::move(confirm);
}

}  // namespace

EsimNumberSelectionController::EsimNumberSelectionController(std::shared_ptr<EsimNumberRepository> numbers,
                                                             std::shared_ptr<SimLineRepository> lines,
                                                             std::function<QString()> mintKey)
    : StateNotifier(EsimNumberSelectionState{}),
      numbers_(std::move(numbers)),
      lines_(std::move(lines)),
      reserve_(mintKey ? MoneyWrite(std::move(mintKey)) : MoneyWrite()) {
    reserve_.setNewPaymentWords([this](const MoneyIntent& i, const QDateTime& at) { return esimHoldNewPaymentWords(state().numbers, i, at); });
    // The hold's intent carries no amount: the same-payment question names the number's price.
    reserve_.setSamePaymentWords([this](const MoneyIntent& i, const QDateTime& at) {
        MoneyIntent named = i;
        for (const AvailableEsimNumber& n : state().numbers)
            if (n.id == i.target && n.priceMinor) named.amount = QString::fromStdString(n.priceMinor->str());
        return samePaymentQuestionText(named, at);
    });
}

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
    if (!listed || reserve_.busy()) co_return;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<EsimNumberRepository> numbers = numbers_;
    // The hold is one write from the reservation to its confirmation, under one key: a lost
    // answer of either keeps it (stored too) for the key's window, the same number pressed again
    // repeats it, and past the window a new hold goes only on the user's word.
    auto confirming = std::make_shared<bool>(false);
    const auto phase = [this, alive, inventoryId](EsimNumberPhase next) {
        if (!alive.expired()) setState(state().copyWith(next, std::nullopt, inventoryId));
    };
    auto run = reserve_.run<EsimNumberReservation>(
        {QStringLiteral("esim_number_reserve"), moneyIntentId(inventoryId), QString(), QString()},
        [numbers, inventoryId, confirming, phase](QString key) {
            phase(EsimNumberPhase::reserving);
            return esimHold(numbers, key, inventoryId, confirming, [phase] { phase(EsimNumberPhase::confirming); });
        },
        [confirming](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const EsimNumberException& x) {
                // A reservation's failure keeps the class of its reply; a confirmation the server
                // refused ends the hold (the number chosen again goes under a new key).
                if (!*confirming) return x.moneyOutcome().value_or(MoneyOutcome::unknown);
                return x.code() == u"esim_number_network_error" || x.code() == u"malformed_response" ? MoneyOutcome::unknown
                                                                                                     : MoneyOutcome::refused;
            } catch (...) {
            }
            return moneyOutcomeOf(e);
        });
    const MoneyWriteResult<EsimNumberReservation> r = co_await std::move(run);
    // Silent: the new-hold question was answered no, or the hold is under way: the list stays.
    if (alive.expired() || r.silent) co_return;
    if (r.done() && r.value) {
        EsimNumberSelectionState s = state().copyWith(EsimNumberPhase::confirmed);
        s.reservation = *r.value;
        setState(std::move(s));
        co_return;
    }
    QString code = r.done() ? QStringLiteral("esim_reservation_active") : QStringLiteral("esim_number_network_error");
    if (r.error) {
        try {
            std::rethrow_exception(r.error);
        } catch (const EsimNumberException& x) {
            code = x.code();
        } catch (...) {
            if (r.refused()) code = QStringLiteral("esim_reserve_failed");
        }
    }
    const bool expired = code == QLatin1String("esim_reservation_expired");
    setState(state().copyWith(expired ? EsimNumberPhase::expired : EsimNumberPhase::selectionError, code));
}

QString esimHoldNewPaymentWords(const std::vector<AvailableEsimNumber>& listed, const MoneyIntent& intent, const QDateTime& at) {
    const AvailableEsimNumber* number = nullptr;
    for (const AvailableEsimNumber& n : listed)
        if (n.id == intent.target) number = &n;
    QString earlier = tr2(QStringLiteral("تثبيت سابق لرقم eSIM"), QStringLiteral("An earlier reservation of an eSIM number"));
    if (number)
        earlier = tr2(QStringLiteral("تثبيت سابق للرقم %1"), QStringLiteral("An earlier reservation of the number %1")).arg(bidi::ltr(number->displayMsisdn()));
    const QString price = number && number->priceMinor ? moneyInText(*number->priceMinor) : QString();
    const QString again = price.isEmpty() ? tr2(QStringLiteral("هل تثبّته من جديد؟"), QStringLiteral("Reserve it anew?"))
                                          : tr2(QStringLiteral("هل تثبّته من جديد بسعر %1؟"), QStringLiteral("Reserve it anew at %1?")).arg(price);
    return newPaymentWordsOf(earlier, at, again);
}
