/*
 * Runs the escrow half of the contract page: paying a deal into escrow with the wallet PIN,
 * recording commitment and delivery, and releasing the held funds. Each step copies the loaded
 * deal, raises escrowBusy_ through a guard and awaits the repository. The two money steps, hold
 * and release, go through a MoneyWrite that supplies the idempotency key, while commit and deliver
 * call the repository directly. Outcomes meet in speakMoneyOutcome, which picks the message and
 * decides whether the page reloads. A QPointer to the object is tested after awaits, because the
 * page can be destroyed while a step is suspended.
 */
#include "app/features/contracts/presentation/controllers/contract_detail_state.h"
#include <utility>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/features/trades/data/http_trade_repository.h"
#include <QDateTime>
#include "app/core/network/server_refusals.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/core/di/error_report.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/contracts/presentation/controllers/contract_detail_state_parts.h"

// Hands confirmKey the intent's target and the current time in milliseconds; action and amount
// play no part. Nothing is remembered here, so a caller that wants to repeat the same payment must
// keep the key it received instead of asking again.
QString ContractDetailState::releaseKeyFor(const MoneyIntent& intent) {
    return HttpTradeRepository::confirmKey(intent.target, QDateTime::currentMSecsSinceEpoch());
}

// Returns the paid deal, or nullopt once the user has backed out, been told of a failure, or the
// page has gone; callers add no error message of their own. The order is fixed: wallet status, PIN
// entry, PIN creation if there was none, an authorization token bound to this amount and deal,
// then the payment itself. It serves both the contract's escrow and the certified witness fee.
QCoro::Task<std::optional<Trade>> ContractDetailState::fundTradeWithPin(MinorUnits amount, QString tradeId) {
    QPointer<ContractDetailState> self(this);
    std::shared_ptr<WalletAuthRepository> auth = deps_.walletAuth;
    std::optional<QString> pin;
    std::optional<QString> failure;
    try {
        auto statusTask = auth->fetchStatus();
        const WalletAuthStatus status = co_await std::move(statusTask);
        if (!self) co_return std::nullopt;
        // Tested before the sheet opens, so a user with a locked wallet is not asked to type a
        // PIN.
        if (status.locked) {
            ui_->showSnack(detailT("رمز المحفظة موقوف مؤقتًا — حاول لاحقًا", "Your wallet PIN is temporarily locked — try again later"));
            co_return std::nullopt;
        }
        // The argument is true when the wallet has no PIN yet; what the user enters is then stored
        // by setPin below before it is used to authorize the payment.
        auto sheet = ui_->enterWalletPin(!status.hasPin);
        pin = co_await std::move(sheet);
        if (!self || !pin) co_return std::nullopt;
        if (!status.hasPin) {
            auto set = auth->setPin(*pin);
            co_await std::move(set);
            if (!self) co_return std::nullopt;
        }
    } catch (const WalletAuthException& e) {
        // Handlers touch locals and leave the message in failure; self is tested once after the
        // try block, so a page destroyed during the await never reaches ui_.
        failure = contract_page::walletAuthMessage(e.code(), e.message());
    } catch (...) {
        failure = detailRefusal(std::current_exception()).value_or(detailT("تعذّر التحقق من رمز المحفظة", "Your wallet PIN could not be verified"));
    }
    if (!self) co_return std::nullopt;
    if (failure) {
        ui_->showSnack(*failure);
        co_return std::nullopt;
    }
    QString token;
    try {
        auto issue = auth->issueTradePayAuthorization(amount, *pin, tradeId);
        token = co_await std::move(issue);
    } catch (const WalletAuthException& e) {
        failure = contract_page::walletAuthMessage(e.code(), e.message());
    } catch (...) {
        failure = detailRefusal(std::current_exception()).value_or(detailT("تعذّر تأكيد رمز المحفظة", "Your wallet PIN could not be confirmed"));
    }
    if (!self) co_return std::nullopt;
    if (failure) {
        ui_->showSnack(*failure);
        co_return std::nullopt;
    }
    // One key per payment of this deal and amount, kept while its outcome is unknown.
    std::shared_ptr<ContractEscrowDeals> trades = deps_.trades;
    // Captures the repository and strings by value, so the write does not depend on this object.
    // The token was issued for this amount and deal; the key arrives as a parameter from run,
    // which owns its choice.
    auto write = [trades, tradeId, token](QString key) { return trades->fundTrade(tradeId, key, token); };
    escrowHold_.setNewPaymentWords(&contractNewPaymentWords);
    auto run = escrowHold_.run<Trade>({QStringLiteral("escrow_hold"), tradeId, QString::fromStdString(amount.str())}, write);
    const MoneyWriteResult<Trade> r = co_await std::move(run);
    // A silent result ends the step with no message and no reload, unlike the refused and unknown
    // outcomes handled further down.
    if (!self || r.silent) co_return std::nullopt;
    if (r.done()) {
        if (r.value) co_return *r.value;
        // Paid, but the deal could not be read back: the caller reports it and reloads.
        if (escrowDeal_ && escrowDeal_->tradeId == tradeId) co_return std::as_const(*escrowDeal_);
        // Reached when the paid deal is not the one on the page, as with a witness fee. The result
        // then carries just the id, so a caller may use it as proof of payment but must not read
        // its other fields.
        Trade paid;
        paid.tradeId = tradeId;
        co_return paid;
    }
    auto spoken = speakMoneyOutcome(r.outcome, r.error, {});
    co_await std::move(spoken);
    co_return std::nullopt;
}

