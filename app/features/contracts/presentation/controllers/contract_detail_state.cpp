/*
 * Holds the state of one contract's page and drives its actions: loading, sending, signing,
 * inviting, witnesses, amendments, cancelling and ending by agreement. Many actions follow one
 * path: ask the user, then runBusy, which raises busy_, calls the repository through runOp,
 * reports the result and reloads. load() refreshes the contract, then its escrow deal, then the
 * witness offer, and announces changes through changedSignal. Steps that move money use a
 * MoneyWrite and speakMoneyOutcome instead. As coroutines may resume after the page has closed, a
 * QPointer is tested before members are touched again.
 */
#include "app/features/contracts/presentation/controllers/contract_detail_state.h"
#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/same_payment_question.h"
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

namespace {

// One text for both routes in openPrintCopy: the check made on the page and the server's own
// demand for identity.
QString identityCopyText() {
    return detailT("نسخة العقد للطباعة وللمحكمة لمن وثّق هويّته. وثّق هويّتك لتحمّلها.",
                   "The printable copy (for a court) is for verified knights. Verify your identity to download it.");
}

}  // namespace

// An initial contract lets the page show something before the first load; detail_ stays empty
// until then, so code that needs the body or share token must test it.
ContractDetailState::ContractDetailState(QString contractId, std::optional<Contract> initial, ContractDetailDeps deps, ContractDetailUi* ui,
                                         QObject* parent)
    : QObject(parent), contractId_(std::move(contractId)), deps_(std::move(deps)), ui_(ui), contract_(std::move(initial)) {
    // Reads the member deps_, not the parameter, which has already been moved from. The three
    // money steps share one intent store, and their action names keep their entries apart.
    for (MoneyWrite* w : {&escrowHold_, &escrowRelease_, &termination_}) w->useIntents(deps_.intents);
}

// Tells the ui to redraw. Call it after the fields have been changed, since the ui may read them
// straight away.
void ContractDetailState::changedSignal() {
    if (ui_) ui_->changed();
}

// Labels depend on the contract's template, so before a contract is known they come from an empty
// code.
ContractRoleLabels ContractDetailState::roleLabels() const {
    return ContractRoleLabels::forTemplate(contract_ ? contract_->templateCode : QString());
}

// Recomputed at each call from the current contract, detail and user, so nothing needs to be
// invalidated after a reload.
contract_page::Flags ContractDetailState::flags() const {
    if (!contract_) return {};
    return contract_page::flagsOf(*contract_, detail_, deps_.user, roleLabels(), contractAmountLabel(contract_->amountMinor));
}

// Gathers a snapshot for the page. escrowDealHeld means that a deal has been loaded, whatever its
// state, not that money has been paid into it.
contract_page::PageInputs ContractDetailState::inputs() const {
    contract_page::PageInputs in;
    if (contract_) in.contract = *contract_;
    in.detail = detail_;
    in.user = deps_.user;
    in.witnessService = witnessService_;
    in.escrowDealHeld = escrowDeal_.has_value();
    return in;
}

// Party A is the payer. The empty-id test keeps a user without an id from matching a contract
// whose party A id is also empty.
bool ContractDetailState::isPayer() const {
    return contract_ && contract_->partyAId && !deps_.user.id.isEmpty() && *contract_->partyAId == deps_.user.id;
}

