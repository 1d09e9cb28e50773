/*
 * Provides the two places where a user hands out their own details for incoming money: a sheet
 * with the phone number and a card with the virtual IBAN. The sheet reads the signed-in user once
 * while it is built and then works from that stored number, for the label as well as for copying
 * and sharing. The card is given its IBAN by the caller and confirms a copy with a check mark that
 * a timer takes back. Both keep a reference to the provider container and fetch the platform
 * services from it at the moment of a click, so the container must outlive them.
 */
#include "app/features/wallet/presentation/widgets/wallet_receive_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

// The number is appended as stored, without the grouping that formatWalletNumber gives the label.
QString receiveShareText(const QString& phone) {
    return tr2(QStringLiteral("أرسل لي على CorvelPay إلى رقمي: "), QStringLiteral("Send to me on Corvel Pay at my number: ")) + phone;
}

QCoro::Task<> showReceiveSheet(QWidget* context, di::ProviderContainer& container) {
    // The builder captures a pointer to the container itself, not a reference to this function's
    // parameter. The sheet goes on using that container after it is built.
    di::ProviderContainer* c = &container;
    auto t = showAppBottomSheet(context, [c](ModalOverlay*) -> QWidget* { return new WalletReceiveSheet(*c); });
    co_await std::move(t);
}

WalletReceiveSheet::WalletReceiveSheet(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("walletReceiveSheet"));
    // Read once: a later change of the signed-in user does not reach a sheet that is already open.
    // With no user phone_ stays empty, which disables both buttons below.
    const AuthState& auth = container.read(currentAuthStateProvider);
    if (auth.user) phone_ = auth.user->phoneNumber;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 24);
    col->setSpacing(12);
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("استلام المال"), QStringLiteral("Receive money")), 18, 800));
    AppText* intro = wallet_ui::text(
        tr2(QStringLiteral("ليرسل إليك فارس مالًا، أعطه رقم هاتفك هذا، فيكتبه في «إرسال»."),
            QStringLiteral("For a knight to send you money, give him this phone number; he types it in «Send».")),
        14, 400, 3);
    intro->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(intro);
    // Formatting is for the eye only; copyNumber() and shareNumber() use phone_ itself.
    auto* number = new QLabel(formatWalletNumber(phone_));
    number->setObjectName(QStringLiteral("receiveSheetNumber"));
    // Fixed to left-to-right so that the number does not follow the direction of the Arabic
    // interface.
    number->setLayoutDirection(Qt::LeftToRight);
    number->setAlignment(Qt::AlignCenter);
    number->setMinimumHeight(56);
    // One arg() call fills both %1 places, so the text and the border get the same gold.
    number->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 24px; font-weight: 700; border: 1px solid %1; "
                                         "border-radius: 14px; padding: 8px; }")
                              .arg(QColor::fromRgba(BrandColors::gold).name()));
    col->addWidget(number);
    auto* row = new QHBoxLayout;
    copy_ = new QPushButton(tr2(QStringLiteral("انسخ الرقم"), QStringLiteral("Copy number")));
    copy_->setObjectName(QStringLiteral("receiveSheetCopy"));
    share_ = new QPushButton(tr2(QStringLiteral("شارك"), QStringLiteral("Share")));
    share_->setObjectName(QStringLiteral("receiveSheetShare"));
    copy_->setEnabled(!phone_.isEmpty());
    share_->setEnabled(!phone_.isEmpty());
    connect(copy_, &QPushButton::clicked, this, &WalletReceiveSheet::copyNumber);
    // QCoro starts a task at once and lets it run on when the returned object is dropped, so
    // nothing has to wait for the share here.
    connect(share_, &QPushButton::clicked, this, [this] { shareNumber(); });
    row->addWidget(copy_);
    row->addWidget(share_);
    col->addLayout(row);
    AppText* note = wallet_ui::text(
        tr2(QStringLiteral("يصل المال فورًا إلى «متاح» في محفظتك. أمّا ثمن ما تبيعه في صفقة فيصل إلى «محفظة الصفقات»."),
            QStringLiteral("The money arrives at once in «Available». The price of what you sell in a deal arrives in "
                           "your «deals wallet».")),
        13, 400, 3);
    note->setFallbackColor(AppText::ColorRole::textMuted);
    col->addWidget(note);
}

// Repeats the empty check of the disabled button, so that an empty number can never replace what
// is on the clipboard.
void WalletReceiveSheet::copyNumber() {
    if (phone_.isEmpty()) return;
    container_.read(platform::clipboardServiceProvider)->setText(phone_);
    showAppSnack(this, tr2(QStringLiteral("نُسخ رقمك"), QStringLiteral("Your number was copied")));
}

