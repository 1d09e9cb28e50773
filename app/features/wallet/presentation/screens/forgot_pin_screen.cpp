/*
 * Lets a user replace a forgotten wallet PIN with a code sent to their phone, and shows a banner
 * while a PIN change holds back outgoing money. The screen works in two steps: requestCode()
 * obtains a code and reveals the form, then resetPin() checks the fields, sends them and emits
 * done(), which closes the overlay built by openForgotPinScreen(). The banner follows
 * pinResetStatusProvider, and its button asks for an account freeze, then invalidates that
 * provider. The network steps are coroutines started from clicks, so the widget may be destroyed
 * while one waits, and each checks a QPointer before touching members again.
 */
#include "app/features/wallet/presentation/screens/forgot_pin_screen.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/domain/wallet_pin_rules.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_field.h"
#include "app/core/widgets/shown_with_holder.h"

namespace {
// Fallback for failures with no text of their own; the screen and the banner share it.
QString forgotPinAnyFailureText() {
    return tr2(QStringLiteral("تعذّر إتمام ذلك الآن، حاول مرّة أخرى."), QStringLiteral("That could not be done right now — try again."));
}

// A one-button notice over `context`; completes when it closes in any way.
QCoro::Task<> forgotPinNotice(QWidget* context, QString title, QString message) {
    AppConfirmDialogOptions o;
    o.title = std::move(title);
    o.message = std::move(message);
    o.confirmLabel = tr2(QStringLiteral("فهمت"), QStringLiteral("Got it"));
    o.confirmColor = QColor::fromRgba(BrandColors::gold);
    o.accentColor = QColor::fromRgba(BrandColors::gold);
    ModalOverlay* overlay = openAppConfirmDialog(context, o);
    // The confirm dialog comes with a cancel button; hiding it leaves a single choice. The null
    // check covers a dialog that has no child of that name.
    if (auto* cancel = overlay->findChild<QWidget*>(QStringLiteral("appConfirmCancel"))) cancel->hide();
    // The result is dropped on purpose: confirming and dismissing mean the same for a notice.
    co_await ModalOverlay::result(overlay);
}

// A surface as tall as the window: the forgot-PIN page opened over the current one.
class ForgotPinPagePanel : public QWidget {
public:
    // Adding the content to the layout makes this panel its Qt parent, so the content is deleted
    // with the panel.
    explicit ForgotPinPagePanel(QWidget* content) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(content);
    }
    bool hasHeightForWidth() const override { return true; }
    // 1 << 20 is 1,048,576 pixels, far above any real window height, so the final height is set by
    // whatever limit the overlay applies and not by the content.
    int heightForWidth(int) const override { return 1 << 20; }

protected:
    // The overlay is opened with a transparent backdrop, so without this fill the page underneath
    // would show through. The palette is read on each paint, so a changed theme is picked up at
    // the next repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(AppTheme::of(this).palette.background));
    }
};
}  // namespace

