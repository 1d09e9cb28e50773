/*
 * Shows three name fields and saves them through AccountActionsController. Submitting first
 * compares the trimmed texts with the profile given at opening: no difference just closes the
 * sheet, otherwise a static coroutine sends the update. That coroutine works on weak pointers to
 * the sheet, its overlay and the window, since the user may close the sheet while the request
 * runs. On failure the sheet stays open with the typed texts; on success it closes and the window
 * shows the notice.
 */
#include "app/features/profile/account/presentation/account_edit_sheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/profile/account/presentation/account_actions_controller.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"
#include "app/features/profile/common/account_feedback.h"

// Gives blank and missing one form: "  Sara " becomes "Sara", while "   " becomes nullopt.
std::optional<QString> accountEditNorm(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Only the typed side is normalised. A blank field equals an absent stored name, because two empty
// optionals compare equal; clearing a stored "Sara" counts as a change.
bool accountEditUnchanged(const AccountProfile& p, const AccountEditTexts& t) {
    return accountEditNorm(t.displayName) == p.displayName && accountEditNorm(t.firstName) == p.firstName &&
           accountEditNorm(t.lastName) == p.lastName;
}

// Codes not listed here, the empty one included, get the general "couldn't save" text, so a new
// server code still gives a readable message.
QString accountEditErrorMessage(const QString& code) {
    if (code == QLatin1String("validation_error"))
        return tr2(QStringLiteral("يُرجى التحقّق من بياناتك والمحاولة مرة أخرى."), QStringLiteral("Please check your details and try again."));
    if (code == QLatin1String("profile_network_error"))
        return tr2(QStringLiteral("تعذّر الاتصال. تحقّق من الإنترنت وحاول مجدداً."),
                   QStringLiteral("Connection failed. Check your internet and try again."));
    return tr2(QStringLiteral("تعذّر حفظ التغييرات. حاول مرة أخرى."), QStringLiteral("Couldn't save your changes. Please try again."));
}

// Created without a parent and handed to the overlay by the builder in showAccountEditSheet. The
// container is kept by address and read again at submit, so it must outlive the sheet.
AccountEditSheet::AccountEditSheet(di::ProviderContainer& container, AccountProfile profile, ModalOverlay* sheet)
    : QWidget(nullptr), profile_(std::move(profile)), container_(&container), sheet_(sheet) {
    setObjectName(QStringLiteral("accountEditSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 24);
    col->setSpacing(10);
    col->addWidget(accountSheetTitle(tr2(QStringLiteral("تعديل المعلومات الشخصية"), QStringLiteral("Edit personal information")), this));
    col->addWidget(accountSheetBody(
        tr2(QStringLiteral("حدِّث طريقة ظهور اسمك في تطبيق CorvelPay."), QStringLiteral("Update how your name appears across Corvel Pay.")),
        this));
    col->addSpacing(6);
    displayName_ = new AccountSheetField(QStringLiteral("accountEditDisplayName"), tr2(QStringLiteral("الاسم الظاهر"), QStringLiteral("Display name")),
                                         tr2(QStringLiteral("يظهر في مختلف أنحاء التطبيق"), QStringLiteral("Shown across the app")),
                                         kMaxNameLength, false, this);
    firstName_ = new AccountSheetField(QStringLiteral("accountEditFirstName"), tr2(QStringLiteral("الاسم الأول"), QStringLiteral("First name")),
                                       tr2(QStringLiteral("اسمك الأول"), QStringLiteral("Your given name")), kMaxNameLength, false, this);
    lastName_ = new AccountSheetField(QStringLiteral("accountEditLastName"), tr2(QStringLiteral("اسم العائلة"), QStringLiteral("Last name")),
                                      tr2(QStringLiteral("اسم عائلتك"), QStringLiteral("Your family name")), kMaxNameLength, false, this);
    // An absent name shows as an empty field, which accountEditNorm turns back into absent, so
    // opening and saving untouched sends nothing for it.
    displayName_->setText(profile_.displayName.value_or(QString()));
    firstName_->setText(profile_.firstName.value_or(QString()));
    lastName_->setText(profile_.lastName.value_or(QString()));
    for (AccountSheetField* f : {displayName_, firstName_, lastName_}) col->addWidget(f);
    // "Next" moves on; "done" in the last field saves.
    connect(displayName_->editor(), &QLineEdit::returnPressed, this, [this] { firstName_->editor()->setFocus(); });
    connect(firstName_->editor(), &QLineEdit::returnPressed, this, [this] { lastName_->editor()->setFocus(); });
    // Enter and the save button share submit(), so both pass the same guard against a second save.
    connect(lastName_->editor(), &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* note = new QHBoxLayout;
    note->setSpacing(6);
    note->addWidget(new AppIconView(symbols::icon(u"lock_outline"), 14, QColor(0x8C, 0x95, 0xA7), this));
    AppTextStyle ns;
    ns.size = 11.5;
    ns.color = QColor(0x8C, 0x95, 0xA7);
    auto* noteText = new AppText(tr2(QStringLiteral("لا يمكن تغيير رقم الهاتف والبريد الإلكتروني من هنا."),
                                     QStringLiteral("Phone and email can't be changed here.")),
                                 ns, this);
    noteText->setObjectName(QStringLiteral("accountEditLockedNote"));
    noteText->setMaxLines(2);
    note->addWidget(noteText, 1);
    col->addLayout(note);
    col->addSpacing(6);
    save_ = new GoldCtaButton(tr2(QStringLiteral("حفظ التغييرات"), QStringLiteral("Save changes")), [this] { submit(); }, false, this);
    save_->setObjectName(QStringLiteral("accountEditSave"));
    save_->setFixedHeight(50);
    col->addWidget(save_);
}

// Works with hasHeightForWidth(): texts may wrap on a narrow sheet, so the height has to come from
// the layout at the given width.
int AccountEditSheet::heightForWidth(int w) const { return layout()->totalHeightForWidth(w); }

AccountEditTexts AccountEditSheet::texts() const { return {displayName_->text(), firstName_->text(), lastName_->text()}; }

// Keeps the flag, the button's spinner and its accessible description in step; change the state
// only through here.
void AccountEditSheet::setSaving(bool saving) {
    saving_ = saving;
    save_->setLoading(saving);
    save_->setAccessibleDescription(saving ? QStringLiteral("disabled") : QString());
}

void AccountEditSheet::submit() {
    // Without this, pressing Enter again during a save would send a second update.
    if (saving_) return;
    // Taken now, while the sheet is still inside its window; after closing there may be no sheet
    // left to ask.
    QPointer<QWidget> host = window();
    const AccountEditTexts t = texts();
    if (accountEditUnchanged(profile_, t)) {
        if (sheet_) sheet_->close(QVariant());
        return;
    }
    // Must come before save(): a QCoro task starts running at the call, and if it finished at once
    // its setSaving(false) would otherwise be overwritten and the sheet would stay locked.
    setSaving(true);
    auto task = save(QPointer<AccountEditSheet>(this), container_->read(accountActionsControllerProvider), host, sheet_, t);
    // The task is dropped on purpose. The coroutine goes on without it and handles its own errors,
    // as nobody awaits the result.
    Q_UNUSED(task);
}

// Static, so no hidden `this` can dangle. The shared_ptr keeps the controller and the copied texts
// stay as they were at submit, whatever is typed later.
QCoro::Task<> AccountEditSheet::save(QPointer<AccountEditSheet> self, std::shared_ptr<AccountActionsController> actions,
                                     QPointer<QWidget> host, QPointer<ModalOverlay> sheet, AccountEditTexts texts) {
    try {
        auto update = actions->updateProfile(texts.displayName, texts.firstName, texts.lastName);
        co_await std::move(update);
    } catch (const ProfileException& e) {
        // With the sheet gone there is nowhere to retry, so the failure ends silently.
        if (!self) co_return;
        self->setSaving(false);
        showAccountSnack(self, accountEditErrorMessage(e.code()), AccountFeedbackTone::error);
        co_return;
    } catch (...) {
        if (!self) co_return;
        self->setSaving(false);
        showAccountSnack(self, accountEditErrorMessage(QString()), AccountFeedbackTone::error);
        co_return;
    }
    if (self) self->setSaving(false);
    // The user may have dismissed the overlay during the request; an already finished one is not
    // closed again.
    if (sheet && !sheet->isFinished()) sheet->close(QVariant());
    // Shown on the window, not the sheet, which has just been closed. It appears even if the user
    // closed the sheet earlier.
    if (host) showAccountSnack(host, tr2(QStringLiteral("تم تحديث ملفك الشخصي"), QStringLiteral("Your profile was updated")));
}

// Completes when the sheet is closed, whether saved or dismissed; the result is not passed on. The
// profile is copied into the builder.
QCoro::Task<> showAccountEditSheet(QWidget* context, di::ProviderContainer& container, AccountProfile profile) {
    di::ProviderContainer* c = &container;
    auto task = showAppBottomSheet(
        context, [c, profile](ModalOverlay* sheet) -> QWidget* { return new AccountEditSheet(*c, profile, sheet); },
        QColor::fromRgba(kAccountSheetBackground));
    co_await std::move(task);
}
