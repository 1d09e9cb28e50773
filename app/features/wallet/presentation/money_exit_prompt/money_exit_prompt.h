#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/wallet/domain/wallet_pin_rules.h"

class MoneyExitKeyStore;
class WalletAuthRepository;
class WalletLockService;
namespace di {
class ProviderContainer;
}

// What the prompt shows the user: the PIN sheet and one message. The widget form works
// over a screen element; tests give a fake.
class MoneyExitPromptUi {
public:
    virtual ~MoneyExitPromptUi() = default;
    // False once the screen that gave the context has gone.
    virtual bool mounted() const = 0;
    // The typed PIN, or nothing when the sheet was dismissed.
    virtual QCoro::Task<std::optional<QString>> askPin(WalletPinMode mode, QString title, QString subtitle) = 0;
    virtual void showMessage(const QString& text) = 0;
};

// Belongs to the signed-in session it was made in: once that ended (a sign-out, forced or not)
// it asks nothing more and authorizes nothing, as if its context had gone.
class WidgetMoneyExitPromptUi : public MoneyExitPromptUi {
public:
    explicit WidgetMoneyExitPromptUi(QWidget* context);
    bool mounted() const override;
    QCoro::Task<std::optional<QString>> askPin(WalletPinMode mode, QString title, QString subtitle) override;
    void showMessage(const QString& text) override;

private:
    QPointer<QWidget> context_;
    quint64 session_;
};

// The text for a refused authorization code.
QString walletAuthMessageFor(const QString& code);

// Obtains one action authorization for one money exit: the trusted-device key confirmed
// by the device check, else the PIN (created on the spot when the user has none). Gives
// the token, or nothing when the user did not authorize; never throws. Shows at most one
// message. After a PIN authorization an untrusted device that supports the check is
// enrolled, so the next exit needs only the device check.
QCoro::Task<std::optional<QString>> promptMoneyExit(QString action, std::shared_ptr<MoneyExitPromptUi> ui,
                                                    std::shared_ptr<MoneyExitKeyStore> keys,
                                                    std::shared_ptr<WalletLockService> lock,
                                                    std::shared_ptr<WalletAuthRepository> auth, QString targetId);

// Makes the money-exit prompt the process-wide authorizer of the shared client's money
// exits, showing its sheets over `window`, until `window` is destroyed. The container
// must outlive the window (the application root owns both).
void installWalletMoneyExitAuthorizer(di::ProviderContainer& container, QWidget* window);
