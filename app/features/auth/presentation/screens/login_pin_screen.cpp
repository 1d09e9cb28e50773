/*
 * Builds the PIN page and hands a well-formed PIN to the auth controller. The constructor creates
 * the widgets and fills in their texts, then waits for the provider container. Once attach has
 * bound the page to AuthState, each state it receives goes through apply, which stores it and
 * redraws the error line and the button. Edits of the field go straight to refreshButton, so the
 * button depends on both the typed text and the last stored state. Until the container arrives,
 * submit and cancel do nothing.
 */
#include "app/features/auth/presentation/screens/login_pin_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_texts.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

namespace {
// Accepts exactly six ASCII digits after trimming: " 123456 " passes, while "12345" and "1234567"
// fail because the pattern is anchored at both ends. The expression is static, so it is built once
// and not at every keystroke.
bool isSixDigitPin(const QString& text) {
    static const QRegularExpression six(QStringLiteral("^[0-9]{6}$"));
    return six.match(text.trimmed()).hasMatch();
}

// A phone outline with a small lock on it.
class LoginPinPhoneIcon : public QWidget {
public:
    // The size is fixed because paintEvent draws at absolute coordinates that reach 56 on both
    // axes; a smaller widget would cut the lock off.
    explicit LoginPinPhoneIcon(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor gold = QColor::fromRgba(BrandColors::gold);
        p.setPen(QPen(gold, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(16, 6, 28, 50), 6, 6);
        // The short bar near the bottom edge is centred on the outline, which spans x 16 to 44 and
        // so has its middle at 30.
        p.drawLine(QPointF(26, 50), QPointF(34, 50));
        p.setBrush(gold);
        // The lock body starts at x 36, inside the outline's right edge at 44, so it overlaps the
        // phone's lower right corner.
        p.drawRoundedRect(QRectF(36, 36, 20, 16), 3, 3);
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree, counterclockwise from three o'clock,
        // so 180 * 16 is the upper half of the ellipse. It ends at y 35, just above the lock
        // body's top at 36, and forms the shackle.
        p.drawArc(QRectF(40, 27, 12, 16), 0, 180 * 16);
    }
};
}  // namespace

LoginPinScreen::LoginPinScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginPinScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new AuthPageFrame(56, this);
    outer->addWidget(frame);
    QVBoxLayout* col = frame->column();

    AppTextStyle hs;
    hs.size = 24;
    hs.weight = 900;
    heading_ = new AppText(QString(), hs, frame);
    heading_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    heading_->setMaxLines(2);
    AppTextStyle bs;
    bs.size = 14;
    bs.lineHeight = 1.5;
    bs.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    body_ = new AppText(QString(), bs, frame);
    body_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    body_->setMaxLines(5);

    field_ = new DigitsLineEdit(6, frame);
    field_->setObjectName(QStringLiteral("loginPinField"));
    field_->setEchoMode(QLineEdit::Password);
    field_->setAlignment(Qt::AlignCenter);
    field_->setFont(AppTextStyle{24, 800}.font(QStringLiteral("1")));
    field_->setMinimumHeight(56);
    styleAuthInput(field_);
    connect(field_, &QLineEdit::textChanged, this, [this] { refreshButton(); });
    // Enter bypasses the button and its empty action, which is why submit repeats the checks
    // itself.
    connect(field_, &QLineEdit::returnPressed, this, &LoginPinScreen::submit);

    error_ = makeAuthErrorLine(frame);
    error_->setObjectName(QStringLiteral("loginPinError"));
    submit_ = new GoldCtaButton(QString(), {}, false, frame);
    submit_->setObjectName(QStringLiteral("loginPinSubmit"));
    forgot_ = new AuthLinkButton(QString(), [this] { showForgot(); }, frame);
    forgot_->setObjectName(QStringLiteral("loginPinForgot"));
    cancel_ = new AuthLinkButton(QString(), [this] { cancel(); }, frame);
    cancel_->setObjectName(QStringLiteral("loginPinCancel"));
    auto* links = new QHBoxLayout;
    links->addWidget(forgot_);
    links->addStretch(1);
    links->addWidget(cancel_);

    col->addWidget(new LoginPinPhoneIcon(frame), 0, Qt::AlignHCenter);
    col->addSpacing(16);
    col->addWidget(heading_);
    col->addSpacing(10);
    col->addWidget(body_);
    col->addSpacing(24);
    col->addWidget(field_);
    col->addWidget(error_);
    col->addSpacing(20);
    col->addWidget(submit_);
    col->addSpacing(12);
    col->addLayout(links);
    col->addStretch(1);