// Fetches the contract and everything that hangs on it; other actions call this after a change. A
// failure sets errorCode_ but leaves detail_ and contract_ as they were, so a failed refresh does
// not discard what was already loaded.
QCoro::Task<void> ContractDetailState::load() {
    QPointer<ContractDetailState> self(this);
    // Only the first load counts as loading; a refresh keeps the present detail in place.
    if (!detail_) loading_ = true;
    errorCode_.reset();
    changedSignal();
    try {
        auto fetch = deps_.contracts->fetchContract(contractId_);
        ContractDetail d = co_await std::move(fetch);
        if (!self) co_return;
        // Detail and contract are replaced together with no await between them, so readers never
        // see one new and the other old.
        detail_ = d;
        contract_ = d.contract;
        loading_ = false;
        if (deps_.center) deps_.center->follow(d.contract);
        changedSignal();
        // loadEscrow handles repository failures itself and records them in escrowLoadFailed_, so
        // a deal that cannot be read does not turn into an error for the whole contract.
        auto escrow = loadEscrow();
        co_await std::move(escrow);
        if (!self) co_return;
    } catch (const ContractException& e) {
        if (!self) co_return;
        loading_ = false;
        // Keeps the code, not a text; failures of other types become contract_network_error below.
        errorCode_ = e.code();
        changedSignal();
        co_return;
    } catch (...) {
        if (!self) co_return;
        loading_ = false;
        errorCode_ = QStringLiteral("contract_network_error");
        changedSignal();
        co_return;
    }
    // The offer is fetched until it succeeds once, then kept for the life of the page. After a
    // failure witnessService_ stays empty and the next load tries again.
    if (witnessService_ || !contract_) co_return;
    // The offer matters only before the contract takes effect, so an active or closed contract
    // costs no extra request.
    if (contract_->status != ContractStatus::draft && contract_->status != ContractStatus::pending) co_return;
    try {
        auto w = deps_.contracts->fetchWitnessService();
        WitnessServiceInfo info = co_await std::move(w);
        if (!self) co_return;
        witnessService_ = info;
        changedSignal();
    } catch (...) {
        // The certified-witness offer simply does not show.
    }
}

// Finds the contract's deal and loads it. An active contract with an amount but no deal id first
// asks the server for one through ensureEscrow. For example, active with amount "5000" and no id
// calls ensureEscrow and then fetchTrade, while a draft with no id does neither and raises no
// failure.
QCoro::Task<void> ContractDetailState::loadEscrow() {
    QPointer<ContractDetailState> self(this);
    if (!contract_) co_return;
    // A copy, because contract_ may be replaced by another load while this one is suspended.
    const Contract c = *contract_;
    std::optional<QString> tradeId = c.tradeId;
    // An amount of spaces counts as none, so such a contract is never given an escrow deal.
    const bool hasAmount = c.amountMinor && !c.amountMinor->trimmed().isEmpty();
    const bool activeWithAmount = c.status == ContractStatus::active && hasAmount;
    if (!tradeId && activeWithAmount) {
        try {
            auto ensure = deps_.contracts->ensureEscrow(c.id);
            tradeId = co_await std::move(ensure);
            if (!self) co_return;
        } catch (...) {
            if (!self) co_return;
            // Without an id the code falls through to the last test, which marks the escrow as
            // failed.
            tradeId.reset();
        }
    }
    if (tradeId && !tradeId->isEmpty()) {
        try {
            auto fetch = deps_.trades->fetchTrade(*tradeId);
            Trade t = co_await std::move(fetch);
            if (!self) co_return;
            escrowDeal_ = t;
            escrowLoadFailed_ = false;
        } catch (...) {
            if (!self) co_return;
            // escrowDeal_ keeps its earlier value, so a failed refresh does not make a known deal
            // disappear.
            escrowLoadFailed_ = true;
        }
        changedSignal();
        co_return;
    }
    // Reached with no usable id. An active contract with an amount should have a deal, so its
    // absence is a failure; for other contracts the flag is left alone.
    if (activeWithAmount) {
        escrowLoadFailed_ = true;
        changedSignal();
    }
}

// Refused while an escrow action runs, since that action reads the deal again itself when it ends.
// The flag is cleared first, so the failure notice goes away during the new attempt.
QCoro::Task<void> ContractDetailState::retryEscrow() {
    if (escrowBusy_) co_return;
    escrowLoadFailed_ = false;
    changedSignal();
    auto t = loadEscrow();
    co_await std::move(t);
}

void ContractDetailState::setBusy(bool busy) {
    busy_ = busy;
    changedSignal();
}

