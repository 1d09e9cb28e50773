// Returning a shipment and cancelling a deal, with their previews.
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_state_actions.h"
#include "app/core/money/display_formats.h"

namespace tdf = trade_detail_flow;
using namespace trade_detail_texts;

namespace {

// Reads a whole number of minor units and gives 0 for anything else: " 4500 " gives 4500, while
// "", "45.5" and a value beyond 64 bits give 0. Callers use the number only to decide whether to
// speak of a fee; the amount they display is formatted from the original string.
qint64 tdReturnFeeOf(const QString& minor) {
    bool ok = false;
    const qint64 v = minor.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

}  // namespace

// Runs the refund without a dialog of its own, unlike returnReceived(). Both go through
// refundWrite_ but under different action names, so keep the names distinct.
QCoro::Task<void> TradeDetailScreenState::inspectionReturnReceived() {
    MoneyAction refund{&refundWrite_, {QStringLiteral("trade_inspection_return_refund"), tradeId_, {}},
                       keyedDirect(&TradeRepository::inspectionReturnReceived)};
    return runMoneyAction(std::move(refund), tr2(QStringLiteral("رُدّ للمشتري ثمن الصفقة وأُغلقت الصفقة."),
                                                 QStringLiteral("The buyer was refunded and the deal closed.")));
}

// Opens a dispute rather than moving money, which is why it uses runAction and not the money path
// that the two received methods take.
QCoro::Task<void> TradeDetailScreenState::returnRefuse() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailTextPrompt p;
    p.title = tr2(QStringLiteral("رفض الإرجاع"), QStringLiteral("Refuse the return"));
    p.message = tr2(QStringLiteral("إن لم يصلك الطرد، أو وصل ناقصًا أو تالفًا، اكتب ما حدث. يُفتح نزاع يفصل فيه فريق CorvelPay، ولا يتحرّك أيّ مال الآن."),
                    QStringLiteral("If the parcel never came, or came short or broken, write what happened. A dispute opens "
                                   "for the Corvel team to decide; no money moves now."));
    p.label = tr2(QStringLiteral("ما الذي حدث؟"), QStringLiteral("What happened?"));
    p.confirmLabel = tr2(QStringLiteral("رفض الإرجاع"), QStringLiteral("Refuse the return"));
    p.minLength = 3;
    p.maxLength = 500;
    p.fieldKey = QStringLiteral("returnRefuseReason");
    p.confirmKey = QStringLiteral("confirmReturnRefuse");
    auto ask = ui_->promptText(std::move(p));
    const std::optional<QString> reason = co_await std::move(ask);
    // A dismissed prompt gives no reason, and nothing is sent. The page is checked first because
    // it may have closed while the prompt was open.
    if (!self || !reason) co_return;
    TradeAction a = direct(&TradeRepository::returnRefuse, *reason);
    auto run = runAction(std::move(a), tr2(QStringLiteral("فُتح نزاع على الإرجاع."), QStringLiteral("A dispute was opened on the return.")));
    co_await std::move(run);
}

// Not a coroutine: it prepares the dialog, the refund and the closing text, and
// confirmThenRunMoney takes them from there.
QCoro::Task<void> TradeDetailScreenState::returnReceived() {
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("تأكيد استلام الإرجاع"), QStringLiteral("Confirm the return arrived"));
    d.message = tr2(QStringLiteral("بتأكيدك يُردّ للمشتري مبلغ الصفقة بعد خصم مصاريف الشحن، ولا يمكن التراجع. إن لم تصلك الشحنة فافتح نزاعًا بدل التأكيد."),
                    QStringLiteral("Confirming refunds the buyer the deal amount minus the shipping, and cannot be undone. If "
                                   "the shipment did not reach you, open a dispute instead."));
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("استلمت الإرجاع"), QStringLiteral("The return arrived"));
    // The refund is handed over together with the dialog, so the question about an irreversible
    // step comes before the write.
    MoneyAction refund{&refundWrite_, {QStringLiteral("trade_return_refund"), tradeId_, {}}, keyedDirect(&TradeRepository::returnReceived)};
    return confirmThenRunMoney(std::move(d), std::move(refund), tr2(QStringLiteral("رُدّ للمشتري ما له، وأُغلقت الصفقة."),
                                                                    QStringLiteral("The buyer has been refunded and the deal is closed.")));
}

