/*
 * Builds one form that serves both sign-in and sign-up, with mode_ choosing the texts, the extra
 * name field and the controller call. Input is checked on the page first, and a problem is kept as
 * a local error key; only valid input starts a request. Results come back as AuthState through
 * attach and apply, and refreshError shows the local key before the state's. Errors are stored as
 * keys and not as text, so they can be translated again when the language changes.
 */
#include "app/features/auth/presentation/screens/phone_form_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/phone/phone_validator.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_texts.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

namespace {
// Returns an error key, or nullopt when the number is acceptable. Any country other than sa is
// checked by the Egyptian rules, so a further country would need its own branch here.
std::optional<QString> phoneFormValidate(CountryCode country, const QString& phone) {
    return country == CountryCode::sa ? PhoneValidator::validateSaudiLocal(phone)
                                      : PhoneValidator::validateEgyptianLocal(phone);
}
}  // namespace

// Creates the widgets, lays them out, then sets the texts and the first state before waiting for
// the container. The name widgets exist only in register mode, and code that touches them has to
// check the mode first.
PhoneFormScreen::PhoneFormScreen(Mode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    const bool reg = mode == Mode::register_;
    setObjectName(reg ? QStringLiteral("registerScreen") : QStringLiteral("loginScreen"));
    // Prefix for the object names, so the two forms stay distinguishable: the phone field is
    // "loginPhoneField" on one and "registerPhoneField" on the other.
    const QString key = reg ? QStringLiteral("register") : QStringLiteral("login");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new AuthPageFrame(32, this);
    outer->addWidget(frame);
    frame->setStartCornerWidget(new AuthBackButton([this] { go(QStringLiteral("/auth-entry")); }));
    QVBoxLayout* col = frame->column();

    AppTextStyle ts;
    ts.size = 24;
    ts.weight = 900;
    title_ = new AppText(QString(), ts, frame);
    title_->setMaxLines(2);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    AppTextStyle ss;
    ss.size = 13;
    ss.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    subtitle_ = new AppText(QString(), ss, frame);
    subtitle_->setMaxLines(3);
    subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    countryCaption_ = makeAuthCaption(frame);
    // The selector reports a choice to selectCountry, which passes it on to the phone field and
    // the hint.
    countries_ = new CountrySelector([this](CountryCode c) { selectCountry(c); }, frame);
    phoneCaption_ = makeAuthCaption(frame);
    phone_ = new PhoneField(frame);
    phone_->setObjectName(key + QStringLiteral("PhoneField"));
    connect(phone_->editor(), &QLineEdit::returnPressed, this, &PhoneFormScreen::submit);
    // The page asks for the number: the keyboard starts there, not on the way back above it.
    phone_->editor()->setProperty("takesKeyboardFirst", true);
    if (reg) {
        nameCaption_ = makeAuthCaption(frame);
        name_ = new AppTextField(QString(), frame);
        name_->setObjectName(QStringLiteral("registerNameField"));
        connect(name_->editor(), &QLineEdit::returnPressed, this, &PhoneFormScreen::submit);
    }
    error_ = makeAuthErrorLine(frame);
    error_->setObjectName(key + QStringLiteral("Error"));
    submit_ = new GoldCtaButton(QString(), {}, false, frame);
    submit_->setObjectName(key + QStringLiteral("Submit"));
    otherPrompt_ = new AppText(QString(), ss, frame);
    // The link leads to the opposite form. reg is captured by value because it is a local of the
    // constructor and is gone by the time of a click.
    otherLink_ = new AuthLinkButton(QString(), [this, reg] { go(reg ? QStringLiteral("/login") : QStringLiteral("/register")); },
                                    frame);
    otherLink_->setObjectName(key + QStringLiteral("OtherForm"));

    col->addSpacing(24);
    col->addWidget(new WindowBrandMark(AppWindow::main, 72, frame), 0, Qt::AlignHCenter);
    col->addSpacing(16);
    col->addWidget(title_);
    col->addSpacing(6);
    col->addWidget(subtitle_);
    col->addSpacing(12);
    col->addWidget(countryCaption_);
    col->addWidget(countries_);
    col->addWidget(phoneCaption_);
    col->addWidget(phone_);
    if (reg) {
        col->addWidget(nameCaption_);
        col->addWidget(name_);
    }
    col->addWidget(error_);
    col->addSpacing(22);
    col->addWidget(submit_);
    col->addSpacing(14);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(otherPrompt_);
    row->addWidget(otherLink_);
    row->addStretch(1);
    col->addLayout(row);
    col->addStretch(1);

    retranslate();
    // Applying the default state gives the button its action at once. A press before the container
    // is attached still sends nothing, as submit checks container_.
    apply(state_);
    // Only the error line needs refreshing besides the texts, since nothing else that apply sets
    // depends on the language.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] {
        retranslate();
        refreshError();
    });
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) { attach(c); });
}

void PhoneFormScreen::attach(di::ProviderContainer& container) {
    container_ = &container;
    di::bindTo<AuthState>(this, container, authControllerProvider, [this](const AuthState& s) { apply(s); });
}

