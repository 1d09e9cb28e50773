/*
 * Runs the send sheet's logic without touching a widget: it turns typed text into minor units,
 * asks for a quote after each valid change, and sends the confirmed amount. A ticket counter
 * decides which quote answer still counts, and the pending flag and the error together hold back
 * Confirm. The send goes through a money write that keeps its key while the outcome is unknown,
 * and its result decides whether the sheet closes, stays open or shows a message. Coroutines that
 * outlast a call hold the state by shared pointer, while callbacks stored inside the state hold it
 * weakly.
 */
#include "app/features/wallet/presentation/screens/deal_wallet_send_state.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/display_formats.h"

#include <limits>

namespace {
QString dealSendMoney(qint64 minor) { return formatMinorUnits(MinorUnits(minor)); }
}  // namespace

QString dealWalletSendTexts_nothingSent() {
    return tr2(QStringLiteral("لم يُرسَل المبلغ، ومالك باقٍ في محفظة الصفقات"),
               QStringLiteral("Nothing was sent; your money is still in the deal wallet"));
}

// Claims neither success nor failure, because the server may have carried out the send before the
// answer was lost.
QString dealWalletSendTexts_outcomeUnknown() {
    return tr2(QStringLiteral("انقطع الاتصال قبل أن نعرف نتيجة التحويل — راجع حركات محفظة الصفقات قبل أن ترسل من جديد"),
               QStringLiteral("The connection dropped before we learned the result of this transfer — check your deals "
                              "wallet movements before you send again"));
}

// Commas are dropped wherever they stand, so "1,250.50" becomes 125050 and "1,5" is read as 15.
// The parsed number can be wider than 64 bits, so it is compared with the qint64 maximum before
// the conversion. Zero passes here; requote() refuses it.
std::optional<qint64> dealWalletTypedMinor(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(','));
    const std::optional<MinorUnits> minor = parseMajorToMinorUnits(t.trimmed());
    if (!minor || *minor > std::numeric_limits<qint64>::max()) return std::nullopt;
    return minor->convert_to<qint64>();
}

// The key maker is copied into its own member before send_ takes it by move; this relies on
// mintKey_ being declared before send_.
DealWalletSendState::DealWalletSendState(std::shared_ptr<DealWalletSendRepository> repository, DealWalletSendQuote initial,
                                         std::function<QString()> mintKey, std::shared_ptr<DealWalletSendSheetUi> ui)
    : repository_(std::move(repository)), q_(std::move(initial)), mintKey_(mintKey), ui_(std::move(ui)), send_(std::move(mintKey)) {
    send_.setOnBusyChanged([this] { changed(); });
    // The sheet opens with the whole balance as its amount. No quote is asked for this text, so
    // the first fee and net are those of the quote passed in.
    QString start = formatMinorUnits(MinorUnits(q_.balanceMinor));
    start.remove(QLatin1Char(','));
    text_ = start;
}

void DealWalletSendState::changed() {
    if (ui_->isOpen()) ui_->stateChanged();
}

QCoro::Task<> DealWalletSendState::requote(QString text) {
    text_ = std::move(text);
    // Every change makes older answers stale, also one that leaves no valid amount.
    const int ticket = ++counter_;
    const std::optional<qint64> typed = dealWalletTypedMinor(text_);
    // No request goes out for such text, so pending_ is cleared here; the raised ticket already
    // makes an earlier answer return without clearing it.
    if (!typed || *typed < 1) {
        error_ = tr2(QStringLiteral("اكتب مبلغًا صحيحًا"), QStringLiteral("Enter a valid amount"));
        pending_ = false;
        changed();
        co_return;
    }
    // Set before the request starts, so Confirm is blocked at once. An older error stays visible
    // until the answer replaces it.
    pending_ = true;
    changed();
    auto t = askQuote(shared_from_this(), ticket, *typed);
    co_await std::move(t);
}

QCoro::Task<> DealWalletSendState::askQuote(std::shared_ptr<DealWalletSendState> self, int ticket, qint64 typed) {
    std::optional<DealWalletSendQuote> answer;
    bool failed = false;
    try {
        auto t = self->repository_->quote(typed);
        answer = co_await std::move(t);
    } catch (...) {
        failed = true;
    }
    // If 100 and then 1000 are typed, they hold tickets 1 and 2; an answer to ticket 1 is dropped
    // even when it arrives last. A failure takes the same path, so an outdated one cannot show an
    // error.
    if (!self->ui_->isOpen() || self->counter_ != ticket) co_return;
    self->pending_ = false;
    if (failed) {
        self->error_ = tr2(QStringLiteral("تعذّر حساب الرسوم الآن، حاول بعد قليل"),
                           QStringLiteral("The fee could not be worked out now — try again shortly"));
    } else {
        self->q_ = *answer;
        const DealWalletSendQuote& q = self->q_;
        // The first matching reason is told, from balance to minimum to fee. A fee equal to the
        // amount is refused too: 500 typed with a fee of 500 would leave nothing to receive.
        if (q.balanceMinor < typed)
            self->error_ = tr2(QStringLiteral("المبلغ أكبر ممّا في محفظة الصفقات"), QStringLiteral("The amount is more than your deal wallet holds"));
        else if (typed < q.minMinor)
            self->error_ = tr2(QStringLiteral("أقلّ تحويل "), QStringLiteral("The smallest transfer is ")) + moneyRun(dealSendMoney(q.minMinor));
        else if (q.feeMinor >= typed)
            self->error_ = tr2(QStringLiteral("رسوم التحويل أكبر من المبلغ، أرسل مبلغًا أكبر"),
                               QStringLiteral("The fee is more than the amount — send a larger amount"));
        else self->error_.reset();
    }
    self->changed();
}

