/*
 * Runs the code entry page: it verifies the typed code, requests a new one at most once per
 * countdown and leads back to the phone form. AuthState arrives through attach and apply, while
 * the countdown, the resend flag and the local error belong to the page and are merged with that
 * state in refreshError and refreshButtons. Any change to one of these values has to be followed
 * by the matching refresh call, because nothing redraws by itself. Requests are started as
 * coroutines, and their results come back as new states.
 */
#include "app/features/auth/presentation/screens/otp_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/phone/phone_normalizer.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_texts.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

namespace {
// Tapping the box fills the code in; it is never submitted for the user.
class OtpDevCodeBox : public AppCard {
public:
    // The options are built by a lambda called on the spot, because the base class needs them
    // before this constructor's body could run. Capturing by reference is fine here, as the lambda
    // does not outlive the call.
    OtpDevCodeBox(QWidget* content, std::function<void()> onTap, QWidget* parent)
        : AppCard(content,
                  [&] {
                      AppCardOptions o;
                      o.padding = QMargins(14, 10, 14, 10);
                      o.borderColor = withOpacity(BrandColors::gold, 0.6);
                      o.onTap = std::move(onTap);
                      return o;
                  }(),
                  parent) {}
};
}  // namespace

OtpScreen::OtpScreen(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("otpScreen"));
    // One timeout per second, so countdown_ can be read directly as seconds. The timer is not
    // started here; resend does that.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &OtpScreen::tick);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new AuthPageFrame(56, this);
    outer->addWidget(frame);
    // Back leads where "Change phone number" does: the pending code is dropped first.
    frame->setStartCornerWidget(new AuthBackButton([this] { changeNumber(); }));
    QVBoxLayout* col = frame->column();

    AppTextStyle hs;
    hs.size = 24;
    hs.weight = 900;
    heading_ = new AppText(QString(), hs, frame);
    heading_->setMaxLines(2);
    AppTextStyle ss;
    ss.size = 13;
    ss.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    sentTo_ = new AppText(QString(), ss, frame);
    sentNumber_ = new QLabel(frame);
    sentNumber_->setObjectName(QStringLiteral("otpSentNumber"));
    // On the page's reading side; the number itself reads left to right (isolated below).
    sentNumber_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    sentNumber_->setFont(AppTextStyle{15, 700}.withTabularFigures().font(QStringLiteral("1")));
    sentNumber_->setStyleSheet(QStringLiteral("color: #F4F1EA;"));

    field_ = new DigitsLineEdit(6, frame);
    field_->setObjectName(QStringLiteral("otpField"));
    field_->setAlignment(Qt::AlignCenter);
    field_->setPlaceholderText(QStringLiteral("••••••"));
    // The caption nearest above is the number the code went to, not this field's name.
    field_->setAccessibleName(tr2(QStringLiteral("رمز التحقق"), QStringLiteral("Verification code")));
    // The page asks for the code: the keyboard starts there, not on the way back above it.
    field_->setProperty("takesKeyboardFirst", true);
    field_->setFont(AppTextStyle{24, 800}.font(QStringLiteral("1")));
    field_->setMinimumHeight(56);
    styleAuthInput(field_);
    connect(field_, &QLineEdit::returnPressed, this, &OtpScreen::verify);
    // Typing after a failure hides the message. With no error showing, the handler returns early
    // and leaves errorEdited_ alone. Otherwise it drops the local error and sets the flag, which
    // makes refreshError ignore the key still held in state_.
    connect(field_, &QLineEdit::textChanged, this, [this] {
        if (!localError_ && !state_.errorKey) return;
        localError_.reset();
        errorEdited_ = true;
        refreshError();
    });

    error_ = makeAuthErrorLine(frame);
    error_->setObjectName(QStringLiteral("otpError"));

    auto* devContent = new QWidget;
    auto* devRow = new QVBoxLayout(devContent);
    devRow->setContentsMargins(0, 0, 0, 0);
    devRow->setSpacing(4);
    AppTextStyle ds;
    ds.size = 12;
    ds.weight = 600;
    ds.color = QColor::fromRgba(BrandColors::gold);
    devLabel_ = new AppText(QString(), ds, devContent);
    devCode_ = new QLabel(devContent);
    devCode_->setObjectName(QStringLiteral("otpDevCode"));
    devCode_->setLayoutDirection(Qt::LeftToRight);
    devCode_->setAlignment(Qt::AlignCenter);
    devCode_->setFont(AppTextStyle{20, 800}.withLetterSpacing(6).font(QStringLiteral("1")));
    devCode_->setStyleSheet(QStringLiteral("color: #F4F1EA;"));
    devRow->addWidget(devLabel_);
    devRow->addWidget(devCode_);
    // Hidden below until apply finds both the development environment and an echoed code.
    devBox_ = new OtpDevCodeBox(devContent, [this] { fillDevCode(); }, frame);
    devBox_->setObjectName(QStringLiteral("otpDevHelper"));
    devBox_->setAccessibleName(devLabel_->text());
    devBox_->hide();

    verify_ = new GoldCtaButton(QString(), {}, false, frame);
    verify_->setObjectName(QStringLiteral("otpVerify"));

    auto* links = new QHBoxLayout;
    resendLink_ = new AuthLinkButton(QString(), {}, frame);
    resendLink_->setObjectName(QStringLiteral("otpResend"));
    AppTextStyle cs;
    cs.size = 13;
    cs.color = QColor::fromRgba(AppPalette::dark().textMuted);
    countdownText_ = new AppText(QString(), cs, frame);
    countdownText_->setObjectName(QStringLiteral("otpResendCountdown"));
    countdownText_->hide();
    changeLink_ = new AuthLinkButton(QString(), [this] { changeNumber(); }, frame);
    changeLink_->setObjectName(QStringLiteral("otpChangePhone"));
    // The resend link and the countdown sit side by side in the row, but refreshButtons shows
    // exactly one of them at a time.
    links->addWidget(resendLink_);
    links->addWidget(countdownText_);
    links->addStretch(1);
    links->addWidget(changeLink_);

    col->addWidget(heading_);
    col->addSpacing(10);
    col->addWidget(sentTo_);
    col->addWidget(sentNumber_);
    col->addSpacing(24);
    col->addWidget(field_);
    col->addWidget(error_);
    col->addSpacing(14);
    col->addWidget(devBox_);
    col->addSpacing(20);
    col->addWidget(verify_);
    col->addSpacing(12);
    col->addLayout(links);
    col->addStretch(1);

    retranslate();
    // Applying the stored state again renews the translated error and countdown and places the
    // number for the current layout direction. The error key is unchanged by this, so a message
    // the user has already edited away stays hidden.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] {
        retranslate();
        apply(state_);
    });
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) { attach(c); });
}

