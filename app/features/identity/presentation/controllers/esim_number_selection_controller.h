#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/core/di/state_notifier.h"
#include "app/core/money/money_write.h"
#include "app/features/identity/data/esim_number_repository.h"
#include "app/features/identity/data/sim_line_repository.h"

enum class EsimNumberPhase { loading, loadError, ready, reserving, confirming, confirmed, selectionError, expired };

struct EsimNumberSelectionState {
    EsimNumberPhase phase = EsimNumberPhase::loading;
    std::optional<AdditionalLineQuote> quote;
    std::vector<AvailableEsimNumber> numbers;
    std::optional<QString> pendingInventoryId;
    std::optional<EsimNumberReservation> reservation;
    std::optional<QString> errorKey;

    // Keeps the quote, the numbers and the reservation; the error and the pending id are the
    // given ones or none.
    EsimNumberSelectionState copyWith(EsimNumberPhase next, std::optional<QString> error = std::nullopt,
                                      std::optional<QString> pending = std::nullopt) const {
        EsimNumberSelectionState s = *this;
        s.phase = next;
        s.errorKey = std::move(error);
        s.pendingInventoryId = std::move(pending);
        return s;
    }
};

// The new-payment question of a hold that can no longer be checked: the number as listed and
// its price, never the inventory id.
QString esimHoldNewPaymentWords(const std::vector<AvailableEsimNumber>& listed, const MoneyIntent& intent, const QDateTime& at);

// Lists the numbers in stock with the line's price, reserves one and confirms the hold. A
// retry of the same number carries the same key; another number, or a reload, a new one.
// A hold whose answer was lost keeps its key for the key's window, through a reload too.
class EsimNumberSelectionController : public di::StateNotifier<EsimNumberSelectionState> {
public:
    EsimNumberSelectionController(std::shared_ptr<EsimNumberRepository> numbers, std::shared_ptr<SimLineRepository> lines,
                                  std::function<QString()> mintKey = {});

    QCoro::Task<void> load();
    QCoro::Task<void> reselect() { return load(); }
    QCoro::Task<void> selectNumber(QString inventoryId);
    // The session's money intents: a page opened again finds the hold's kept key.
    void useIntents(std::shared_ptr<MoneyIntents> intents) { reserve_.useIntents(std::move(intents)); }

private:
    std::shared_ptr<EsimNumberRepository> numbers_;
    std::shared_ptr<SimLineRepository> lines_;
    MoneyWrite reserve_;
};
