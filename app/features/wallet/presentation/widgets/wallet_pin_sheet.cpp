/*
 * Builds the wallet passcode prompt in two forms: creating a code, with two fields, or entering
 * the current one, with a single field and a link to the forgot-PIN page. On submit the typed text
 * goes through checkWalletPin; a problem is shown in the error line and the sheet stays open,
 * while an accepted entry is passed to the overlay as its result. showWalletPinSheet awaits that
 * result and turns it into an optional string. Submitting and leaving for the forgot-PIN page
 * share the done_ flag, so the sheet ends once, by whichever comes first.
 */
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/screens/forgot_pin_screen.h"

WalletPinSheet::WalletPinSheet(WalletPinMode mode, const std::optional<QString>& title,
                               const std::optional<QString>& subtitle, ModalOverlay* overlay)
    : QWidget(overlay), mode_(mode), overlay_(overlay) {
    // Without an overlay the sheet has no parent at this point, so the palette is looked up from
    // the sheet itself.
    const QWidget* themeSource = overlay ? static_cast<QWidget*>(overlay) : this;
    setObjectName(QStringLiteral("walletPinSheet"));
    const bool creating = mode == WalletPinMode::create;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 10, 20, 20);
    col->setSpacing(12);

    auto* handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: rgba(255,255,255,60); border-radius: 2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new AppIconView(appIcon(AppIcon::lock), 22, QColor::fromRgba(BrandColors::gold), this));
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 800;
    const QString defaultTitle = creating ? tr2(QStringLiteral("أنشئ الرقم السرّي للمحفظة"), QStringLiteral("Create a wallet passcode"))
                                          : tr2(QStringLiteral("أدخل الرقم السرّي للمحفظة"), QStringLiteral("Enter your wallet passcode"));
    // The default stands in for a missing title, not for an empty one: a caller who passes an
    // empty string gets an empty title. The subtitle follows the same rule.
    auto* titleText = new AppText(title.value_or(defaultTitle), ts, this);
    titleText->setObjectName(QStringLiteral("walletPinTitle"));
    titleText->setMaxLines(2);
    titleRow->addWidget(titleText, 1);
    col->addLayout(titleRow);

    AppTextStyle ss;
    ss.size = 13;
    ss.lineHeight = 1.5;
    const QString defaultSubtitle =
        creating ? tr2(QStringLiteral("ستستخدم هذا الرقم لاعتماد كل تحويل. لا تشاركه مع أحد."),
                       QStringLiteral("You will use this passcode to authorize every transfer. Do not share it."))
                 : tr2(QStringLiteral("مطلوب لاعتماد هذا التحويل."), QStringLiteral("Required to authorize this transfer."));
    auto* sub = new AppText(subtitle.value_or(defaultSubtitle), ss, this);
    sub->setObjectName(QStringLiteral("walletPinSubtitle"));
    sub->setMaxLines(4);
    sub->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(sub);

    pin_ = new WalletPinField(creating ? tr2(QStringLiteral("رقم سرّي جديد (٦ أرقام)"), QStringLiteral("New passcode (6 digits)"))
                                       : tr2(QStringLiteral("الرقم السرّي"), QStringLiteral("Passcode")),
                              this);
    pin_->setObjectName(QStringLiteral("walletPinField"));
    col->addWidget(pin_);
    // textEdited fires for the user's own edits and not for setText() or clear(), so an old error
    // goes away at the first keystroke while clearFields() leaves the error line alone.
    connect(pin_, &QLineEdit::textEdited, this, [this] { showError(QString()); });
    // In create mode Enter in the first field does nothing; the user moves on.
    connect(pin_, &QLineEdit::returnPressed, this, [this] {
        if (mode_ == WalletPinMode::enter) submit();
    });
    // confirm_ stays null when entering, so code that touches it has to test it first, as
    // clearFields() and submit() do.
    if (creating) {
        confirm_ = new WalletPinField(tr2(QStringLiteral("أعد إدخال الرقم السرّي"), QStringLiteral("Re-enter the passcode")), this);
        confirm_->setObjectName(QStringLiteral("walletPinConfirm"));
        col->addWidget(confirm_);
        connect(confirm_, &QLineEdit::textEdited, this, [this] { showError(QString()); });
        connect(confirm_, &QLineEdit::returnPressed, this, &WalletPinSheet::submit);
    }

    AppTextStyle es;
    es.size = 13;
    es.color = QColor::fromRgba(AppTheme::of(themeSource).palette.negative);
    error_ = new AppText(QString(), es, this);
    error_->setObjectName(QStringLiteral("walletPinError"));
    error_->setMaxLines(3);
    // Hidden rather than just empty, so that the layout keeps no row for it until there is a
    // problem to show.
    error_->hide();
    col->addWidget(error_);

    auto* main = new GoldCtaButton(creating ? tr2(QStringLiteral("حفظ ومتابعة"), QStringLiteral("Save and continue"))
                                            : tr2(QStringLiteral("اعتماد"), QStringLiteral("Authorize")),
                                   [this] { submit(); }, false, this);
    main->setObjectName(QStringLiteral("walletPinSubmit"));
    col->addWidget(main);

    // A person creating a code has none to forget, so the link is built for entering alone.
    if (!creating) {
        AppTextStyle ls;
        ls.size = 14;
        ls.weight = 600;
        ls.color = QColor::fromRgba(BrandColors::gold);
        auto* forgotButton = new AppLinkButton(tr2(QStringLiteral("نسيت الرقم السرّي؟"), QStringLiteral("Forgot your PIN?")), ls, this);
        forgotButton->setObjectName(QStringLiteral("walletPinForgot"));
        connect(forgotButton, &QAbstractButton::clicked, this, &WalletPinSheet::forgot);
        col->addWidget(forgotButton, 0, Qt::AlignHCenter);
    }
    // The passcode is typed at once: the field takes the keyboard as the sheet opens (taken
    // here, while the sheet is still hidden, it was told to a reader once more each time).
    pin_->setProperty("takesKeyboardFirst", true);
    if (!overlay) pin_->setFocus();
}