// The meaning of a and b depends on op: milestone takes id and new status, amendment takes body
// and change description, witness takes the phone number, and requestTermination takes the reason.
// The other operations ignore both. Exceptions pass through to runBusy, which words them.
QCoro::Task<void> ContractDetailState::runOp(Op op, QString a, QString b) {
    switch (op) {
    case Op::send: {
        auto t = deps_.center->sendContract(contractId_);
        co_await std::move(t);
        break;
    }
    case Op::cancel: {
        auto t = deps_.center->cancelContract(contractId_);
        co_await std::move(t);
        break;
    }
    case Op::milestone: {
        auto t = deps_.contracts->updateMilestone(contractId_, a, b);
        co_await std::move(t);
        break;
    }
    case Op::witness: {
        auto t = deps_.center->addWitness(contractId_, a);
        co_await std::move(t);
        break;
    }
    case Op::amendment: {
        auto t = deps_.contracts->proposeAmendment(contractId_, a, b);
        // Kept in a member because runBusy returns only success or failure; proposeAmendment reads
        // it afterwards to open the new contract.
        lastAmendmentId_ = co_await std::move(t);
        break;
    }
    case Op::requestTermination: {
        auto t = deps_.contracts->requestTermination(contractId_, a);
        co_await std::move(t);
        break;
    }
    case Op::withdrawTermination: {
        auto t = deps_.contracts->withdrawTermination(contractId_);
        co_await std::move(t);
        break;
    }
    case Op::declineTermination: {
        auto t = deps_.contracts->declineTermination(contractId_);
        co_await std::move(t);
        break;
    }
    case Op::acceptTermination: {
        auto t = deps_.contracts->acceptTermination(contractId_);
        co_await std::move(t);
        break;
    }
    }
}

// Runs one operation with busy_ raised. The caller must have tested busy_ first, as it is not
// tested here. On failure it shows the reason and lowers the flag without reloading; on success it
// shows the message and reloads. The result tells whether the operation succeeded, not whether the
// reload did.
QCoro::Task<bool> ContractDetailState::runBusy(Op op, QString a, QString b, QString success) {
    QPointer<ContractDetailState> self(this);
    setBusy(true);
    std::optional<QString> failure;
    try {
        auto step = runOp(op, a, b);
        co_await std::move(step);
    } catch (const ContractException& e) {
        failure = detailErrorText(e.code());
    } catch (...) {
        failure = detailErrorText(QStringLiteral("contract_failed"));
    }
    if (!self) co_return false;
    if (failure) {
        ui_->showSnack(*failure);
        setBusy(false);
        co_return false;
    }
    if (!success.isEmpty()) ui_->showSnack(success);
    // busy_ stays up through the reload, so no second action starts from the state that the first
    // has just made out of date.
    auto reload = load();
    co_await std::move(reload);
    // The operation itself succeeded, so the answer is true even though the page has closed; only
    // the flag can no longer be lowered.
    if (!self) co_return true;
    setBusy(false);
    co_return true;
}

QCoro::Task<void> ContractDetailState::send() {
    if (busy_) co_return;
    auto t = runBusy(Op::send, {}, {}, detailT("أُرسل العقد للأطراف — بانتظار التوقيعات", "The contract was sent to the parties — awaiting signatures"));
    co_await std::move(t);
}

// The sheet performs the signing and reports the outcome; an empty outcome means nothing was
// signed, so neither message nor reload follows.
QCoro::Task<void> ContractDetailState::sign() {
    if (busy_ || !contract_) co_return;
    QPointer<ContractDetailState> self(this);
    auto sheet = ui_->signSheet(contract_->id, contract_->contractNumber);
    const std::optional<ContractSignOutcome> outcome = co_await std::move(sheet);
    if (!self || !outcome) co_return;
    // The last signature puts the contract into effect, so the words depend on whether others are
    // still to sign.
    ui_->showSnack(outcome->contractNowActive
                       ? detailT("اكتملت كل التوقيعات — العقد ساري المفعول", "All signatures are complete — the contract is now in effect")
                       : detailT("تم توقيعك — بانتظار بقية التوقيعات", "Your signature is recorded — awaiting the remaining signatures"));
    auto reload = load();
    co_await std::move(reload);
}

// The signature must come before sending; leaving the sheet without signing sends nothing. No
// separate reload is needed in between, because send() reloads through runBusy.
QCoro::Task<void> ContractDetailState::signAndSend() {
    if (busy_ || !contract_) co_return;
    QPointer<ContractDetailState> self(this);
    auto sheet = ui_->signSheet(contract_->id, contract_->contractNumber);
    const std::optional<ContractSignOutcome> outcome = co_await std::move(sheet);
    if (!self || !outcome) co_return;
    auto t = send();
    co_await std::move(t);
}

