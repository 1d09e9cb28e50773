/*
 * Builds the sheet that invites the other party to a contract and sends the invitation by phone or
 * account number. The state that matters is which way is chosen and whether a request is running;
 * every change to either goes through rebuild(), which alone sets visibility, enabled state and
 * the send action. A successful send closes the overlay with true, "Later" closes it with false,
 * and showContractInviteSheet() turns that result into its return value. Copying or sharing the
 * link leaves the sheet open. The sheet is a child of the overlay and can vanish during an await,
 * so the coroutines check a QPointer before touching members again.
 */
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/web_hosts.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/core/router/app_routes.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

QString contractInviteLink(const QString& shareToken) { return AppRoutes::publicWebUrl(QStringLiteral("/contract/"), shareToken); }

ContractInviteSheet::ContractInviteSheet(di::ProviderContainer& container, QString contractId, QString title, QString roleLabel,
                                         std::optional<QString> shareToken, ModalOverlay* overlay)
    : QWidget(overlay),
      container_(container),
      contractId_(std::move(contractId)),
      title_(std::move(title)),
      shareToken_(std::move(shareToken)),
      overlay_(overlay) {
    setObjectName(QStringLiteral("contractInviteSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(12);
    col->addWidget(contract_ui::text(tr2(QStringLiteral("ادعُ ") + roleLabel + QStringLiteral(" إلى العقد"),
                                         QStringLiteral("Invite the ") + roleLabel + QStringLiteral(" to the contract")),
                                     18, 800, this, 2));
    col->addWidget(contract_ui::mutedText(
        tr2(QStringLiteral("طريقة واحدة تكفي. ينتقل العقد إلى التوقيع فور انضمامه، ولا يوقّع أحد قبله."),
            QStringLiteral("One way is enough. The contract goes to signing as soon as they join; nobody signs before that.")),
        13, this));

    // Without a token there is no link to offer: the card is left out and its two buttons stay
    // null, which rebuild() has to allow for.
    if (shareToken_ && !shareToken_->isEmpty()) {
        auto* card = new QWidget;
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(8);
        QLabel* linkTitle = contract_ui::text(QString(), 15, 700);
        symbols::setWithIcon(linkTitle, u"link", tr2(QStringLiteral("رابط الدعوة"), QStringLiteral("Invitation link")));
        c->addWidget(linkTitle);
        c->addWidget(contract_ui::mutedText(
            tr2(QStringLiteral("من يفتح الرابط ويضغط «انضمّ إلى العقد» يصبح الطرف الآخر، فأرسله لصاحبه وحده."),
                QStringLiteral("Whoever opens the link and taps «Join the contract» becomes the other party — send it to them only.")),
            12));
        auto* link = contract_ui::text(contractInviteLink(*shareToken_), 13, 500, nullptr, 2);
        link->setObjectName(QStringLiteral("contractInviteLinkText"));
        // Keeps the address in left-to-right order when the rest of the sheet is laid out for
        // Arabic.
        link->setLayoutDirection(Qt::LeftToRight);
        c->addWidget(link);
        auto* buttons = new QHBoxLayout;
        shareButton_ = contract_ui::outlinedButton(tr2(QStringLiteral("مشاركة الرابط"), QStringLiteral("Share link")), [this] { shareLink(); });
        shareButton_->setObjectName(QStringLiteral("contractInviteShare"));
        copyButton_ = contract_ui::outlinedButton(tr2(QStringLiteral("نسخ"), QStringLiteral("Copy")), [this] { copyLink(); });
        copyButton_->setObjectName(QStringLiteral("contractInviteCopy"));
        buttons->addWidget(shareButton_);
        buttons->addWidget(copyButton_);
        c->addLayout(buttons);
        AppCardOptions options;
        options.padding = QMargins(14, 12, 14, 12);
        options.radius = 14;
        linkCard_ = new AppCard(card, options, this);
        linkCard_->setObjectName(QStringLiteral("contractInviteLinkCard"));
        col->addWidget(linkCard_);
    }

    col->addWidget(contract_ui::text(tr2(QStringLiteral("أو ادعُه برقم هاتفه أو رقم حسابه"), QStringLiteral("Or invite them by phone or account number")),
                                     14, 600, this));
    auto* ways = new QHBoxLayout;
    // The phone chip starts checked to match the initial value of way_; a tap goes through
    // setWay(), so chips and fields cannot drift apart.
    phoneWay_ = contract_ui::chip(tr2(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone number")), true, [this] { setWay(Way::phone); });
    accountWay_ = contract_ui::chip(tr2(QStringLiteral("رقم الحساب"), QStringLiteral("Account number")), false, [this] { setWay(Way::account); });
    ways->addWidget(phoneWay_);
    ways->addWidget(accountWay_);
    col->addLayout(ways);

    phoneRow_ = new QWidget(this);
    auto* pr = new QHBoxLayout(phoneRow_);
    pr->setContentsMargins(0, 0, 0, 0);
    phone_ = new QLineEdit(phoneRow_);
    phone_->setObjectName(QStringLiteral("contractInvitePhone"));
    phone_->setPlaceholderText(tr2(QStringLiteral("رقم الطرف الآخر"), QStringLiteral("The other party's number")));
    phone_->setLayoutDirection(Qt::LeftToRight);
    phone_->setMaxLength(20);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Typing is limited to digits, plus, whitespace and hyphens. An empty field also matches, so
    // the minimum length is left to send().
    phone_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\s-]*")), phone_));
    pr->addWidget(phone_, 1);
    contacts_ = contract_ui::textButton(QString(), [this] { pickContact(); }, phoneRow_);
    symbols::setGlyph(contacts_, u"contacts", 22);
    contacts_->setToolTip(tr2(QStringLiteral("اختيار من جهات الاتصال"), QStringLiteral("Pick from contacts")));
    pr->addWidget(contacts_);
    col->addWidget(phoneRow_);

    account_ = new QLineEdit(this);
    account_->setObjectName(QStringLiteral("contractInviteAccount"));
    account_->setPlaceholderText(QStringLiteral("KX-XXXXXX"));
    account_->setToolTip(tr2(QStringLiteral("رقم حساب CorvelPay"), QStringLiteral("Corvel Pay account number")));
    account_->setLayoutDirection(Qt::LeftToRight);
    // textEdited fires for the user's typing but not for setText(), so writing the upper-case text
    // back does not call this handler again.
    connect(account_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString upper = typed.toUpper();
        if (upper != typed) {
            // setText() moves the cursor to the end. Restoring it lets someone correct a letter in
            // the middle: typing "b" after the first character of "A-12" leaves the cursor at 2,
            // not at the end.
            const int at = account_->cursorPosition();
            account_->setText(upper);
            account_->setCursorPosition(at);
        }
    });
    col->addWidget(account_);

    // Created without an action; the rebuild() call at the end of the constructor connects it to
    // send().
    sendButton_ = new GoldCtaButton(tr2(QStringLiteral("ادعُه الآن"), QStringLiteral("Invite now")), {}, false, this);
    sendButton_->setObjectName(QStringLiteral("contractInviteSend"));
    col->addWidget(sendButton_);
    later_ = contract_ui::textButton(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")), [this] {
        // The overlay may already be closed or destroyed, and it must be given a result only once.
        if (overlay_ && !overlay_->isFinished()) overlay_->close(QVariant(false));
    }, this);
    later_->setObjectName(QStringLiteral("contractInviteLater"));
    col->addWidget(later_, 0, Qt::AlignHCenter);
    rebuild();
}

// Brings every control in line with way_ and busy_. Call it after changing either one; it creates
// nothing, so it can run any number of times.
void ContractInviteSheet::rebuild() {
    phoneWay_->setChecked(way_ == Way::phone);
    accountWay_->setChecked(way_ == Way::account);
    phoneWay_->setEnabled(!busy_);
    accountWay_->setEnabled(!busy_);
    phoneRow_->setVisible(way_ == Way::phone);
    account_->setVisible(way_ == Way::account);
    contacts_->setEnabled(!busy_);
    if (shareButton_) shareButton_->setEnabled(!busy_);
    if (copyButton_) copyButton_->setEnabled(!busy_);
    later_->setEnabled(!busy_);
    sendButton_->setLoading(busy_);
    // While a request runs the button has no action at all, so another tap has nothing to start.
    // The lambda may capture this because the button is a child of the sheet.
    sendButton_->setAction(busy_ ? std::function<void()>() : std::function<void()>([this] { send(); }));
}

// Shows the message on the widget beneath the overlay when there is one, and falls back to the
// sheet itself.
void ContractInviteSheet::snack(const QString& message) { showAppSnack(overlay_ ? overlay_->parentWidget() : this, message); }

// Ignored during a request, so the visible field stays the one whose value was sent. The text in
// the other field is kept when switching back and forth.
void ContractInviteSheet::setWay(Way way) {
    if (busy_) return;
    way_ = way;
    rebuild();
}

// Validates the chosen field, sends one request and either closes the sheet or makes it usable
// again. Exactly one of the two arguments is filled, according to way_, even when both fields hold
// text.
QCoro::Task<void> ContractInviteSheet::send() {
    if (busy_) co_return;
    const QString phone = phone_->text().trimmed();
    const QString account = account_->text().trimmed();
    std::optional<QString> phoneArg;
    std::optional<QString> accountArg;
    if (way_ == Way::account) {
        // Checks the length only: "KX" is stopped here with a message, while "KX-1" goes on to the
        // server.
        if (account.size() < 3) {
            snack(tr2(QStringLiteral("أدخل رقم حساب صحيحًا"), QStringLiteral("Enter a valid account number")));
            co_return;
        }
        accountArg = account;
    } else {
        // Digits are counted on a stripped copy, and the trimmed text is sent as typed, with its
        // plus and separators. "010-1234-5678" has 11 digits and passes; "+12 345 678" has 8 and
        // is refused, although it is 11 characters long.
        QString digits = phone;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (digits.size() < 9) {
            snack(tr2(QStringLiteral("أدخل رقمًا صحيحًا"), QStringLiteral("Enter a valid number")));
            co_return;
        }
        phoneArg = phone;
    }
    QPointer<ContractInviteSheet> self = this;
    // Set before the first await, so a second call arriving while this one is suspended returns at
    // the top.
    busy_ = true;
    rebuild();
    std::shared_ptr<ContractCenterController> center = container_.read(contractCenterControllerProvider.notifier);
    // No value means success. A refusal stores the exception's code, and any other error stores an
    // empty string that only marks the failure; refused tells the two apart when the message is
    // chosen.
    std::optional<QString> failure;
    bool refused = false;
    try {
        auto task = center->inviteParty(contractId_, accountArg, phoneArg);
        co_await std::move(task);
    } catch (const ContractException& e) {
        failure = e.code();
        refused = true;
    } catch (...) {
        failure = QString();
    }
    // Has to come before any member is read: if the user closed the sheet during the request, this
    // object no longer exists.
    if (!self) co_return;
    if (!failure) {
        if (overlay_ && !overlay_->isFinished()) overlay_->close(QVariant(true));
        co_return;
    }
    // Only the failure path clears the flag. After a success the controls stay locked while the
    // sheet closes.
    busy_ = false;
    rebuild();
    snack(refused ? contractErrorMessageOf(AppLocalizations::of(this), *failure)
                  : tr2(QStringLiteral("تعذر إتمام العملية. حاول مرة أخرى."),
                        QStringLiteral("The operation could not be completed. Please try again.")));
}

// Fills the phone field from the contact picker and sends nothing; the user still sees the number
// and taps the send button.
QCoro::Task<void> ContractInviteSheet::pickContact() {
    if (busy_) co_return;
    QPointer<ContractInviteSheet> self = this;
    std::optional<QString> number;
    bool failed = false;
    try {
        auto task = platform::showContactPickerSheet(this, container_);
        number = co_await std::move(task);
    } catch (...) {
        failed = true;
    }
    // The picker can stay open for a long time, so the sheet is checked before even the error
    // message is shown.
    if (!self) co_return;
    if (failed) {
        snack(tr2(QStringLiteral("تعذّر فتح جهات الاتصال"), QStringLiteral("Your contacts could not be opened")));
        co_return;
    }
    // Closing the picker without a choice, or a contact with an empty number, leaves what was
    // typed in place.
    if (number && !number->isEmpty()) phone_->setText(*number);
}

void ContractInviteSheet::copyLink() {
    // Both link actions repeat the token test because they are public and can be called when the
    // card with their buttons was never built.
    if (!shareToken_) return;
    container_.read(platform::clipboardServiceProvider)->setText(contractInviteLink(*shareToken_));
    snack(tr2(QStringLiteral("نُسخ رابط الدعوة"), QStringLiteral("Invitation link copied")));
}

void ContractInviteSheet::shareLink() {
    if (!shareToken_) return;
    // The link comes last, on a line of its own after the title and the invitation text.
    const QString text = tr2(QStringLiteral("أدعوك إلى عقد «") + title_ + QStringLiteral("» على CorvelPay. افتح الرابط لتقرأه وتنضمّ إليه:\n"),
                             QStringLiteral("I invite you to the contract «") + title_ +
                                 QStringLiteral("» on Corvel Pay. Open the link to read it and join:\n")) +
                         contractInviteLink(*shareToken_);
    // Not awaited: the sheet stays as it is.
    container_.read(platform::shareServiceProvider)->shareText(this, text);
}

QCoro::Task<bool> showContractInviteSheet(QWidget* context, di::ProviderContainer& container, QString contractId, QString title,
                                          QString roleLabel, std::optional<QString> shareToken) {
    // The builder captures the container as a pointer and the strings by copy, so the container
    // must outlive the sheet while the caller's strings need not.
    di::ProviderContainer* c = &container;
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [c, contractId, title, roleLabel, shareToken](ModalOverlay* sheet) {
            return new ContractInviteSheet(*c, contractId, title, roleLabel, shareToken, sheet);
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> result = co_await ModalOverlay::result(overlay);
    // A sheet dismissed without a result yields false, just as "Later" does.
    co_return result && result->toBool();
}
