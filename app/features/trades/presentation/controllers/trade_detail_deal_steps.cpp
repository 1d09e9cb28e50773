// The deal's own steps from the page: accept, pay, deliver, accept the product, follow up,
// amend, the overdue delivery and opening a dispute.
#include "app/core/router/app_routes.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_state_actions.h"

namespace tdf = trade_detail_flow;
using namespace trade_detail_texts;

// A plain function, not a coroutine: the action is built at the call and the task from runAction
// is returned as it is. throughList is given the step in two forms, the deal list controller's
// method and the repository's.
QCoro::Task<void> TradeDetailScreenState::accept() {
    TradeAction a = throughList(&TradeCenterController::acceptTrade, &TradeRepository::acceptTrade);
    return runAction(std::move(a), tr2(QStringLiteral("تم قبول الصفقة"), QStringLiteral("Deal accepted")));
}

// Asks first, because a rejected deal cannot be reopened. The question, the action and the success
// text are handed over together, so this method has nothing left to do once the user answers.
QCoro::Task<void> TradeDetailScreenState::reject() {
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("رفض الصفقة؟"), QStringLiteral("Reject the deal?"));
    d.message = tr2(QStringLiteral("سيؤدي الرفض إلى إغلاق هذه الصفقة نهائيًّا قبل الدفع، وسيصل ذلك للطرف الآخر. لا يمكن التراجع."),
                    QStringLiteral("Rejecting closes this deal for good before any payment, and the other party is notified. "
                                   "This cannot be undone."));
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("رفض الصفقة"), QStringLiteral("Reject the deal"));
    d.tone = TradeDetailDialog::Tone::danger;
    TradeAction a = throughList(&TradeCenterController::rejectTrade, &TradeRepository::rejectTrade);
    return confirmThenRun(std::move(d), std::move(a),
                          tr2(QStringLiteral("تم رفض الصفقة وإغلاقها"), QStringLiteral("The deal was rejected and closed")));
}

// Keeps no checks of its own: chooseFundingSource returns at once while another money flow runs,
// while the page is busy or before a deal is loaded, so a second press during a payment does
// nothing.
QCoro::Task<void> TradeDetailScreenState::fund() { return chooseFundingSource(); }

QCoro::Task<void> TradeDetailScreenState::acknowledgeSellerCommitment() {
    TradeAction a = throughList(&TradeCenterController::acknowledgeSellerCommitment, &TradeRepository::acknowledgeSellerCommitment);
    return runAction(std::move(a),
                     tr2(QStringLiteral("تم تأكيد التزام البائع"), QStringLiteral("The seller's commitment is confirmed")));
}