void OtpScreen::attach(di::ProviderContainer& container) {
    container_ = &container;
    // Only the development environment shows the code a backend echoed.
    showDevBox_ = container.read(appConfigProvider).env() == AppEnv::dev;
    // Binding comes after showDevBox_ is set, because apply reads that flag to decide whether the
    // code box is visible.
    di::bindTo<AuthState>(this, container, authControllerProvider, [this](const AuthState& s) { apply(s); });
}

void OtpScreen::retranslate() {
    heading_->setText(tr2(QStringLiteral("أدخل رمز التحقق"), QStringLiteral("Enter the verification code")));
    sentTo_->setText(tr2(QStringLiteral("تم إرسال رمز إلى"), QStringLiteral("Code sent to")));
    devLabel_->setText(
        tr2(QStringLiteral("كود الدخول · اضغط ليُكتب وحده"), QStringLiteral("Your sign-in code · tap to fill it in")));
    // The box's accessible name copies the label, so the two have to change together when the
    // language does.
    devBox_->setAccessibleName(devLabel_->text());
    verify_->setText(tr2(QStringLiteral("تأكيد"), QStringLiteral("Verify")));
    resendLink_->setLabel(tr2(QStringLiteral("إعادة إرسال الرمز"), QStringLiteral("Resend code")));
    changeLink_->setLabel(tr2(QStringLiteral("تعديل رقم الهاتف"), QStringLiteral("Change phone number")));
}

// Takes in a new state. The comparison with the old error key has to happen before state_ is
// overwritten, otherwise the two would always be equal and errorEdited_ would never be reset.
void OtpScreen::apply(const AuthState& state) {
    // A new failure shows again even after edits of the code.
    if (state.errorKey != state_.errorKey) errorEdited_ = false;
    state_ = state;
    // A leading 0 is the trunk prefix: it is not shown after the country's dial prefix.
    // Read left to right, yet on the page's reading side under its caption (a label alone
    // would align the number by its own first letter, at the far left of an Arabic page).
    sentNumber_->setText(bidi::onReadingSide(bidi::ltr(state.pendingCountry
                                                           ? PhoneNormalizer::display(state.pendingPhone.value_or(QString()), *state.pendingCountry)
                                                           : state.pendingPhone.value_or(QString())),
                                             sentNumber_->layoutDirection()));
    // Both conditions are needed: outside the development environment the code stays hidden even
    // when the state carries one.
    const bool dev = showDevBox_ && state.devOtp.has_value();
    devBox_->setVisible(dev);
    // Splitting on an empty separator yields the single characters plus empty parts at both ends,
    // which are skipped; "123456" becomes "1 2 3 4 5 6". This is for display only, as fillDevCode
    // uses the unspaced value.
    if (dev) devCode_->setText(state.devOtp->split(QString(), Qt::SkipEmptyParts).join(QLatin1Char(' ')));
    refreshError();
    refreshButtons();
}

