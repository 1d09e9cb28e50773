/*
 * Builds the page on which a transfer is typed and connects it to SendMoneyFlow, which takes the
 * transfer through its steps. A press on the submit button runs sendMoneyRun, then submit(), which
 * copies the fields into a SendMoneyInput and hands it to the flow. The flow reaches back through
 * SendMoneyScreenUi for its dialogs, PIN sheet and messages, and through onSendingChanged for the
 * busy state. Wallet snapshots arrive separately through applyWallet, which chooses between the
 * form and the activation page. The flow can outlive the widget, so what it holds of the screen is
 * a weak or guarded pointer.
 */
#include "app/core/money/money_intents.h"
#include "app/features/wallet/presentation/screens/send_money_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/di/error_report.h"
#include "app/core/phone/phone_normalizer.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/screens/wallet_dialogs.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_activation_notice.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/reading_side_text.h"

namespace {
QString sendEgp() { return tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")); }

// Takes the milliseconds by value, so they are kept in the coroutine's own frame while it is
// suspended.
QCoro::Task<> sendMoneyRealSleep(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

// The screen as the flow sees it; outlives the screen, which it only reaches while shown.
class SendMoneyScreenUi : public SendMoneyUi {
public:
    // The container is kept as a plain pointer and used without a check, so it must outlive this
    // object, and with it any flow still running.
    SendMoneyScreenUi(SendMoneyScreen* screen, di::ProviderContainer* container) : screen_(screen), container_(container) {}
    // QPointer clears itself when the widget is destroyed, so this turns false without the screen
    // having to report anything.
    bool mounted() const override { return !screen_.isNull(); }

    // Passes screen_ on as it is, as askPin and showReceipt also do; these three rely on mounted()
    // having been asked just before the call.
    QCoro::Task<std::optional<bool>> confirmTransfer(QString phone, QString amountText, std::optional<QString> savedName) override {
        auto t = wallet_ui::showWalletDialog(screen_, sendMoneyConfirmContent(phone, amountText, savedName));
        co_return co_await std::move(t);
    }

    QCoro::Task<std::optional<QString>> askPin(WalletPinMode mode) override {
        auto t = showWalletPinSheet(screen_, mode);
        co_return co_await std::move(t);
    }

    QCoro::Task<> showReceipt(WalletSendResult result) override {
        auto t = wallet_ui::showWalletDialog(screen_, sendMoneyReceiptContent(result));
        co_await std::move(t);
    }

    // Unlike the dialogs, this checks the screen itself and drops the message when the screen is
    // gone.
    void showMessage(const QString& text) override {
        if (screen_) showAppSnack(screen_, text);
    }
    // Needs the container but not the screen, so the wallet can be refreshed even when the page
    // was closed during the transfer.
    void invalidateWallet() override { container_->invalidate(walletControllerProvider); }
    // Works through the router and does not look at screen_. With no router, or no page to go back
    // to, it does nothing.
    void leave() override {
        auto router = container_->read(goRouterProvider);
        if (router && router->canPop()) router->pop();
    }

private:
    QPointer<SendMoneyScreen> screen_;
    di::ProviderContainer* container_;
};

// Looks the number up in its normalized form first and then exactly as typed, so an entry stored
// under either spelling is found. An empty address book, an unknown number and a name made of
// spaces all give nothing, and the confirmation then has no name row.
std::optional<QString> sendMoneySavedName(di::ProviderContainer* c, const QString& phone) {
    const QMap<QString, QString>& names = c->read(contactNamesProvider);
    if (names.isEmpty()) return std::nullopt;
    QString normalized = PhoneNormalizer::normalizeEgyptian(phone);
    // Text that cannot be normalized is looked up as it stands; the second lookup below then
    // merely repeats the first.
    if (normalized.isEmpty()) normalized = phone;
    auto it = names.constFind(normalized);
    if (it == names.cend()) it = names.constFind(phone);
    if (it == names.cend()) return std::nullopt;
    const QString name = it->trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The button's callback drops the task this returns, so an exception leaving it would reach
// nobody; for that reason everything is caught here and reported. The guarded pointer is taken by
// value and lives in the coroutine frame, which lets a screen already destroyed end the run
// quietly.
QCoro::Task<> sendMoneyRun(QPointer<SendMoneyScreen> screen) {
    try {
        if (!screen) co_return;
        auto t = screen->submit();
        co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("send money"));
    }
}
}  // namespace

wallet_ui::DialogContent sendMoneyConfirmContent(const QString& phone, const QString& amountText, const std::optional<QString>& savedName) {
    wallet_ui::DialogContent d;
    d.objectName = QStringLiteral("sendMoneyConfirm");
    d.title = tr2(QStringLiteral("تأكيد التحويل"), QStringLiteral("Confirm transfer"));
    d.rows.emplace_back(tr2(QStringLiteral("إلى"), QStringLiteral("To")), walletLtr(phone));
    // This row exists only for a number with a saved name, so the dialog has two or three rows.
    if (savedName) d.rows.emplace_back(tr2(QStringLiteral("الاسم في جهاتك"), QStringLiteral("Saved as")), *savedName);
    d.rows.emplace_back(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")), amountText + QLatin1Char(' ') + sendEgp());
    d.note = tr2(QStringLiteral("يصل المال فورًا ولا يمكن استرجاعه بعد الإرسال. تأكّد من الرقم قبل المتابعة."),
                 QStringLiteral("The money arrives instantly and cannot be taken back once sent. Check the number before you continue."));
    d.noteKey = QStringLiteral("sendMoneyConfirmFinalNote");
    d.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    d.confirmLabel = tr2(QStringLiteral("متابعة"), QStringLiteral("Continue"));
    return d;
}

// The result carries its amounts as text in minor units. Text that does not parse counts as 0: for
// the fee that removes its row, while the received and debited rows are always present and would
// show a zero amount.
wallet_ui::DialogContent sendMoneyReceiptContent(const WalletSendResult& result) {
    const auto minor = [](const QString& text) { return tryParseMinorUnits(json::Value(text)).value_or(MinorUnits(0)); };
    const QString unit = QLatin1Char(' ') + sendEgp();
    const MinorUnits fee = minor(result.feeMinor);
    wallet_ui::DialogContent d;
    d.objectName = QStringLiteral("sendMoneyReceipt");
    d.title = tr2(QStringLiteral("تم التحويل بنجاح"), QStringLiteral("Transfer completed"));
    d.titleCheckMark = true;
    d.rows.emplace_back(tr2(QStringLiteral("وصل إلى المستلم"), QStringLiteral("Received by the recipient")),
                        formatMinorUnits(minor(result.netAmountMinor)) + unit);
    d.rows.emplace_back(tr2(QStringLiteral("خُصم منك"), QStringLiteral("Debited from you")), formatMinorUnits(minor(result.senderDebitMinor)) + unit);
    if (fee > 0) d.rows.emplace_back(tr2(QStringLiteral("الرسوم"), QStringLiteral("Fee")), formatMinorUnits(fee) + unit);
    // A result without a serial code gets no row, rather than a label with nothing beside it.
    if (!result.serialCode.isEmpty())
        d.rows.emplace_back(tr2(QStringLiteral("رقم العملية"), QStringLiteral("Transaction number")), result.serialCode);
    d.confirmLabel = tr2(QStringLiteral("تم"), QStringLiteral("Done"));
    d.barrierCloses = false;
    return d;
}

// Keeps ASCII, Arabic-Indic and Extended Arabic-Indic digits, the dot, the comma and the Arabic
// decimal separator (U+066B), and drops the rest. "-1 000.5x" becomes "1000.5". It looks at single
// characters, not at the shape of the number: "1..2" passes unchanged, so the result still has to
// be parsed as an amount.
QString filterAmountTyping(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= '0' && u <= '9') || u == '.' || u == ',' || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9) ||
            u == 0x066B)
            out.append(c);
    }
    return out;
}

