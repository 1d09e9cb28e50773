/*
 * Draws the deal wallet page and the bottom sheet that sends its money to the user's payout
 * account. The screen listens to a wallet snapshot and a send quote, keeps the latest of both and
 * rebuilds its whole body when either changes. The quote decides which send section appears, and
 * the send button hands a copy of that quote to a new sheet. The sheet shares ownership of a send
 * state, renders it and forwards typing and confirmation to it; the state answers through a small
 * adapter with guarded widget pointers. After a send the adapter invalidates both providers, which
 * brings fresh values back to the screen.
 */
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_intents.h"
#include "app/features/wallet/presentation/screens/deal_wallet_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/money/money_amount.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/screens/deal_wallet_send_state.h"
#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/lost_answer_view.h"

namespace {
QString dealEgp() { return tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")); }
QString dealMoney(qint64 minor) { return formatMinorUnits(MinorUnits(minor)); }

// Adapter between the send state and its widgets. The sheet holds the state, the state holds this
// object, and this object holds the sheet through a QPointer, so no ownership cycle forms and a
// late answer finds null instead of a deleted widget.
class DealSheetUi : public DealWalletSendSheetUi {
public:
    DealSheetUi(di::ProviderContainer* c, QWidget* context) : c_(c), context_(context) {}
    // Second step of construction: the state needs this object before it can be made, and the
    // sheet passes itself in from its own constructor. Until this has run, isOpen() reports false
    // and the state's notifications are dropped.
    void attach(DealWalletSendSheet* sheet, ModalOverlay* overlay) {
        sheet_ = sheet;
        overlay_ = overlay;
    }
    // Open means that the sheet object still exists, not that it is visible; QPointer turns null
    // when Qt destroys the widget.
    bool isOpen() const override { return !sheet_.isNull(); }
    void stateChanged() override {
        if (sheet_) sheet_->refresh();
    }
    void closeSheet() override {
        if (overlay_) overlay_->close(true);
    }
    // With both the sheet and the page under it gone, the text is dropped without a trace.
    void showMessage(const QString& text) override {
        // The message bar of the page under the sheet, which stays when the sheet closes.
        if (sheet_) showAppSnack(sheet_, text);
        else if (context_) showAppSnack(context_, text);
    }
    // Both providers go together because the page's balance comes from the wallet snapshot while
    // the send section and the sheet use the quote's balance; reloading one alone could show two
    // different amounts.
    void reloadMoneyViews() override {
        c_->invalidate(dealWalletSendQuoteProvider);
        c_->invalidate(walletControllerProvider);
    }

private:
    // Not owned and not guarded: a running send keeps this adapter alive, so the container has to
    // outlive that send as well.
    di::ProviderContainer* c_;
    QPointer<QWidget> context_;
    QPointer<DealWalletSendSheet> sheet_;
    QPointer<ModalOverlay> overlay_;
};

// Returns a card without a parent, which belongs to the caller until a layout takes it. The fixed
// icon column makes the texts of stacked cards start at the same edge, and key becomes the object
// name, so it must be Latin-1 text.
QWidget* dealRuleCard(QStringView glyph, const QString& title, const QString& body, const char* key) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    symbols::setGlyph(icon, glyph, 22);
    icon->setFixedWidth(28);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->addWidget(wallet_ui::text(title, 15, 700));
    AppText* b = wallet_ui::text(body, 13, 400, 6);
    b->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(b);
    row->addLayout(col, 1);
    QWidget* card = wallet_ui::card(w);
    card->setObjectName(QString::fromLatin1(key));
    return card;
}

// No failure leaves the sheet's steps for the event loop.
QCoro::Task<> dealWalletRunSend(std::weak_ptr<DealWalletSendState> weak) {
    try {
        // The locked pointer lives in the coroutine frame across the await, so the state survives
        // until the send ends even if the sheet is destroyed meanwhile. If the sheet went away
        // before this point, nothing is sent.
        auto s = weak.lock();
        if (!s) co_return;
        auto t = s->send();
        co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("deal wallet send"));
    }
}

// With the label itself laid out left to right, trailing means the right edge in Arabic too, so
// the account, fee and net values line up under one another.
QLabel* dealLineValue() {
    auto* v = new QLabel;
    v->setLayoutDirection(Qt::LeftToRight);
    v->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return v;
}
}  // namespace