// Records the delivery in one of two ways. A shipped deal asks for shipment proof and sends it
// with the step; other delivery methods ask for a plain confirmation and send no proof. Without a
// loaded deal it does nothing, since the delivery method decides which question is asked.
QCoro::Task<void> TradeDetailScreenState::markDelivered() {
    // A QPointer turns null when the page is destroyed. The user may leave while a prompt is open,
    // so self is tested after the wait and before a member is used again.
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    // A copy, because a reload can replace the page's deal while the coroutine is suspended; the
    // wording and the branch stay on the deal the user started from.
    const Trade t = *trade_;
    if (t.deliveryMethod == TradeDeliveryMethod::shipping) {
        auto ask = ui_->promptShipment();
        const std::optional<QString> proof = co_await std::move(ask);
        // No value means the prompt was left without an answer, and nothing is sent.
        if (!self || !proof) co_return;
        TradeAction a = throughList(&TradeCenterController::markDelivered, &TradeRepository::markDelivered,
                                    std::optional<QString>(*proof));
        auto run = runAction(std::move(a), tr2(QStringLiteral("تم تسجيل الشحن وبدأت مرحلة الفحص"),
                                               QStringLiteral("Shipment recorded — the inspection stage has begun")));
        co_await std::move(run);
        co_return;
    }
    const bool inPerson = t.deliveryMethod == TradeDeliveryMethod::inPerson;
    const bool service = t.tradeType == TradeType::service;
    TradeDetailDialog d;
    if (inPerson) {
        d.title = tr2(QStringLiteral("تأكيد التسليم باليد"), QStringLiteral("Confirm hand-to-hand delivery"));
        d.message = service ? tr2(QStringLiteral("هل سلّمت الخدمة للطرف الآخر يدًا بيد؟ بعد التأكيد تبدأ مهلة فحصه، وينتهي دورك في التسليم."),
                                  QStringLiteral("Did you deliver the service to the other party in person? Once you confirm, their "
                                                 "inspection window starts and your delivery duty is done."))
                            : tr2(QStringLiteral("هل سلّمت المنتج للطرف الآخر يدًا بيد؟ بعد التأكيد تبدأ مهلة فحصه، وينتهي دورك في التسليم."),
                                  QStringLiteral("Did you hand the product to the other party in person? Once you confirm, their "
                                                 "inspection window starts and your delivery duty is done."));
        d.confirmLabel = tr2(QStringLiteral("نعم، سلّمتُه باليد"), QStringLiteral("Yes, I handed it over in person"));
    } else {
        d.title = service ? tr2(QStringLiteral("تأكيد تنفيذ الخدمة"), QStringLiteral("Confirm the service was performed"))
                          : tr2(QStringLiteral("تأكيد التسليم"), QStringLiteral("Confirm delivery"));
        d.message = service ? tr2(QStringLiteral("هل أنجزت الخدمة وسلّمتها للطرف الآخر؟ بعد التأكيد تبدأ مهلة فحصه."),
                                  QStringLiteral("Have you completed the service and delivered it to the other party? Once you "
                                                 "confirm, their inspection window starts."))
                            : tr2(QStringLiteral("هل سلّمت المنتج للطرف الآخر؟ بعد التأكيد تبدأ مهلة فحصه."),
                                  QStringLiteral("Have you delivered the product to the other party? Once you confirm, their "
                                                 "inspection window starts."));
        d.confirmLabel = tr2(QStringLiteral("نعم، سلّمتُه"), QStringLiteral("Yes, I delivered it"));
    }
    d.cancelLabel = tdf::cancelText();
    // The missing proof is spelled out because default arguments do not apply to a call through a
    // member pointer, so the nullopt default declared on the controller's method is not used here.
    TradeAction a = throughList(&TradeCenterController::markDelivered, &TradeRepository::markDelivered,
                                std::optional<QString>());
    auto run = confirmThenRun(std::move(d), std::move(a), tr2(QStringLiteral("تم تسجيل التسليم وبدأت مرحلة الفحص"),
                                                              QStringLiteral("Delivery recorded — the inspection stage has begun")));
    co_await std::move(run);
}

// Releases the held money to the seller, so it runs as a money action with an idempotency key
// instead of a plain one. The intent is made of the operation name, the deal id and the amount in
// minor units; with no deal loaded, or a deal without an amount, the amount part is an empty
// string.
QCoro::Task<void> TradeDetailScreenState::confirmProduct() {
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("تأكيد قبول المنتج؟"), QStringLiteral("Accept the product?"));
    d.message = tr2(QStringLiteral("بتأكيدك قبول المنتج يُحوَّل المبلغ للبائع فورًا وتُغلق الصفقة. لا يمكن التراجع بعدها."),
                    QStringLiteral("Accepting the product transfers the amount to the seller immediately and closes the deal. "
                                   "This cannot be undone."));
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("قبول وتحويل المستحق"), QStringLiteral("Accept and release the funds"));
    d.tone = TradeDetailDialog::Tone::success;
    // The release's key is in the deal API's format (the step's mint).
    MoneyAction release{&confirmWrite_,
                        {QStringLiteral("trade_confirm"), tradeId_, trade_ ? trade_->amountMinor.value_or(QString()) : QString()},
                        keyedThroughList(&TradeCenterController::confirmProduct, &TradeRepository::confirmProduct)};
    // The dialog and the action are moved out because these locals are gone when the method
    // returns, before the task has finished. The action's pointer to confirmWrite_ is different:
    // it points into the page itself, not into this call.
    return confirmThenRunMoney(std::move(d), std::move(release),
                               tr2(QStringLiteral("تم قبول المنتج وتحويل المستحق للبائع"),
                                   QStringLiteral("Product accepted and the funds transferred to the seller")));
}

// Follow-up, return and cancel.