ForgotPinScreen::ForgotPinScreen(std::shared_ptr<HttpClient> client, bool showDevCode, QWidget* parent)
    : QWidget(parent), client_(std::move(client)), showDevCode_(showDevCode) {
    setObjectName(QStringLiteral("forgotPinScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(14);
    AppTextStyle ts;
    ts.size = 20;
    ts.weight = 800;
    auto* title = new AppText(tr2(QStringLiteral("نسيت الرقم السرّي"), QStringLiteral("Forgot PIN")), ts, this);
    title->setObjectName(QStringLiteral("forgotPinTitle"));
    col->addWidget(title);

    AppTextStyle bs;
    bs.size = 14;
    bs.lineHeight = 1.5;
    explanation_ = new AppText(QString(), bs, this);
    explanation_->setMaxLines(4);
    explanation_->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(explanation_);

    send_ = new GoldCtaButton(tr2(QStringLiteral("أرسل رمز التحقّق"), QStringLiteral("Send the verification code")),
                              [this] { requestCode(); }, false, this);
    send_->setObjectName(QStringLiteral("forgotPinSendCode"));
    col->addWidget(send_);

    // Everything for the second step lives in this one widget, so refresh() can switch steps with
    // a single setVisible().
    form_ = new QWidget(this);
    auto* fc = new QVBoxLayout(form_);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(12);
    devChip_ = new QPushButton(form_);
    devChip_->setObjectName(QStringLiteral("forgotPinDevCode"));
    devChip_->setLayoutDirection(Qt::LeftToRight);
    devChip_->setFlat(true);
    // Fills the code field from the echoed code. The check matters because devCode_ is empty until
    // a reply has carried a code.
    connect(devChip_, &QPushButton::clicked, this, [this] {
        if (devCode_) code_->setText(walletPinFieldText(*devCode_));
    });
    fc->addWidget(devChip_, 0, Qt::AlignLeading);
    code_ = new QLineEdit(form_);
    code_->setObjectName(QStringLiteral("forgotPinCode"));
    code_->setPlaceholderText(tr2(QStringLiteral("رمز التحقّق"), QStringLiteral("Verification code")));
    code_->setAlignment(Qt::AlignCenter);
    // This is only a hint to on-screen keyboards and does not stop other characters; the
    // textEdited handler below does the filtering.
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited fires for user edits only, not for setText(), so writing the filtered text back
    // cannot call this handler again. The comparison avoids a needless setText(), which would move
    // the cursor to the end.
    connect(code_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = walletPinFieldText(typed);
        if (kept != typed) code_->setText(kept);
    });
    fc->addWidget(code_);
    newPin_ = new WalletPinField(tr2(QStringLiteral("رقم سرّي جديد (٦ أرقام)"), QStringLiteral("New passcode (6 digits)")), form_);
    newPin_->setObjectName(QStringLiteral("forgotPinNew"));
    fc->addWidget(newPin_);
    confirm_ = new WalletPinField(tr2(QStringLiteral("أعد إدخال الرقم السرّي"), QStringLiteral("Re-enter the passcode")), form_);
    confirm_->setObjectName(QStringLiteral("forgotPinConfirm"));
    fc->addWidget(confirm_);
    AppTextStyle ns;
    ns.size = 13;
    ns.lineHeight = 1.5;
    auto* note = new AppText(tr2(QStringLiteral("لحمايتك: بعد تغيير الرقم السرّي لا يخرج مال من حسابك ٢٤ ساعة."),
                                 QStringLiteral("To protect you: after the PIN changes, no money leaves your account for 24 hours.")),
                             ns, form_);
    note->setMaxLines(3);
    note->setFallbackColor(AppText::ColorRole::textSecondary);
    fc->addWidget(note);
    save_ = new GoldCtaButton(tr2(QStringLiteral("احفظ الرقم السرّي الجديد"), QStringLiteral("Save the new PIN")),
                              [this] { resetPin(); }, false, form_);
    save_->setObjectName(QStringLiteral("forgotPinSave"));
    fc->addWidget(save_);
    AppTextStyle ls;
    ls.size = 14;
    ls.weight = 600;
    ls.color = QColor::fromRgba(BrandColors::gold);
    resend_ = new AppLinkButton(tr2(QStringLiteral("أرسل الرمز مرّة أخرى"), QStringLiteral("Send the code again")), ls, form_);
    resend_->setObjectName(QStringLiteral("forgotPinResend"));
    connect(resend_, &QAbstractButton::clicked, this, [this] { requestCode(); });
    fc->addWidget(resend_, 0, Qt::AlignHCenter);
    col->addWidget(form_);

    AppTextStyle es;
    es.size = 13;
    es.color = QColor::fromRgba(AppTheme::of(this).palette.negative);
    error_ = new AppText(QString(), es, this);
    error_->setObjectName(QStringLiteral("forgotPinError"));
    error_->setMaxLines(3);
    col->addWidget(error_);
    col->addStretch(1);
    // Needed once here: it fills in the explanation, hides the form and hides the empty error
    // label before the first show.
    refresh();
}

// Uses isHidden() and not isVisible(), so a set error is still reported when the screen itself or
// one of its parents is not on display.
QString ForgotPinScreen::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// An empty text clears the error and hides its label, so the label takes no space in the column.
void ForgotPinScreen::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

// Goes through refresh() so the three action buttons always follow busy_. Fields changed just
// before this call are shown by the same refresh.
void ForgotPinScreen::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

// Derives the widgets from codeSent_, devCode_ and busy_, and can be called at any time. With
// codeSent_ false only the send button is offered; once it is true the form replaces it. It hides
// an empty error label but never clears an error that is showing.
void ForgotPinScreen::refresh() {
    explanation_->setText(codeSent_ ? tr2(QStringLiteral("أرسلنا رمز تحقّق إلى هاتفك. اكتبه، ثم اكتب رقمك السرّي الجديد مرّتين."),
                                          QStringLiteral("We sent a verification code to your phone. Enter it, then your new PIN twice."))
                                    : tr2(QStringLiteral("نرسل رمز تحقّق إلى رقم هاتفك المسجّل، ثم تضع رقمًا سرّيًّا جديدًا لمحفظتك."),
                                          QStringLiteral("We send a verification code to your registered phone number, then you set a new wallet PIN.")));
    send_->setVisible(!codeSent_);
    form_->setVisible(codeSent_);
    // Only the "dev" environment ever shows the echoed code.
    const bool chip = showDevCode_ && devCode_.has_value();
    devChip_->setVisible(chip);
    devChip_->setText(chip ? *devCode_ : QString());
    send_->setEnabled(!busy_);
    save_->setEnabled(!busy_);
    resend_->setEnabled(!busy_);
    if (error_->text().isEmpty()) error_->hide();
}

// Serves both the first send and the resend link. A failed resend leaves codeSent_ and devCode_ as
// they were, so the form stays open with what the user has typed; a success replaces devCode_,
// even with an empty value, which hides the chip.
QCoro::Task<> ForgotPinScreen::requestCode() {
    // One flag guards both requests, so a code cannot be requested while a reset is running, or
    // the other way round.
    if (busy_) co_return;
    QPointer<ForgotPinScreen> self(this);
    showError(QString());
    setBusy(true);
    // The outcome is kept in locals, which live in the coroutine frame and stay valid even if the
    // widget is destroyed during the wait.
    std::optional<QString> devCode;
    std::optional<QString> failureCode;
    bool failed = false;
    try {
        auto t = pin_reset_api::start(client_);
        devCode = co_await std::move(t);
    } catch (const PinResetFailure& f) {
        failed = true;
        failureCode = f.serverCode();
    } catch (...) {
        failed = true;
    }
    // The screen may have been closed during the wait. This check has to come before any member
    // access, on the failure path as well.
    if (!self) co_return;
    if (failed) {
        setBusy(false);
        // An empty failureCode compares unequal to any string, so failures without a server code
        // get the general text.
        showError(failureCode == QStringLiteral("OTP_RATE_LIMITED")
                      ? tr2(QStringLiteral("طلبت رموزًا كثيرة. انتظر قليلًا ثم حاول."),
                            QStringLiteral("Too many codes requested. Wait a little and try again."))
                      : forgotPinAnyFailureText());
        co_return;
    }
    // Both fields are set before setBusy(false), because the refresh inside it reads them to
    // reveal the form and the chip.
    codeSent_ = true;
    devCode_ = devCode;
    setBusy(false);
}

// Checks the fields locally in order (code, new PIN, confirmation) and stops at the first problem
// without sending anything. The screen turns busy only after all three pass, so these early
// returns have no flag to reset.
QCoro::Task<> ForgotPinScreen::resetPin() {
    if (busy_) co_return;
    QPointer<ForgotPinScreen> self(this);
    const QString otp = code_->text().trimmed();
    const QString pin = newPin_->text().trimmed();
    // Only the length after trimming is tested here: "12345" has 5 characters and is refused,
    // while a six-character entry goes on to the server, which may still answer
    // OTP_INVALID_OR_EXPIRED.
    if (otp.size() != 6) {
        showError(tr2(QStringLiteral("اكتب رمز التحقّق المكوّن من ٦ أرقام."), QStringLiteral("Enter the 6-digit verification code.")));
        co_return;
    }
    if (!isSixDigitCode(pin)) {
        showError(walletPinProblemText(WalletPinProblem::length));
        co_return;
    }
    if (confirm_->text().trimmed() != pin) {
        showError(walletPinProblemText(WalletPinProblem::mismatch));
        co_return;
    }
    showError(QString());
    setBusy(true);
    std::optional<QString> failureCode;
    bool failed = false;
    try {
        auto t = pin_reset_api::reset(client_, otp, pin);
        co_await std::move(t);
    } catch (const PinResetFailure& f) {
        failed = true;
        failureCode = f.serverCode();
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    // On failure the fields keep their contents and the buttons come back, so the user can correct
    // one entry and save again.
    if (failed) {
        setBusy(false);
        if (failureCode == QStringLiteral("WEAK_PIN"))
            showError(walletPinProblemText(WalletPinProblem::weak));
        else if (failureCode == QStringLiteral("OTP_INVALID_OR_EXPIRED"))
            showError(tr2(QStringLiteral("رمز التحقّق غير صحيح أو انتهت مدّته. اطلب رمزًا جديدًا."),
                          QStringLiteral("The verification code is wrong or expired. Ask for a new one.")));
        else
            showError(forgotPinAnyFailureText());
        co_return;
    }
    // Empties both PIN fields before the notice opens, so the new PIN does not stay in them while
    // the user reads it.
    newPin_->clear();
    confirm_->clear();
    // Busy stays set until the page is gone.
    auto notice = forgotPinNotice(
        this, tr2(QStringLiteral("رقمك السرّي الجديد جاهز"), QStringLiteral("Your new PIN is ready")),
        tr2(QStringLiteral("لحمايتك لا يخرج مال من حسابك ٢٤ ساعة. إن لم تكن أنت من غيّر الرقم السرّي، افتح «الأجهزة والجلسات» واضغط «لم أكن أنا»."),
            QStringLiteral("To protect you, no money leaves your account for 24 hours. If it was not you who changed the PIN, open «Devices and sessions» and press «It was not me».")));
    co_await std::move(notice);
    if (!self) co_return;
    // Emitted only after the notice has closed; the handler connected in openForgotPinScreen()
    // then closes the whole page.
    Q_EMIT done();
}

// Returns null when no provider container is found for the context, so callers must check the
// result. Otherwise the overlay is already open when it is returned.
ModalOverlay* openForgotPinScreen(QWidget* context) {
    di::ProviderContainer* container = di::ProviderScope::of(context);
    if (!container) return nullptr;
    auto* screen = new ForgotPinScreen(container->read(dioProvider), container->read(appConfigProvider).env() == AppEnv::dev);
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor(Qt::transparent));
    overlay->setPanel(new ForgotPinPagePanel(screen), 1.0);
    // The overlay is the connection's context object, so Qt drops the connection when the overlay
    // is destroyed and the captured pointer is not used after that.
    QObject::connect(screen, &ForgotPinScreen::done, overlay, [overlay] { overlay->close(true); });
    overlay->open();
    return overlay;
}

// Converts to the device's local time with no zero padding for month and day: 18:05 UTC on 7 March
// 2025 reads "2025/3/7 21:05" on a device at UTC+3.
QString pinResetHoldText(const QDateTime& until) {
    return until.toLocalTime().toString(QStringLiteral("yyyy/M/d HH:mm"));
}

PinResetBanner::PinResetBanner(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("pinResetBanner"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(10);
    AppTextStyle ts;
    ts.size = 13;
    ts.lineHeight = 1.5;
    text_ = new AppText(QString(), ts, this);
    text_->setObjectName(QStringLiteral("pinResetBannerText"));
    text_->setMaxLines(6);
    col->addWidget(text_);
    auto* button = new QPushButton(tr2(QStringLiteral("لم أكن أنا"), QStringLiteral("It was not me")), this);
    button->setObjectName(QStringLiteral("pinResetNotMe"));
    connect(button, &QPushButton::clicked, this, [this] { notMe(); });
    col->addWidget(button, 0, Qt::AlignLeading);
    // Starts hidden and appears only once the provider delivers a hold time.
    hide();
    di::bindTo<di::AsyncValue<std::optional<QDateTime>>>(
        this, container, pinResetStatusProvider, [this](const di::AsyncValue<std::optional<QDateTime>>& v) {
            // There are two levels of "nothing" here: a null pointer means no value is available,
            // while a pointer to an empty optional means the status is known and there is no hold.
            // Both hide the banner, as do an error and a load in progress.
            const std::optional<QDateTime>* until = v.hasError() ? nullptr : v.valueOrNull();
            showHold(until && !v.isLoading() ? *until : std::nullopt);
        });
}

QString PinResetBanner::text() const { return isHidden() ? QString() : text_->text(); }

void PinResetBanner::showHold(const std::optional<QDateTime>& until) {
    if (!until) {
        hide();
        return;
    }
    text_->setText(tr2(QStringLiteral("غُيّر الرقم السرّي لمحفظتك. لحمايتك لا يخرج مال من حسابك حتى "),
                       QStringLiteral("Your wallet PIN was changed. To protect you, no money leaves your account until ")) +
                   pinResetHoldText(*until) +
                   tr2(QStringLiteral(". إن لم تكن أنت، اضغط «لم أكن أنا»."), QStringLiteral(". If it was not you, press «It was not me».")));
    widgets::setShownWithHolder(this, true);
}

// Asks for confirmation first, because agreeing freezes the account. Cancelling changes nothing,
// and a failed request leaves the banner in place so the button can be pressed again.
QCoro::Task<> PinResetBanner::notMe() {
    QPointer<PinResetBanner> self(this);
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("لم أكن أنا"), QStringLiteral("It was not me"));
    o.message = tr2(QStringLiteral("سنجمّد حسابك فورًا فلا يخرج منه شيء، وتراجعه CorvelPay وتتواصل معك. هل تريد ذلك؟"),
                    QStringLiteral("We will freeze your account at once so nothing leaves it, and CorvelPay will review it and "
                                   "contact you. Do you want that?"));
    o.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
    o.confirmLabel = o.title;
    o.confirmColor = QColor::fromRgba(AppTheme::of(this).palette.negative);
    o.accentColor = o.confirmColor;
    auto ask = showAppConfirmDialog(this, o);
    const bool yes = co_await std::move(ask);
    // The answer arrives after a wait, so a yes counts only if the banner still exists; the
    // request below reads container_ from it.
    if (!yes || !self) co_return;
    bool failed = false;
    try {
        auto t = pin_reset_api::notMe(container_->read(dioProvider));
        co_await std::move(t);
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    if (failed) {
        showAppSnack(this, forgotPinAnyFailureText());
        co_return;
    }
    auto notice = forgotPinNotice(this, QString(),
                                  tr2(QStringLiteral("جُمّد حسابك ولا يخرج منه مال. ستراجع CorvelPay الأمر وتتواصل معك."),
                                      QStringLiteral("Your account is frozen and no money leaves it. CorvelPay will review this and contact you.")));
    co_await std::move(notice);
    if (!self) co_return;
    // Done last, after the notice has closed: the notice uses this banner as its context, and
    // showHold() may hide the banner as soon as the status is loaded again.
    container_->invalidate(pinResetStatusProvider);
}

const di::FutureProvider<std::optional<QDateTime>> pinResetStatusProvider{
    "pinResetStatusProvider",
    [](di::Ref& ref) -> QCoro::Task<std::optional<QDateTime>> {
        if (walletUsesMocks(ref.watch(appConfigProvider))) return noPinResetHold();
        return pin_reset_api::holdUntil(ref.watch(dioProvider));
    },
    true};