// The order of the tests is the rule: the first match wins, and a missing quote ends as nothing.
DealWalletSendSection dealWalletSendSection(const std::optional<DealWalletSendQuote>& quote) {
    // Tested before availability, so an unverified user with money sees the prompt even when the
    // quote is marked unavailable. A balance of 5000 with identityVerified false gives
    // verifyIdentity; a balance of 0 falls through to the tests below.
    if (quote && !quote->identityVerified && quote->balanceMinor > 0) return DealWalletSendSection::verifyIdentity;
    if (!quote || !quote->available) return DealWalletSendSection::nothing;
    // The presence of a value counts here, not its size. A transfer under way hides the send
    // button, even when the remaining balance would be enough for another one.
    if (quote->inFlightMinor) return DealWalletSendSection::inFlight;
    // A balance of 300 with a minimum of 500 shows nothing. The separate test against 1 still
    // hides the section for an empty wallet when the minimum is 0.
    if (quote->balanceMinor < 1 || quote->balanceMinor < quote->minMinor) return DealWalletSendSection::nothing;
    // A masked reference stands for a payout account on file; without one the user is led to add
    // an account first.
    return quote->maskedRef ? DealWalletSendSection::sendButton : DealWalletSendSection::addAccount;
}

DealWalletSendSheet::DealWalletSendSheet(di::ProviderContainer& container, DealWalletSendQuote quote, ModalOverlay* overlay,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dealWalletSendSheet"));
    // The overlay may be null, in which case messages have no page to fall back on and
    // closeSheet() does nothing. Its parent is kept because it remains when the overlay closes.
    auto ui = std::make_shared<DealSheetUi>(&container, overlay ? overlay->parentWidget() : nullptr);
    ui->attach(this, overlay);
    state_ = std::make_shared<DealWalletSendState>(container.read(dealWalletSendRepositoryProvider), std::move(quote),
                                                   [] { return uuidV4(); }, ui);
    // Has to happen before the first refresh(), which reads busy(): a sheet opened again while a
    // send is unresolved must start from that send's kept state.
    state_->useIntents(container.read(moneyIntentsProvider));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 24);
    col->setSpacing(10);
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("أرسل من محفظة الصفقات إلى حسابك"), QStringLiteral("Send from the deal wallet to your account")),
                                   17, 800, 2));
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")), 13, 600));
    auto* field = new QWidget;
    // Left to right in both languages, so the currency stays to the right of the typed number.
    field->setLayoutDirection(Qt::LeftToRight);
    auto* fl = new QHBoxLayout(field);
    fl->setContentsMargins(0, 0, 0, 0);
    // The state chooses the first text, the whole balance of the quote, so field and state agree
    // from the start without a requote.
    amount_ = new QLineEdit(state_->text());
    amount_->setObjectName(QStringLiteral("dealWalletSendAmount"));
    amount_->setAccessibleName(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    fl->addWidget(amount_, 1);
    fl->addWidget(new QLabel(dealEgp()));
    col->addWidget(field);
    hint_ = wallet_ui::text(QString(), 12);
    hint_->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(hint_);
    error_ = wallet_ui::text(QString(), 12, 600, 3);
    error_->setObjectName(QStringLiteral("dealWalletSendError"));
    error_->setStyle(error_->style().withColor(QColor::fromRgba(AppTheme::of(this).palette.negative)));
    col->addWidget(error_);
    // Adds one label and value row to the sheet. The strong form is used for the net amount alone,
    // to set what the user receives apart from the fee and the account.
    const auto line = [col](const QString& label, QLabel* value, bool strong) {
        auto* row = new QWidget;
        row->setLayoutDirection(Qt::LeftToRight);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        AppText* t = wallet_ui::text(label, strong ? 16 : 13, strong ? 800 : 400);
        l->addWidget(t);
        l->addWidget(value, 1);
        if (strong) value->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 16px; font-weight: 800; }").arg(QColor::fromRgba(BrandColors::gold).name()));
        col->addWidget(row);
    };
    to_ = dealLineValue();
    fee_ = dealLineValue();
    net_ = dealLineValue();
    net_->setObjectName(QStringLiteral("dealWalletSendNet"));
    line(tr2(QStringLiteral("إلى"), QStringLiteral("To")), to_, false);
    line(tr2(QStringLiteral("رسوم التحويل"), QStringLiteral("Transfer fee")), fee_, false);
    line(tr2(QStringLiteral("يصلك"), QStringLiteral("You receive")), net_, true);
    AppText* note = wallet_ui::text(
        tr2(QStringLiteral("يخرج المبلغ من محفظة الصفقات الآن، ويصل حسابك خلال دقائق أو حتى يوم عمل في البنوك. إن رفضه حسابك يعود كاملًا إلى محفظة الصفقات."),
            QStringLiteral("The amount leaves the deal wallet now and reaches your account within minutes, or up to a "
                           "working day for banks. If your account refuses it, all of it comes back to the deal wallet.")),
        12, 400, 5);
    note->setFallbackColor(AppText::ColorRole::textMuted);
    col->addWidget(note);
    // The callbacks below hold the state weakly, so they do not prolong its life; ownership stays
    // with the sheet and with any coroutine that is still running.
    std::weak_ptr<DealWalletSendState> weak = state_;
    confirm_ = new GoldCtaButton(tr2(QStringLiteral("تأكيد بالرمز أو البصمة"), QStringLiteral("Confirm with PIN or fingerprint")),
                                 [weak] { dealWalletRunSend(weak); });
    confirm_->setObjectName(QStringLiteral("dealWalletSendConfirm"));
    col->addWidget(new LostAnswerView(&state_->lostAnswer()));
    col->addWidget(confirm_);
    // textEdited fires for the user's typing and not for setText(), so filling the field from code
    // asks for no quote. The returned task is dropped on purpose: a QCoro task starts at once and
    // runs on without being awaited.
    connect(amount_, &QLineEdit::textEdited, this, [weak](const QString& t) {
        if (auto s = weak.lock()) s->requote(t);
    });
    // Must stay last, because refresh() dereferences the labels and the button created above.
    refresh();
}