    // The texts come first, then the button state; with an empty field the button starts without
    // an action.
    retranslate();
    refreshButton();
    // The error line holds translated text, so after a language change the stored state is applied
    // again to look the message up anew. What the user has typed stays in the field.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] {
        retranslate();
        apply(state_);
    });
    // Focus is requested from the event loop, after the constructor has returned. With field_ as
    // the context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field_, [f = field_] { f->setFocus(); });
    // This stays last: attach leads to apply, which writes to error_, submit_ and field_, and
    // those must exist by then.
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) { attach(c); });
}

void LoginPinScreen::attach(di::ProviderContainer& container) {
    container_ = &container;
    di::bindTo<AuthState>(this, container, authControllerProvider, [this](const AuthState& s) { apply(s); });
}

void LoginPinScreen::retranslate() {
    heading_->setText(tr2(QStringLiteral("هذا هاتف جديد"), QStringLiteral("This is a new phone")));
    body_->setText(tr2(QStringLiteral("لحماية حسابك، اكتب رمز محفظتك السرّي المكوّن من ٦ أرقام. يُطلب مرّة واحدة على كلّ هاتف جديد."),
                       QStringLiteral("To protect your account, enter your 6-digit wallet PIN. It is asked once on each new phone.")));
    field_->setPlaceholderText(tr2(QStringLiteral("الرمز السرّي"), QStringLiteral("PIN")));
    submit_->setText(tr2(QStringLiteral("دخول"), QStringLiteral("Sign in")));
    forgot_->setLabel(tr2(QStringLiteral("نسيت الرمز؟"), QStringLiteral("Forgot your PIN?")));
    cancel_->setLabel(tr2(QStringLiteral("تعديل رقم الهاتف"), QStringLiteral("Change phone number")));
}

// Stores the state before refreshing, since refreshButton and submit read state_ and not the
// argument. The language handler passes state_ itself, which makes the assignment a harmless
// self-assignment.
void LoginPinScreen::apply(const AuthState& state) {
    state_ = state;
    setAuthErrorLine(error_, state.errorKey ? authErrorText(AuthErrorPage::loginPin, *state.errorKey) : std::nullopt);
    refreshButton();
}

// Gives the button an action only when no request runs and the text is a complete PIN. After five
// digits the action is empty, the sixth sets it, and deleting one clears it again. It must run
// whenever either input changes, hence the calls from both apply and textChanged.
void LoginPinScreen::refreshButton() {
    submit_->setLoading(state_.isSubmitting);
    if (!state_.isSubmitting && isSixDigitPin(field_->text())) submit_->setAction([this] { submit(); });
    else submit_->setAction({});
}

// Does nothing before the container is attached, during a running request or for an incomplete
// PIN. The outcome is not handled here; it comes back as a new AuthState through apply.
void LoginPinScreen::submit() {
    if (!container_ || state_.isSubmitting) return;
    const QString pin = field_->text().trimmed();
    if (!isSixDigitPin(pin)) return;
    auto controller = container_->read(authControllerProvider.notifier);
    startAuthStep(controller->submitLoginPin(pin));
}

// Only informs the user: nothing is connected to the confirmation, and neither the PIN field nor
// the auth state is touched.
void LoginPinScreen::showForgot() {
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("نسيت الرمز؟"), QStringLiteral("Forgot your PIN?"));
    o.message = tr2(QStringLiteral("افتح CorvelPay على هاتفك الذي تستعمله عادة وغيّر الرمز من المحفظة. إن لم يكن معك، تواصل مع "
                                   "دعم CorvelPay."),
                    QStringLiteral("Open Corvel Pay on the phone you usually use and change your PIN from the wallet. "
                                   "If you don't have it with you, contact Corvel Pay support."));
    o.confirmLabel = tr2(QStringLiteral("حسنًا"), QStringLiteral("OK"));
    o.confirmColor = QColor::fromRgba(BrandColors::gold);
    o.accentColor = QColor::fromRgba(BrandColors::gold);
    ModalOverlay* overlay = openAppConfirmDialog(this, o);
    overlay->setObjectName(QStringLiteral("loginPinForgotDialog"));
    // One button only: the dialog closes with OK.
    if (auto* cancelButton = overlay->findChild<QWidget*>(QStringLiteral("appConfirmCancel"))) cancelButton->hide();
}

// Drops the pending sign-in through the controller and does no navigation of its own, unlike
// OtpScreen::changeNumber, which also sends the router to a form.
void LoginPinScreen::cancel() {
    if (!container_) return;
    container_->read(authControllerProvider.notifier)->cancelOtp();
}
