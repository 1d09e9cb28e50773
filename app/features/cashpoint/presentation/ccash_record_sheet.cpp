/*
 * Builds the form for one entry in the point's own book and carries that entry to the repository.
 * Typing an amount asks for a commission preview, while the button runs submit(), which checks the
 * amount and hands an Entry to record(). record() turns it into a MoneyIntent, runs the write
 * through record_ and passes the outcome to lost_, whose view offers the retry. The coroutines can
 * outlive the sheet, so they hold a QPointer to it and test that after each wait on the
 * repository. A completed write invalidates the book, state and shift providers, which is how
 * other screens learn of it.
 */
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"


#include "app/core/money/money_intents.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"

using namespace ccash;

namespace {

// The order here is the order in the combo box, and the first item of each list is what a new
// sheet has selected: a collection paid in cash. CashTxType::correction is left out, so it can't
// be picked here, although ccashEntryNewPaymentWords() can still name it.
constexpr CashTxType kRecordTypes[] = {CashTxType::collection,    CashTxType::partialPayment, CashTxType::debtSettlement,
                                       CashTxType::expense,       CashTxType::cashToDigital,  CashTxType::digitalToCash};
constexpr PayChannel kRecordChannels[] = {PayChannel::cash, PayChannel::meezaQr, PayChannel::instapay, PayChannel::bankTransfer,
                                          PayChannel::otherWallet};

// A lost answer is settled only by the server's word on its key: the book's entries carry
// neither key nor reference, and an entry of the same type and amount may be another
// customer's, so the reload only shows the book as it is now.
QCoro::Task<> bookReconcile(di::ProviderContainer* c) {
    // Both are invalidated because the entry list and its totals come from separate providers;
    // reloading one alone could leave them disagreeing.
    c->invalidate(ccashBookProvider);
    c->invalidate(ccashBookSummaryProvider);
    co_return;
}

}  // namespace


CcashRecordSheet::CcashRecordSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay), record_(c.read(moneyIntentsProvider)) {
    setObjectName(QStringLiteral("ccashRecordSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("سجّل عملية"), QStringLiteral("Record an operation")), 18, 800));
    col->addSpacing(4);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("نوع العملية"), QStringLiteral("Operation type")), 13, 500, 1, domain_look::textSecondary()));
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("txType"));
    // The enum value travels as the item's data, and submit() casts currentData() back to
    // CashTxType. The visible label is translated and must not be used to tell the types apart.
    // The channel box works the same way.
    for (CashTxType t : kRecordTypes) type_->addItem(labelOf(t), int(t));
    col->addWidget(type_);
    amount_ = ccash_ui::field(col, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("txAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textChanged also fires for changes made by code, so the preview follows the field however
    // its text was set.
    connect(amount_, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("وسيلة الدفع"), QStringLiteral("Payment method")), 13, 500, 1, domain_look::textSecondary()));
    channel_ = new QComboBox;
    channel_->setObjectName(QStringLiteral("txChannel"));
    for (PayChannel ch : kRecordChannels) channel_->addItem(labelOf(ch), int(ch));
    col->addWidget(channel_);
    customer_ = ccash_ui::field(col, tr2(QStringLiteral("اسم العميل (اختياري)"), QStringLiteral("Customer name (optional)")), QStringLiteral("txCustomer"));
    note_ = ccash_ui::field(col, tr2(QStringLiteral("ملاحظة (اختياري)"), QStringLiteral("Note (optional)")), QStringLiteral("txNote"));
    previewRows_ = new QWidget;
    previewRows_->setObjectName(QStringLiteral("txPreview"));
    previewSlot_ = new QVBoxLayout(previewRows_);
    previewSlot_->setContentsMargins(0, 8, 0, 0);
    previewSlot_->setSpacing(4);
    col->addWidget(previewRows_);
    // Called once with no answer yet, so that the hidden rows exist and take up their room before
    // the sheet is first shown.
    showPreview();
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    col->addWidget(new LostAnswerView(&lost_));
    col->addSpacing(4);
    col->addWidget(ccash_ui::text(
        tr2(QStringLiteral("هذا تسجيلٌ في دفترك أنت: لا يتحرّك به مالٌ في CorvelPay ولا يُخصم من أحد. المال الحقيقي يصل عبر الدفع بالكود."),
            QStringLiteral("This is a note in your own book: no money moves in Corvel and nobody is charged. Real money arrives through code payments.")),
        12, 400, 3, domain_look::textMuted()));
    col->addSpacing(4);
    submit_ = new GoldCtaButton(tr2(QStringLiteral("سجّلها"), QStringLiteral("Record it")));
    submit_->setObjectName(QStringLiteral("submitTx"));
    col->addWidget(submit_);
    // Keeps the button in step with record_ during a write, including one started from the
    // lost-answer retry, which doesn't pass through submit().
    record_.setOnBusyChanged([this] { refreshButton(); });
    record_.setNewPaymentWords(&ccashEntryNewPaymentWords);
    // A lost answer: the book is read again before the button works again.
    record_.setReconcile([c = container_] { return bookReconcile(c); });
    // Besides the busy state, this first call gives the button its action; without it a tap would
    // do nothing until record_ first changed state.
    refreshButton();
}