QCoro::Task<void> TradeDetailScreenState::inviteCounterparty() {
    // The sheet does the inviting and reports whether an invitation was sent. Closing it without
    // sending leaves the page untouched, with no message and no reload.
    QPointer<TradeDetailScreenState> self(this);
    auto sheet = ui_->inviteCounterparty(tradeId_);
    const bool sent = co_await std::move(sheet);
    if (!self || !sent) co_return;
    ui_->showSnack(tr2(QStringLiteral("أُرسلت الدعوة — سيصل إشعار للطرف الآخر"),
                       QStringLiteral("Invitation sent — the other party will be notified")));
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<void> TradeDetailScreenState::shareInviteLink() {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    // The repository and the deal id are copied so that the read below captures no part of the
    // page, which may be destroyed while the link is being fetched.
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    const QString id = trade_->tradeId;
    auto read = tdf::readOrSay<QString>([trades, id] { return trades->fetchShareLink(id); }, this, ui_,
                                        tr2(QStringLiteral("تعذر جلب رابط الدعوة"), QStringLiteral("Could not fetch the invitation link")));
    const std::optional<QString> link = co_await std::move(read);
    // No message is needed when the link is missing: readOrSay has already shown the failure, or
    // has found the page gone and stayed silent.
    if (!self || !link) co_return;
    const QString text = tr2(QStringLiteral("دعوة لصفقة على CorvelPay — راجعها واقبلها من هنا:"),
                             QStringLiteral("An invitation to a deal on Corvel Pay — review and accept it here:")) +
                         QLatin1Char('\n') + *link;
    auto share = ui_->share(text);
    co_await std::move(share);
}

// Goes straight to the repository, as extendExpiry does: the deal list controller has no method
// for either step, so there is no pair to give to throughList.
QCoro::Task<void> TradeDetailScreenState::remindCounterparty() {
    TradeAction a = direct(&TradeRepository::remindCounterparty);
    return runAction(std::move(a), tr2(QStringLiteral("وصله تذكيرك"), QStringLiteral("Your reminder was sent")));
}

QCoro::Task<void> TradeDetailScreenState::extendExpiry(int hours) {
    TradeAction a = direct(&TradeRepository::extendExpiry, hours);
    return runAction(std::move(a), tr2(QStringLiteral("مُدّدت مهلة الصفقة"), QStringLiteral("The deal was extended")));
}

QCoro::Task<void> TradeDetailScreenState::renewTrade() { return newDealFlow(true); }
QCoro::Task<void> TradeDetailScreenState::reorderTrade() { return newDealFlow(false); }

// Shared by renewing and reordering. The flag picks the repository call, the texts and the way the
// new deal is opened; both calls give back the id of the new deal.
QCoro::Task<void> TradeDetailScreenState::newDealFlow(bool renew) {
    QPointer<TradeDetailScreenState> self(this);
    setBusy(true);
    // The guard only clears the flag and does not set it, hence the setBusy call above. It covers
    // the early returns and does nothing if the page has gone.
    tdf::FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    std::optional<QString> newId;
    std::exception_ptr failure;
    try {
        auto task = renew ? trades->renewTrade(tradeId_) : trades->reorderTrade(tradeId_);
        newId = co_await std::move(task);
    } catch (...) {
        // The exception is kept, not handled here, so that the page check and the clearing of the
        // busy flag come before any message is shown.
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Cleared by hand before the message and the navigation, so the page is not left busy while
    // the new deal opens. The guard clears it once more at the end, which changes nothing.
    setBusy(false);
    if (failure) {
        const QString fallback =
            renew ? tr2(QStringLiteral("تعذّر إرسال الصفقة من جديد، حاول مرّة أخرى"), QStringLiteral("Could not send the deal again, try again"))
                  : tr2(QStringLiteral("تعذّر طلب الصفقة مرّة أخرى، حاول بعد قليل"),
                        QStringLiteral("Could not order the deal again, try again shortly"));
        // The server's own refusal text is preferred; the fallback is shown when the error has
        // none.
        ui_->showSnack(tdf::refusalText(failure).value_or(fallback));
        co_return;
    }
    if (renew) {
        ui_->showSnack(tr2(QStringLiteral("أُرسلت الصفقة من جديد"), QStringLiteral("The deal was sent again")));
        // newId holds a value here, because a failed call has already returned above. Renewing
        // replaces the current location with the new deal, while reordering pushes the new deal on
        // top of this one.
        ui_->replaceLocation(AppRoutes::tradeDetailPath(*newId));
    } else {
        ui_->showSnack(tr2(QStringLiteral("أُرسلت الصفقة الجديدة إلى الطرف الآخر"), QStringLiteral("The new deal was sent to the other side")));
        ui_->pushLocation(AppRoutes::tradeDetailPath(*newId));
    }
}

// Amendments.

QCoro::Task<void> TradeDetailScreenState::amend() {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    auto sheet = ui_->amendSheet(*trade_);
    const std::optional<json::Object> changes = co_await std::move(sheet);
    // Two ways of having nothing to send: no value when the sheet was left, and an empty object
    // when it came back without a change. In both cases no amendment goes out.
    if (!self || !changes || changes->isEmpty()) co_return;
    TradeAction a = throughList(&TradeCenterController::amendTrade, &TradeRepository::amendTrade, json::Object(*changes));
    auto run = runAction(std::move(a), tr2(QStringLiteral("أُرسل التعديل — بانتظار موافقة الطرف الآخر"),
                                           QStringLiteral("Amendment sent — waiting for the other party to approve")));
    co_await std::move(run);
}

// Runs as a keyed money action with no question first. The amount part of the intent is empty, so
// the operation name and the deal id identify it, and it has its own write object, apart from
// those for payment, release and disputes.
QCoro::Task<void> TradeDetailScreenState::approveAmendment() {
    MoneyAction approve{&amendApproveWrite_, {QStringLiteral("trade_amend_approve"), tradeId_, {}},
                        keyedThroughList(&TradeCenterController::approveAmendment, &TradeRepository::approveAmendment)};
    return runMoneyAction(std::move(approve), tr2(QStringLiteral("تم اعتماد التعديل"), QStringLiteral("The amendment was approved")));
}

QCoro::Task<void> TradeDetailScreenState::rejectAmendment() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailTextPrompt p;
    p.title = tr2(QStringLiteral("رفض التعديل"), QStringLiteral("Reject the amendment"));
    // The title must be set before this line, because the button label and the short fallback
    // below are copies of it.
    p.confirmLabel = p.title;
    p.label = tr2(QStringLiteral("سبب الرفض (اختياري توضيحه للطرف الآخر)"),
                  QStringLiteral("Reason for rejecting (optional, shown to the other party)"));
    p.shortFallback = p.title;
    p.danger = true;
    p.fieldKey = QStringLiteral("rejectAmendmentReason");
    p.confirmKey = QStringLiteral("confirmRejectAmendment");
    auto ask = ui_->promptText(std::move(p));
    const std::optional<QString> reason = co_await std::move(ask);
    // Only a missing value stops the flow. The reason is optional, so an empty text is not held
    // back here and goes on to the step.
    if (!self || !reason) co_return;
    TradeAction a = throughList(&TradeCenterController::rejectAmendment, &TradeRepository::rejectAmendment, QString(*reason));
    auto run = runAction(std::move(a), tr2(QStringLiteral("رُفض التعديل — الشروط الأصلية سارية"),
                                           QStringLiteral("Amendment rejected — the original terms still apply")));
    co_await std::move(run);
}

// Overdue delivery: these two leave the busy flag alone and reload on success.

QCoro::Task<void> TradeDetailScreenState::refundOverdue() {
    // Has three ends after the user agrees: an unknown outcome reloads the deal, a refusal is
    // explained without a reload, and a success is announced and then reloaded.
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("استرداد مبلغك؟"), QStringLiteral("Refund your money?"));
    d.message = tr2(QStringLiteral("انقضى موعد التسليم ومهلة السماح ولم يسلّم البائع. سيُردّ مبلغ الصفقة كاملًا إلى محفظتك وتُغلق الصفقة. لا يمكن التراجع."),
                    QStringLiteral("The delivery deadline and grace period have passed, and the seller has not delivered. The full "
                                   "deal amount will be returned to your wallet and the deal will close. This cannot be undone."));
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("استرد فلوسي"), QStringLiteral("Refund my money"));
    d.tone = TradeDetailDialog::Tone::danger;
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    // The local shared pointer keeps the repository alive through the call even if the page, and
    // its deps_ with it, is destroyed meanwhile.
    std::shared_ptr<DealV2Repository> dealV2 = deps_.dealV2;
    std::optional<QString> code;
    std::exception_ptr other;
    try {
        auto task = dealV2->cancelOverdue(tradeId_);
        co_await std::move(task);
    } catch (const DealV2Exception& e) {
        // For a deal error both variables are set; for other errors only the second is. So the
        // exception pointer tells whether the call failed, and the code only refines the message.
        code = e.code();
        other = std::current_exception();
    } catch (...) {
        other = std::current_exception();
    }
    if (!self) co_return;
    // Tested before the refusal texts, so that a lost answer is not reported as a refund that
    // failed. The reload sits here and not in the handlers above because C++ does not allow
    // co_await inside a catch block.
    if (other && moneyOutcomeOf(other) == MoneyOutcome::unknown) {
        // The refund may have gone: the deal as read now tells.
        ui_->showSnack(moneyOutcomeUnknownText());
        auto l = load();
        co_await std::move(l);
        co_return;
    }
    if (other) {
        // An empty optional compares unequal to the text, so errors that carry no deal code fall
        // through to the general message.
        if (code == QStringLiteral("DELIVERY_NOT_OVERDUE"))
            ui_->showSnack(tr2(QStringLiteral("مهلة السماح لم تنتهِ بعد — أمهل البائع أو انتظر قليلًا"),
                               QStringLiteral("The grace period has not ended yet — give the seller more time or wait a little")));
        else
            ui_->showSnack(tdf::refusalText(other).value_or(tr2(QStringLiteral("تعذر الاسترداد الآن"), QStringLiteral("The refund cannot be completed now"))));
        co_return;
    }
    ui_->showSnack(tr2(QStringLiteral("رُدّ المبلغ إلى محفظتك"), QStringLiteral("The amount was returned to your wallet")));
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<void> TradeDetailScreenState::extendDelivery() {
    QPointer<TradeDetailScreenState> self(this);
    // The injected clock is used when there is one, else the system's. The conversion to local
    // time comes before the date is taken: with a clock reading 23:30 UTC on the 10th and a device
    // at UTC+3, it is already 02:30 on the 11th, so today is the 11th.
    const QDate today = (deps_.now ? deps_.now() : QDateTime::currentDateTime()).toLocalTime().date();
    // The range runs from two days ahead to 365 days ahead. If today is the 11th, the earliest day
    // offered is the 13th.
    auto pick = ui_->pickDeliveryDate(today, today.addDays(2), today.addDays(365));
    const std::optional<QDate> day = co_await std::move(pick);
    if (!self || !day) co_return;
    // The picked day counts almost to its end: choosing the 13th gives 23:59:00 on the 13th in the
    // device's time zone.
    const QDateTime deadline(*day, QTime(23, 59, 0), Qt::LocalTime);
    std::shared_ptr<DealV2Repository> dealV2 = deps_.dealV2;
    std::exception_ptr failure;
    try {
        auto task = dealV2->extendDelivery(tradeId_, deadline);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        ui_->showSnack(tdf::refusalText(failure).value_or(tr2(QStringLiteral("تعذر تمديد الموعد"), QStringLiteral("The deadline could not be extended"))));
        co_return;
    }
    ui_->showSnack(tr2(QStringLiteral("أُمهل البائع حتى الموعد الجديد"), QStringLiteral("The seller has been given until the new deadline")));
    auto l = load();
    co_await std::move(l);
}