QCoro::Task<void> ContractDetailState::inviteParty() {
    if (busy_ || !contract_) co_return;
    QPointer<ContractDetailState> self(this);
    const ContractRoleLabels labels = roleLabels();
    // Names the side being invited, which is the one the user is not on: party B invites party A,
    // and a user in any other role is shown inviting party B.
    const QString invited = contract_->myRole(deps_.user.id) == ContractPartyRole::partyB ? labels.partyA : labels.partyB;
    // The share token comes with the detail, so it is absent until a load has succeeded.
    const std::optional<QString> token = detail_ ? detail_->shareToken : std::nullopt;
    auto sheet = ui_->inviteSheet(contractId_, contract_->title, invited, token);
    const bool sent = co_await std::move(sheet);
    if (!self) co_return;
    // Reloads even when the sheet reports false; only the message that the other party has joined
    // depends on sent.
    auto reload = load();
    co_await std::move(reload);
    if (!self || !sent) co_return;
    ui_->showSnack(detailT("انضمّ الطرف الآخر، والعقد الآن بانتظار توقيعكما", "The other party has joined — the contract now awaits both signatures"));
}

// One server operation with two wordings: the creator cancels, anybody else declines. Both go out
// as Op::cancel.
QCoro::Task<void> ContractDetailState::cancel() {
    if (busy_ || !contract_) co_return;
    QPointer<ContractDetailState> self(this);
    // Decided once, before the dialog opens, so the question and the final message agree even if
    // the contract is reloaded in between.
    const bool decline = !flags().isCreator;
    ContractPageDialog d;
    d.cancelLabel = detailT("إلغاء", "Cancel");
    d.danger = true;
    if (!decline) {
        d.title = detailT("إلغاء العقد؟", "Cancel the contract?");
        d.message = detailT("يُغلق العقد نهائيًا ولا يمكن توقيعه بعد ذلك. يُسجَّل الإلغاء في سجل العقد باسمك.",
                            "This closes the contract permanently and it can no longer be signed. The cancellation is recorded in the contract log "
                            "under your name.");
        d.confirmLabel = detailT("إلغاء العقد", "Cancel the contract");
    } else {
        d.title = detailT("رفض هذا العقد؟", "Decline this contract?");
        d.message = detailT("يُغلق العقد دون إتمام. لم يتحرك أي مال — الدفع لا يكون إلا بعد توقيع الطرفين.",
                            "The contract is closed and not completed. No money has moved — money is paid only after both sides sign.");
        d.confirmLabel = detailT("رفض العقد", "Decline contract");
    }
    auto ask = ui_->confirm(d);
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    auto t = runBusy(Op::cancel, {}, {}, decline ? detailT("رفضتَ العقد", "You declined the contract") : detailT("أُلغي العقد", "The contract was cancelled"));
    co_await std::move(t);
}

QCoro::Task<void> ContractDetailState::share() {
    if (!contract_) co_return;
    auto t = ui_->share(contract_page::shareText(*contract_));
    co_await std::move(t);
}

// Fetches the printable copy for a user with a verified identity and sends others to verification.
// Verification ends the call, so the user has to ask for the copy again afterwards.
QCoro::Task<void> ContractDetailState::openPrintCopy() {
    if (!contract_ || busy_) co_return;
    QPointer<ContractDetailState> self(this);
    // Saves a request when the loaded detail already shows that the user is unverified. Without a
    // detail the server decides, through the error code handled below.
    if (detail_ && contract_page::ownPartyUnverified(*detail_, deps_.user)) {
        auto v = ui_->verifyIdentity(identityCopyText());
        co_await std::move(v);
        co_return;
    }
    const QString number = contract_->contractNumber;
    std::optional<QString> html;
    std::optional<QString> failure;
    bool identity = false;
    {
        // Covers the fetch alone, so busy_ is down again while the user verifies an identity or
        // views the copy.
        ContractFlagGuard guard(self, &busy_);
        try {
            auto fetch = deps_.contracts->fetchPrintDocument(contractId_);
            html = co_await std::move(fetch);
        } catch (const ContractException& e) {
            // Not a failure to report but a step the user can take, so it is kept apart from the
            // error messages.
            if (e.code() == QLatin1String("CONTRACT_IDENTITY_REQUIRED")) identity = true;
            else failure = detailErrorText(e.code());
        } catch (...) {
            failure = detailRefusal(std::current_exception()).value_or(detailT("تعذّر تجهيز نسخة الطباعة", "The printable copy could not be prepared"));
        }
    }
    if (!self) co_return;
    if (identity) {
        auto v = ui_->verifyIdentity(identityCopyText());
        co_await std::move(v);
        co_return;
    }
    if (failure) {
        ui_->showSnack(*failure);
        co_return;
    }
    // html has a value here: had the fetch thrown, either identity or failure would have been set
    // and returned above.
    auto present = ui_->presentPrintCopy(number, *html);
    co_await std::move(present);
}