// Turns a money outcome into a message and returns true only when the outcome is done and the page
// still exists after the reload. A refusal shows its reason and leaves the page as it is; done and
// unknown both reload, since the server's state may have moved. With refused, error must hold an
// exception, because rethrowing a null exception_ptr is undefined.
QCoro::Task<bool> ContractDetailState::speakMoneyOutcome(MoneyOutcome outcome, std::exception_ptr error, QString success) {
    QPointer<ContractDetailState> self(this);
    if (outcome == MoneyOutcome::refused) {
        // A cancelled prompt was the user's own choice, so no failure message follows.
        if (moneyExitPromptCancelled(error)) co_return false;
        std::optional<QString> failure;
        try {
            // Rethrowing lets the stored exception be sorted by type: deal errors and contract
            // errors have separate code tables, and the rest try the server's refusal text before
            // the general message.
            std::rethrow_exception(error);
        } catch (const TradeException& e) {
            failure = contract_page::escrowErrorMessage(e.code());
        } catch (const ContractException& e) {
            failure = detailErrorText(e.code());
        } catch (...) {
            failure = detailRefusal(std::current_exception()).value_or(detailErrorText(QStringLiteral("contract_failed")));
        }
        ui_->showSnack(*failure);
        co_return false;
    }
    ui_->showSnack(outcome == MoneyOutcome::done ? success : moneyOutcomeUnknownText());
    auto reload = load();
    co_await std::move(reload);
    co_return self && outcome == MoneyOutcome::done;
}

QCoro::Task<void> ContractDetailState::fundEscrow() {
    if (!escrowDeal_ || escrowBusy_) co_return;
    QPointer<ContractDetailState> self(this);
    // A copy, because a reload may replace escrowDeal_ while the PIN sheet is open; amount and id
    // must come from the same deal.
    const Trade deal = *escrowDeal_;
    // A missing or non-positive amount stops here, before the user is asked for a PIN.
    const std::optional<MinorUnits> amount = detailPositiveMinor(deal.amountMinor);
    if (!amount) {
        ui_->showSnack(detailT("مبلغ الضمان غير صالح", "Invalid escrow amount"));
        co_return;
    }
    bool funded = false;
    {
        // The inner scope ends the busy state before the success message and reload. On an unknown
        // outcome the reload happens inside fundTradeWithPin, so the flag is still up while it
        // runs.
        ContractFlagGuard guard(self, &escrowBusy_);
        auto pay = fundTradeWithPin(*amount, deal.tradeId);
        const std::optional<Trade> result = co_await std::move(pay);
        if (!self) co_return;
        if (result) {
            escrowDeal_ = *result;
            funded = true;
        }
    }
    if (!self || !funded) co_return;
    ui_->showSnack(detailT("حُجزت قيمة العقد في الضمان — أُخطر الطرف الآخر", "The contract value is held in escrow — the other party has been notified"));
    auto reload = load();
    co_await std::move(reload);
}

// Maps an operation to its repository call. Commit and deliver return from the switch and take no
// key; confirm breaks out of it to the release below.
QCoro::Task<Trade> ContractDetailState::escrowStep(EscrowOp op, QString tradeId, bool startInspection) {
    switch (op) {
    case EscrowOp::commit: {
        auto t = deps_.trades->acknowledgeSellerCommitment(tradeId);
        co_return co_await std::move(t);
    }
    case EscrowOp::deliver: {
        auto t = deps_.trades->markDelivered(tradeId);
        co_return co_await std::move(t);
    }
    case EscrowOp::confirm: break;
    }
    auto t = releaseEscrow(deps_.trades, deps_.inspections, tradeId, startInspection, {});
    co_return co_await std::move(t);
}

// Takes everything by value and uses no members, so a release already under way can finish after
// the page is gone. Starting the inspection is optional: with a null repository, or when the call
// throws, confirmProduct still runs.
QCoro::Task<Trade> ContractDetailState::releaseEscrow(std::shared_ptr<ContractEscrowDeals> trades,
                                                      std::shared_ptr<TradeInspectionRepository> inspections, QString tradeId,
                                                      bool startInspection, QString key) {
    if (startInspection && inspections) {
        try {
            auto s = inspections->startInspection(tradeId);
            co_await std::move(s);
        } catch (...) {
            // The confirmation goes on without it.
        }
    }
    auto t = trades->confirmProduct(tradeId, key);
    co_return co_await std::move(t);
}