// Sets the busy state and the tap action together. The action holds a guarded pointer, and the
// task it gets back may be dropped: a QCoro task starts at once and runs on after its handle is
// gone.
void CcashRecordSheet::refreshButton() {
    QPointer<CcashRecordSheet> self = this;
    ccash_ui::setBusy(submit_, record_.busy(), [self] {
        if (!self) return;
        auto t = self->submit();
        Q_UNUSED(t);
    });
}

// Empty, unreadable, zero or negative input clears the preview at once without a request. For a
// valid amount the previous answer stays visible until askPreview() replaces it, so the rows don't
// blink at each key press.
void CcashRecordSheet::amountChanged() {
    const std::optional<qint64> amount = toMinor(amount_->text());
    if (!amount || *amount <= 0) {
        preview_.reset();
        showPreview();
        return;
    }
    auto t = askPreview(*amount);
    Q_UNUSED(t);
}

QCoro::Task<> CcashRecordSheet::askPreview(qint64 amountMinor) {
    // Taken before the wait, because the sheet may be closed and destroyed while the request runs.
    // The repository pointer is likewise a local of the coroutine, so it stays alive without the
    // sheet.
    QPointer<CcashRecordSheet> self = this;
    std::shared_ptr<CcashBookRepository> repo = container_->read(ccashBookRepositoryProvider);
    std::optional<CommissionPreview> answer;
    try {
        auto t = repo->previewCommission(amountMinor);
        answer = co_await std::move(t);
    } catch (...) {
        // A failed preview only hides the commission rows.
    }
    if (!self) co_return;
    // Only the answer for the amount typed now is shown; a late one for an earlier amount is dropped.
    if (toMinor(self->amount_->text()) != std::optional<qint64>(amountMinor)) co_return;
    // After a failed request answer is still empty, so this also clears the figures of an earlier
    // amount.
    self->preview_ = answer;
    self->showPreview();
}

void CcashRecordSheet::showPreview() {
    // The rows are always laid out, shown only with an answer: their room is there from the
    // start, so the sheet keeps its size (and its fields their places) while the amount is typed.
    const ccash::CommissionPreview shown = preview_.value_or(ccash::CommissionPreview{QStringLiteral("0"), QStringLiteral("0")});
    // takeAt() only detaches the item, so the widget and the item are freed separately. The old
    // row is hidden first because deleteLater() waits for the event loop, and until then it would
    // still be painted with the new rows.
    while (QLayoutItem* item = previewSlot_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto keepRoom = [](QWidget* w) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    };
    auto* fee = new DomainStatRow(tr2(QStringLiteral("عمولة CorvelPay"), QStringLiteral("Corvel commission")), moneyFromMinor(shown.commissionMinor));
    fee->setObjectName(QStringLiteral("txCommission"));
    auto* net = new DomainStatRow(tr2(QStringLiteral("الصافي لك"), QStringLiteral("Net to you")), moneyFromMinor(shown.netMinor.value_or(QStringLiteral("0"))),
                                  QColor::fromRgba(ccash_ui::kSuccess));
    net->setObjectName(QStringLiteral("txNet"));
    for (QWidget* row : {static_cast<QWidget*>(fee), static_cast<QWidget*>(net)}) {
        keepRoom(row);
        previewSlot_->addWidget(row);
    }
    // The zeros filled in above are placeholders for measuring and stay hidden. An answer with a
    // commission but no net amount shows the first row and leaves the second one blank, rather
    // than claiming a net of 0.
    fee->setVisible(preview_.has_value());
    net->setVisible(preview_ && preview_->netMinor);
}

// Reads the form and starts the write. The preview plays no part: an entry can be recorded while
// it is still loading or after it failed.
QCoro::Task<> CcashRecordSheet::submit() {
    if (record_.busy()) co_return;
    const std::optional<qint64> amount = toMinor(amount_->text());
    if (!amount || *amount <= 0) {
        ccash_ui::setError(error_, ccash_ui::invalidAmountText());
        co_return;
    }
    auto t = record(Entry{CashTxType(type_->currentData().toInt()), *amount, PayChannel(channel_->currentData().toInt()),
                          ccash_ui::trimmedOrNone(customer_), ccash_ui::trimmedOrNone(note_)});
    co_await std::move(t);
}