QCoro::Task<void> ContractDetailState::moveMilestone(QString milestoneId, QString newStatus) {
    if (busy_) co_return;
    auto t = runBusy(Op::milestone, milestoneId, newStatus, detailT("حُدّثت المرحلة.", "Milestone updated."));
    co_await std::move(t);
}

// A blank number is treated like a closed dialog and ends without a message. The number is sent
// without surrounding spaces.
QCoro::Task<void> ContractDetailState::addWitness() {
    if (busy_) co_return;
    QPointer<ContractDetailState> self(this);
    auto ask = ui_->askWitnessPhone();
    const std::optional<QString> phone = co_await std::move(ask);
    if (!self || !phone || phone->trimmed().isEmpty()) co_return;
    auto t = runBusy(Op::witness, phone->trimmed(), {},
                     detailT("أُضيف الشاهد — لن يسري العقد قبل توقيعه", "The witness was added — the contract will not take effect before their signature"));
    co_await std::move(t);
}

// Orders the platform's witness in three stages: the user agrees to the known fee, the server
// answers with a fee deal and its price, and that deal is paid with the wallet PIN. It has its own
// flag, certifiedRequesting_, apart from busy_.
QCoro::Task<void> ContractDetailState::requestCertifiedWitness() {
    if (!witnessService_ || !witnessService_->enabled || certifiedRequesting_) co_return;
    QPointer<ContractDetailState> self(this);
    // A copy, so the fee in the dialog is the very one compared with the server's answer later,
    // even if witnessService_ changes while the dialog is open.
    const WitnessServiceInfo service = *witnessService_;
    const QString feeLabel = contractAmountLabel(service.priceMinor).value_or(QString());
    ContractPageDialog d;
    d.title = tr2(QStringLiteral("طلب "), QStringLiteral("Request ")) + service.witnessDisplayName;
    d.message = detailT("شاهد معتمد من المنصة يراجع بنود العقد ويوقّعه رقميًا بصفته شاهدًا — لا يسري العقد قبل توقيعه، ويكتسب ثقلًا قانونيًا أقوى.",
                        "A platform-certified witness reviews the contract clauses and signs it digitally as a witness — the contract does not take "
                        "effect before their signature, and it gains stronger legal weight.") +
                QStringLiteral("\n\n") + tr2(QStringLiteral("الرسم: "), QStringLiteral("Fee: ")) + feeLabel + QStringLiteral("\n\n") +
                detailT("يُحجز الرسم في الضمان الآن برمزك السري، ولا يُحرَّر إلا بعد توقيع الشاهد فعلًا. إن أُلغي العقد قبل توقيعه يُردّ إليك الرسم كاملًا تلقائيًا.",
                        "The fee is held in escrow now using your PIN, and is only released once the witness has actually signed. If the contract is "
                        "cancelled before they sign, the fee is refunded to you in full, automatically.");
    d.cancelLabel = detailT("إلغاء", "Cancel");
    d.confirmLabel = detailT("اطلب وادفع الرسم", "Request and pay the fee");
    auto ask = ui_->confirm(d);
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    // Raised only after the user agrees and held to the end of the function, through the second
    // question, the payment and the reload, so a second order cannot begin in the meantime.
    ContractFlagGuard guard(self, &certifiedRequesting_);
    CertifiedWitnessRequest answer;
    try {
        auto request = deps_.contracts->requestCertifiedWitness(contractId_);
        answer = co_await std::move(request);
    } catch (const ContractException& e) {
        if (self) ui_->showSnack(detailErrorText(e.code()));
        co_return;
    } catch (...) {
        if (self) ui_->showSnack(detailErrorText(QStringLiteral("contract_failed")));
        co_return;
    }
    if (!self) co_return;
    // A price that cannot be read as a positive amount stops the order before any payment.
    const std::optional<MinorUnits> price = detailPositiveMinor(answer.priceMinor);
    if (!price) {
        ui_->showSnack(detailT("تعذّر قراءة رسم الشاهد من الخادم", "The witness fee could not be read from the server"));
        co_return;
    }
    // The server's price is paid; when it is not the one the user agreed to, ask again.
    const std::optional<MinorUnits> shown = detailPositiveMinor(service.priceMinor);
    // With 5000 shown and 6000 answered, the user is asked again about 6000; with 5000 in both,
    // payment follows directly. If the shown price could not be read, there was nothing to agree
    // to, so the question is always repeated.
    if (!shown || *shown != *price) {
        ContractPageDialog again;
        again.title = d.title;
        again.message = tr2(QStringLiteral("تغيّر رسم الشاهد. الرسم الآن: "), QStringLiteral("The witness fee has changed. The fee is now: ")) +
                        contractAmountLabel(answer.priceMinor).value_or(QString());
        again.cancelLabel = d.cancelLabel;
        again.confirmLabel = detailT("ادفع الرسم الجديد", "Pay the new fee");
        auto askAgain = ui_->confirm(again);
        const bool agreed = co_await std::move(askAgain);
        if (!self || !agreed) co_return;
    }
    // Pays the fee deal, not the contract's own escrow. The amount is the server's price, matching
    // the last figure the user agreed to. An empty result has already been dealt with inside, so
    // nothing is said here.
    auto pay = fundTradeWithPin(*price, answer.feeTradeId);
    const std::optional<Trade> funded = co_await std::move(pay);
    if (!self || !funded) co_return;
    ui_->showSnack(tr2(QStringLiteral("دُفع الرسم وحُجز — يُضاف ") + answer.witnessDisplayName + QStringLiteral(" للعقد خلال لحظات ولن يسري العقد قبل توقيعه"),
                       QStringLiteral("The fee was paid and is held — ") + answer.witnessDisplayName +
                           QStringLiteral(" will be added to the contract shortly, and the contract will not take effect before their signature")));
    auto reload = load();
    co_await std::move(reload);
}