// isHidden() reports the label's own hide flag. isVisible() would also be false while a parent is
// not on screen, and a real error would then read as empty.
QString WalletPinSheet::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// Text and visibility change together here: an empty string clears the error and hides its row.
void WalletPinSheet::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

void WalletPinSheet::clearFields() {
    pin_->clear();
    if (confirm_) confirm_->clear();
}

// Runs from the main button and from Enter in the last field. A failed check leaves done_ false
// and the fields filled, so the user can correct the entry and try again.
void WalletPinSheet::submit() {
    if (done_) return;
    // When entering there is no second field, and the check gets an empty confirmation along with
    // the mode.
    if (const auto problem = checkWalletPin(mode_, pin_->text(), confirm_ ? confirm_->text() : QString())) {
        showError(walletPinProblemText(*problem));
        return;
    }
    // Set before the overlay is closed, so a second press or a late click on the forgot link finds
    // the sheet already finished.
    done_ = true;
    // Copied out before clearFields(), which would otherwise leave an empty string to return.
    const QString pin = pin_->text().trimmed();
    clearFields();  // the PIN leaves with the result and stays nowhere else
    if (overlay_) overlay_->close(pin);
}

// Ends the sheet without a PIN, so a caller awaiting showWalletPinSheet gets nothing, and then
// opens the forgot-PIN page.
void WalletPinSheet::forgot() {
    if (done_) return;
    done_ = true;
    clearFields();
    // The host is found before the overlay is dismissed, because afterwards the overlay may no
    // longer be there to ask. QPointer becomes null if the host itself is destroyed meanwhile, and
    // the page is then not opened.
    QPointer<QWidget> host(overlay_ ? overlay_->parentWidget() : window());
    if (overlay_) overlay_->dismiss();
    if (host) openForgotPinScreen(host);
}

ModalOverlay* openWalletPinSheet(QWidget* context, WalletPinMode mode, std::optional<QString> title,
                                 std::optional<QString> subtitle) {
    // Mode and texts are captured by value, so the builder does not depend on this call's
    // parameters still existing when it runs.
    return openAppBottomSheet(
        context, [mode, title, subtitle](ModalOverlay* overlay) { return new WalletPinSheet(mode, title, subtitle, overlay); },
        std::nullopt, std::nullopt);
}

QCoro::Task<std::optional<QString>> showWalletPinSheet(QWidget* context, WalletPinMode mode, std::optional<QString> title,
                                                       std::optional<QString> subtitle) {
    ModalOverlay* overlay = openWalletPinSheet(context, mode, std::move(title), std::move(subtitle));
    const std::optional<QVariant> result = co_await ModalOverlay::result(overlay);
    // No value means the overlay ended without a PIN, which callers must tell apart from a string.
    // The PIN travels as text, so a typed 012345 comes back as 012345 with its leading zero.
    if (!result) co_return std::nullopt;
    co_return result->toString();
}