// Rebuilds a readable description from a stored intent, so it depends on the exact layout
// intentOf() writes. Parts that can't be recognised are left out, and with none left the sentence
// falls back to a plain "An earlier entry in your book".
QString ccashEntryNewPaymentWords(const MoneyIntent& intent, const QDateTime& at) {
    using namespace ccash;
    const QStringList kind = intent.target.split(u'/');
    QStringList parts;
    for (CashTxType t : {CashTxType::collection, CashTxType::partialPayment, CashTxType::debtSettlement, CashTxType::expense,
                         CashTxType::cashToDigital, CashTxType::digitalToCash, CashTxType::correction})
        if (kind.size() == 2 && kind[0] == QString::number(int(t))) parts << labelOf(t);
    for (PayChannel c : {PayChannel::cash, PayChannel::meezaQr, PayChannel::instapay, PayChannel::bankTransfer, PayChannel::otherWallet})
        if (kind.size() == 2 && kind[1] == QString::number(int(c))) parts << labelOf(c);
    // The customer is the text before the first newline: "Mona\nrent" gives "Mona". With no
    // customer the detail is "\nrent", the section is empty and the "from" part is skipped. The
    // note is not shown.
    const QString customer = intent.detail.section(u'\n', 0, 0).simplified();
    if (!customer.isEmpty()) parts << tr2(QStringLiteral("من %1"), QStringLiteral("from %1")).arg(customer);
    const QString money = newPaymentMoneyText(intent.amount);
    if (!money.isEmpty()) parts << money;
    const QString what = parts.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
    const QString earlier = what.isEmpty() ? tr2(QStringLiteral("قيد سابق في دفترك"), QStringLiteral("An earlier entry in your book"))
                                           : tr2(QStringLiteral("قيد سابق في دفترك (%1)"), QStringLiteral("An earlier entry in your book (%1)")).arg(what);
    const QString again = money.isEmpty() ? tr2(QStringLiteral("هل تسجّل قيدًا جديدًا؟"), QStringLiteral("Record a new entry?"))
                                          : tr2(QStringLiteral("هل تسجّل قيدًا جديدًا بمبلغ %1؟"), QStringLiteral("Record a new entry of %1?")).arg(money);
    return newPaymentWordsOf(earlier, at, again);
}

// The target is "type/channel" in enum numbers and the detail is "customer\nnote", with the
// newline present even when both are missing. ccashEntryNewPaymentWords() splits on these
// separators, so change the two together.
MoneyIntent CcashRecordSheet::intentOf(const Entry& e) {
    return {QStringLiteral("ccash-record"), QString::number(int(e.type)) + u'/' + QString::number(int(e.channel)), QString::number(e.amountMinor),
            e.customer.value_or(QString()) + u'\n' + e.note.value_or(QString())};
}

QCoro::Task<> CcashRecordSheet::record(Entry e) {
    // Checked again here because the retry below calls record() directly, without the check in
    // submit().
    if (record_.busy()) co_return;
    // The window is looked up now because the message at the end appears after the sheet may have
    // closed, when this can no longer be asked.
    QPointer<QWidget> window = this->window();
    const QString recorded = tr2(QStringLiteral("سُجّلت في دفترك"), QStringLiteral("Recorded in your book"));
    QPointer<CcashRecordSheet> self = this;
    const di::LiveContainer c(container_);
    ccash_ui::setError(error_, std::nullopt);
    std::shared_ptr<CcashBookRepository> repo = c.get()->read(ccashBookRepositoryProvider);
    // The repository and entry are captured by value, so the write needs nothing from the sheet.
    // The key supplied by record_ goes along with the entry, which lets the server recognise a
    // repeat.
    auto run = record_.run<bool>(intentOf(e), [repo, e](QString key) {
        return moneyWriteCompleted(repo->recordTransaction(e.type, e.amountMinor, e.channel, e.customer, e.note, key));
    });
    const MoneyWriteResult<bool> r = co_await std::move(run);
    // Done before the test of self: the entry is in the book even if the sheet was closed
    // meanwhile, and the other screens still have to reload.
    if (r.done()) c.invalidate(ccashBookProvider, ccashBookSummaryProvider, ccashStateProvider, ccashCurrentShiftProvider);
    if (!self) co_return;
    // The retry sends the entry as it was first sent, not what the fields hold now. It goes
    // through record() again, so its own outcome is handled by these same steps.
    self->lost_.after(self->record_, r, [self, e]() -> QCoro::Task<> {
        if (self && !self->record_.busy()) {
            auto again = self->record(e);
            co_await std::move(again);
        }
    });
    if (r.silent) co_return;
    self->refreshButton();
    // Neither case is a plain failure. With an unknown outcome the entry may have been recorded,
    // so "save failed" could be untrue; a cancelled prompt sent nothing. The sheet stays open
    // without an error line.
    if (r.unknown() || (r.sentNothing && moneyExitPromptCancelled(r.error))) co_return;
    if (!r.done()) {
        // Every failure keeps the sheet open with what was typed; server codes are not shown.
        ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
        co_return;
    }
    // An earlier entry's lost answer still told here keeps the sheet open with its "Check again".
    if (self->overlay_ && self->lost_.shows() == LostAnswer::Shows::nothing) self->overlay_->close(QVariant(true));
    // Shown on the window, since the sheet may just have been closed. It also appears when the
    // sheet stays open for an earlier lost answer.
    if (window) showAppSnack(window, recorded);
}

QCoro::Task<void> showRecordOperationSheet(QWidget* context, di::ProviderContainer& c) {
    // The builder lambda and the sheet keep this pointer, so the container has to outlive the
    // sheet.
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = ccash_ui::openSheet(context, [container](ModalOverlay* sheet) -> QWidget* {
        return new CcashRecordSheet(*container, sheet);
    });
    co_await ModalOverlay::result(overlay);
}
