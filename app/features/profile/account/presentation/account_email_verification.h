#pragma once

// Adding and verifying the account's e-mail: the prompt card on the account page and the
// two-step sheet (address, then the six-digit code).

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/account_profile.h"

class AccountSheetField;
class AppLinkButton;
class AppText;
class GoldCtaButton;
class ModalOverlay;
class QStackedWidget;
struct EmailVerificationRequest;

// One character before the "@", one between it and the last ".", one after that dot.
bool accountLooksLikeEmail(const QString& address);
// Arabic-Indic and extended Arabic-Indic digits become ASCII; everything else stays.
QString accountNormalizeDigits(const QString& text);
QString accountEmailErrorMessage(const QString& code);

// Nothing unless the server offers verification and the address is not verified yet.
class AccountEmailPromptCard : public QWidget {
    Q_OBJECT
public:
    AccountEmailPromptCard(di::ProviderContainer& container, AccountProfile profile, QWidget* parent = nullptr);
    static bool appliesTo(const AccountProfile& profile);

private:
    AccountProfile profile_;
};

class AccountEmailVerificationSheet : public QWidget {
    Q_OBJECT
public:
    AccountEmailVerificationSheet(di::ProviderContainer& container, const AccountProfile& profile, ModalOverlay* sheet);

    void request(std::optional<QString> address = std::nullopt);
    void verify();
    void changeEmail();

    bool isVerifying() const { return verifying_; }
    bool isBusy() const { return busy_; }
    std::optional<QString> errorCode() const { return error_; }
    QString targetEmail() const { return target_; }
    AccountSheetField* emailField() const { return email_; }
    AccountSheetField* codeField() const { return code_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

private:
    static QCoro::Task<> runRequest(QPointer<AccountEmailVerificationSheet> self, std::shared_ptr<class AccountActionsController> actions,
                                    QString address, bool showDevCode);
    static QCoro::Task<> runVerify(QPointer<AccountEmailVerificationSheet> self, std::shared_ptr<class AccountActionsController> actions,
                                   QString code);
    void onRequested(const EmailVerificationRequest& r);
    void fail(const QString& code);
    void showSuccess();
    void close();
    void refresh();

    di::ProviderContainer* container_;
    QPointer<ModalOverlay> sheet_;
    QString target_;
    bool verifying_ = false;
    bool busy_ = false;
    std::optional<QString> error_;

    AppText* title_;
    AppText* explanation_;
    QStackedWidget* steps_;
    AccountSheetField* email_;
    AppText* pending_;
    AccountSheetField* code_;
    AppText* errorLine_;
    GoldCtaButton* primary_;
    QWidget* codeActions_;
    AppLinkButton* resend_;
    AppLinkButton* change_;
    AppLinkButton* later_;
};

QCoro::Task<> showAccountEmailVerificationSheet(QWidget* context, di::ProviderContainer& container, AccountProfile profile);