// The order here matters. flow_ is created before buildForm(), which takes the lost answer from
// it, and both stacked pages exist before the wallet is bound, because applyWallet writes to them.
SendMoneyScreen::SendMoneyScreen(di::ProviderContainer& container, std::optional<QString> initialPhone, QWidget* parent)
    : QWidget(parent), container_(container), sleep_(std::make_shared<SendMoneySleep>(sendMoneyRealSleep)) {
    setObjectName(QStringLiteral("SendMoneyScreen"));
    di::ProviderContainer* c = &container;
    SendMoneyDeps deps;
    deps.auth = container.read(walletAuthRepositoryProvider);
    deps.send = container.read(walletSendRepositoryProvider);
    // The flow may still be waiting between attempts when the screen is gone. A weak pointer lets
    // it notice that and fall back to the real wait, and the function is looked up at each wait,
    // not once at construction.
    std::weak_ptr<SendMoneySleep> sleep = sleep_;
    deps.sleep = [sleep](int ms) -> QCoro::Task<> {
        if (auto s = sleep.lock()) return (*s)(ms);
        return sendMoneyRealSleep(ms);
    };
    deps.mintKey = [] { return uuidV4(); };
    deps.intents = container.read(moneyIntentsProvider);
    deps.wallet = container.read(walletRepositoryProvider);
    // Captures the container pointer instead of the screen, so a lookup does not depend on the
    // widget being alive.
    deps.savedName = [c](const QString& phone) { return sendMoneySavedName(c, phone); };
    flow_ = std::make_shared<SendMoneyFlow>(std::move(deps), std::make_shared<SendMoneyScreenUi>(this, c));
    QPointer<SendMoneyScreen> self(this);
    // The flow can change its sending state after the page was destroyed; the guard turns that
    // call into nothing.
    flow_->onSendingChanged = [self] {
        if (self) self->refreshSending();
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* pill = new StatePill(tr2(QStringLiteral("محمي"), QStringLiteral("Protected")), QColor::fromRgba(BrandColors::gold),
                               appIcon(AppIcon::lock));
    // The press is ignored while a transfer is being sent, in addition to refreshSending disabling
    // the button.
    QWidget* header = wallet_ui::pageHeader(tr2(QStringLiteral("إرسال مبلغ"), QStringLiteral("Send money")), [self] {
        if (self && !self->sending()) wallet_ui::popOr(self->container_, QStringLiteral("wallet"));
    }, pill);
    // Found by object name, so it is null if the header has no such button; refreshSending checks
    // for that.
    back_ = header->findChild<QPushButton*>(QStringLiteral("walletPageBack"));
    root->addWidget(header);
    auto* holder = new QWidget;
    stack_ = new QStackedLayout(holder);
    form_ = buildForm();
    activation_ = new WalletActivateFirstState(container);
    stack_->addWidget(form_);
    stack_->addWidget(activation_);
    root->addWidget(holder, 1);

    // A blank initial number leaves the field empty, so its placeholder stays visible.
    if (initialPhone && !initialPhone->trimmed().isEmpty()) recipient_->setText(initialPhone->trimmed());
    di::bindTo<di::AsyncValue<WalletSnapshot>>(bindings_, container, walletControllerProvider,
               [this](const di::AsyncValue<WalletSnapshot>& v) { applyWallet(v); });
    // A zero timer fires once control is back in the event loop, after this constructor has
    // finished. Focus set right here would come before the page is shown.
    QTimer::singleShot(0, amount_, [f = QPointer<QLineEdit>(amount_)] {
        if (f) f->setFocus();
    });
}

SendMoneyScreen::~SendMoneyScreen() = default;

// Replaces the function inside the shared object, not the pointer, so the flow built in the
// constructor uses the new one from its next wait on.
void SendMoneyScreen::setSleepForTests(SendMoneySleep sleep) { *sleep_ = std::move(sleep); }

// Creates the input widgets that the other methods read and update, and returns the page without a
// parent; adding it to stack_ gives it one. flow_ must already be set.
QWidget* SendMoneyScreen::buildForm() {
    const AppPalette& pal = AppTheme::of(this).palette;
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(wallet_ui::scrollPage(&col), 1);

    // The amount.
    auto* hero = new QWidget;
    auto* hl = new QVBoxLayout(hero);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(wallet_ui::text(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")), 14, 600), 1);
    top->addWidget(new StatePill(sendEgp(), QColor::fromRgba(BrandColors::gold)));
    hl->addLayout(top);
    auto* amountRow = new QWidget;
    // Fixed left to right, so the unit stays left of the number in an Arabic layout too.
    amountRow->setLayoutDirection(Qt::LeftToRight);
    auto* arl = new QHBoxLayout(amountRow);
    arl->setContentsMargins(0, 0, 0, 0);
    AppText* currency = wallet_ui::text(sendEgp(), 18, 700);
    currency->setProperty("readsAsText", true);  // the amount's unit, large only to match it
    arl->addWidget(currency);
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("sendMoneyAmount"));
    amount_->setPlaceholderText(QStringLiteral("0.00"));
    amount_->setFrame(false);
    amount_->setLayoutDirection(Qt::LeftToRight);
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 30px; font-weight: 800; background: transparent; color: %1; }")
                               .arg(QColor::fromRgba(pal.textPrimary).name()));
    // textEdited fires for typing and pasting but not for setText, so writing the filtered text
    // back does not call this again. The text is replaced only when something was dropped, because
    // setText moves the cursor to the end.
    connect(amount_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = filterAmountTyping(t);
        if (kept != t) amount_->setText(kept);
    });
    arl->addWidget(amount_, 1);
    hl->addWidget(amountRow);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(pal.divider).name()));
    hl->addWidget(line);
    auto* availRow = new QHBoxLayout;
    AppText* availLabel = wallet_ui::text(tr2(QStringLiteral("الرصيد القابل للإرسال"), QStringLiteral("Available to send")), 13);
    availLabel->setFallbackColor(AppText::ColorRole::textSecondary);
    availRow->addWidget(availLabel);
    available_ = wallet_ui::text(QString(), 13, 700);
    available_->setObjectName(QStringLiteral("sendMoneyAvailable"));
    availRow->addWidget(available_, 1);
    hl->addLayout(availRow);
    col->addWidget(wallet_ui::card(hero));

    // The recipient.
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("المستلم"), QStringLiteral("Recipient")), 15, 700));
    auto* rec = new QWidget;
    auto* rl = new QHBoxLayout(rec);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* contacts = new QPushButton;
    symbols::setGlyph(contacts, u"contacts", 20);
    contacts->setObjectName(QStringLiteral("sendMoneyPickContact"));
    contacts->setToolTip(tr2(QStringLiteral("اختر من جهات الاتصال"), QStringLiteral("Pick from contacts")));
    contacts->setFixedSize(40, 40);
    connect(contacts, &QPushButton::clicked, this, [this] { pickContact(); });
    rl->addWidget(contacts);
    recipient_ = new QLineEdit;
    recipient_->setObjectName(QStringLiteral("sendMoneyRecipient"));
    recipient_->setPlaceholderText(tr2(QStringLiteral("اسم، رقم، أو IBAN"), QStringLiteral("Name, number, or IBAN")));
    // Its caption stands above the row it shares with the contacts button.
    recipient_->setAccessibleName(tr2(QStringLiteral("المستلم"), QStringLiteral("Recipient")));
    recipient_->setLayoutDirection(Qt::LeftToRight);
    recipient_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    recipient_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    recipient_->setMinimumHeight(40);
    rl->addWidget(recipient_, 1);
    col->addWidget(wallet_ui::card(rec, 10));

    // The rail.
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("قناة الدفع"), QStringLiteral("Payment rail")), 15, 700));
    auto* rails = new QHBoxLayout;
    struct RailPill {
        TxRail rail;
        const char16_t* icon;
        const char* key;
    };
    // The pills are appended to railPills_ in this order, and selectRail matches them by index
    // against its own list. A rail added or moved here must be changed there as well.
    for (const RailPill& r : {RailPill{TxRail::internal, u"swap_horiz", "sendMoneyRailInternal"},
                              RailPill{TxRail::viban, u"account_balance", "sendMoneyRailViban"},
                              RailPill{TxRail::bank, u"account_balance_wallet", "sendMoneyRailBank"}}) {
        auto* pillButton = new IconLabelButton(QStringView(r.icon), txRailLabel(r.rail));
        pillButton->setObjectName(QString::fromLatin1(r.key));
        pillButton->setCheckable(true);
        pillButton->setMinimumHeight(56);
        // The lambda outlives this loop and its temporary list, so it gets a copy of the rail
        // instead of the reference r.
        const TxRail rail = r.rail;
        // A checkable button toggles itself before clicked is emitted. selectRail then sets every
        // pill again, so pressing the selected one leaves it selected.
        connect(pillButton, &QPushButton::clicked, this, [this, rail] { selectRail(rail); });
        rails->addWidget(pillButton, 1);
        railPills_.append(pillButton);
    }
    col->addLayout(rails);
    // Comes after the loop because selectRail can mark only pills that are already in the list.
    selectRail(TxRail::internal);

    // The note.
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("ملاحظة"), QStringLiteral("Note")), 15, 700));
    note_ = new QPlainTextEdit;
    note_->setObjectName(QStringLiteral("sendMoneyNote"));
    alignWithReading(note_);
    note_->setPlaceholderText(tr2(QStringLiteral("أضف ملاحظة (اختياري)"), QStringLiteral("Add a note (optional)")));
    // Room for three lines plus 16 pixels: with a line spacing of 18 the limit is 3 * 18 + 16 =
    // 70. Longer notes scroll inside the field.
    note_->setMaximumHeight(QFontMetrics(note_->font()).lineSpacing() * 3 + 16);
    // The card is the field: no second frame and fill inside it.
    note_->setFrameShape(QFrame::NoFrame);
    note_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;border:none;}"));
    col->addWidget(wallet_ui::card(note_, 8));
    col->addStretch();

    // The footer, outside the scrolling area.
    auto* footer = new QWidget;
    auto* fl = new QVBoxLayout(footer);
    fl->setContentsMargins(16, 8, 16, 16);
    fl->addWidget(new LostAnswerView(&flow_->lostAnswer()));
    submit_ = new GoldCtaButton(tr2(QStringLiteral("مراجعة وتأكيد"), QStringLiteral("Review and confirm")),
                                [self = QPointer<SendMoneyScreen>(this)] { sendMoneyRun(self); });
    submit_->setObjectName(QStringLiteral("sendMoneySubmit"));
    fl->addWidget(submit_);
    AppText* foot = wallet_ui::text(tr2(QStringLiteral("محميّ برقمك السرّي · تحويل فوري بين حسابات CorvelPay"),
                                        QStringLiteral("Protected by your wallet PIN · Instant transfer between Corvel Pay accounts")),
                                    12, 400, 2);
    foot->setAlignment(Qt::AlignCenter);
    foot->setFallbackColor(AppText::ColorRole::textMuted);
    fl->addWidget(foot);
    outer->addWidget(footer);
    return page;
}