// Hands the whole opening to openDisputeWithEvidence and lets it reach the page only through the
// hooks. Each hook tests the page first, since the flow may still be running when the page has
// gone; the busy flag is driven by its hook too, with no guard here.
QCoro::Task<void> TradeDetailScreenState::openDisputeWith(DisputeWizardResult answers) {
    QPointer<TradeDetailScreenState> self(this);
    DisputeOpeningDeps deps{deps_.center, deps_.trades, deps_.dealV2, &disputeWrite_};
    TradeDetailUi* ui = ui_;
    DisputePageHooks hooks;
    hooks.snack = [self, ui](const QString& text) {
        if (self) ui->showSnack(text);
    };
    hooks.setBusy = [self](bool busy) {
        if (self) self->setBusy(busy);
    };
    hooks.store = [self](const Trade& opened) {
        if (!self) return;
        ++self->sequence_;  // an older load still in flight must not replace this
        // The deal gets the user's effective role before it is stored, and changed() is emitted
        // last so that listeners read the new deal.
        self->store(self->withEffectiveRole(opened, self->userPhone()));
        Q_EMIT self->changed();
    };
    auto open = openDisputeWithEvidence(std::move(deps), tradeId_, std::move(answers), QPointer<QObject>(this), std::move(hooks));
    co_await std::move(open);
    // A lost answer: show the deal as it is now.
    if (self && !disputeWrite_.pendingKey().isEmpty()) {
        auto l = load();
        co_await std::move(l);
    }
}