// Shared path of commit, deliver and confirm. Both branches fill the same MoneyWriteResult, so the
// handling of silent, unknown, refused and done results below is written once.
QCoro::Task<void> ContractDetailState::runEscrowAction(EscrowOp op, QString success) {
    if (!escrowDeal_ || escrowBusy_) co_return;
    QPointer<ContractDetailState> self(this);
    const Trade deal = *escrowDeal_;
    MoneyWriteResult<Trade> r;
    {
        ContractFlagGuard guard(self, &escrowBusy_);
        if (op == EscrowOp::confirm) {
            // The release: one key per confirmation of this deal, in the deal API's own format.
            std::shared_ptr<ContractEscrowDeals> trades = deps_.trades;
            std::shared_ptr<TradeInspectionRepository> inspections = deps_.inspections;
            // Only a deal with no recorded inspection start asks for one; a deal that has the
            // timestamp goes straight to the confirmation.
            const bool startInspection = !deal.inspectionStartedAt.has_value();
            auto write = [trades, inspections, deal, startInspection](QString key) {
                return releaseEscrow(trades, inspections, deal.tradeId, startInspection, key);
            };
            escrowRelease_.setNewPaymentWords(&contractNewPaymentWords);
            auto run = escrowRelease_.run<Trade>({QStringLiteral("escrow_release"), deal.tradeId, deal.amountMinor.value_or(QString())}, write);
            r = co_await std::move(run);
        } else {
            try {
                auto step = escrowStep(op, deal.tradeId, false);
                r.value = co_await std::move(step);
                r.outcome = MoneyOutcome::done;
            } catch (...) {
                r.error = std::current_exception();
                // Sorts the exception into an outcome, so a lost connection during commit or
                // deliver can be told apart from a refusal.
                r.outcome = moneyOutcomeOf(r.error);
            }
        }
        if (!self || r.silent) co_return;
        // Stores the returned deal at once, so the page has the new state even if the reload that
        // follows fails.
        if (r.value) escrowDeal_ = *r.value;
        // A lost answer keeps the action blocked until the page has read the deal again.
        if (r.outcome == MoneyOutcome::unknown) {
            auto spoken = speakMoneyOutcome(r.outcome, r.error, success);
            co_await std::move(spoken);
            co_return;
        }
    }
    // The guard has ended here, so the actions are available again while the message shows and the
    // page reloads.
    auto spoken = speakMoneyOutcome(r.outcome, r.error, success);
    co_await std::move(spoken);
}

QCoro::Task<void> ContractDetailState::commitEscrow() {
    auto t = runEscrowAction(EscrowOp::commit, detailT("سُجّل التزامك بالعقد — أُخطر الطرف الآخر وابدأ التنفيذ",
                                                       "Your commitment to the contract is recorded — the other party has been notified, you may begin"));
    co_await std::move(t);
}

QCoro::Task<void> ContractDetailState::deliverEscrow() {
    auto t = runEscrowAction(EscrowOp::deliver,
                             detailT("سُجّل إتمام التنفيذ — بانتظار تأكيد الطرف الآخر", "Completion is recorded — awaiting the other party's confirmation"));
    co_await std::move(t);
}

// The one action of the three that asks first, since a release cannot be undone. The dialog can
// stay open for long; runEscrowAction tests the deal and the busy flag again, so a step begun
// meanwhile stops this one.
QCoro::Task<void> ContractDetailState::confirmEscrow() {
    if (!escrowDeal_ || escrowBusy_) co_return;
    QPointer<ContractDetailState> self(this);
    ContractPageDialog d;
    d.title = detailT("تأكيد تنفيذ العقد؟", "Confirm the contract was fulfilled?");
    d.message = detailT("التأكيد يحرّر المال المحجوز للطرف الآخر فورًا (بعد رسوم المنصة — بنفس نسب الصفقات). لا يمكن التراجع بعد التحرير.",
                        "Confirming releases the held funds to the other party immediately (after the platform fee — the same fee as deals). This "
                        "cannot be undone once released.");
    d.cancelLabel = detailT("إلغاء", "Cancel");
    d.confirmLabel = detailT("أكّد وحرّر المال", "Confirm and release the funds");
    auto ask = ui_->confirm(d);
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    auto t = runEscrowAction(EscrowOp::confirm, detailT("اكتمل العقد — حُرِّر المال للطرف الآخر", "The contract is complete — the funds were released to the other party"));
    co_await std::move(t);
}

void ContractDetailState::openEscrowTrade() {
    if (escrowDeal_) ui_->openTrade(*escrowDeal_);
}
