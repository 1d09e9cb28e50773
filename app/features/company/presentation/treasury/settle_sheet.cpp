/*
 * Asks for an external withdrawal from the current company's treasury or, when the server refuses
 * with REQUIRES_DUAL_APPROVAL, opens a request that a second member must approve. A button press
 * checks the fields, then starts a coroutine that sends the request through one of two money
 * writes, which supply the key for each intent. State lives in a few fields (requested_,
 * dualOpened_, needsDual_, asking_, error_) that the coroutines set, and render() turns it into
 * what is visible and enabled, so a change shows only after render(). The coroutines can outlive
 * the sheet, so they hold it by QPointer and test it after a wait before touching it. The wording
 * functions build the question about repeating an earlier payment.
 */
#include "app/features/company/presentation/treasury/settle_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/treasury/treasury_look.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"

namespace {
// These strings are sent as they stand to the repository and are part of the intent's detail, so
// changing one also changes which earlier withdrawal counts as the same. The array order is the
// order of the chips, and the wording function uses the list to recognise a type it has a label
// for.
const char* const kSettleDestinations[] = {"BANK_ACCOUNT", "VIBAN", "PSP"};
}  // namespace

// Both writes share the same intents store, but only write_ gets a callback that mints its key.
// The callback reads mintAmount_ and mintReference_, not the intent it is handed. The container is
// kept as a plain pointer, so it must outlive the sheet.
SettleSheet::SettleSheet(di::ProviderContainer& c, QWidget* parent)
    : QWidget(parent),
      container_(&c),
      write_(c.read(moneyIntentsProvider),
             [this](const MoneyIntent&) {
                 // The clock is read when a key is minted, not when the sheet opens, so the key's
                 // time belongs to the attempt.
                 const qint64 nowMs = container_->read(companyTreasuryClockProvider)().toMSecsSinceEpoch();
                 return treasury::mintSettleKey(mintAmount_, mintReference_, nowMs);
             }),
      dualWrite_(c.read(moneyIntentsProvider)) {
    setObjectName(QStringLiteral("settleSheet"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 24);
    l->setSpacing(10);
    l->addWidget(treasury_look::title(tr2(QStringLiteral("السحب الخارجي"), QStringLiteral("External withdrawal"))));
    l->addWidget(treasury_look::note(tr2(QStringLiteral("هذه الخطوة تحرّك مالًا فعليًّا."), QStringLiteral("This moves real money.")), treasury_look::amber()));
    // Outside the form: a withdrawal whose answer was lost is still told, with "Check again",
    // once another one was requested (or a dual-approval request opened) and the form went.
    l->addWidget(new LostAnswerView(&lost_));

    // The form, the requested note and the dual-approval note are siblings in one column; render()
    // shows exactly one of them.
    form_ = new QWidget;
    auto* f = new QVBoxLayout(form_);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(8);
    amount_ = treasury_look::field(f, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("settleAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    for (const char* type : kSettleDestinations) {
        // The string is captured by value because the click handler runs long after the loop
        // variable is gone. The same string is the map key, which chooseDestination() uses to
        // accept a type and render() to mark the chosen chip.
        const QString t = QString::fromLatin1(type);
        QPushButton* chip = treasury_look::chip(settleDestinationLabel(t), QStringLiteral("dest_") + t);
        connect(chip, &QPushButton::clicked, this, [this, t] { chooseDestination(t); });
        chipRow->addWidget(chip, 1);
        chips_[t] = chip;
    }
    f->addLayout(chipRow);
    reference_ = treasury_look::field(f, tr2(QStringLiteral("رقم الحساب الوجهة"), QStringLiteral("Destination account")), QStringLiteral("settleRef"));
    f->addWidget(treasury_look::note(tr2(QStringLiteral("من خمسة أحرف إلى مئة."), QStringLiteral("Between five and a hundred characters.")),
                                     domain_look::textMuted()));
    errorText_ = treasury_look::note(QString(), treasury_look::red());
    errorText_->setObjectName(QStringLiteral("settleError"));
    f->addWidget(errorText_);
    dual_ = treasury_look::button(tr2(QStringLiteral("افتح طلب توقيعٍ مزدوج"), QStringLiteral("Open a dual-approval request")),
                                  QStringLiteral("how_to_vote"), QStringLiteral("openDualApproval"));
    dual_->setFlat(true);
    connect(dual_, &QPushButton::clicked, this, [this] { openDualApproval(); });
    f->addWidget(dual_);
    withdraw_ = treasury_look::button(tr2(QStringLiteral("اسحب"), QStringLiteral("Withdraw")), QString(), QStringLiteral("doSettle"));
    styleAsGoldButton(withdraw_);
    connect(withdraw_, &QPushButton::clicked, this, [this] { submit(); });
    f->addWidget(withdraw_);
    l->addWidget(form_);
    // textEdited fires on the user's typing only, not on setText(), so filling a field from code
    // would not reach edited().
    connect(amount_, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(reference_, &QLineEdit::textEdited, this, [this] { edited(); });

    requestedBody_ = new QWidget;
    auto* r = new QVBoxLayout(requestedBody_);
    r->setContentsMargins(0, 0, 0, 0);
    AppText* done = treasury_look::note(tr2(QStringLiteral("قُدّم طلب السحب."), QStringLiteral("The withdrawal was requested.")), treasury_look::teal());
    done->setObjectName(QStringLiteral("settleRequested"));
    r->addWidget(done);
    deadline_ = treasury_look::note(QString(), treasury_look::amber());
    r->addWidget(deadline_);
    l->addWidget(requestedBody_);

    dualBody_ = treasury_look::note(tr2(QStringLiteral("فُتح طلب التوقيع المزدوج. ينتظر موافقة عضوٍ آخر."),
                                        QStringLiteral("The dual-approval request is open. It awaits a second member.")),
                                    treasury_look::teal());
    dualBody_->setObjectName(QStringLiteral("dualOpened"));
    l->addWidget(dualBody_);
    l->addStretch(1);
    // Busy changes in either write redraw the whole sheet, which is how both buttons are disabled
    // while a request runs and enabled again afterwards.
    write_.setOnBusyChanged([this] { render(); });
    dualWrite_.setOnBusyChanged([this] { render(); });
    write_.setNewPaymentWords(&companySettleNewPaymentWords);
    dualWrite_.setNewPaymentWords(&companySettleNewPaymentWords);
    // A lost answer: the treasury is read again before the button works again.
    write_.setReconcile([c = container_]() -> QCoro::Task<void> {
        // Nothing is awaited here: the balances are marked stale and the reconcile ends at once.
        // The dual-approval write has a longer one, set anew in runDual().
        c->invalidate(companyDetailedBalancesProvider);
        c->invalidate(companyBalancesProvider);
        co_return;
    });
    // The first render hides the two result notes, the empty error line and any dual-approval
    // button that is not needed yet.
    render();
}

// The key follows the withdrawal the fields name; typing needs no bookkeeping.
void SettleSheet::edited() {}

// Takes apart the detail that settleIntent() and dualIntent() build: the type before the first
// line break, the account after it. "PSP\nAB123" gives the label for PSP followed by "AB123". An
// unknown type leaves the account alone, and with neither the "to" part is dropped, as is the
// amount when it has no text. An action other than corp-dual-approval is worded as a withdrawal.
QString companySettleNewPaymentWords(const MoneyIntent& intent, const QDateTime& at) {
    const bool dual = intent.action == u"corp-dual-approval";
    const QString type = intent.detail.section(u'\n', 0, 0);
    const QString account = intent.detail.section(u'\n', 1).simplified();
    const QString money = newPaymentMoneyText(intent.amount);
    QString earlier = dual ? tr2(QStringLiteral("طلب توقيع مزدوج سابق لسحب"), QStringLiteral("An earlier dual-approval request for a withdrawal"))
                           : tr2(QStringLiteral("طلب سحب سابق"), QStringLiteral("An earlier withdrawal"));
    if (!money.isEmpty()) earlier += tr2(QStringLiteral(" بمبلغ %1"), QStringLiteral(" of %1")).arg(money);
    QString to;
    for (const char* t : kSettleDestinations)
        if (type == QLatin1String(t)) to = settleDestinationLabel(type);
    if (!account.isEmpty()) to = to.isEmpty() ? account : to + QLatin1Char(' ') + account;
    if (!to.isEmpty()) earlier += tr2(QStringLiteral(" إلى %1"), QStringLiteral(" to %1")).arg(to);
    const QString again = dual ? tr2(QStringLiteral("هل تفتح طلبًا جديدًا؟"), QStringLiteral("Open a new request?"))
                               : tr2(QStringLiteral("هل تطلب سحبًا جديدًا؟"), QStringLiteral("Request a new withdrawal?"));
    return newPaymentWordsOf(earlier, at, again);
}

// The intent identifies a withdrawal by company, amount in minor units, destination type and
// account. The account passes through moneyIntentIban() here, while the request itself carries the
// checked reference, so the two strings need not be equal. heldKey() must build the intent through
// this same function, or it would look up a different one.
MoneyIntent SettleSheet::settleIntent(const QString& companyId, qint64 amountMinor, const QString& type, const QString& reference) {
    return {QStringLiteral("corp-settle"), companyId, QString::number(amountMinor), type + QLatin1Char('\n') + moneyIntentIban(reference)};
}

// Differs from settleIntent() only in the action, which keeps a direct withdrawal and a
// dual-approval request for the same money as two separate intents.
MoneyIntent SettleSheet::dualIntent(const QString& companyId, qint64 amountMinor, const QString& type, const QString& reference) {
    return {QStringLiteral("corp-dual-approval"), companyId, QString::number(amountMinor), type + QLatin1Char('\n') + moneyIntentIban(reference)};
}

// Looks up the key kept for the withdrawal the fields name right now, without minting one or
// showing an error. It is empty when there is no current company, when the fields fail the check,
// or when no key is kept. Changing the amount, account or destination can therefore change the
// answer.
std::optional<QString> SettleSheet::heldKey() const {
    const std::optional<QString> company = treasury_look::currentCompanyId(*container_);
    if (!company) return std::nullopt;
    const treasury::SettleRequestCheck check = treasury::checkSettleRequest(amount_->text(), reference_->text());
    if (check.problem != treasury::SettleProblem::none) return std::nullopt;
    const QString key = write_.keptKeyFor(settleIntent(*company, check.amountMinor, destination_, check.reference));
    if (key.isEmpty()) return std::nullopt;
    return key;
}

// A type without a chip is ignored and the earlier choice stays, so destination_ can't be set here
// to something the user does not see marked.
void SettleSheet::chooseDestination(const QString& type) {
    if (!chips_.count(type)) return;
    destination_ = type;
    render();
}

// Derives all visibility from the fields and can be called at any time. dualOpened_ wins over
// requested_: if both are set, only the dual-approval note shows. Nothing in this code resets
// either, so once one is set the form does not come back.
void SettleSheet::render() {
    const bool isBusy = busy();
    dualBody_->setVisible(dualOpened_);
    form_->setVisible(!dualOpened_ && !requested_);
    requestedBody_->setVisible(!dualOpened_ && requested_.has_value());
    if (requested_ && requested_->confirmDeadline) {
        const QString date = treasury::isoDate(*requested_->confirmDeadline);
        deadline_->setText(tr2(QStringLiteral("يلزم تأكيده قبل ") + date + QStringLiteral(" وإلّا سقط."),
                               QStringLiteral("It must be confirmed before ") + date + QStringLiteral(" or it lapses.")));
    }
    // Hidden unless the answer carried a deadline; the text above is left untouched in that case,
    // so visibility is what keeps an empty line away.
    deadline_->setVisible(requested_ && requested_->confirmDeadline);
    for (const auto& [type, chip] : chips_) treasury_look::markChip(chip, type == destination_);
    errorText_->setText(error_.value_or(QString()));
    errorText_->setVisible(error_.has_value());
    dual_->setVisible(needsDual_);
    dual_->setEnabled(!isBusy);
    // asking_ covers the time the confirmation dialog is open, before the withdrawal's write has
    // started and could report itself busy.
    withdraw_->setEnabled(!isBusy && !asking_);
    treasury_look::setButtonBusy(withdraw_, isBusy, tr2(QStringLiteral("اسحب"), QStringLiteral("Withdraw")));
}

// Shared gate for withdrawing and for the dual-approval request. On failure it sets the error,
// redraws and returns nothing; a problem other than the amount is reported as one with the
// reference. On success it leaves error_ alone, so callers clear an old message themselves.
std::optional<treasury::SettleRequestCheck> SettleSheet::checkedInput() {
    const treasury::SettleRequestCheck check = treasury::checkSettleRequest(amount_->text(), reference_->text());
    if (check.problem == treasury::SettleProblem::none) return check;
    // Only the error changes; a dual-approval button shown earlier stays.
    error_ = check.problem == treasury::SettleProblem::amount ? settleAmountErrorText() : settleReferenceErrorText();
    render();
    return std::nullopt;
}

// Repeated clicks are dropped while a request runs or the dialog is open, so one sheet asks one
// question at a time. Without a current company it returns with no message.
void SettleSheet::submit() {
    if (busy() || asking_) return;
    const std::optional<QString> company = treasury_look::currentCompanyId(*container_);
    if (!company) return;
    const std::optional<treasury::SettleRequestCheck> check = checkedInput();
    if (!check) return;
    // A QCoro task starts at once and runs on after its Task object is destroyed, so dropping it
    // here does not cancel the withdrawal.
    auto t = runSubmit(this, container_, *company, *check);
    Q_UNUSED(t);
}

// Parameters are taken by value because the coroutine continues after submit() has returned. Up to
// the first co_await it runs inside that call, so self needs no test before then.
QCoro::Task<> SettleSheet::runSubmit(QPointer<SettleSheet> self, di::ProviderContainer* c, QString companyId, treasury::SettleRequestCheck check) {
    const di::LiveContainer live(c);
    const QString money = moneyInTextFromMinor(QString::number(check.amountMinor), QStringLiteral("EGP"));
    AppConfirmDialogOptions ask;
    ask.title = tr2(QStringLiteral("اسحب"), QStringLiteral("Withdraw"));
    ask.message = tr2(QStringLiteral("سيُسحب ") + money + QStringLiteral(" إلى ") + check.reference + QStringLiteral(". تأكيد؟"),
                      money + QStringLiteral(" will be withdrawn to ") + check.reference + QStringLiteral(". Confirm?"));
    ask.cancelLabel = tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet"));
    ask.confirmLabel = tr2(QStringLiteral("نعم، اسحب"), QStringLiteral("Yes, withdraw"));
    ask.accentColor = treasury_look::amber();
    ask.confirmColor = treasury_look::amber();
    // Set before the dialog opens, so a second click can't get past submit() while the question is
    // on screen.
    self->asking_ = true;
    self->render();
    ModalOverlay* dialog = openAppConfirmDialog(self, ask);
    treasury_look::renameChild(dialog, "appConfirmConfirm", "confirmSettle");
    // A dialog closed without an answer counts as "Not yet": only an explicit yes sends money.
    const QVariant answer = (co_await ModalOverlay::result(dialog)).value_or(QVariant(false));
    // The sheet may have been closed during the wait. Nothing has been sent at this point, so
    // stopping here leaves no request behind.
    if (!self) co_return;
    self->asking_ = false;
    if (!answer.toBool()) {
        self->render();
        co_return;
    }
    auto send = runWithdraw(self, c, companyId, check, self->destination_);
    co_await std::move(send);
}

// Sends the confirmed withdrawal and shows its outcome. It asks no question itself: runSubmit()
// does so beforehand, and the retry after a lost answer calls it directly.
QCoro::Task<> SettleSheet::runWithdraw(QPointer<SettleSheet> self, di::ProviderContainer* c, QString companyId,
                                       treasury::SettleRequestCheck check, QString type) {
    const di::LiveContainer live(c);
    // The key exists from the first confirmed attempt on.
    self->mintAmount_ = check.amountMinor;
    // The amount and reference must be set before write_.run(), since the mint callback reads
    // these two fields; otherwise a key could be built from an earlier attempt's values.
    self->mintReference_ = check.reference;
    self->error_.reset();
    // Cleared for each attempt, so the dual-approval button reflects the latest refusal and not
    // one for another amount.
    self->needsDual_ = false;
    // The send callback holds its own shared pointer to the repository, so the call does not
    // depend on the sheet staying open.
    std::shared_ptr<CompanyTreasuryRepository> repo = c->read(companyTreasuryRepositoryProvider);
    auto run = self->write_.run<SettlementRequested>(
        settleIntent(companyId, check.amountMinor, type, check.reference),
        [repo, companyId, check, type](QString key) { return repo->requestSettlement(companyId, check.amountMinor, check.reference, type, key); });
    MoneyWriteResult<SettlementRequested> r = co_await std::move(run);
    if (r.done()) {
        // Comes before the test of self: the money has been requested even if the sheet is gone,
        // and other screens need fresh balances.
        live.invalidate(companyDetailedBalancesProvider);
        live.invalidate(companyBalancesProvider);
    }
    if (!self) co_return;
    // Handed over before the early return below, so the lost-answer view sees silent results too.
    // The retry captures this attempt's company, amount, reference and type, so it repeats the
    // same intent even if the user has edited the fields since. It does nothing if the sheet is
    // closed or already busy.
    self->lost_.after(self->write_, r, [self, c, companyId, check, type]() -> QCoro::Task<> {
        if (self && !self->busy()) {
            auto again = runWithdraw(self, c, companyId, check, type);
            co_await std::move(again);
        }
    });
    if (r.silent) co_return;
    if (r.done()) {
        // A finished write without a value still sets requested_, so the form gives way to the
        // note and does not invite a second withdrawal.
        self->requested_ = r.value.value_or(SettlementRequested{});
    } else if (r.sentNothing && moneyExitPromptCancelled(r.error)) {
        // Nothing was sent; the form stays as it was.
    } else if (!r.unknown()) {
        // Reached only for a definite failure; a lost answer sets no error here, because lost_
        // tells the user. REQUIRES_DUAL_APPROVAL both shows the refusal text and reveals the
        // button for the other route, while a failure without a code gets the general message.
        const QString code = companyErrorCodeOf(r.error);
        self->needsDual_ = code == u"REQUIRES_DUAL_APPROVAL";
        self->error_ = code.isEmpty() ? settleSaveFailedText() : settleRefusalText(code);
    }
    self->render();
}

// Uses what the fields hold now, which may differ from the withdrawal that was refused. There is
// no confirmation dialog on this path, since the request still awaits a second member.
void SettleSheet::openDualApproval() {
    if (busy()) return;
    const std::optional<QString> company = treasury_look::currentCompanyId(*container_);
    if (!company) return;
    // The request names the same withdrawal, so it passes the same checks.
    const std::optional<treasury::SettleRequestCheck> check = checkedInput();
    if (!check) return;
    // checkedInput() does not clear an old message, so it is done here. needsDual_ stays set until
    // the request opens, so the button is still there after a failed try.
    error_.reset();
    render();
    auto t = runDual(this, container_, *company, check->amountMinor, destination_, check->reference);
    Q_UNUSED(t);
}

namespace {
// What the reload saw: a waiting request of the same amount, which may be another member's or
// an earlier one; the approvals carry neither this request's key nor its destination.
QString dualSeenText(const DualApprovalRequest& r) {
    // Missing data shortens the sentence and does not block it: no amount is formatted from an
    // empty string, and a missing or unreadable time selects the wording without one. The time is
    // shown in the device's zone, so 09:05 UTC reads as 11:05 at UTC+2.
    const QString money = moneyInTextFromMinor(r.amountMinor.value_or(QString()), QStringLiteral("EGP"));
    const QDateTime at = QDateTime::fromString(r.requestedAt.value_or(QString()), Qt::ISODateWithMs);
    if (!at.isValid())
        return tr2(QStringLiteral("في الموافقات طلبُ توقيعٍ مزدوج بمبلغ %1 ينتظر القرار.").arg(money),
                   QStringLiteral("A dual-approval request of %1 awaits a decision in the approvals.").arg(money));
    const QString time = at.toLocalTime().toString(QStringLiteral("HH:mm"));
    return tr2(QStringLiteral("في الموافقات طلبُ توقيعٍ مزدوج بمبلغ %1 من الساعة %2 ينتظر القرار.").arg(money, time),
               QStringLiteral("A dual-approval request of %1 from %2 awaits a decision in the approvals.").arg(money, time));
}

// A lost request is settled only by the server's word on its key ("Check again"); the reload
// tells the member what the approvals show, on the intents' clock.
QCoro::Task<void> settleDualReconcile(QPointer<SettleSheet> self, di::ProviderContainer* c, std::shared_ptr<CompanyTreasuryRepository> repo,
                                      QString companyId, qint64 amountMinor, std::shared_ptr<MoneyIntents> intents) {
    // Runs without needing the sheet: the approvals are fetched and their provider invalidated
    // either way, and only the hint at the end requires self.
    const di::LiveContainer live(c);
    auto fetch = repo->fetchApprovals(companyId);
    const std::vector<DualApprovalRequest> requests = co_await std::move(fetch);
    live.invalidate(companyApprovalsProvider);
    // Taken after the fetch returns, so a request that lapsed during the wait is judged by the
    // present time.
    const QDateTime now = intents->now();
    std::optional<QString> seen;
    // Stops at the first match. Amounts are compared as text in minor units: 150000 matches only
    // "150000", and a request without an amount never matches.
    for (const DualApprovalRequest& r : requests)
        if (r.operationType == QStringLiteral("EXTERNAL_SETTLEMENT") && r.amountMinor == QString::number(amountMinor) && r.awaitsDecisionAt(now)) {
            seen = dualSeenText(r);
            break;
        }
    // Passed on even when nothing matched, so the hint follows the latest reload.
    if (self) self->showSeen(seen);
}
}  // namespace

// Changes only the hint. It does not set dualOpened_, because a matching request is no proof that
// this one arrived.
void SettleSheet::showSeen(std::optional<QString> seen) {
    lost_.setHint(std::move(seen));
    render();
}

// Mirrors runWithdraw() for the dual-approval request, with its own write and intent. Type and
// reference are copied in, so edits made during the wait do not alter what is sent.
QCoro::Task<> SettleSheet::runDual(QPointer<SettleSheet> self, di::ProviderContainer* c, QString companyId, qint64 amountMinor, QString type,
                                   QString reference) {
    const di::LiveContainer live(c);
    std::shared_ptr<CompanyTreasuryRepository> repo = c->read(companyTreasuryRepositoryProvider);
    // A lost answer: the approvals are read again before the button works again.
    const MoneyIntent intent = dualIntent(companyId, amountMinor, type, reference);
    std::shared_ptr<MoneyIntents> intents = self->dualWrite_.intents();
    // Set on each attempt and before run(), because it captures this attempt's company and amount;
    // one left from an earlier attempt would search the approvals for the wrong sum.
    self->dualWrite_.setReconcile([self, c, repo, companyId, amountMinor, intents] {
        return settleDualReconcile(self, c, repo, companyId, amountMinor, intents);
    });
    // A request whose answer was lost is sent again under its key, so it opens one approval.
    auto run = self->dualWrite_.run<bool>(intent,
                                          [repo, companyId, amountMinor, type, reference](QString key) {
                                              // The payload describes the withdrawal to be carried
                                              // out after approval. Its amount is the same number
                                              // that is passed beside it, so the two must be
                                              // changed together.
                                              json::Object payload{{QStringLiteral("amountMinor"), amountMinor},
                                                                   {QStringLiteral("destinationType"), type},
                                                                   {QStringLiteral("destinationRef"), reference}};
                                              return moneyWriteCompleted(repo->createDualApproval(
                                                  companyId, amountMinor, QStringLiteral("EXTERNAL_SETTLEMENT"), std::move(payload), key));
                                          });
    MoneyWriteResult<bool> r = co_await std::move(run);
    // As with the balances, the approvals are refreshed before self is tested, so an open list
    // updates even if this sheet has closed.
    if (r.done()) live.invalidate(companyApprovalsProvider);
    if (!self) co_return;
    // "Check again" calls runDual() with the captured values, so the intent is the same and a lost
    // request goes out under its kept key.
    self->lost_.after(self->dualWrite_, r, [self, c, companyId, amountMinor, type, reference]() -> QCoro::Task<> {
        if (self && !self->busy()) {
            auto again = runDual(self, c, companyId, amountMinor, type, reference);
            co_await std::move(again);
        }
    });
    if (r.silent) co_return;
    if (r.done()) {
        // Swaps the form for the note that a second member must decide.
        self->dualOpened_ = true;
        self->needsDual_ = false;
    } else if (!r.unknown() && !(r.sentNothing && moneyExitPromptCancelled(r.error))) {
        // Refusal codes are not told apart here, unlike in runWithdraw(). A lost answer and a
        // prompt cancelled before sending leave no error.
        self->error_ = settleSaveFailedText();
    }
    self->render();
}

// The sheet is built inside the callback with no parent of its own and handed to the overlay. It
// keeps a pointer to c, so the container must live longer than the overlay.
ModalOverlay* showSettleSheet(QWidget* context, di::ProviderContainer& c) {
    return openAppBottomSheet(
        context, [&c](ModalOverlay*) -> QWidget* { return new SettleSheet(c); }, std::nullopt, std::nullopt);
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString companyNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // Chooses the wording by the intent's action string, so each string must match the one used
    // where the intent is created; a mismatch falls through to the withdrawal wording at the end.
    if (i.action == u"company-topup")
        return newPaymentStepWords(tr2(QStringLiteral("شحن سابق لمحفظة الشركة"), QStringLiteral("An earlier top-up of the company wallet")),
                                   i.amount, at, tr2(QStringLiteral("هل تشحنها مرة أخرى؟"), QStringLiteral("Top it up again?")));
    if (i.action == u"company-deal-pay")
        return newPaymentStepWords(tr2(QStringLiteral("دفع سابق لصفقة الشركة"), QStringLiteral("An earlier payment of a company deal")),
                                   i.amount, at, tr2(QStringLiteral("هل تدفعها مرة أخرى؟"), QStringLiteral("Pay it again?")));
    if (i.action == u"company-deal-confirm")
        return newPaymentStepWords(
            tr2(QStringLiteral("تحرير سابق لمال صفقة الشركة"), QStringLiteral("An earlier release of the money of a company deal")),
            i.amount, at, tr2(QStringLiteral("هل تحرّر المال مرة أخرى؟"), QStringLiteral("Release the money again?")));
    if (i.action == u"payroll-pay")
        return newPaymentStepWords(tr2(QStringLiteral("صرف سابق لكشف الرواتب"), QStringLiteral("An earlier payment of the payroll")),
                                   i.amount, at, tr2(QStringLiteral("هل تصرفه مرة أخرى؟"), QStringLiteral("Pay it again?")));
    if (i.action == u"payroll-batch")
        return newPaymentStepWords(tr2(QStringLiteral("كشف رواتب سابق"), QStringLiteral("An earlier payroll")), i.amount, at,
                                   tr2(QStringLiteral("هل تنشئه مرة أخرى؟"), QStringLiteral("Create it again?")));
    if (i.action == u"payroll-claim")
        return newPaymentStepWords(tr2(QStringLiteral("استلام سابق لراتبك"), QStringLiteral("An earlier claim of your salary")), i.amount,
                                   at, tr2(QStringLiteral("هل تستلمه مرة أخرى؟"), QStringLiteral("Claim it again?")));
    // Approving and executing are separate actions with separate questions, so a member who
    // approved a request earlier is not told that it was carried out.
    if (i.action == u"corp-approval-approve")
        return newPaymentStepWords(
            tr2(QStringLiteral("موافقة سابقة على طلب من الخزينة"), QStringLiteral("An earlier approval of a treasury request")), i.amount,
            at, tr2(QStringLiteral("هل توافق عليه مرة أخرى؟"), QStringLiteral("Approve it again?")));
    if (i.action == u"corp-approval-execute")
        return newPaymentStepWords(
            tr2(QStringLiteral("تنفيذ سابق لطلب معتمد من الخزينة"), QStringLiteral("An earlier execution of an approved treasury request")),
            i.amount, at, tr2(QStringLiteral("هل تنفّذه مرة أخرى؟"), QStringLiteral("Carry it out again?")));
    // Takes both treasury actions, corp-settle and corp-dual-approval, and also an action not
    // listed above, which would be described as a withdrawal. A new money step therefore needs its
    // own branch before this line.
    return companySettleNewPaymentWords(i, at);
}