DealWalletSendSheet::~DealWalletSendSheet() = default;

// Copies the state into the widgets and changes nothing in it, so it may run any number of times.
// The amount field is left alone, since writing to it would disturb the cursor while the user
// types. Until a new quote arrives, fee and net still belong to the last one applied, and Confirm
// is disabled for that time.
void DealWalletSendSheet::refresh() {
    const DealWalletSendQuote& q = state_->quote();
    hint_->setText(tr2(QStringLiteral("في محفظة الصفقات: "), QStringLiteral("In the deal wallet: ")) + moneyRun(dealMoney(q.balanceMinor)));
    error_->setText(state_->error().value_or(QString()));
    error_->setVisible(state_->error().has_value());
    // Trimming removes the two separating spaces when the reference or the name is missing, so a
    // lone name does not start with a gap.
    to_->setText((q.maskedRef.value_or(QString()) + QStringLiteral("  ") + q.accountName.value_or(QString())).trimmed());
    fee_->setText(bidi::ltrPieces({dealEgp(), dealMoney(q.feeMinor)}));
    net_->setText(bidi::ltrPieces({dealEgp(), dealMoney(q.netMinor)}));
    confirm_->setLoading(state_->busy());
    confirm_->setEnabled(state_->canConfirm());
}

// Builds the header alone. The body appears with the first value that either binding delivers,
// which is why body_ starts as null and rebuild() must cope with that.
DealWalletScreen::DealWalletScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("DealWalletScreen"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container;
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("محفظة الصفقات"), QStringLiteral("Deal wallet")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("wallet")); }));
    // Each binding stores its own value and then redraws from both, so the wallet can be shown
    // while the quote is still loading, and the send section joins it later.
    di::bindTo<di::AsyncValue<WalletSnapshot>>(bindings_, container, walletControllerProvider, [this](const di::AsyncValue<WalletSnapshot>& v) {
        wallet_ = v;
        rebuild();
    });
    di::bindTo<di::AsyncValue<DealWalletSendQuote>>(bindings_, container, dealWalletSendQuoteProvider, [this](const di::AsyncValue<DealWalletSendQuote>& v) {
        quote_ = v;
        rebuild();
    });
}