// Requires the loaded detail, because the editor starts from the current body. The server answers
// with the id of a contract that carries the amendment, and the page opens it for signing.
QCoro::Task<void> ContractDetailState::proposeAmendment() {
    if (busy_ || !detail_) co_return;
    QPointer<ContractDetailState> self(this);
    auto ask = ui_->askAmendment(detail_->body.value_or(QString()).trimmed());
    const std::optional<ContractAmendmentInput> input = co_await std::move(ask);
    if (!self || !input) co_return;
    const QString change = input->changeDescription.trimmed();
    // Checked here so that a short description gets a clear message without a request. The body
    // itself is not checked for length.
    if (!contract_page::longEnough(change)) {
        ui_->showSnack(detailT("ما الذي تغيّر؟ (١٠ أحرف على الأقل)", "What changed? (at least 10 characters)"));
        co_return;
    }
    // Cleared first, so an id left by an earlier proposal cannot be opened in place of this one.
    lastAmendmentId_.reset();
    auto t = runBusy(Op::amendment, input->body.trimmed(), change,
                     detailT("أُرسل التعديل. وقّعه أنت، ثم ينتظر توقيع الطرف الآخر", "Amendment sent. Sign it yourself; then it waits for the other party"));
    const bool ok = co_await std::move(t);
    if (!self || !ok || !lastAmendmentId_ || lastAmendmentId_->isEmpty()) co_return;
    ui_->openContract(*lastAmendmentId_);
}

// The reason is checked for length before anything is sent; the request then waits for the other
// party to accept or decline it.
QCoro::Task<void> ContractDetailState::requestTermination() {
    if (busy_) co_return;
    QPointer<ContractDetailState> self(this);
    auto ask = ui_->askTerminationReason();
    const std::optional<QString> reason = co_await std::move(ask);
    if (!self || !reason) co_return;
    if (!contract_page::longEnough(*reason)) {
        ui_->showSnack(detailT("سبب الفسخ (١٠ أحرف على الأقل)", "Why end it (at least 10 characters)"));
        co_return;
    }
    auto t = runBusy(Op::requestTermination, reason->trimmed(), {}, detailT("أُرسل طلب الفسخ إلى الطرف الآخر", "Your request was sent to the other party"));
    co_await std::move(t);
}

