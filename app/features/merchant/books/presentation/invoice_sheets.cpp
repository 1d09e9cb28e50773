/*
 * Runs the two sheets for making an invoice and for sending one, and opens them over a given
 * widget. Creating checks the fields, saves through the repository and closes on success. Sending
 * goes through a money intent that carries a key, so an answer that got lost can be settled by
 * reading the invoices again. Either sheet may be destroyed while a request is under way, so
 * whatever is needed afterwards is taken into locals before the wait, and the sheet is touched
 * only through a guarded pointer.
 */
#include "app/core/widgets/money_text.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"

#include "app/core/money/money_intents.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/collect_widgets.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/platform/platform_providers.h"

CollectCreateInvoiceSheet::CollectCreateInvoiceSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(c), overlay_(overlay) {
    setObjectName(QStringLiteral("createInvoiceSheet"));
    QVBoxLayout* col = nullptr;
    QWidget* frame = collect_ui::sheetFrame(&col);
    col->addWidget(collect_ui::sheetTitle(tr2(QStringLiteral("فاتورة جديدة"), QStringLiteral("New invoice"))));
    description_ = collect_ui::field(col, QStringLiteral("invoiceDescription"), tr2(QStringLiteral("ما هي؟"), QStringLiteral("What is it for?")));
    amount_ = collect_ui::field(col, QStringLiteral("invoiceAmount"), tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")));
    // The hints only suggest a keyboard and don't restrict what is typed or pasted; the amount is
    // checked at submit. Left-to-right keeps the digits in order in the Arabic interface too.
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setLayoutDirection(Qt::LeftToRight);
    name_ = collect_ui::field(col, QStringLiteral("invoiceBuyerName"), tr2(QStringLiteral("اسم العميل (اختياري)"), QStringLiteral("Customer name (optional)")));
    phone_ = collect_ui::field(col, QStringLiteral("invoiceBuyerPhone"),
                               tr2(QStringLiteral("رقم العميل (اختياري)"), QStringLiteral("Customer number (optional)")));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setLayoutDirection(Qt::LeftToRight);
    error_ = collect_ui::errorLine(QStringLiteral("invoiceError"));
    col->addWidget(error_);
    col->addWidget(collect_ui::note(tr2(QStringLiteral("الفاتورة طلبُ دفعٍ فقط: لا يتحرّك بها مال في CorvelPay، ولا تُخصم من أحد حتى يدفع عميلك."),
                                        QStringLiteral("An invoice is only a request to pay: no money moves in Corvel, and nobody is charged until your customer pays."))));
    submit_ = new GoldCtaButton(tr2(QStringLiteral("أنشئ الفاتورة"), QStringLiteral("Create invoice")));
    submit_->setObjectName(QStringLiteral("submitInvoice"));
    col->addWidget(submit_);
    col->addStretch();
    collect_ui::fillSheet(this, frame);
    // Gives the button its action; until this call a tap on it has nothing to run.
    refresh();
}

void CollectCreateInvoiceSheet::refresh() {
    // The returned task is dropped on purpose of the call: a QCoro task starts at once and runs on
    // without its handle.
    collect_ui::setSubmitting(submit_, busy_, [this] { submit(); });
}

// The fields are checked before the busy state is set, so a refused input leaves the button ready.
// On success the busy state is never cleared, which keeps a second tap from making another invoice
// while the sheet closes.
QCoro::Task<void> CollectCreateInvoiceSheet::submit() {
    if (busy_) co_return;
    const QString description = description_->text().trimmed();
    const std::optional<qint64> amount = books::typedAmountMinor(amount_->text());
    if (!books::collectInputAcceptable(description, amount)) {
        collect_ui::setError(error_, books::collectInputRefusedText());
        co_return;
    }
    busy_ = true;
    collect_ui::setError(error_, std::nullopt);
    refresh();
    // Past the wait `this` may be gone, so the code there relies on this guarded pointer and on
    // locals.
    QPointer<CollectCreateInvoiceSheet> self = this;
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    bool saved = false;
    try {
        // The amount can be dereferenced because the check above accepts only a present one. A
        // blank name or number is passed as none, not as empty text.
        auto t = repo->createInvoice(*amount, description, books::optionalField(name_->text()), books::optionalField(phone_->text()));
        co_await std::move(t);
        saved = true;
    } catch (...) {
        // A refusal, or a reply that could not be read (the invoice may exist): the list
        // loads again either way and the sheet stays for another try.
    }
    // Stands before the check on the sheet, so the list is read again even when the merchant has
    // closed the sheet meanwhile.
    live.invalidate(merchantInvoicesProvider);
    if (!self) co_return;
    if (saved) {
        if (overlay_) overlay_->close(QVariant(true));
        co_return;
    }
    busy_ = false;
    collect_ui::setError(error_, books::collectSaveFailedText());
    refresh();
}

namespace {
// Settles a lost answer from the server's own list. It is a free function with its arguments by
// value, so it doesn't depend on the sheet once started, and the container is used only before the
// wait. When no invoice matches, the intent stays unresolved.
QCoro::Task<> invoiceSendReconcile(di::ProviderContainer* c, std::shared_ptr<MoneyIntents> intents, MoneyIntent own, bool wasDraft) {
    c->invalidate(merchantInvoicesProvider);
    c->invalidate(messageCreditsProvider);
    if (!wasDraft) co_return;  // a send again of a sent invoice leaves no trace to tell it by
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    std::vector<MerchantInvoice> invoices;
    try {
        auto read = repo->fetchInvoices();
        invoices = co_await std::move(read);
    } catch (...) {
        co_return;  // nothing read, nothing settled: the key stays for the same send
    }
    // A draft leaves its draft state once: sent by this channel, it is the server's word on
    // this invoice's send by this sheet, never on another invoice's send or an earlier reminder.
    for (const MerchantInvoice& i : invoices)
        if (i.id == own.target && i.status != u"DRAFT" && i.sendChannel.value_or(QString()) == own.detail) {
            intents->resolve(own, true);
            break;
        }
}
}  // namespace

CollectSendInvoiceSheet::CollectSendInvoiceSheet(di::ProviderContainer& c, MerchantInvoice invoice, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(c), invoice_(std::move(invoice)), overlay_(overlay), send_(c.read(moneyIntentsProvider)) {
    setObjectName(QStringLiteral("sendInvoiceSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(4);
    col->addWidget(collect_ui::sheetTitle(tr2(QStringLiteral("أرسل"), QStringLiteral("Send"))));
    // The picker reports the channel and send() does the rest, including the second check against
    // a send already running.
    picker_ = new CollectChannelPicker(c, QStringLiteral("channel_"), [this](SendChannel ch) { send(ch); });
    col->addWidget(picker_);
    auto* lost = new LostAnswerView(&lost_);
    lost->setObjectName(QStringLiteral("invoiceSendLost"));
    col->addWidget(lost);
    // The rows follow the busy state of the money send itself, so send() has no exit on which it
    // must remember to switch them back on.
    send_.setOnBusyChanged([this] { picker_->setBusy(send_.busy()); });
    // Copies the member, since the parameter `invoice` was moved from in the initialiser list and
    // no longer holds the record.
    send_.setNewPaymentWords([invoice = invoice_](const MoneyIntent& i, const QDateTime& at) { return invoiceSendNewPaymentWords(invoice, i, at); });
    // A lost answer: the invoices and the credits are read again before another send; this
    // draft now sent by that channel was sent by this sheet's send.
    send_.setReconcile([this, c = &container_, intents = send_.intents(), wasDraft = invoice_.status == u"DRAFT"] {
        return invoiceSendReconcile(c, intents, send_.pendingIntent().value_or(MoneyIntent{}), wasDraft);
    });
}

// The result is sorted in a fixed order: silent or nothing sent, then unknown, then not done, then
// done. Each step relies on the earlier ones having returned, so moving one changes what the
// merchant is told.
QCoro::Task<void> CollectSendInvoiceSheet::send(SendChannel channel) {
    if (picker_->busy() || send_.busy()) co_return;
    // Looked up while the sheet still exists, so the outcome can be told after it has closed.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    QPointer<ModalOverlay> overlay = overlay_;
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    std::shared_ptr<platform::ClipboardService> clipboard = c->read(platform::clipboardServiceProvider);
    // A paid message is never sent and charged twice: the rows stay off until the answer, and
    // a retry after a lost answer carries the same key.
    const QString id = invoice_.id;
    QPointer<CollectSendInvoiceSheet> self = this;
    // The request captures copies and not the sheet, and takes its key from the money send, which
    // is what ties a repeat to the first try.
    auto run = send_.run<InvoiceSendResult>(intentOf(channel), [repo, id, channel](QString key) { return repo->sendInvoice(id, channel, key); });
    const MoneyWriteResult<InvoiceSendResult> r = co_await std::move(run);
    // Comes before the early returns below, so the lost-answer view hears of every result while
    // the sheet lives. The retry tests the sheet and the busy state again because it runs later,
    // when either may have changed.
    if (self)
        self->lost_.after(self->send_, r, [self, channel]() -> QCoro::Task<> {
            if (self && !self->send_.busy()) {
                auto again = self->send(channel);
                co_await std::move(again);
            }
        });
    if (r.silent || r.sentNothing) co_return;
    // An unknown result passes here too: the send may have gone through and used credits, so both
    // are read again before that case returns.
    if (!r.refused()) {
        live.invalidate(merchantInvoicesProvider);
        live.invalidate(messageCreditsProvider);
    }
    if (r.unknown()) co_return;  // the sheet says so, with "Check again"
    if (!r.done()) {
        collect_ui::say(snacks, books::collectSaveFailedText());
        co_return;
    }
    // Another channel's lost answer still told in the sheet keeps it open with "Check again".
    if (overlay && self && self->lost_.shows() == LostAnswer::Shows::nothing) overlay->close(QVariant(true));
    if (!r.value) {
        // Sent, with a reply that cannot be read.
        collect_ui::say(snacks, tr2(QStringLiteral("أُرسلت الفاتورة"), QStringLiteral("The invoice was sent")));
        co_return;
    }
    if (!r.value->deepLink) {
        collect_ui::say(snacks, tr2(QStringLiteral("سُجّلت. أبلغ عميلك بنفسك — لم يُرسَل شيء."), QStringLiteral("Recorded. Tell your customer yourself — nothing was sent.")));
        co_return;
    }
    // The link is on the clipboard before the message says that it was copied.
    clipboard->setText(*r.value->deepLink);
    collect_ui::say(snacks, books::invoiceSentWords(channel));
}

// Builds the sentence from the parts that are known. With no amount text and no buyer, a send by
// SMS reads "An earlier send of the invoice by «SMS from Corvel»". Each part is filled in before
// it is joined, so a "%1" inside a buyer's name is not replaced by the channel.
QString invoiceSendNewPaymentWords(const MerchantInvoice& invoice, const MoneyIntent& intent, const QDateTime& at) {
    const QString money = newPaymentMoneyText(invoice.amountMinor);
    // A name made of spaces counts as none, and the number takes its place.
    const QString buyer = invoice.buyerName.value_or(QString()).simplified().isEmpty() ? invoice.buyerPhone.value_or(QString()).simplified()
                                                                                      : invoice.buyerName->simplified();
    QString channel;
    // A detail that matches no channel leaves the title empty, and that part is left out below.
    for (SendChannel c : kSendChannels)
        if (sendChannelWire(c) == intent.detail) channel = books::channelTitle(c);
    QString earlier = tr2(QStringLiteral("إرسال سابق للفاتورة"), QStringLiteral("An earlier send of the invoice"));
    if (!money.isEmpty()) earlier += tr2(QStringLiteral(" بمبلغ %1"), QStringLiteral(" of %1")).arg(money);
    if (!buyer.isEmpty()) earlier += tr2(QStringLiteral(" إلى %1"), QStringLiteral(" to %1")).arg(buyer);
    if (!channel.isEmpty()) earlier += tr2(QStringLiteral(" عبر «%1»"), QStringLiteral(" by «%1»")).arg(channel);
    return newPaymentWordsOf(earlier, at, tr2(QStringLiteral("هل ترسلها من جديد؟"), QStringLiteral("Send it again?")));
}

// The reconcile step compares this target and detail with the invoice's id and channel, so both
// must keep these meanings. Two channels for one invoice make two different intents.
MoneyIntent CollectSendInvoiceSheet::intentOf(SendChannel channel) const {
    return {QStringLiteral("invoice-send"), invoice_.id, {}, sendChannelWire(channel)};
}

ModalOverlay* openCreateInvoiceSheet(QWidget* context, di::ProviderContainer& c) {
    // The builder keeps the container's address, and the sheet a reference to it, so the container
    // must outlive the sheet.
    di::ProviderContainer* container = &c;
    return openAppBottomSheet(
        context, [container](ModalOverlay* sheet) -> QWidget* { return new CollectCreateInvoiceSheet(*container, sheet); }, std::nullopt,
        std::nullopt);
}

ModalOverlay* openSendInvoiceSheet(QWidget* context, di::ProviderContainer& c, const MerchantInvoice& invoice) {
    di::ProviderContainer* container = &c;
    // The invoice is captured by value, so the sheet works on its own copy and the caller's record
    // may change or go away.
    return openAppBottomSheet(
        context, [container, invoice](ModalOverlay* sheet) -> QWidget* { return new CollectSendInvoiceSheet(*container, invoice, sheet); },
        std::nullopt, std::nullopt);
}