// Returns null when there is nothing to offer, so the caller must test the result before adding
// it. A returned widget has no parent yet.
QWidget* DealWalletScreen::buildSendSection() {
    // While a quote loads it is treated as absent, even if an earlier value is still held, so the
    // button cannot open a sheet with amounts that are being replaced.
    const std::optional<DealWalletSendQuote> q = quote_.isLoading() ? std::nullopt : quote_.data();
    di::ProviderContainer* c = &container_;
    switch (dealWalletSendSection(q)) {
    case DealWalletSendSection::nothing: return nullptr;
    case DealWalletSendSection::verifyIdentity:
        return new VerifyIdentityCard(tr2(QStringLiteral("مالك هنا محفوظ. وثّق هويّتك ليخرج إلى حسابك."),
                                          QStringLiteral("Your money is safe here. Verify your identity so it can leave to your account.")),
                                      true);
    case DealWalletSendSection::inFlight: {
        // Dereferencing is valid here because the inFlight section is chosen solely when both the
        // quote and this value are present.
        const QString amount = moneyRun(dealMoney(*q->inFlightMinor));
        QWidget* card = wallet_ui::card(wallet_ui::text(
            tr2(QStringLiteral("تحويل في الطريق إلى حسابك: ") + amount + QStringLiteral(". يصلك إشعار حين يصل."),
                                        QStringLiteral("A transfer is on its way to your account: ") + amount +
                                            QStringLiteral(". You will be told when it arrives.")),
            13, 400, 3));
        card->setObjectName(QStringLiteral("dealWalletSendInFlight"));
        return card;
    }
    case DealWalletSendSection::sendButton: {
        // The click happens long after this method has returned, so the lambda takes its own copy
        // of the quote. A later quote reaches the button through a rebuild, while an open sheet
        // keeps its own state.
        const DealWalletSendQuote quote = *q;
        QPointer<DealWalletScreen> self(this);
        auto* b = new GoldCtaButton(tr2(QStringLiteral("أرسل إلى حسابي"), QStringLiteral("Send to my account")), [self, quote] {
            if (!self) return;
            di::ProviderContainer* pc = &self->container_;
            // The overlay is passed twice: as the handle the sheet closes itself with, and as its
            // Qt parent, which then owns it.
            openAppBottomSheet(self, [pc, quote](ModalOverlay* sheet) -> QWidget* { return new DealWalletSendSheet(*pc, quote, sheet, sheet); },
                               std::nullopt, std::nullopt);
        });
        b->setObjectName(QStringLiteral("dealWalletSendToAccount"));
        return b;
    }
    case DealWalletSendSection::addAccount: {
        auto* b = new GoldCtaButton(tr2(QStringLiteral("أضف حسابًا لتصلك أموالك عليه"), QStringLiteral("Add an account to receive your money")),
                                    [c] { wallet_ui::pushNamed(*c, QStringLiteral("payout-account")); });
        // Shares its object name with the send button above. One call builds at most one of them,
        // so a lookup by this name finds the call to action of the current section.
        b->setObjectName(QStringLiteral("dealWalletSendToAccount"));
        return b;
    }
    }
    // Every named section returns inside the switch; this covers a value outside the enum.
    return nullptr;
}

