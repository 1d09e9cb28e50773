/*
 * Builds and drives three sheets: the bank transfer, the one-field edit, and the list of nearby
 * points. The transfer runs in steps: a wallet and an amount lead to getQuote, which stores a
 * quote and its key, and confirm then asks the user and sends that quoted amount through
 * transfer_. Changing the wallet, or editing the amount while a quote shows, drops the quote, so
 * the fee must be asked for again. The coroutines outlive their sheet if it closes, so they hold a
 * QPointer to it and test it after waiting, before touching members.
 */
#include "app/features/cashpoint/presentation/ccash_point_screen.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/poster/ccash_poster.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"
#include "app/features/cashpoint/presentation/ccash_point_parts.h"

namespace ccash {

// --- The transfer to the bank ---

TransferSheet::TransferSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent) : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashTransferSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("التحويل إلى حسابك البنكي"), QStringLiteral("Transfer to your bank account")), 18, 800, 2));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("هذه الخطوة تحرّك مالًا فعليًّا ولا يمكن التراجع عنها."), QStringLiteral("This moves real money and cannot be undone.")),
                                  13, 600, 3, pointColor(ccash_ui::kWarning)));
    sentLine_ = new QLabel(tr2(QStringLiteral("أُرسل طلب التحويل. يصل حسابك خلال أيام العمل المعتادة."),
                               QStringLiteral("The transfer request was sent. It reaches your account within the usual business days.")));
    sentLine_->setObjectName(QStringLiteral("transferSent"));
    sentLine_->setWordWrap(true);
    sentLine_->setStyleSheet(QStringLiteral("color:%1;font-size:14px;font-weight:600;").arg(pointColor(ccash_ui::kSuccess).name()));
    sentLine_->hide();
    col->addWidget(sentLine_);
    form_ = new QWidget;
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    walletSlot_ = new QVBoxLayout;
    form->addLayout(walletSlot_);
    amount_ = ccash_ui::field(form, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("transferAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A quote holds for one amount only. With a quote for 100 pounds on screen, typing 200 removes
    // its rows and brings back the fee button, so confirm can't run on figures the field no longer
    // shows. Without a quote there is nothing to redraw, hence the early return on each keystroke.
    connect(amount_, &QLineEdit::textChanged, this, [this] {
        if (!quote_) return;
        dropQuote();
        render();
    });
    error_ = ccash_ui::errorLine();
    form->addWidget(error_);
    quoteSlot_ = new QVBoxLayout;
    form->addLayout(quoteSlot_);
    col->addWidget(form_);
    col->addStretch(1);
    transfer_.useIntents(container_->read(moneyIntentsProvider));
    // confirm never sets busy_; the write's own busy state covers that step. This callback redraws
    // the button when that state changes, and render and getQuote read both flags.
    transfer_.setOnBusyChanged([this] { render(); });
    // The first draw puts the fee button in place without waiting for the wallet list. getQuote
    // refuses by itself while no wallet is selected.
    render();
    di::bindTo<di::AsyncValue<std::vector<CcashWallet>>>(bindings_, c, ccashWalletsProvider, [this](const auto& v) { showWallets(v); });
}

// The quote and its key are cleared together because confirm needs both. A key left behind would
// belong to an earlier wallet and amount.
void TransferSheet::dropQuote() {
    quote_.reset();
    key_.clear();
}

void TransferSheet::choose(const QString& vaultId) {
    // The rows are not auto-exclusive, so this loop is what keeps a single one checked. It must
    // run before the early return: clicking the row already chosen unchecks it in Qt, and the loop
    // checks it again. setChecked does not emit clicked, so choose is not entered again from here.
    for (QRadioButton* r : findChildren<QRadioButton*>()) r->setChecked(r->objectName() == QStringLiteral("wallet_") + vaultId);
    if (selected_ == vaultId) return;
    selected_ = vaultId;
    // The quote is asked for by amount alone, but its key is minted from wallet and amount, so
    // another wallet needs a new quote and key.
    dropQuote();
    render();
}

void TransferSheet::showWallets(const di::AsyncValue<std::vector<CcashWallet>>& v) {
    QWidget* next = nullptr;
    // An error counts only once loading has ended. During a reload, data already held stays on
    // screen; with no data yet, the dots show. The error and waiting branches leave wallets_ and
    // selected_ as they are, so a failed read does not lose the user's choice.
    if (v.hasError() && !v.isLoading()) {
        next = ccash_ui::text(ccash_ui::loadFailedText(), 13, 500, 2, pointColor(ccash_ui::kDanger));
    } else if (!v.hasData()) {
        next = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
    } else {
        // wallets_ is refilled on each delivery, in the order received, with just the wallets of
        // the one type tested here. The count that matters below is the filtered one: of three
        // wallets with one match, that one is treated as the lone wallet and gets chosen
        // automatically.
        wallets_.clear();
        for (const CcashWallet& w : *v.data())
            if (w.walletType == QLatin1String("MEEZA")) wallets_.push_back(w);
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        if (wallets_.empty()) {
            col->addWidget(ccash_ui::text(tr2(QStringLiteral("لا محفظة تحصيلٍ تخرج منها الحوالة."), QStringLiteral("No collection wallet to transfer from.")), 13, 500,
                                          2, domain_look::textSecondary()));
        } else {
            col->addWidget(ccash_ui::text(tr2(QStringLiteral("من أيّ محفظة؟"), QStringLiteral("From which wallet?")), 14, 700));
            for (const CcashWallet& w : wallets_) {
                auto* row = new QRadioButton(w.label.value_or(tr2(QStringLiteral("محفظة التحصيل"), QStringLiteral("Collection wallet"))));
                row->setObjectName(QStringLiteral("wallet_") + w.vaultId);
                row->setAutoExclusive(false);
                // The rows are built anew with each delivery, so the check mark is restored from
                // selected_. With nothing selected the comparison is false for each row.
                row->setChecked(selected_ == w.vaultId);
                const QString id = w.vaultId;
                connect(row, &QRadioButton::clicked, this, [this, id] { choose(id); });
                col->addWidget(row);
                AppText* balance = ccash_ui::text(moneyFromMinor(w.availableMinor), 12, 400, 1, domain_look::textSecondary());
                balance->setContentsMargins(28, 0, 28, 0);
                col->addWidget(balance);
            }
        }
        next = box;
        // A lone wallet is chosen once the sheet has drawn.
        if (wallets_.size() == 1 && !selected_) {
            QPointer<TransferSheet> self = this;
            const QString id = wallets_.front().vaultId;
            // selected_ is tested again when the timer fires, since the user may have clicked the
            // row in the meantime. choose would then have nothing to change.
            QTimer::singleShot(0, this, [self, id] {
                if (self && !self->selected_) self->choose(id);
            });
        }
    }
    workspace_ui::replaceIn(walletSlot_, walletBody_, next);
    if (overlay_) overlay_->refit();
}

// Redraws the sheet from its state, and is called after each change to that state. sent_ is final:
// nothing resets it, so once the request is accepted the form stays hidden and no second transfer
// can start from this sheet. Otherwise the quote area is rebuilt whole, and quote_ decides whether
// its button calls getQuote or confirm. The overlay is refitted because the content's height
// changes.
void TransferSheet::render() {
    if (sent_) {
        form_->hide();
        sentLine_->show();
        if (overlay_) overlay_->refit();
        return;
    }
    const bool busy = busy_ || transfer_.busy();
    auto* next = new QWidget;
    auto* col = new QVBoxLayout(next);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(6);
    GoldCtaButton* button = nullptr;
    if (!quote_) {
        button = new GoldCtaButton(tr2(QStringLiteral("احسب الرسوم أوّلًا"), QStringLiteral("Show the fee first")));
        button->setObjectName(QStringLiteral("getQuote"));
        ccash_ui::setBusyStep(button, busy, this, &TransferSheet::getQuote);
    } else {
        col->addWidget(new DomainStatRow(tr2(QStringLiteral("المبلغ الذي طلبته"), QStringLiteral("Amount you asked for")), moneyFromMinor(quote_->amountMinor)));
        col->addWidget(new DomainStatRow(tr2(QStringLiteral("رسوم التحويل"), QStringLiteral("Transfer fee")), moneyFromMinor(quote_->feeMinor),
                                         pointColor(ccash_ui::kWarning)));
        col->addWidget(new DomainStatRow(tr2(QStringLiteral("الذي سيصل حسابك"), QStringLiteral("What reaches your account")), moneyFromMinor(quote_->netMinor),
                                         pointColor(ccash_ui::kSuccess)));
        button = new GoldCtaButton(tr2(QStringLiteral("حوّل إلى البنك"), QStringLiteral("Transfer to bank")));
        button->setObjectName(QStringLiteral("doTransfer"));
        ccash_ui::setBusyStep(button, busy, this, &TransferSheet::confirm);
    }
    col->addWidget(button);
    workspace_ui::replaceIn(quoteSlot_, quoteBody_, next);
    if (overlay_) overlay_->refit();
}

// Checks the amount and the wallet, then asks the server for the fee. No money moves here.
// Unreadable text and amounts below one minor unit stop before any request: "0" parses to 0 and is
// refused like a word would be.
QCoro::Task<> TransferSheet::getQuote() {
    if (busy_ || transfer_.busy()) co_return;
    const std::optional<qint64> amount = poundsToMinor(amount_->text());
    if (!amount || *amount < 1) {
        ccash_ui::setError(error_, ccash_ui::invalidAmountText());
        render();
        co_return;
    }
    if (!selected_) {
        ccash_ui::setError(error_, tr2(QStringLiteral("اختر المحفظة التي يخرج منها المال."), QStringLiteral("Choose the wallet the money leaves.")));
        render();
        co_return;
    }
    QPointer<TransferSheet> self = this;
    const QString wallet = *selected_;
    // busy_ goes up before render so that the button is drawn busy, and a second press returns at
    // the top. It comes down after the wait on success and failure alike; a path that skipped this
    // would leave the button stuck.
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    render();
    std::shared_ptr<CcashPointRepository> repo = container_->read(ccashPointRepositoryProvider);
    std::optional<VibanQuote> quote;
    QString failure;
    try {
        auto t = repo->quoteTransfer(*amount);
        quote = co_await std::move(t);
    } catch (const CcashException& e) {
        // The validation code gets its own text, since asking for a larger amount helps there.
        // Other refusals go through pointRefusalText with the general message as the fallback, and
        // errors of other types use that message directly.
        failure = e.code() == QLatin1String("VALIDATION_ERROR")
                      ? tr2(QStringLiteral("المبلغ لا يتجاوز الرسوم. اطلب مبلغًا أكبر."), QStringLiteral("The amount does not exceed the fee. Ask for a larger one."))
                      : pointRefusalText(e, tr2(QStringLiteral("تعذّر حساب الرسوم الآن. أعد المحاولة."), QStringLiteral("The fee could not be calculated now. Try again.")));
    } catch (...) {
        failure = tr2(QStringLiteral("تعذّر حساب الرسوم الآن. أعد المحاولة."), QStringLiteral("The fee could not be calculated now. Try again."));
    }
    if (!self) co_return;
    self->busy_ = false;
    if (quote) {
        // The quote and its key come and go together.
        self->quote_ = quote;
        self->key_ = mintIdempotencyKey(wallet, *amount);
    } else {
        ccash_ui::setError(self->error_, failure);
    }
    self->render();
}

QString TransferSheet::takeKey(const MoneyIntent& intent) {
    // Hands out the current key and puts the next one in its place at once, so key_ is never empty
    // after a take and confirm's check still passes on a retry. If the key is "K" and the mint
    // returns "K" again for the same wallet and amount, the next key becomes "K-1". The intent's
    // amount is the decimal text confirm made with QString::number, so it converts back exactly.
    const QString taken = key_;
    QString next = mintIdempotencyKey(intent.target, intent.amount.toLongLong());
    if (next == taken) next += QStringLiteral("-1");
    key_ = next;
    return taken;
}

QString transferConfirmText(const VibanQuote& quote) {
    const QString net = moneyInTextFromMinor(quote.netMinor), fee = moneyInTextFromMinor(quote.feeMinor);
    // The Arabic sentence names the pound after the net amount itself ("… جنيهًا، بعد رسوم"), so the
    // net amount there is the figure alone: with its currency it read "جنيه جنيهًا".
    const std::optional<MinorUnits> netMinor = parseDecimalInteger(quote.netMinor.trimmed());
    // The figure is wrapped left to right so that its digits and separators keep their order
    // inside the right-to-left sentence. A net amount that does not parse as a whole number shows
    // as a dash, not as zero.
    const QString netFigure = netMinor ? bidi::ltr(formatMinorUnits(*netMinor)) : QStringLiteral("—");
    return tr2(QStringLiteral("سيصل حسابك ") + netFigure + QStringLiteral(" جنيهًا، بعد رسوم قدرها ") + fee +
                   QStringLiteral(". لا يمكن التراجع بعد التأكيد."),
               net + QStringLiteral(" will reach your account, after a fee of ") + fee + QStringLiteral(". There is no undo after you confirm."));
}

QCoro::Task<> TransferSheet::confirm() {
    // Each of these must hold before the question is asked: a quote to show, a wallet to take
    // from, a key to send under, and no request running.
    if (!quote_ || !selected_ || key_.isEmpty() || busy_ || transfer_.busy()) co_return;
    QPointer<TransferSheet> self = this;
    const di::LiveContainer c(container_);
    // This copy serves both the dialog's text and the amount sent, so the user agrees to the same
    // figures that go out, whatever happens to quote_ while the dialog is open.
    const VibanQuote quote = *quote_;
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("حوّل إلى البنك"), QStringLiteral("Transfer to bank"));
    o.message = transferConfirmText(quote);
    o.cancelLabel = tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet"));
    o.confirmLabel = tr2(QStringLiteral("نعم، حوّل"), QStringLiteral("Yes, transfer"));
    o.accentColor = QColor::fromRgba(domain_look::kGold);
    o.confirmColor = QColor::fromRgba(domain_look::kGold);
    o.confirmKey = QStringLiteral("confirmTransfer");
    ModalOverlay* dialog = openAppConfirmDialog(this, o);
    const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
    // Closing the dialog without an answer counts as a no, and the quote stays on the sheet for
    // another press.
    if (!self || !answer || !answer->toBool()) co_return;
    // The amount goes out as the server quoted it, not as the field reads now.
    bool readable = false;
    // The quoted amount arrives as text in minor units: "25000" becomes 25000, which is 250
    // pounds. Text that is not a number clears readable, and the transfer stops with an error
    // instead of sending the 0 that toLongLong returns. It stops too if the quote or the wallet is
    // gone by now.
    const qint64 amount = quote.amountMinor.trimmed().toLongLong(&readable);
    if (!readable || !self->quote_ || !self->selected_) {
        ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
        co_return;
    }
    const QString wallet = *self->selected_;
    di::ProviderContainer* live = c.get();
    if (!live) co_return;
    const QString language = ccash_ui::languageCode();
    ccash_ui::setError(self->error_, std::nullopt);
    std::shared_ptr<CcashPointRepository> repo = live->read(ccashPointRepositoryProvider);
    // The callback captures the container handle and not the sheet, so it can mark the wallets for
    // a new read even after the sheet has closed.
    self->transfer_.setReconcile([c]() -> QCoro::Task<void> {
        c.invalidate(ccashWalletsProvider);
        co_return;
    });
    self->transfer_.setNewPaymentWords(&ccashPointNewPaymentWords);
    // The step, wallet and amount identify this transfer, so the same three values mean the same
    // intent. The sending function holds its own copies of repository, amount and wallet and gets
    // the key as its argument; it never reads the sheet, which may be gone while the request runs.
    auto run = self->transfer_.run<bool>({QStringLiteral("viban-transfer"), wallet, QString::number(amount), {}},
                                          [repo, amount, wallet](QString k) { return moneyWriteCompleted(repo->transferToBank(amount, wallet, k)); });
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (r.silent) co_return;
    if (r.done()) {
        // The balances are out of date once the transfer is accepted, whether or not the sheet
        // still exists, so this comes before the test of self.
        c.invalidate(ccashWalletsProvider);
        if (!self) co_return;
        self->sent_ = true;
        self->render();
        showAppSnack(self->window(), tr2(QStringLiteral("أُرسل طلب التحويل."), QStringLiteral("The transfer request was sent.")));
        co_return;
    }
    if (!self) co_return;
    // A lost answer keeps the quote's key: the next press repeats this request. Nothing sent
    // (the prompt closed) keeps it too.
    if (moneyExitPromptCancelled(r.error)) {
        self->render();
        co_return;
    }
    // A refusal ends the transfer: a retry, changed or not, is a new one under the next key.
    // A press that waited for a write whose end nobody recorded has no error: it is unknown.
    QString failure = r.unknown() ? moneyOutcomeUnknownText() : ccash_ui::saveFailedText();
    // The exception is rethrown only to sort it by type. A missing bank account gets its own
    // instruction, other CcashException refusals use the server's wording where there is one, and
    // any other type keeps the text chosen above. quote_ is left in place, so the following render
    // offers the transfer button again.
    if (r.error) {
        try {
            std::rethrow_exception(r.error);
        } catch (const CcashException& e) {
            failure = e.code() == QLatin1String("viban_not_active")
                          ? tr2(QStringLiteral("لا حساب بنكيًّا مفعّلًا لنقطتك. فعّله أوّلًا ثمّ أعد المحاولة."),
                                QStringLiteral("Your point has no active bank account. Activate one first, then try again."))
                          : ServerRefusals::forError(e, language).value_or(r.unknown() ? moneyOutcomeUnknownText() : ccash_ui::saveFailedText());
        } catch (...) {
        }
    }
    ccash_ui::setError(self->error_, failure);
    self->render();
}