// Stored in send_ as its reconcile step, hence the weak pointer: a strong one would make the state
// own itself. It locks the state just for the duration of the read.
QCoro::Task<> DealWalletSendState::rereadQuote(std::weak_ptr<DealWalletSendState> weak, qint64 typed) {
    std::shared_ptr<DealWalletSendState> self = weak.lock();
    if (!self) co_return;
    try {
        auto t = self->repository_->quote(typed);
        DealWalletSendQuote answer = co_await std::move(t);
        if (!self->ui_->isOpen()) co_return;
        self->q_ = std::move(answer);
        self->changed();
    } catch (...) {
        // The wallet views reload on their own; the sheet keeps what it showed.
    }
}

// Repeats the conditions of canConfirm(), so a call that does not come through the enabled button
// is held to them too.
QCoro::Task<> DealWalletSendState::send() {
    const std::optional<qint64> typed = dealWalletTypedMinor(text_);
    if (!typed || error_ || busy() || pending_) co_return;
    auto t = doSend(shared_from_this(), *typed);
    co_await std::move(t);
}

// Holding self by value keeps the state alive when closeSheet() below destroys the sheet that
// owned it.
QCoro::Task<> DealWalletSendState::doSend(std::shared_ptr<DealWalletSendState> self, qint64 typed) {
    // One key per confirmed amount, kept while the outcome is unknown: pressing Confirm again
    // then repeats the same send, which the server carries out at most once.
    std::shared_ptr<DealWalletSendRepository> repository = self->repository_;
    // After a lost answer the sheet reads the deal wallet again before Confirm works.
    std::weak_ptr<DealWalletSendState> weak = self;
    self->send_.setReconcile([weak, typed] { return rereadQuote(weak, typed); });
    auto write = [repository, typed](QString key) { return repository->send(typed, key); };
    self->send_.setNewPaymentWords(&walletNewPaymentWords);
    // The amount is part of the intent, so a changed amount counts as a different send.
    auto t = self->send_.run<qint64>({QStringLiteral("deal_wallet_send"), QStringLiteral("self"), QString::number(typed)},
                                     write);
    const MoneyWriteResult<qint64> r = co_await std::move(t);
    std::weak_ptr<DealWalletSendState> again = self;
    // Must run before the branches below, because the success branch reads lost_.shows(). The
    // retry closure is kept by a member of the state, so it too holds the state weakly.
    self->lost_.after(self->send_, r, [again, typed]() -> QCoro::Task<> {
        if (std::shared_ptr<DealWalletSendState> state = again.lock(); state && !state->busy()) {
            auto t = doSend(state, typed);
            co_await std::move(t);
        }
    });
    if (r.silent) co_return;
    if (r.done()) {
        self->ui_->reloadMoneyViews();
        // An earlier amount's lost answer still told in the sheet keeps it open with "Check again".
        if (self->ui_->isOpen() && self->lost_.shows() == LostAnswer::Shows::nothing) self->ui_->closeSheet();
        self->ui_->showMessage(r.value ? tr2(QStringLiteral("خرج المبلغ في طريقه إلى حسابك، ويصلك "),
                                             QStringLiteral("Your money is on its way — you receive ")) +
                                             dealSendMoney(*r.value)
                                       : tr2(QStringLiteral("خرج المبلغ في طريقه إلى حسابك"),
                                             QStringLiteral("Your money is on its way")));
        co_return;
    }
    if (r.unknown()) {
        // The money may have left: show the wallet as it is now before anything else.
        self->ui_->reloadMoneyViews();
        self->lost_.setWords(dealWalletSendTexts_outcomeUnknown());
        co_return;
    }
    if (!self->ui_->isOpen()) co_return;
    // The user cancelled the prompt and knows that nothing was sent, so no message follows.
    if (moneyExitPromptCancelled(r.error)) co_return;
    self->ui_->showMessage(dealWalletSendTexts_nothingSent());
}