// Stores the rail that submit() will send and makes the pills agree with it. For viban, index 1 is
// checked and bold while 0 and 2 are cleared.
void SendMoneyScreen::selectRail(TxRail rail) {
    rail_ = rail;
    const TxRail order[] = {TxRail::internal, TxRail::viban, TxRail::bank};
    for (int i = 0; i < railPills_.size(); ++i) {
        QPushButton* b = railPills_[i];
        const bool on = order[i] == rail;
        b->setChecked(on);
        QFont f = b->font();
        f.setBold(on);
        b->setFont(f);
    }
}

// Shows the activation page only for a settled snapshot that says the wallet is not provisioned.
// While loading, or after an error, the form is shown, so a slow or failed read does not look like
// a missing wallet. Switching pages only hides the form, and what was typed stays in it.
void SendMoneyScreen::applyWallet(const di::AsyncValue<WalletSnapshot>& v) {
    const WalletSnapshot* s = v.hasError() ? nullptr : v.valueOrNull();
    const bool notProvisioned = s && !v.isLoading() && !s->provisioned;
    stack_->setCurrentWidget(notProvisioned ? activation_ : form_);
    // Without a snapshot the balance is left blank, so an unknown balance is not mistaken for
    // zero.
    available_->setText(s ? bidi::ltrPieces({sendEgp(), s->spendableText}) : QString());
}

