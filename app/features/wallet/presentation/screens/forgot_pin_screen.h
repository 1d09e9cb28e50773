#pragma once

#include <QDateTime>
#include <QLineEdit>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/wallet/data/pin_reset_api.h"
#include "app/features/wallet/data/wallet_providers.h"

inline QCoro::Task<std::optional<QDateTime>> noPinResetHold() { co_return std::nullopt; }

class AppLinkButton;
class AppText;
class GoldCtaButton;
class HttpClient;
class ModalOverlay;
class QPushButton;
class WalletPinField;

// The end of the money-exit hold after a PIN reset, or nothing. No request with mock data.
extern const di::FutureProvider<std::optional<QDateTime>> pinResetStatusProvider;

// Sets a new wallet PIN with a one-time code sent to the registered phone.
class ForgotPinScreen : public QWidget {
    Q_OBJECT
public:
    // `showDevCode`: the backend's development code is shown ("dev" only).
    ForgotPinScreen(std::shared_ptr<HttpClient> client, bool showDevCode, QWidget* parent = nullptr);

    bool codeSent() const { return codeSent_; }
    bool busy() const { return busy_; }
    QString errorText() const;
    QLineEdit* codeField() const { return code_; }
    WalletPinField* newPinField() const { return newPin_; }
    WalletPinField* confirmationField() const { return confirm_; }
    QPushButton* devCodeChip() const { return devChip_; }

    QCoro::Task<> requestCode();
    QCoro::Task<> resetPin();

Q_SIGNALS:
    // After a successful reset, once the notice has closed.
    void done();

private:
    void setBusy(bool busy);
    void showError(const QString& text);
    void refresh();

    std::shared_ptr<HttpClient> client_;
    bool showDevCode_;
    bool codeSent_ = false;
    bool busy_ = false;
    std::optional<QString> devCode_;
    AppText* explanation_;
    GoldCtaButton* send_;
    QWidget* form_;
    QPushButton* devChip_;
    QLineEdit* code_;
    WalletPinField* newPin_;
    WalletPinField* confirm_;
    GoldCtaButton* save_;
    AppLinkButton* resend_;
    AppText* error_;
};

// Opens the screen as a full page over `context`'s window; the overlay ends with true
// after a successful reset. Null when `context` has no provider container.
ModalOverlay* openForgotPinScreen(QWidget* context);

// The notice on the signed-in phones screen while money exits are held after a reset,
// with "It was not me" to freeze the account.
class PinResetBanner : public QWidget {
    Q_OBJECT
public:
    PinResetBanner(di::ProviderContainer& container, QWidget* parent = nullptr);
    QString text() const;
    QCoro::Task<> notMe();

private:
    void showHold(const std::optional<QDateTime>& until);
    di::ProviderContainer* container_;
    AppText* text_;
};

// "2027/2/1 07:05": the hold's end as the banner writes it, in local time.
QString pinResetHoldText(const QDateTime& until);
