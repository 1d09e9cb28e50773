#include "app/features/identity/presentation/controllers/sim_line_purchase_controller.h"
#include "app/core/money/money_intents.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/same_payment_question.h"

SimLinePurchaseController::SimLinePurchaseController(std::shared_ptr<SimLineRepository> repository,
                                                     std::function<void()> afterPurchase, std::function<QString()> mintKey)
    : StateNotifier(SimLinePurchaseState{}),
      repository_(std::move(repository)),
      afterPurchase_(std::move(afterPurchase)),
      purchase_(mintKey ? MoneyWrite(std::move(mintKey)) : MoneyWrite()) {}

namespace {

// After a lost answer: the quote as the server has it now, read while the purchase is still
// blocked (a line bought meanwhile changes what may be bought).
QCoro::Task<void> simLineReloadQuote(std::shared_ptr<SimLineRepository> repository,
                                     std::shared_ptr<std::optional<AdditionalLineQuote>> into) {
    try {
        auto task = repository->getAdditionalLineQuote();
        *into = co_await std::move(task);
    } catch (const SimLineException&) {
        into->reset();
    }
}

}  // namespace

QCoro::Task<void> SimLinePurchaseController::loadQuote() {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<SimLineRepository> repository = repository_;
    setState(SimLinePurchaseState{});
    try {
        auto task = repository->getAdditionalLineQuote();
        AdditionalLineQuote quote = co_await std::move(task);
        if (alive.expired()) co_return;
        SimLinePurchaseState s;
        s.phase = SimLinePhase::quoteReady;
        s.quote = std::move(quote);
        setState(std::move(s));
    } catch (const SimLineException& e) {
        if (alive.expired()) co_return;
        SimLinePurchaseState s;
        s.phase = SimLinePhase::quoteError;
        s.errorKey = e.code();
        setState(std::move(s));
    }
}

QCoro::Task<void> SimLinePurchaseController::purchase() {
    const SimLinePurchaseState start = state();
    if (!start.quote || !start.quote->canBuy || start.phase == SimLinePhase::purchasing ||
        start.phase == SimLinePhase::purchaseSuccess || purchase_.busy())
        co_return;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<SimLineRepository> repository = repository_;
    std::function<void()> after = afterPurchase_;
    SimLinePurchaseState busy;
    busy.phase = SimLinePhase::purchasing;
    busy.quote = start.quote;
    setState(busy);
    // One purchase, one key: every retry of it carries the same one until an answer is definite.
    const MoneyIntent intent{QStringLiteral("sim_line_purchase"), QStringLiteral("ESIM"),
                             start.quote->priceMinor ? QString::fromStdString(start.quote->priceMinor->str()) : QString(), QString()};
    auto reloaded = std::make_shared<std::optional<AdditionalLineQuote>>();
    purchase_.setReconcile([repository, reloaded] { return simLineReloadQuote(repository, reloaded); });
    purchase_.setNewPaymentWords(&simLineNewPaymentWords);
    auto run = purchase_.run<SimLinePurchaseResult>(
        intent, [repository](QString key) { return repository->purchaseAdditionalEsimLine(std::move(key)); });
    MoneyWriteResult<SimLinePurchaseResult> r = co_await std::move(run);
    if (r.done()) {
        if (after) after();
        if (alive.expired()) co_return;
        SimLinePurchaseState s;
        s.phase = SimLinePhase::purchaseSuccess;
        s.quote = start.quote;
        s.result = r.value.value_or(SimLinePurchaseResult{});
        setState(std::move(s));
        co_return;
    }
    if (alive.expired()) co_return;
    if (r.silent) {
        // Nothing was sent (the user closed the same-payment question): the quote as it was.
        setState(start);
        co_return;
    }
    QString code = QStringLiteral("sim_network_error");
    try {
        if (r.error) std::rethrow_exception(r.error);
    } catch (const SimLineException& e) {
        code = e.code();
    } catch (...) {
        // Not the repository's own failure: reported, and the page still leaves its busy state.
        di::reportError(std::current_exception(), QStringLiteral("sim line purchase"));
    }
    SimLinePurchaseState s;
    s.phase = SimLinePhase::purchaseError;
    const bool unknown = r.unknown();
    s.quote = unknown && *reloaded ? *reloaded : start.quote;
    s.errorKey = code;
    s.outcomeUnknown = unknown;
    setState(std::move(s));
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString simLineNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    return newPaymentStepWords(tr2(QStringLiteral("شراء سابق لخط eSIM إضافي"), QStringLiteral("An earlier purchase of an extra eSIM line")),
                               i.amount, at, tr2(QStringLiteral("هل تشتريه مرة أخرى؟"), QStringLiteral("Buy it again?")));
}
