/*
 * Declares the name-editing sheet together with the free functions that hold its rules: how a text
 * is normalised, when there is nothing to send and which message fits an error code. These need no
 * widget, so they can be used apart from the sheet. Callers normally go through
 * showAccountEditSheet, which creates the widget inside a bottom sheet and waits for it to close.
 */
#pragma once

// The sheet that edits the display name and the first and last names.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/account_profile.h"

class AccountSheetField;
class GoldCtaButton;
class ModalOverlay;

// Raw field contents, untrimmed; accountEditNorm is applied only when they are compared.
struct AccountEditTexts {
    QString displayName, firstName, lastName;
};

// Trimmed, or absent when blank.
std::optional<QString> accountEditNorm(const QString& text);
// Nothing to send: every field, trimmed, equals what the profile holds.
bool accountEditUnchanged(const AccountProfile& profile, const AccountEditTexts& texts);
QString accountEditErrorMessage(const QString& code);

class AccountEditSheet : public QWidget {
    Q_OBJECT
public:
    // One limit handed to all three fields.
    static constexpr int kMaxNameLength = 100;
    AccountEditSheet(di::ProviderContainer& container, AccountProfile profile, ModalOverlay* sheet);

    void submit();
    bool isSaving() const { return saving_; }
    AccountEditTexts texts() const;
    AccountSheetField* displayNameField() const { return displayName_; }
    AccountSheetField* firstNameField() const { return firstName_; }
    AccountSheetField* lastNameField() const { return lastName_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

private:
    static QCoro::Task<> save(QPointer<AccountEditSheet> self, std::shared_ptr<class AccountActionsController> actions,
                              QPointer<QWidget> host, QPointer<ModalOverlay> sheet, AccountEditTexts texts);
    void setSaving(bool saving);

    // The state at opening, used to fill the fields and to detect changes; it is not refreshed
    // after a save.
    AccountProfile profile_;
    di::ProviderContainer* container_;
    // Weak, because the overlay can be dismissed and destroyed on its own.
    QPointer<ModalOverlay> sheet_;
    AccountSheetField* displayName_;
    AccountSheetField* firstName_;
    AccountSheetField* lastName_;
    GoldCtaButton* save_;
    // True from submit until the update ends; submit does nothing meanwhile.
    bool saving_ = false;
};

QCoro::Task<> showAccountEditSheet(QWidget* context, di::ProviderContainer& container, AccountProfile profile);