// Builds the complete new body first and swaps it in at the end. An error wins over a snapshot
// that may still be held, and progress shows while there is neither. A failed quote does not
// replace the page, because it affects the send section alone.
void DealWalletScreen::rebuild() {
    QWidget* next = nullptr;
    if (wallet_.hasError()) next = wallet_ui::centredHint(wallet_.errorMessage());
    else if (const WalletSnapshot* s = wallet_.valueOrNull()) {
        QVBoxLayout* col = nullptr;
        next = wallet_ui::scrollPage(&col);
        auto* bal = new QWidget;
        auto* bl = new QVBoxLayout(bal);
        bl->setContentsMargins(0, 0, 0, 0);
        AppText* cap = wallet_ui::text(tr2(QStringLiteral("في محفظة الصفقات الآن"), QStringLiteral("In your deals wallet now")), 13);
        cap->setFallbackColor(AppText::ColorRole::textSecondary);
        bl->addWidget(cap);
        // The balance arrives as ready text in the snapshot; when it is absent the page shows 0.00
        // rather than an empty line.
        auto* amount = new QLabel(bidi::ltrPieces({dealEgp(), s->dealWalletText.value_or(QStringLiteral("0.00"))}));
        amount->setObjectName(QStringLiteral("dealWalletBalanceAmount"));
        amount->setLayoutDirection(Qt::LeftToRight);
        amount->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 30px; font-weight: 800; }").arg(QColor::fromRgba(BrandColors::gold).name()));
        bl->addWidget(amount, 0, Qt::AlignLeading);
        QWidget* balance = wallet_ui::card(bal);
        balance->setObjectName(QStringLiteral("dealWalletBalance"));
        col->addWidget(balance);
        col->addWidget(dealRuleCard(u"call_received", tr2(QStringLiteral("ما الذي يدخلها؟"), QStringLiteral("What goes in?")),
                                    tr2(QStringLiteral("مال صفقاتك فقط: ثمن ما بعته، وما رُدّ إليك من صفقة. لا يُشحن فيها رصيد ولا يحوّل إليها أحد، فلكلّ جنيه فيها صفقة يُعرف بها مصدره."),
                                        QStringLiteral("Only your deals' money: the price of what you sold, and what a deal refunded you. Nobody tops it up or sends to it, so every pound in it has a deal that tells where it came from.")),
                                    "dealWalletRuleIn"));
        col->addWidget(dealRuleCard(u"call_made", tr2(QStringLiteral("كيف يخرج منها؟"), QStringLiteral("How does it leave?")),
                                    tr2(QStringLiteral("تدفع منها صفقاتك القادمة، أو يصلك إلى حسابك البنكيّ أو محفظة هاتفك باسمك حين تختاره في «حساب استلام أموالك»، وتُخصم رسوم التحويل من المبلغ. لا يُحوَّل منها لفارس آخر."),
                                        QStringLiteral("You pay your next deals from it, or it reaches your own bank account or mobile wallet once you choose it in «Where your money is paid»; the transfer fee is deducted from the amount. It is never sent to another knight.")),
                                    "dealWalletRuleOut"));
        if (QWidget* send = buildSendSection()) col->addWidget(send);
        auto* account = new IconLabelButton(u"account_balance", tr2(QStringLiteral("حساب استلام أموالك"), QStringLiteral("Where your money is paid")));
        account->setObjectName(QStringLiteral("dealWalletToMyAccount"));
        di::ProviderContainer* c = &container_;
        connect(account, &QPushButton::clicked, account, [c] { wallet_ui::pushNamed(*c, QStringLiteral("payout-account")); });
        col->addWidget(account);
        col->addWidget(wallet_ui::text(tr2(QStringLiteral("حركات محفظة الصفقات"), QStringLiteral("Deals wallet movements")), 16, 700));
        // Filters the snapshot's own list and loads nothing more, so an empty result means no deal
        // wallet entry among these transactions, not that there never was one. The empty text is
        // worded accordingly.
        std::vector<TxItem> rows;
        for (const TxItem& t : s->transactions)
            if (t.isDealWallet()) rows.push_back(t);
        if (rows.empty()) {
            AppText* none = wallet_ui::text(tr2(QStringLiteral("لا حركة فيها بين آخر حركاتك. حين يصلك ثمن بيعة أو يُردّ إليك مال صفقة يظهر هنا مع صفقته."),
                                                QStringLiteral("None among your latest movements. When a sale's price or a deal refund reaches you, it shows here with its deal.")),
                                            13, 400, 4);
            none->setAlignment(Qt::AlignCenter);
            none->setFallbackColor(AppText::ColorRole::textSecondary);
            col->addWidget(wallet_ui::card(none));
        } else {
            auto* list = new TransactionListView;
            list->setObjectName(QStringLiteral("dealWalletMovements"));
            list->rows()->setTransactions(std::move(rows));
            QPointer<DealWalletScreen> self(this);
            // The guarded pointer is needed because the callback uses the screen's container and
            // makes the screen the parent of the detail sheet.
            list->onOpen = [self](const TxItem& tx) {
                if (self) showTransactionDetailSheet(self, self->container_, tx);
            };
            col->addWidget(wallet_ui::card(list, 0));
        }
        col->addStretch();
    } else {
        next = wallet_ui::centredProgress();
    }
    // The old body is missing on the first call. Deletion is deferred because a rebuild can start
    // from a signal of a widget inside that body, which must not be destroyed while its handler
    // still runs.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body_->deleteLater();
    }
    body_ = next;
    root_->addWidget(body_, 1);
    body_->show();  // at once: a layout shows a new child of a shown page only later
}