// Declares the return and then reads the deal again, since the action has to yield a Trade. The
// repository and the id live in the coroutine's frame, so no member is used after the first
// suspension.
QCoro::Task<Trade> TradeDetailScreenState::buyerReturnThenFetch(QString id) {
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    auto declare = trades->buyerReturn(id);
    co_await std::move(declare);
    // Only the fetch is inside the try. A failed declaration passes through unchanged, meaning the
    // return was not confirmed as made, whereas a failed fetch comes after a successful
    // declaration.
    try {
        auto fetch = trades->fetchTrade(id);
        co_return co_await std::move(fetch);
    } catch (const TradeException& e) {
        // The separate type lets the caller tell "declared, but the deal could not be read again"
        // from a refused return. The code of the original error is kept.
        throw TradeRefetchFailed(e.code());
    }
}

// Reads a preview first, explains why if a return is not possible, and otherwise shows the costs
// and asks before declaring. Nothing is declared until the dialog is confirmed.
QCoro::Task<void> TradeDetailScreenState::buyerReturn() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    const QString id = tradeId_;
    // A failed preview names the return, not the cancellation.
    auto read = tdf::readOrSay<BuyerReturnPreview>(
        [trades, id] { return trades->buyerReturnPreview(id); }, this, ui_,
        tr2(QStringLiteral("تعذر جلب تفاصيل الإرجاع"), QStringLiteral("Could not load the return details")));
    const std::optional<BuyerReturnPreview> preview = co_await std::move(read);
    // Without a preview there is nothing to add here: readOrSay was given the failure text.
    if (!self || !preview) co_return;
    if (!preview->returnable) {
        QString text;
        // The order picks the most telling reason. An earlier declaration comes first, then the
        // window, then a dispute. With the window closed and a dispute open, the text speaks of
        // the closed window, not of the dispute.
        if (preview->alreadyRequested)
            text = tr2(QStringLiteral("أبلغتَ بالإرجاع على هذه الصفقة سلفًا."), QStringLiteral("You already declared a return on this deal."));
        else if (preview->windowOpen)
            text = preview->hasOpenDispute
                       ? tr2(QStringLiteral("هناك نزاع مفتوح — القرار للتحكيم."), QStringLiteral("A dispute is open — arbitration decides."))
                       : tr2(QStringLiteral("الإرجاع غير متاح في حالة الصفقة الآن."),
                             QStringLiteral("A return is not available in this deal state."));
        else
            text = tr2(QStringLiteral("انقضت مهلة الإرجاع لهذه الصفقة."), QStringLiteral("The return window for this deal has closed."));
        ui_->showSnack(text);
        co_return;
    }
    // Read after the await, when the page may hold no deal, hence the fallback.
    const QString currency = trade_ ? trade_->currency : QStringLiteral("EGP");
    // The number steers the dialog and the text is what the user sees. A shippingMinor of "4500"
    // gives 4500, so the warning appears and the row shows feeText; "0" or an empty string gives
    // 0, so there is no warning and the row says "None".
    const qint64 fee = tdReturnFeeOf(preview->shippingMinor);
    const QString feeText = previewAmount(preview->shippingMinor, currency);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("إرجاع الشحنة"), QStringLiteral("Return the shipment"));
    if (fee > 0) {
        d.warning = tr2(QStringLiteral("ستتحمّل مصاريف الشحن ") + moneyRun(feeText) + QStringLiteral(" وتُصرف للبائع، ويُردّ إليك الباقي."),
                        QStringLiteral("You will pay the ") + moneyRun(feeText) +
                            QStringLiteral(" shipping, which goes to the seller; the rest is refunded to you."));
        d.warningKey = QStringLiteral("buyerReturnShippingWarning");
    }
    // The refunded amount is shown as the preview states it. Nothing here subtracts the shipping
    // from the deal amount, so the rows follow the repository's own reckoning.
    d.rows = {{tr2(QStringLiteral("مبلغ الصفقة"), QStringLiteral("Deal amount")), previewAmount(preview->amountMinor, currency)},
              {tr2(QStringLiteral("مصاريف الشحن عليك"), QStringLiteral("Shipping you pay")),
               fee > 0 ? feeText : tr2(QStringLiteral("لا يوجد"), QStringLiteral("None"))},
              {tr2(QStringLiteral("يُردّ إليك"), QStringLiteral("Refunded to you")), previewAmount(preview->refundMinor, currency)}};
    d.note = tr2(QStringLiteral("الضغط الآن يُبلغ البائع أنّ الشحنة عائدة، ولا يُحوَّل المال بعد. يُردّ إليك مالك حين يؤكّد البائع استلام الشحنة، أو تلقائيًّا إن لم يردّ خلال المهلة."),
                 QStringLiteral("This tells the seller the shipment is on its way back — no money moves yet. You are refunded "
                                "when the seller confirms it arrived, or automatically if they do not reply in time."));
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("أبلغ البائع"), QStringLiteral("Notify the seller"));
    // The action may run long after this point, once the user has answered, so it holds the page
    // weakly and checks it again.
    QPointer<TradeDetailScreenState> page = self;
    TradeAction a = [page, id]() -> QCoro::Task<Trade> {
        // The action must produce a Trade and has none to give without the page, so it throws
        // before the return is declared.
        if (!page) throw TradeException(QStringLiteral("trade_failed"));
        return page->buyerReturnThenFetch(id);
    };
    auto run = confirmThenRun(std::move(d), std::move(a), tr2(QStringLiteral("أُبلغ البائع بأنّ الشحنة عائدة."),
                                                              QStringLiteral("The seller has been told the shipment is coming back.")));
    co_await std::move(run);
}