// --- One text of the point ---

SimpleFieldSheet::SimpleFieldSheet(di::ProviderContainer& c, FieldKind kind, std::optional<QString> contactPhone, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), kind_(kind), overlay_(overlay) {
    // One class serves both texts, with kind_ choosing the labels here and the request in submit.
    // The contact field starts with the present number, while the name field starts blank. refresh
    // comes last because it connects the save button, which must exist by then.
    setObjectName(QStringLiteral("ccashSimpleFieldSheet"));
    const bool name = kind == FieldKind::name;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(name ? tr2(QStringLiteral("غيّر اسم النقطة"), QStringLiteral("Rename the point"))
                                       : tr2(QStringLiteral("جهة الاتصال على الملصق"), QStringLiteral("Contact on the poster")),
                                  18, 800, 2));
    col->addWidget(ccash_ui::text(name ? tr2(QStringLiteral("هذا الاسم يظهر للعميل على الخريطة وفي إيصاله."),
                                             QStringLiteral("This name appears to customers on the map and on their receipt."))
                                       : tr2(QStringLiteral("رقمٌ يتّصل به العميل إن تعثّر الدفع. يظهر على الملصق فقط."),
                                             QStringLiteral("A number a customer can call if a payment stalls. Shown on the poster only.")),
                                  13, 400, 3, domain_look::textSecondary()));
    notice_ = new QLabel(tr2(QStringLiteral("أُرسل الاسم للمراجعة. يظهر للعملاء بعد الموافقة عليه."),
                             QStringLiteral("The name went for review. Customers see it once it is approved.")));
    notice_->setObjectName(QStringLiteral("nameQueued"));
    notice_->setWordWrap(true);
    notice_->setStyleSheet(QStringLiteral("color:%1;font-size:13px;font-weight:600;").arg(pointColor(ccash_ui::kWarning).name()));
    notice_->hide();
    col->addWidget(notice_);
    form_ = new QWidget;
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    field_ = name ? ccash_ui::field(form, tr2(QStringLiteral("اسم النقطة"), QStringLiteral("Point name")), QStringLiteral("pointNameField"))
                  : ccash_ui::field(form, tr2(QStringLiteral("رقم الهاتف (اختياري)"), QStringLiteral("Phone (optional)")), QStringLiteral("qrContactField"));
    if (!name) {
        field_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        field_->setText(contactPhone.value_or(QString()));
    }
    error_ = ccash_ui::errorLine();
    form->addWidget(error_);
    save_ = new GoldCtaButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
    save_->setObjectName(QStringLiteral("submitSimpleField"));
    form->addWidget(save_);
    col->addWidget(form_);
    col->addStretch(1);
    refresh();
}

