/*
 * Drives e-mail verification from a prompt card to a two-step sheet that first takes an address
 * and then a six-digit code. The card opens the sheet, whose request() and verify() check the
 * input locally and then start a coroutine that calls the account actions controller. The
 * coroutines return through onRequested(), fail() or a success message followed by close(). The
 * state is held in target_, verifying_, busy_ and error_, and refresh() turns it into what the
 * widgets show, so state is changed first and refresh() called afterwards.
 */
#include "app/features/profile/account/presentation/account_email_verification.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/profile/account/presentation/account_actions_controller.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"

// Checks the shape only, using the first "@" and the last dot. With "@" at index 1, a dot at 3 and
// a size of 5, the tests are 1 > 0, 3 > 2 and 3 < 4, so the text passes. With the dot at 2,
// directly after the "@", 2 > 2 fails. A missing "@" gives -1 and fails the first test, and so
// does empty text.
bool accountLooksLikeEmail(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    return at > 0 && dot > at + 1 && dot < address.size() - 1;
}

// Each of the two digit blocks is contiguous, so the offset from its zero is the digit's value:
// U+0663 is 0x0660 + 3 and becomes "3". verify() needs this because its pattern accepts only ASCII
// digits.
QString accountNormalizeDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
    }
    return out;
}

// Looks the code up in a small table and falls back to a general message when no row matches. The
// fallback also serves "email_verification_failed", which the coroutines below use for unexpected
// exceptions and which has no row. A new error code needs a row here to get its own text.
QString accountEmailErrorMessage(const QString& code) {
    struct Row {
        const char* code;
        const char* en;
        const char* ar;
    };
    static const Row rows[] = {
        {"email_invalid", "Enter a valid email address", "أدخل بريدًا إلكترونيًا صحيحًا"},
        {"email_code_invalid", "Enter a 6-digit code", "أدخل رمزًا مكونًا من ٦ أرقام"},
        {"email_in_use", "This email is linked to another account", "هذا البريد مرتبط بحساب آخر"},
        {"email_verification_not_found", "There is no active verification request. Send a new code.",
         "لا يوجد طلب تحقق نشط. أرسل رمزًا جديدًا."},
        {"email_verification_invalid", "The code is incorrect", "الرمز غير صحيح"},
        {"email_verification_expired", "The code has expired. Send a new one.", "انتهت صلاحية الرمز. أرسل رمزًا جديدًا."},
        {"email_verification_locked", "Too many attempts. Send a new code later.", "محاولات كثيرة. أرسل رمزًا جديدًا لاحقًا."},
        {"email_verification_cooldown", "Wait a little before sending another code", "انتظر قليلًا قبل إعادة إرسال الرمز"},
        {"email_delivery_unavailable", "The message could not be sent now. Try again later.", "تعذر إرسال الرسالة الآن. حاول لاحقًا."},
        {"email_verification_unavailable", "Email verification is unavailable now", "توثيق البريد غير متاح الآن"},
        {"profile_network_error", "Connection failed. Check your internet and try again.", "تعذّر الاتصال. تحقّق من الإنترنت وحاول مجدداً."},
    };
    // The table stores English before Arabic, while tr2 is given Arabic first, so the two are
    // swapped here.
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    return tr2(QStringLiteral("تعذر توثيق البريد. حاول مرة أخرى."), QStringLiteral("Email could not be verified. Try again."));
}

bool AccountEmailPromptCard::appliesTo(const AccountProfile& p) { return p.emailVerificationAvailable && !p.emailVerified; }