// Runs without a confirmation dialog: the contract simply continues, unlike acceptTermination,
// which ends it.
QCoro::Task<void> ContractDetailState::withdrawTermination() {
    if (busy_) co_return;
    auto t = runBusy(Op::withdrawTermination, {}, {}, detailT("سُحب طلب الفسخ", "Your request was withdrawn"));
    co_await std::move(t);
}

QCoro::Task<void> ContractDetailState::declineTermination() {
    if (busy_) co_return;
    auto t = runBusy(Op::declineTermination, {}, {}, detailT("رُفض طلب الفسخ، ويبقى العقد ساريًا", "Request declined; the contract stays in force"));
    co_await std::move(t);
}

// Ends the contract and returns its escrow to the payer, so it goes through the termination_ money
// write with a key instead of runBusy. For that reason it raises and lowers busy_ itself.
QCoro::Task<void> ContractDetailState::acceptTermination() {
    if (busy_) co_return;
    QPointer<ContractDetailState> self(this);
    ContractPageDialog d;
    d.title = detailT("فسخ العقد", "End the contract");
    d.message = detailT("ينتهي العقد نهائيًا، ويعود ما في ضمانه إلى الدافع. لا يمكن التراجع عن ذلك.",
                        "The contract ends for good, and what is in its escrow goes back to the payer. This cannot be undone.");
    d.cancelLabel = detailT("إلغاء", "Cancel");
    d.confirmLabel = detailT("اقبل الفسخ", "Accept ending it");
    d.danger = true;
    auto ask = ui_->confirm(d);
    const bool yes = co_await std::move(ask);
    // busy_ is tested again because other steps could have started while the dialog was open.
    if (!self || !yes || busy_) co_return;
    // The escrow goes back to the payer: one key for this ending, kept while its outcome is unknown.
    setBusy(true);
    std::shared_ptr<ContractRepository> contracts = deps_.contracts;
    const QString id = contractId_;
    // Captures the repository and id by value, so the write needs nothing from this object. The
    // wrapper turns the completed call into the bool result that run<bool> expects.
    auto write = [contracts, id](QString key) { return moneyWriteCompleted(contracts->acceptTermination(id, key)); };
    termination_.setNewPaymentWords(&contractNewPaymentWords);
    // The amount is left empty, so the intent is identified by the action and the contract id
    // alone.
    auto run = termination_.run<bool>({QStringLiteral("contract_terminate"), id, {}}, write);
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (!self) co_return;
    // On done or unknown this reloads the page while busy_ is still up, so the contract's new
    // status is read before another action can start.
    auto spoken = speakMoneyOutcome(r.outcome, r.error, detailT("فُسخ العقد بالتراضي", "The contract was ended by agreement"));
    co_await std::move(spoken);
    if (self) setBusy(false);
}

namespace {
// The last stop for exceptions of a page step. The task is taken by value, so it lives in this
// coroutine's frame until it has finished.
QCoro::Task<void> contractPageSwallow(QCoro::Task<void> step) {
    try {
        co_await std::move(step);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("contract page"));
    }
}
}  // namespace

// Starts a step from ordinary code that cannot await it, such as a button handler. The returned
// task is dropped on purpose: QCoro tasks begin at once, and errors are reported inside the
// wrapper, not to the caller.
void startContractPageStep(QCoro::Task<void> step) { contractPageSwallow(std::move(step)); }

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString contractNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // acceptTermination passes no amount, so i.amount is empty for this action and the wording
    // must make sense without one.
    if (i.action == u"contract_terminate")
        return newPaymentStepWords(tr2(QStringLiteral("إنهاء سابق للعقد"), QStringLiteral("An earlier termination of the contract")),
                                   i.amount, at, tr2(QStringLiteral("هل تنهيه مرة أخرى؟"), QStringLiteral("Terminate it again?")));
    if (i.action == u"proof_file")
        return newPaymentStepWords(
            tr2(QStringLiteral("دفع سابق لملف إثبات العقد"), QStringLiteral("An earlier payment for the contract's proof file")), i.amount,
            at, tr2(QStringLiteral("هل تدفعه مرة أخرى؟"), QStringLiteral("Pay it again?")));
    // The remaining actions, among them escrow_hold and escrow_release, use the wording of the
    // trades feature. A new money step on this page needs its own branch above if that wording
    // does not fit it.
    return tradeNewPaymentWordsOf(std::nullopt, i, at);
}