void SimpleFieldSheet::refresh() { ccash_ui::setBusyStep(save_, busy_, this, &SimpleFieldSheet::submit); }

QCoro::Task<> SimpleFieldSheet::submit() {
    if (busy_) co_return;
    const QString text = field_->text().trimmed();
    const bool name = kind_ == FieldKind::name;
    // The length is taken after trimming, so " A " counts as one character and is refused. The
    // contact has no such minimum: an empty field is valid and is sent as no value.
    if (name && text.size() < 2) {
        ccash_ui::setError(error_, tr2(QStringLiteral("اكتب اسمًا من حرفين على الأقلّ."), QStringLiteral("Enter a name of at least two characters.")));
        co_return;
    }
    QPointer<SimpleFieldSheet> self = this;
    const di::LiveContainer c(container_);
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    refresh();
    std::shared_ptr<CcashPointRepository> repo = c.get()->read(ccashPointRepositoryProvider);
    // Only the name request reports whether the change took effect. The contact request returns
    // nothing, so this stays true and the sheet closes on success.
    bool applied = true;
    try {
        if (name) {
            auto t = repo->setPointName(text);
            applied = co_await std::move(t);
        } else {
            auto t = repo->setQrContact(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
            co_await std::move(t);
        }
    } catch (...) {
        // On failure the sheet stays open with the typed text, and clearing busy_ before refresh
        // makes the button usable for another try.
        if (!self) co_return;
        self->busy_ = false;
        self->refresh();
        ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
        co_return;
    }
    // The poster is marked for a new read before the test of self, so it is updated even if the
    // user closed the sheet during the request. This happens for a name still waiting for review
    // as well.
    c.invalidate(qrPosterProvider);
    if (!self) co_return;
    if (applied) {
        // busy_ stays set on this path, so a press while the overlay closes does not send the text
        // twice.
        if (self->overlay_) self->overlay_->close(QVariant(true));
        co_return;
    }
    // A queued name is not a failure, but it is not visible to customers yet either. The notice
    // takes the form's place and the sheet stays open so the user can read it.
    self->busy_ = false;
    self->refresh();
    self->form_->hide();
    self->notice_->show();
    if (self->overlay_) self->overlay_->refit();
}

// --- The map as customers see it ---

NearbySheet::NearbySheet(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    // The parent matters for the size: the height limit below comes from its window, so a window
    // 1000 pixels high allows 800. Without a parent no limit is set.
    setObjectName(QStringLiteral("ccashNearbySheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("انظر الخريطة كما يراها الناس"), QStringLiteral("See the map as people see it")), 18, 800, 2));
    slot_ = new QVBoxLayout;
    col->addLayout(slot_);
    col->addStretch(1);
    outer->addWidget(scroll);
    // At most 80 % of the window's height; the list scrolls inside.
    if (QWidget* top = parent ? parent->window() : nullptr) setMaximumHeight(int(top->height() * 0.8));
    // Each delivery builds a complete new body and swaps it into slot_. A failed read replaces a
    // list shown earlier with the error text, while a reload keeps the list until its result
    // arrives. An empty list is a valid answer with its own sentence, distinct from failure.
    di::bindTo<di::AsyncValue<std::vector<NearbyPoint>>>(bindings_, c, nearbyPointsProvider, [this](const auto& v) {
        QWidget* next = nullptr;
        if (v.hasError() && !v.isLoading()) {
            next = ccash_ui::text(ccash_ui::loadFailedText(), 13, 500, 2, domain_look::textSecondary());
        } else if (!v.hasData()) {
            next = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
        } else if (v.data()->empty()) {
            next = ccash_ui::text(tr2(QStringLiteral("لا نقاط ظاهرة في هذه المنطقة الآن."), QStringLiteral("No points are visible in this area right now.")), 13, 500, 2,
                                  domain_look::textSecondary());
        } else {
            auto* box = new QWidget;
            auto* list = new QVBoxLayout(box);
            list->setContentsMargins(0, 0, 0, 0);
            list->setSpacing(8);
            const bool english = RuntimeLocalizations::isEnglish();
            for (const NearbyPoint& p : *v.data()) {
                DomainListTile::Options o;
                o.title = nearbyTitle(p);
                o.subtitle = nearbySubtitle(english, p);
                o.icon = p.verified ? QStringLiteral("verified") : QStringLiteral("storefront");
                if (p.verified) o.color = pointColor(ccash_ui::kSuccess);
                auto* tile = new DomainListTile(o);
                tile->setObjectName(QStringLiteral("nearby_") + p.shopId);
                list->addWidget(tile);
            }
            next = box;
        }
        workspace_ui::replaceIn(slot_, body_, next);
    });
}

}  // namespace ccash

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString ccashPointNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // The intent's target is the wallet's id, so it is left out of the question. The amount is
    // passed on as the minor-unit text that confirm stored, and the time of the earlier transfer
    // goes with it so the user can tell which one is meant.
    return newPaymentStepWords(
        tr2(QStringLiteral("تحويل سابق من نقطتك إلى البنك"), QStringLiteral("An earlier transfer from your point to the bank")), i.amount,
        at, tr2(QStringLiteral("هل تحوّله مرة أخرى؟"), QStringLiteral("Transfer it again?")));
}