// Builds its content once from the copied profile. Nothing here rebuilds the card, so a changed
// profile needs a new one.
AccountEmailPromptCard::AccountEmailPromptCard(di::ProviderContainer& container, AccountProfile profile, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)) {
    setObjectName(QStringLiteral("accountEmailPrompt"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The card collapses to zero height and gets no children, so a page can add it unconditionally
    // without leaving a gap.
    if (!appliesTo(profile_)) {
        setFixedHeight(0);
        return;
    }
    // An address that is present but empty counts as not pending, the same test the sheet uses to
    // pick its first step.
    const bool pending = profile_.pendingEmail && !profile_.pendingEmail->isEmpty();
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(u"alternate_email"), 24, QColor(0xD4, 0xB0, 0x74), body), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(6);
    AppTextStyle ts;
    ts.size = 15;
    ts.weight = 800;
    col->addWidget(new AppText(pending ? tr2(QStringLiteral("أكمل توثيق بريدك الإلكتروني"), QStringLiteral("Finish verifying your email"))
                                       : tr2(QStringLiteral("أضف بريدك الإلكتروني"), QStringLiteral("Add your email")),
                               ts, body));
    AppTextStyle bs;
    bs.size = 12.5;
    bs.lineHeight = 1.4;
    auto* text = new AppText(pending ? tr2(QStringLiteral("أدخل الرمز المرسل إلى بريدك. يمكنك المتابعة لاحقًا."),
                                           QStringLiteral("Enter the code sent to your email. You can continue later."))
                                     : tr2(QStringLiteral("البريد اختياري ولن يمنعك من استخدام التطبيق. أضفه كوسيلة تواصل موثقة لحسابك."),
                                           QStringLiteral("Email is optional and will not prevent you from using the app. Add it as a "
                                                          "verified contact method for your account.")),
                             bs, body);
    text->setFallbackColor(AppText::ColorRole::textSecondary);
    text->setMaxLines(4);
    // The card does not pass widths down to heights: room for the text at a narrow width.
    text->setMinimumHeight(text->heightForWidth(280));
    col->addWidget(text);
    AppTextStyle as;
    as.size = 13.5;
    as.weight = 800;
    as.color = QColor(0xD4, 0xB0, 0x74);
    auto* action = new AppLinkButton(pending ? tr2(QStringLiteral("توثيق البريد"), QStringLiteral("Verify email"))
                                             : tr2(QStringLiteral("إضافة البريد"), QStringLiteral("Add email")),
                                     as, body);
    action->setObjectName(QStringLiteral("accountEmailPromptAction"));
    // The click handler runs long after this constructor returns, so it keeps a pointer to the
    // container, which must outlive the card. With the card as the connection's context, the
    // handler is dropped when the card is destroyed.
    di::ProviderContainer* c = &container;
    connect(action, &AppLinkButton::clicked, this, [this, c] {
        // A QCoro task starts running at once and carries on after its Task object is gone, so the
        // local can be discarded here.
        auto t = showAccountEmailVerificationSheet(this, *c, profile_);
        Q_UNUSED(t);
    });
    col->addWidget(action, 0, Qt::AlignLeading);
    row->addLayout(col, 1);
    AppCardOptions o;
    o.radius = 18;
    o.borderColor = QColor(0xD4, 0xB0, 0x74, 90);
    outer->addWidget(new AppCard(body, o, this));
}

// Creates the widgets with empty titles and button text, then lets refresh() fill them in. The
// sheet pointer is kept in a QPointer, so it reads null once the overlay has been deleted.
AccountEmailVerificationSheet::AccountEmailVerificationSheet(di::ProviderContainer& container, const AccountProfile& profile,
                                                             ModalOverlay* sheet)
    : QWidget(nullptr), container_(&container), sheet_(sheet) {
    setObjectName(QStringLiteral("accountEmailVerificationSheet"));
    // A pending address wins over the profile's current one. With a non-empty pending address the
    // sheet opens at the code step; with only a current address it opens at the address step with
    // the field prefilled; with neither, the field starts empty.
    target_ = profile.pendingEmail ? *profile.pendingEmail : profile.email.value_or(QString());
    verifying_ = profile.pendingEmail && !profile.pendingEmail->isEmpty();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);
    title_ = accountSheetTitle(QString(), this);
    explanation_ = accountSheetBody(QString(), this);
    col->addWidget(title_);
    col->addWidget(explanation_);
    col->addSpacing(4);

    steps_ = new QStackedWidget(this);
    email_ = new AccountSheetField(QStringLiteral("emailVerificationEmailField"), tr2(QStringLiteral("البريد الإلكتروني"), QStringLiteral("Email address")),
                                   QString(), 254, true, steps_);
    email_->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    email_->setText(target_);
    auto* codeStep = new QWidget(steps_);
    auto* codeCol = new QVBoxLayout(codeStep);
    codeCol->setContentsMargins(0, 0, 0, 0);
    codeCol->setSpacing(8);
    AppTextStyle ps;
    ps.size = 14;
    ps.weight = 700;
    ps.color = QColor(0xD4, 0xB0, 0x74);
    pending_ = new AppText(QString(), ps, codeStep);
    pending_->setObjectName(QStringLiteral("pendingEmailValue"));
    // Keeps the address reading left to right when the surrounding layout is Arabic.
    pending_->setLayoutDirection(Qt::LeftToRight);
    codeCol->addWidget(pending_);
    code_ = new AccountSheetField(QStringLiteral("emailVerificationCodeField"), tr2(QStringLiteral("رمز التحقق"), QStringLiteral("Verification code")),
                                  QString(), 6, true, codeStep);
    code_->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
    codeCol->addWidget(code_);
    // The order matters: refresh() selects page 0 for the address and page 1 for the code.
    steps_->addWidget(email_);
    steps_->addWidget(codeStep);
    col->addWidget(steps_);
    // Return reaches request() and verify() without going through the primary button, so clearing
    // the button's action does not block it. The busy_ test at the top of both methods does.
    connect(email_->editor(), &QLineEdit::returnPressed, this, [this] { request(); });
    connect(code_->editor(), &QLineEdit::returnPressed, this, [this] { verify(); });

    AppTextStyle es;
    es.size = 12.5;
    es.weight = 600;
    es.color = QColor(0xE2, 0x6B, 0x6B);
    errorLine_ = new AppText(QString(), es, this);
    errorLine_->setObjectName(QStringLiteral("emailVerificationError"));
    errorLine_->setMaxLines(3);
    col->addWidget(errorLine_);

    primary_ = new GoldCtaButton(QString(), {}, false, this);
    primary_->setObjectName(QStringLiteral("emailVerificationPrimaryAction"));
    primary_->setFixedHeight(50);
    col->addWidget(primary_);

    AppTextStyle ls;
    ls.size = 13.5;
    ls.weight = 700;
    ls.color = QColor(0xD4, 0xB0, 0x74);
    codeActions_ = new QWidget(this);
    auto* actions = new QHBoxLayout(codeActions_);
    actions->setContentsMargins(0, 0, 0, 0);
    resend_ = new AppLinkButton(tr2(QStringLiteral("إعادة الإرسال"), QStringLiteral("Resend")), ls, codeActions_);
    resend_->setObjectName(QStringLiteral("emailVerificationResend"));
    change_ = new AppLinkButton(tr2(QStringLiteral("تغيير البريد"), QStringLiteral("Change email")), ls, codeActions_);
    change_->setObjectName(QStringLiteral("emailVerificationChange"));
    actions->addWidget(resend_);
    actions->addStretch(1);
    actions->addWidget(change_);
    col->addWidget(codeActions_);
    // Resending passes target_ explicitly, so the code goes to the address shown on the code step
    // and not to whatever the hidden address field contains.
    connect(resend_, &AppLinkButton::clicked, this, [this] { request(target_); });
    connect(change_, &AppLinkButton::clicked, this, [this] { changeEmail(); });

    AppTextStyle laterStyle = ls;
    laterStyle.color = QColor(0xA8, 0xB0, 0xC0);
    later_ = new AppLinkButton(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")), laterStyle, this);
    later_->setObjectName(QStringLiteral("emailVerificationLater"));
    col->addWidget(later_, 0, Qt::AlignHCenter);
    connect(later_, &AppLinkButton::clicked, this, [this] {
        if (!busy_) close();
    });
    // Has to come last, since refresh() dereferences nearly all the widgets created above.
    refresh();
}

// Hands the question to the layout so that wrapped text gets the height it needs at the given
// width. It works together with hasHeightForWidth() returning true.
int AccountEmailVerificationSheet::heightForWidth(int w) const { return layout()->totalHeightForWidth(w); }

// Derives titles, page, error line, button and link states from the state fields. It does not
// touch the text in the two input fields, so what the user typed survives a failed attempt.
void AccountEmailVerificationSheet::refresh() {
    title_->setText(verifying_ ? tr2(QStringLiteral("توثيق البريد"), QStringLiteral("Verify email"))
                               : tr2(QStringLiteral("أضف بريدك الإلكتروني"), QStringLiteral("Add your email")));
    explanation_->setText(verifying_ ? tr2(QStringLiteral("أدخل الرمز المكون من ٦ أرقام والمرسل إلى بريدك."),
                                           QStringLiteral("Enter the 6-digit code sent to your email."))
                                     : tr2(QStringLiteral("البريد اختياري ولن يمنعك من استخدام التطبيق. أضفه كوسيلة تواصل موثقة لحسابك."),
                                           QStringLiteral("Email is optional and will not prevent you from using the app. Add it as a "
                                                          "verified contact method for your account.")));
    steps_->setCurrentIndex(verifying_ ? 1 : 0);
    pending_->setText(target_);
    errorLine_->setText(error_ ? accountEmailErrorMessage(*error_) : QString());
    // Hiding the empty line takes it out of the layout, so no space is reserved for an error that
    // is not there.
    errorLine_->setVisible(error_.has_value());
    primary_->setText(verifying_ ? tr2(QStringLiteral("توثيق البريد"), QStringLiteral("Verify email"))
                                 : tr2(QStringLiteral("إرسال رمز التحقق"), QStringLiteral("Send verification code")));
    primary_->setLoading(busy_);
    // No action while busy: a second press sends nothing.
    if (busy_) primary_->setAction({});
    else if (verifying_) primary_->setAction([this] { verify(); });
    else primary_->setAction([this] { request(); });
    codeActions_->setVisible(verifying_);
    resend_->setEnabled(!busy_);
    change_->setEnabled(!busy_);
    later_->setEnabled(!busy_);
    // The visible parts and text lengths may have changed, and with them the preferred height, so
    // the parent layout is told to ask again.
    updateGeometry();
}

// Without an argument the address comes from the field; the resend link passes one. Either way it
// is trimmed and lowercased before the check, and a failing address only shows "email_invalid"
// without contacting the controller.
void AccountEmailVerificationSheet::request(std::optional<QString> address) {
    if (busy_) return;
    const QString a = address.value_or(email_->text()).trimmed().toLower();
    if (!accountLooksLikeEmail(a)) {
        error_ = QStringLiteral("email_invalid");
        refresh();
        return;
    }
    // Set before the coroutine starts, because it runs straight away and could finish before
    // runRequest() returns. Setting busy_ afterwards would then overwrite the reset and leave the
    // sheet locked.
    busy_ = true;
    error_.reset();
    refresh();
    // The development code fills the field only outside production.
    const bool showDevCode = container_->read(appConfigProvider).env() != AppEnv::prod;
    auto t = runRequest(QPointer<AccountEmailVerificationSheet>(this), container_->read(accountActionsControllerProvider), a, showDevCode);
    Q_UNUSED(t);
}

// Parameters are taken by value so they live in the coroutine frame across the wait. The shared
// pointer keeps the controller alive even if the sheet is destroyed meanwhile. An empty result
// afterwards means the request failed.
QCoro::Task<> AccountEmailVerificationSheet::runRequest(QPointer<AccountEmailVerificationSheet> self,
                                                        std::shared_ptr<AccountActionsController> actions, QString address,
                                                        bool showDevCode) {
    std::optional<EmailVerificationRequest> result;
    QString failure;
    try {
        auto ask = actions->requestEmailVerification(address);
        result = co_await std::move(ask);
    } catch (const ProfileException& e) {
        failure = e.code();
    } catch (...) {
        // Any other exception becomes a code without its own table row, so the user sees the
        // general message.
        failure = QStringLiteral("email_verification_failed");
    }
    // The sheet may have been closed and deleted during the wait. Nothing before this test touches
    // it, and nothing is left to update if it is gone.
    if (!self) co_return;
    if (!result) {
        self->fail(failure);
        co_return;
    }
    // Dropping the code here is what keeps onRequested() from prefilling the field.
    if (!showDevCode) result->devCode.reset();
    self->onRequested(*result);
}

void AccountEmailVerificationSheet::onRequested(const EmailVerificationRequest& r) {
    // No code step is needed. busy_ stays true on this path, so a further press cannot send
    // anything while the sheet closes. The message comes before close() because it finds its
    // window through this widget.
    if (r.alreadyVerified) {
        showSuccess();
        close();
        return;
    }
    // From here on the address returned in the reply is used, both for display and for a later
    // resend.
    target_ = r.email;
    verifying_ = true;
    busy_ = false;
    if (r.devCode && !r.devCode->isEmpty()) code_->setText(*r.devCode);
    refresh();
    // The keyboard goes to the code the user types next (the email field it was in has gone).
    code_->editor()->setFocus(Qt::OtherFocusReason);
}

// Trims and converts the digits before matching, so "١٢٣٤٥٦" is sent as "123456". Five digits, or
// any letter, shows "email_code_invalid" and sends nothing.
void AccountEmailVerificationSheet::verify() {
    if (busy_) return;
    const QString code = accountNormalizeDigits(code_->text().trimmed());
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(code).hasMatch()) {
        error_ = QStringLiteral("email_code_invalid");
        refresh();
        return;
    }
    // As in request(), this precedes the coroutine so that an immediate finish can still clear it.
    busy_ = true;
    error_.reset();
    refresh();
    auto t = runVerify(QPointer<AccountEmailVerificationSheet>(this), container_->read(accountActionsControllerProvider), code);
    Q_UNUSED(t);
}

