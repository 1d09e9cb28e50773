#pragma once

#include <functional>
#include <memory>

#include "app/core/di/state_notifier.h"
#include "app/core/money/money_write.h"
#include "app/features/identity/data/sim_line_repository.h"

enum class SimLinePhase { loadingQuote, quoteError, quoteReady, purchasing, purchaseSuccess, purchaseError };

struct SimLinePurchaseState {
    SimLinePhase phase = SimLinePhase::loadingQuote;
    std::optional<AdditionalLineQuote> quote;
    std::optional<SimLinePurchaseResult> result;
    std::optional<QString> errorKey;
    // The purchase's answer was lost (time-out, dropped connection, 5xx): it may have gone
    // through, and pressing again repeats it under the same key.
    bool outcomeUnknown = false;
};

// The quote and the purchase of one more eSIM line. `afterPurchase` refreshes what a
// purchase changes (the wallet, the activation state); it runs even when the screen has gone.
class SimLinePurchaseController : public di::StateNotifier<SimLinePurchaseState> {
public:
    SimLinePurchaseController(std::shared_ptr<SimLineRepository> repository, std::function<void()> afterPurchase,
                              std::function<QString()> mintKey = {});

    QCoro::Task<void> loadQuote();
    QCoro::Task<void> purchase();
    // The session's money intents: a page opened again finds the purchase's kept key.
    void useIntents(std::shared_ptr<MoneyIntents> intents) { purchase_.useIntents(std::move(intents)); }

private:
    std::shared_ptr<SimLineRepository> repository_;
    std::function<void()> afterPurchase_;
    MoneyWrite purchase_;
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString simLineNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
