/*
 * Runs a bottom sheet that invites the other party to a deal by phone number or account number.
 * The input lives in a DealInviteModel: the fields write to it, render() derives the widgets'
 * state from it, and sendNow() checks it before sending. Failures come back as text and leave the
 * sheet open for another try, while success closes it with true. showDealInviteSheet() turns the
 * closing value into the bool its caller awaits.
 */
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/core/widgets/app_symbols.h"

// Filters rather than rejects: ASCII digits, plus, minus and whitespace are kept in order and the
// rest is dropped. For example, "(050) 123-4567" becomes "050 123-4567". Digits from other
// scripts, such as Arabic-Indic ones, fall outside the range '0' to '9' and are dropped too.
QString DealInviteModel::acceptedPhone(const QString& typed) {
    QString out;
    for (QChar c : typed) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') || c.isSpace();
        // The limit counts kept characters, so dropped ones use up no room; from the 21st accepted
        // character on, input is ignored.
        if (ok && out.size() < 20) out += c;
    }
    return out;
}

// Returns the message to show, or nullopt when the input for the current mode is long enough; the
// other mode's field is not looked at. Lengths are taken after trimming and count characters, not
// digits, so the separators in "050-123-456" count towards the nine.
std::optional<QString> DealInviteModel::check() const {
    if (mode == Mode::account) {
        if (account.trimmed().size() < 3) return tr2(QStringLiteral("أدخل رقم حساب صحيحًا"), QStringLiteral("Enter a valid account number"));
    } else if (phone.trimmed().size() < 9) {
        return tr2(QStringLiteral("أدخل رقمًا صحيحًا"), QStringLiteral("Enter a valid number"));
    }
    return std::nullopt;
}

// Works only on its parameters, which the coroutine frame owns: the shared_ptr keeps the
// repository alive during the wait, even if the sheet is gone by then. The result is nullopt on
// success and otherwise a message ready to display, so standard exceptions do not reach the
// caller.
QCoro::Task<std::optional<QString>> DealInviteModel::send(std::shared_ptr<DealV2Repository> repository, QString tradeId,
                                                         Mode mode, QString value) {
    try {
        if (mode == Mode::account) {
            auto t = repository->inviteByAccountNumber(tradeId, value.trimmed());
            co_await std::move(t);
        } else {
            auto t = repository->inviteByPhone(tradeId, value.trimmed());
            co_await std::move(t);
        }
        co_return std::nullopt;
    } catch (const DealV2Exception& e) {
        co_return trade_detail_texts::dealInviteErrorMessage(e.code());
    } catch (const std::exception& e) {
        // The generic text is used only when ServerRefusals has no message for this error.
        co_return ServerRefusals::forError(e, RuntimeLocalizations::localeCode())
            .value_or(tr2(QStringLiteral("تعذّرت الدعوة"), QStringLiteral("The invitation could not be sent")));
    }
}

DealInviteSheet::DealInviteSheet(di::ProviderContainer& container, QString tradeId, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), tradeId_(std::move(tradeId)), overlay_(overlay) {
    setObjectName(QStringLiteral("dealInviteSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    auto* title = new QLabel(tr2(QStringLiteral("ادعُ الطرف الآخر"), QStringLiteral("Invite the other party")));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* note = new QLabel(tr2(QStringLiteral("اختر رقم الهاتف أو رقم حساب CorvelPay — سيصل الطرف الآخر إشعارٌ بالدعوة ليقبل الصفقة."),
                                QStringLiteral("Choose either a phone number or a Corvel Pay account number — the other party gets a "
                                               "notification of the invitation so they can accept the deal.")));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* modes = new QHBoxLayout;
    phoneMode_ = new QPushButton(tr2(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone number")));
    accountMode_ = new QPushButton(tr2(QStringLiteral("رقم الحساب"), QStringLiteral("Account number")));
    phoneMode_->setObjectName(QStringLiteral("dealInviteModePhone"));
    accountMode_->setObjectName(QStringLiteral("dealInviteModeAccount"));
    // A checkable button toggles itself on each click, so clicking the mode that is already active
    // would uncheck it. The render() call in both click handlers sets the checked states again
    // from the model.
    for (QPushButton* b : {phoneMode_, accountMode_}) {
        b->setCheckable(true);
        modes->addWidget(b);
    }
    connect(phoneMode_, &QPushButton::clicked, this, [this] {
        model_.mode = DealInviteModel::Mode::phone;
        render();
    });
    connect(accountMode_, &QPushButton::clicked, this, [this] {
        model_.mode = DealInviteModel::Mode::account;
        render();
    });
    layout->addLayout(modes);

    auto* phoneRow = new QHBoxLayout;
    phoneField_ = new QLineEdit;
    phoneField_->setObjectName(QStringLiteral("dealInvitePhone"));
    phoneField_->setPlaceholderText(tr2(QStringLiteral("رقم الطرف الآخر"), QStringLiteral("The other party's number")));
    phoneField_->setLayoutDirection(Qt::LeftToRight);
    // textEdited fires for user edits but not for setText(), so writing the filtered text back
    // does not re-enter this handler. The field is rewritten only when something was dropped,
    // because setText() moves the cursor to the end.
    connect(phoneField_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = DealInviteModel::acceptedPhone(t);
        if (kept != t) phoneField_->setText(kept);
        model_.phone = kept;
    });
    contacts_ = new QPushButton;
    symbols::setGlyph(contacts_, u"contacts", 20);
    contacts_->setObjectName(QStringLiteral("dealInviteContacts"));
    contacts_->setToolTip(tr2(QStringLiteral("اختيار من جهات الاتصال"), QStringLiteral("Pick from contacts")));
    connect(contacts_, &QPushButton::clicked, this, [this] { pickFromContacts(); });
    phoneRow->addWidget(phoneField_, 1);
    phoneRow->addWidget(contacts_);
    layout->addLayout(phoneRow);

    accountField_ = new QLineEdit;
    accountField_->setObjectName(QStringLiteral("dealInviteAccount"));
    accountField_->setPlaceholderText(QStringLiteral("KX-XXXXXX"));
    accountField_->setToolTip(tr2(QStringLiteral("رقم حساب CorvelPay"), QStringLiteral("Corvel Pay account number")));
    accountField_->setLayoutDirection(Qt::LeftToRight);
    // Stored exactly as typed; check() and send() trim it themselves.
    connect(accountField_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.account = t; });
    layout->addWidget(accountField_);

    send_ = new QPushButton;
    send_->setObjectName(QStringLiteral("dealInviteSend"));
    connect(send_, &QPushButton::clicked, this, [this] { sendNow(); });
    layout->addWidget(send_);
    cancel_ = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")));
    cancel_->setObjectName(QStringLiteral("dealInviteCancel"));
    cancel_->setFlat(true);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Closing with false makes showDealInviteSheet() report that no invitation was sent.
        if (overlay_) overlay_->close(false);
    });
    layout->addWidget(cancel_);
    // Must come after all the widgets are created, since render() dereferences them; it also gives
    // the send button its first text.
    render();
}