// Follows the same pattern as runRequest(), with a flag in place of a result: reaching the line
// after co_await without an exception is what counts as success.
QCoro::Task<> AccountEmailVerificationSheet::runVerify(QPointer<AccountEmailVerificationSheet> self,
                                                       std::shared_ptr<AccountActionsController> actions, QString code) {
    QString failure;
    bool ok = false;
    try {
        auto check = actions->verifyEmail(code);
        co_await std::move(check);
        ok = true;
    } catch (const ProfileException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("email_verification_failed");
    }
    if (!self) co_return;
    if (!ok) {
        self->fail(failure);
        co_return;
    }
    // busy_ is not cleared on success, so the sheet accepts no more input while it closes.
    self->showSuccess();
    self->close();
}

// Shared end of both coroutines' failure paths. busy_ is cleared before refresh() so the buttons
// get their actions back, and verifying_ is left alone so the user can retry on the same step.
void AccountEmailVerificationSheet::fail(const QString& code) {
    busy_ = false;
    error_ = code;
    refresh();
}

// Returns to the address step with the last target ready for editing, and clears the code, which
// belonged to the earlier request. It has no busy_ test of its own and relies on the link being
// disabled during a request; a reply arriving later would switch back to the code step.
void AccountEmailVerificationSheet::changeEmail() {
    verifying_ = false;
    error_.reset();
    email_->setText(target_);
    code_->setText(QString());
    refresh();
}

void AccountEmailVerificationSheet::showSuccess() {
    showAppSnack(window(), tr2(QStringLiteral("تم توثيق بريدك الإلكتروني"), QStringLiteral("Your email was verified")));
}

// The overlay may already be deleted, which makes the pointer null, or already finished, for
// example when it was dismissed another way. In both cases there is nothing to close.
void AccountEmailVerificationSheet::close() {
    if (sheet_ && !sheet_->isFinished()) sheet_->close(QVariant());
}

// Completes when the bottom sheet's own task does, and passes no result on. The builder captures
// its own copy of the profile, but only a pointer to the container, which must stay alive as long
// as the sheet is open.
QCoro::Task<> showAccountEmailVerificationSheet(QWidget* context, di::ProviderContainer& container, AccountProfile profile) {
    di::ProviderContainer* c = &container;
    auto task = showAppBottomSheet(
        context, [c, profile](ModalOverlay* sheet) -> QWidget* { return new AccountEmailVerificationSheet(*c, profile, sheet); },
        QColor::fromRgba(kAccountSheetBackground));
    co_await std::move(task);
}