// Reads the state from the flow instead of keeping a copy, so the button and the back arrow follow
// the flow's own flag.
void SendMoneyScreen::refreshSending() {
    const bool on = flow_->sending();
    submit_->setLoading(on);
    if (back_) back_->setEnabled(!on);
}

// The fields are copied before the first wait, so later edits do not change a transfer under way.
// They go to the flow as typed, without trimming or parsing here.
QCoro::Task<> SendMoneyScreen::submit() {
    SendMoneyInput input{rail_, recipient_->text(), amount_->text(), note_->toPlainText()};
    // This local reference keeps the flow alive if the screen, and flow_ with it, is destroyed
    // during the wait. For the same reason no member is touched after the await.
    std::shared_ptr<SendMoneyFlow> flow = flow_;
    auto t = flow->submit(std::move(input));
    co_await std::move(t);
}

// The screen can be destroyed while the sheet is open, so after the wait it is reached only
// through self. No number, or an empty one, leaves the recipient as it was. Errors are handled
// here because the click handler drops the task.
QCoro::Task<> SendMoneyScreen::pickContact() {
    QPointer<SendMoneyScreen> self(this);
    try {
        auto t = platform::showContactPickerSheet(this, container_);
        const std::optional<QString> number = co_await std::move(t);
        if (self && number && !number->isEmpty()) self->recipient_->setText(*number);
    } catch (...) {
        if (self) showAppSnack(self, tr2(QStringLiteral("تعذّر فتح جهات الاتصال"), QStringLiteral("Your contacts could not be opened")));
    }
}