// Sets every translated text for the current mode. It runs from the constructor and again on each
// language change, so it must not depend on the container.
void PhoneFormScreen::retranslate() {
    const bool reg = mode_ == Mode::register_;
    title_->setText(reg ? tr2(QStringLiteral("إنشاء حساب جديد"), QStringLiteral("Create a new account"))
                        : tr2(QStringLiteral("تسجيل الدخول"), QStringLiteral("Sign in")));
    subtitle_->setText(reg ? tr2(QStringLiteral("أنشئ حسابك للوصول إلى محفظتك ومدفوعاتك"),
                                 QStringLiteral("Set up your account to access your wallet and payments"))
                           : tr2(QStringLiteral("أدخل رقم هاتفك للمتابعة"), QStringLiteral("Enter your phone number to continue")));
    countryCaption_->setText(tr2(QStringLiteral("الدولة"), QStringLiteral("Country")));
    phoneCaption_->setText(tr2(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone number")));
    countries_->retranslate();
    // The hint follows the country and not the language; setting it here gives the field its first
    // hint, before selectCountry has ever run.
    phone_->setHint(country_ == CountryCode::sa ? QStringLiteral("5XXXXXXXX") : QStringLiteral("1XXXXXXXXX"));
    // In login mode nameCaption_ and name_ are null, so this block must stay behind the mode
    // check.
    if (reg) {
        nameCaption_->setText(tr2(QStringLiteral("الاسم الكامل"), QStringLiteral("Full name")));
        name_->editor()->setHint(tr2(QStringLiteral("كما يظهر في الهوية الرسمية"), QStringLiteral("As shown on your official ID")));
    }
    submit_->setText(reg ? tr2(QStringLiteral("متابعة"), QStringLiteral("Continue"))
                         : tr2(QStringLiteral("إرسال رمز التحقق"), QStringLiteral("Send verification code")));
    otherPrompt_->setText(reg ? tr2(QStringLiteral("لديك حساب؟"), QStringLiteral("Already have an account?"))
                              : tr2(QStringLiteral("ليس لديك حساب؟"), QStringLiteral("Don't have an account?")));
    otherLink_->setLabel(reg ? tr2(QStringLiteral("تسجيل الدخول"), QStringLiteral("Log in"))
                            : tr2(QStringLiteral("سجّل الآن"), QStringLiteral("Register now")));
    // The label's width differs between languages, so the layout is told to ask for the link's
    // size again.
    otherLink_->updateGeometry();
}

// Keeps the state for submit and refreshError, then updates the button. A local error is left in
// place here; only submit replaces or clears it.
void PhoneFormScreen::apply(const AuthState& state) {
    state_ = state;
    submit_->setLoading(state.isSubmitting);
    // No action while a request runs, so a second press sends nothing.
    if (state.isSubmitting) submit_->setAction({});
    else submit_->setAction([this] { submit(); });
    refreshError();
}

// The mode also selects the error page, so the same key can have a different message on each form.
void PhoneFormScreen::refreshError() {
    const std::optional<QString> key = localError_ ? localError_ : state_.errorKey;
    const AuthErrorPage page = mode_ == Mode::register_ ? AuthErrorPage::register_ : AuthErrorPage::login;
    setAuthErrorLine(error_, key ? authErrorText(page, *key) : std::nullopt);
}

// Keeps four things in step: country_, the highlighted choice, the phone field and its hint.
// Changing country_ alone would validate the number by one country's rules while the page shows
// another.
void PhoneFormScreen::selectCountry(CountryCode country) {
    country_ = country;
    countries_->setSelected(country);
    phone_->setCountry(country);
    phone_->setHint(country == CountryCode::sa ? QStringLiteral("5XXXXXXXX") : QStringLiteral("1XXXXXXXXX"));
}

// Validates and then requests a code. Enter in a field calls this directly, without passing the
// button, so the running request has to be checked here as well.
void PhoneFormScreen::submit() {
    if (!container_ || state_.isSubmitting) return;
    const QString phone = phone_->editor()->text().trimmed();
    std::optional<QString> problem;
    QString name;
    if (mode_ == Mode::register_) {
        name = name_->editor()->text().trimmed();
        // The name is checked first and the phone only if the name is present, so one problem is
        // reported at a time: with both fields empty, the user sees the name error.
        if (name.isEmpty()) problem = QStringLiteral("name_required");
    }
    if (!problem) problem = phoneFormValidate(country_, phone);
    if (problem) {
        localError_ = problem;
        refreshError();
        return;
    }
    // Clears the earlier local error once the input is valid; left in place, it would hide any key
    // the controller reports for this request.
    if (localError_) {
        localError_.reset();
        refreshError();
    }
    auto controller = container_->read(authControllerProvider.notifier);
    if (mode_ == Mode::register_) {
        // Sign-up sends the name along with the number in a draft, and the account type is always
        // individual from this form. Sign-in needs only the country and the number.
        RegistrationDraft draft;
        draft.fullName = name;
        draft.userType = UserType::individual;
        draft.phone = phone;
        draft.country = country_;
        startAuthStep(controller->requestRegistrationOtp(draft));
    } else {
        startAuthStep(controller->requestOtp(country_, phone));
    }
}

// Does nothing until the container is attached, because the router is obtained from it.
void PhoneFormScreen::go(const QString& location) {
    if (container_) container_->read(goRouterProvider)->go(location);
}