// Safe to repeat, as it reads only the mode and the sending flag and changes neither. Call it
// after changing one of them, or the widgets will show the old state.
void DealInviteSheet::render() {
    const bool phone = model_.mode == DealInviteModel::Mode::phone;
    const bool idle = !model_.sending;
    phoneMode_->setChecked(phone);
    accountMode_->setChecked(!phone);
    phoneField_->setVisible(phone);
    contacts_->setVisible(phone);
    accountField_->setVisible(!phone);
    // The two text fields are not in this list and stay editable during a send; the request
    // already has its own copy of the value.
    for (QWidget* w : std::initializer_list<QWidget*>{phoneMode_, accountMode_, contacts_, send_, cancel_}) w->setEnabled(idle);
    send_->setText(idle ? tr2(QStringLiteral("إرسال الدعوة"), QStringLiteral("Send invitation"))
                        : tr2(QStringLiteral("جاري الإرسال"), QStringLiteral("Sending…")));
}

QCoro::Task<void> DealInviteSheet::sendNow() {
    // Stops a second invitation from starting while one is still in progress.
    if (model_.sending) co_return;
    if (std::optional<QString> error = model_.check()) {
        showAppSnack(this, *error);
        co_return;
    }
    // Becomes null if the sheet is destroyed during the wait, for instance when it is dismissed;
    // members may be used after the co_await only once this has been checked.
    QPointer<DealInviteSheet> self(this);
    std::shared_ptr<DealV2Repository> repo = container_.read(dealV2RepositoryProvider);
    // Set and rendered before the wait, so the buttons are already disabled when control returns
    // to the event loop.
    model_.sending = true;
    render();
    auto task = DealInviteModel::send(repo, tradeId_, model_.mode, model_.value());
    const std::optional<QString> error = co_await std::move(task);
    if (!self) co_return;
    if (!error) {
        if (overlay_) overlay_->close(true);
        co_return;
    }
    // Only the failure path clears the flag. After a success the buttons stay disabled while the
    // overlay closes, so the same invitation cannot be sent again.
    model_.sending = false;
    render();
    showAppSnack(this, *error);
}

// Fills the phone field from the contact picker. A missing or empty number leaves the current
// input as it was.
QCoro::Task<void> DealInviteSheet::pickFromContacts() {
    QPointer<DealInviteSheet> self(this);
    try {
        auto pick = platform::showContactPickerSheet(this, container_);
        const std::optional<QString> number = co_await std::move(pick);
        if (!self) co_return;
        if (number && !number->isEmpty()) {
            // setText() does not emit textEdited, so the model has to be updated here by hand,
            // with the same filter that typed input goes through.
            model_.phone = DealInviteModel::acceptedPhone(*number);
            phoneField_->setText(model_.phone);
        }
    } catch (...) {
        // The picker may fail after the sheet has been destroyed; then there is nothing to show
        // the message on, and the error is dropped.
        if (self) showAppSnack(this, tr2(QStringLiteral("تعذّر فتح جهات الاتصال"), QStringLiteral("Your contacts could not be opened")));
    }
}

// Yields true only if the sheet closed with a true value, as sendNow() does on success. Cancelling
// gives false, and so does closing without any value.
QCoro::Task<bool> showDealInviteSheet(QWidget* context, di::ProviderContainer& container, QString tradeId) {
    di::ProviderContainer* c = &container;
    const QString id = tradeId;
    // The builder captures the container's address and its own copy of the id, so the container
    // must outlive the sheet.
    AppSheetBuilder build = [c, id](ModalOverlay* sheet) -> QWidget* { return new DealInviteSheet(*c, id, sheet); };
    auto task = showAppBottomSheet(context, std::move(build), QColor(0xFF141821));
    const std::optional<QVariant> value = co_await std::move(task);
    co_return value && value->toBool();
}