// Picks one message by priority. A local error wins, then an edit since the last failure hides the
// state's key, and only otherwise is that key shown. For example, with a key in state_ and no
// local error, the line is filled until the first edit and then cleared.
void OtpScreen::refreshError() {
    const std::optional<QString> key = localError_ ? localError_ : errorEdited_ ? std::nullopt : state_.errorKey;
    setAuthErrorLine(error_, key ? authErrorText(AuthErrorPage::otp, *key) : std::nullopt);
}

void OtpScreen::refreshButtons() {
    const bool submitting = state_.isSubmitting;
    // A resend also sets isSubmitting, so without the resending_ test the Verify button would show
    // the spinner for a request it did not start.
    verify_->setLoading(submitting && !resending_);
    if (submitting) verify_->setAction({});
    else verify_->setAction([this] { verify(); });
    // While counting, the text takes the link's place; at 0 the link returns. Its action is still
    // withheld if a request is running at that moment.
    const bool counting = countdown_ > 0;
    resendLink_->setVisible(!counting);
    countdownText_->setVisible(counting);
    if (counting)
        countdownText_->setText(tr2(QStringLiteral("إعادة الإرسال خلال ") + QString::number(countdown_) + QStringLiteral(" ثانية"),
                                    QStringLiteral("Resend code in ") + QString::number(countdown_) + QStringLiteral("s")));
    if (submitting) resendLink_->setAction({});
    else resendLink_->setAction([this] { resend(); });
}

// Sends the trimmed code. Only an empty one is stopped here, with a local error; the length is not
// checked before the controller is called.
void OtpScreen::verify() {
    if (!container_ || state_.isSubmitting) return;
    const QString code = field_->text().trimmed();
    if (code.isEmpty()) {
        localError_ = QStringLiteral("invalid_otp");
        refreshError();
        return;
    }
    // The old local error is cleared before the request, since it would otherwise take priority
    // over whatever key the controller reports.
    if (localError_) {
        localError_.reset();
        refreshError();
    }
    auto controller = container_->read(authControllerProvider.notifier);
    startAuthStep(controller->verifyOtp(code));
}

// Copies the echoed code into the field and puts the cursor at its end. The user still has to
// press Verify or Enter.
void OtpScreen::fillDevCode() {
    if (!state_.devOtp) return;
    field_->setText(*state_.devOtp);
    field_->setCursorPosition(field_->text().size());
    // QLineEdit emits textChanged only when the text differs, so the local error is also cleared
    // here and not left to that handler alone.
    localError_.reset();
    refreshError();
}

// Starts a new request only when no countdown, resend or other submission is in progress and the
// pending number and country are known. The countdown begins with the request and not with its
// answer, so it keeps running if the request fails.
void OtpScreen::resend() {
    if (!container_ || countdown_ != 0 || resending_ || state_.isSubmitting) return;
    if (!state_.pendingPhone || !state_.pendingCountry) return;
    // Restarting the timer gives the first tick a full second: 30 is shown at once, 29 one second
    // later, and the link returns after 30 ticks.
    timer_->stop();
    countdown_ = kResendSeconds;
    resending_ = true;
    timer_->start();
    refreshButtons();
    // A QCoro task starts running as soon as it is called, up to its first suspension. The flag
    // and countdown are therefore set beforehand, so a state published early in the request
    // already finds resending_ true.
    auto task = resendTask(QPointer<OtpScreen>(this), container_, *state_.pendingCountry, *state_.pendingPhone);
    startAuthStep(std::move(task));
}

// Static, with its arguments taken by value, because the page may be destroyed while the request
// is pending. The coroutine then keeps its own copies of country and phone and reaches the page
// only through the QPointer.
QCoro::Task<> OtpScreen::resendTask(QPointer<OtpScreen> self, di::ProviderContainer* container, CountryCode country,
                                    QString phone) {
    auto controller = container->read(authControllerProvider.notifier);
    auto task = controller->requestOtp(country, phone);
    co_await std::move(task);
    // The QPointer is null if the page was destroyed during the wait; touching its members would
    // then be invalid.
    if (!self) co_return;
    self->resending_ = false;
    // States that arrived during the wait were drawn with resending_ still true, so the buttons
    // are refreshed once more after the flag is cleared.
    self->refreshButtons();
}

// Clamps at 0 and stops the timer there, so the page has no further wakeups until the next resend.
void OtpScreen::tick() {
    countdown_ = std::max(0, countdown_ - 1);
    if (countdown_ == 0) timer_->stop();
    refreshButtons();
}

void OtpScreen::changeNumber() {
    if (!container_) return;
    // The mode is read before cancelOtp, because cancelling may publish a state that replaces
    // state_ and with it the pending mode that decides between the two forms.
    const bool wasRegister = state_.pendingMode == AuthMode::register_;
    container_->read(authControllerProvider.notifier)->cancelOtp();
    container_->read(goRouterProvider)->go(wasRegister ? QStringLiteral("/register") : QStringLiteral("/login"));
}