QCoro::Task<> WalletReceiveSheet::shareNumber() {
    if (phone_.isEmpty()) co_return;
    auto share = container_.read(platform::shareServiceProvider);
    // The click handler drops this task, so an exception leaving it would reach no caller. A share
    // that fails or throws therefore ends here, and the sheet stays usable.
    try {
        auto t = share->shareText(this, receiveShareText(phone_));
        co_await std::move(t);
    } catch (...) {
        // the share step has no failure message of its own
    }
}

// The timer is created in the initializer list and owned by the card, so it is there before
// copyIban() can start it and goes away with the card.
WalletVibanCard::WalletVibanCard(di::ProviderContainer& container, QString iban, QWidget* parent)
    : QWidget(parent), container_(container), iban_(std::move(iban)), reset_(new QTimer(this)) {
    setObjectName(QStringLiteral("walletVibanCard"));
    // One shot per copy: the check mark is taken back once and the timer then rests until the next
    // copy.
    reset_->setSingleShot(true);
    connect(reset_, &QTimer::timeout, this, [this] { setCopied(false); });
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(wallet_ui::text(tr2(QStringLiteral("الحساب البنكي الافتراضي"), QStringLiteral("Virtual IBAN")), 15, 700), 1);
    top->addWidget(new StatePill(tr2(QStringLiteral("نشط"), QStringLiteral("Active")), QColor::fromRgba(BrandColors::gold)));
    col->addLayout(top);
    AppText* label = wallet_ui::text(QStringLiteral("IBAN"), 12, 600);
    label->setFallbackColor(AppText::ColorRole::textMuted);
    col->addWidget(label);
    auto* row = new QHBoxLayout;
    // Widens the gaps between groups for reading: "AB12 3456 7890" is shown with two spaces
    // between its parts, and repeated spaces in the source collapse first. An IBAN without spaces
    // forms a single group and is shown unchanged.
    auto* groups = new QLabel(iban_.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QStringLiteral("  ")));
    groups->setObjectName(QStringLiteral("walletVibanText"));
    groups->setLayoutDirection(Qt::LeftToRight);
    // With the wider gaps the number may not fit beside the two buttons, so it is allowed to break
    // between groups.
    groups->setWordWrap(true);
    groups->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 16px; font-weight: 700; }")
                              .arg(QColor::fromRgba(BrandColors::gold).name()));
    row->addWidget(groups, 1);
    copy_ = new QPushButton;
    symbols::setGlyph(copy_, u"content_copy", 18);
    copy_->setObjectName(QStringLiteral("walletVibanCopy"));
    copy_->setToolTip(tr2(QStringLiteral("نسخ رقم الـIBAN"), QStringLiteral("Copy IBAN")));
    // The button shows just a glyph, so a screen reader needs the tooltip's words as its name.
    copy_->setAccessibleName(copy_->toolTip());
    copy_->setFixedSize(36, 36);
    connect(copy_, &QPushButton::clicked, this, &WalletVibanCard::copyIban);
    auto* share = new QPushButton;
    symbols::setGlyph(share, u"share", 18);
    share->setObjectName(QStringLiteral("walletVibanShare"));
    share->setToolTip(tr2(QStringLiteral("مشاركة رقم الـIBAN"), QStringLiteral("Share IBAN")));
    share->setAccessibleName(share->toolTip());
    share->setFixedSize(36, 36);
    connect(share, &QPushButton::clicked, this, [this] { showComingSoonNotice(this); });
    row->addWidget(copy_);
    row->addWidget(share);
    col->addLayout(row);
    AppText* foot = wallet_ui::text(tr2(QStringLiteral("حسابك لاستقبال التحويلات"), QStringLiteral("Your account for receiving transfers")), 12);
    foot->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(foot);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(wallet_ui::card(inner));
}

void WalletVibanCard::copyIban() {
    // Copies iban_ as the caller gave it, not the widened text of the label.
    container_.read(platform::clipboardServiceProvider)->setText(iban_);
    container_.read(platform::hapticsProvider)->selectionClick();
    setCopied(true);
    // With kCopiedMs at 1200, a copy at 0 ms and another at 800 ms keep the check mark until 2000
    // ms instead of dropping it at 1200 ms.
    reset_->start(kCopiedMs);  // a new copy restarts the wait
    showAppSnack(this, tr2(QStringLiteral("تم نسخ رقم الـIBAN"), QStringLiteral("IBAN copied")));
}

// The flag and the glyph change together here, so copied() agrees with what the button shows. It
// needs copy_ to exist, which holds because the timer starts only from copyIban().
void WalletVibanCard::setCopied(bool on) {
    copied_ = on;
    symbols::setGlyph(copy_, on ? u"check" : u"content_copy", 18);
}