// Reads no preview and uses no money path, because an unpaid deal has nothing to give back. The
// dialog and the action go straight to confirmThenRun.
QCoro::Task<void> TradeDetailScreenState::cancelUnpaid() {
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("إلغاء الصفقة قبل الدفع"), QStringLiteral("Cancel before payment"));
    d.message = tr2(QStringLiteral("لم يُدفع في هذه الصفقة شيء بعد، فلا مال يُردّ. تُغلق الصفقة ويُبلَّغ الطرف الآخر."),
                    QStringLiteral("Nothing has been paid into this deal yet, so no money comes back. The deal closes and the "
                                   "other party is told."));
    d.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));  // the toolkit's own cancel label
    d.confirmLabel = tr2(QStringLiteral("ألغِ الصفقة"), QStringLiteral("Cancel the deal"));
    d.tone = TradeDetailDialog::Tone::danger;
    d.confirmKey = QStringLiteral("confirmCancelUnpaid");
    TradeAction a = direct(&TradeRepository::cancelUnpaid);
    return confirmThenRun(std::move(d), std::move(a),
                          tr2(QStringLiteral("أُلغيت الصفقة."), QStringLiteral("The deal was cancelled.")));
}

// Follows the same course as buyerReturn() up to the dialog, but asks for confirmation itself,
// because the write afterwards needs arguments of its own.
QCoro::Task<void> TradeDetailScreenState::buyerCancel() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    const QString id = tradeId_;
    auto read = tdf::readOrSay<BuyerCancelPreview>(
        [trades, id] { return trades->buyerCancelPreview(id); }, this, ui_,
        tr2(QStringLiteral("تعذر جلب تفاصيل الإلغاء"), QStringLiteral("Could not load the cancellation details")));
    const std::optional<BuyerCancelPreview> preview = co_await std::move(read);
    if (!self || !preview) co_return;
    // Stops before the dialog is built, so the user is not asked to confirm something the preview
    // already rules out.
    if (!preview->cancellable) {
        ui_->showSnack(tr2(QStringLiteral("الإلغاء غير متاح في حالة الصفقة الحالية"),
                           QStringLiteral("Cancellation is not available at the deal's current stage")));
        co_return;
    }
    const QString currency = trade_ ? trade_->currency : QStringLiteral("EGP");
    const qint64 fee = tdReturnFeeOf(preview->penaltyMinor);
    // Worked out once and used for the row label, the note and the closing text, so all three name
    // the same destination, card or wallet.
    const bool toCard = preview->refundsToCard();
    const QString feeText = previewAmount(preview->penaltyMinor, currency);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("إلغاء الصفقة قبل التسليم؟"), QStringLiteral("Cancel the deal before delivery?"));
    // For a whole number this is the exact opposite of the "fee < 1" test in the rows, so the
    // warning and the fee row always agree. A penaltyMinor of "1" gives the warning and the "paid
    // to the seller" row; "0" gives neither.
    if (fee > 0) {
        d.warning = tr2(QStringLiteral("ستتحمّل ") + moneyRun(feeText) + QStringLiteral(" رسومَ إلغاء ومصاريفَ شحن حدّدها البائع في شروط الصفقة، وتُصرف له."),
                        QStringLiteral("You will bear ") + moneyRun(feeText) +
                            QStringLiteral(" in cancellation and shipping fees that the seller set in the deal terms, and it is paid to them."));
        d.warningKey = QStringLiteral("buyerCancelShippingWarning");
    }
    // The fee row spells out std::pair because both sides of a conditional must be typed
    // expressions; a bare brace list is not allowed there.
    d.rows = {{tr2(QStringLiteral("مبلغ الصفقة"), QStringLiteral("Deal amount")), previewAmount(preview->amountMinor, currency)},
              fee < 1 ? std::pair{tr2(QStringLiteral("رسوم الإلغاء والشحن"), QStringLiteral("Cancellation and shipping fees")),
                                  tr2(QStringLiteral("لا يوجد"), QStringLiteral("None"))}
                      : std::pair{tr2(QStringLiteral("رسوم الإلغاء والشحن (تذهب للبائع)"),
                                      QStringLiteral("Cancellation and shipping fees (paid to the seller)")),
                                  feeText},
              {toCard ? tr2(QStringLiteral("يُردّ إلى بطاقتك"), QStringLiteral("Refunded to your card"))
                      : tr2(QStringLiteral("يُردّ إلى محفظتك"), QStringLiteral("Refunded to your wallet")),
               previewAmount(preview->refundMinor, currency)}};
    d.note = toCard ? tr2(QStringLiteral("الإلغاء نهائي ولا يمكن التراجع عنه. الردّ يعود إلى البطاقة التي دفعتَ بها، وقد يستغرق وصوله عدة أيام حسب بنكك."),
                          QStringLiteral("Cancelling is final and cannot be undone. The refund goes back to the card you paid "
                                         "with and may take several days to arrive, depending on your bank."))
                    : tr2(QStringLiteral("الإلغاء نهائي ولا يمكن التراجع عنه."), QStringLiteral("Cancelling is final and cannot be undone."));
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("إلغاء الصفقة"), QStringLiteral("Cancel the deal"));
    d.tone = TradeDetailDialog::Tone::danger;
    TradeAction a = direct(&TradeRepository::buyerCancel);
    // Chosen before the question is asked, from the preview the user is looking at, so the closing
    // message matches what was confirmed.
    const QString done = toCard ? tr2(QStringLiteral("أُلغيت الصفقة ورُدّ المبلغ إلى بطاقتك"),
                                      QStringLiteral("The deal was cancelled and the amount refunded to your card"))
                                : tr2(QStringLiteral("أُلغيت الصفقة ورُدّ المبلغ إلى محفظتك"),
                                      QStringLiteral("The deal was cancelled and the amount refunded to your wallet"));
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    // Declining sends nothing. The page is checked before the write is started, since it may have
    // closed behind the dialog.
    if (!self || !yes) co_return;
    // The refund and the fee move money, under no key of the API's.
    auto run = runWrite(std::move(a), done, false, std::nullopt, true);
    co_await std::move(run);
}
