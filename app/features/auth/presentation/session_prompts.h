#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"

// The account profile as the name prompt needs it; the account feature fills it in.
struct NamePromptProfile {
    QString displayName;
    QString firstName;
    QString lastName;
};

class NamePromptAccount {
public:
    virtual ~NamePromptAccount() = default;
    // The server's profile merged with the signed-in user; throws when it cannot be had.
    virtual QCoro::Task<NamePromptProfile> load() = 0;
    virtual QCoro::Task<> updateProfile(QString displayName, QString firstName, QString lastName) = 0;
};

// Until the account feature provides its own: the session user's name, and a save that
// is not possible yet.
std::shared_ptr<NamePromptAccount> sessionNamePromptAccount(di::Ref& ref);
extern const di::Provider<std::shared_ptr<NamePromptAccount>> namePromptAccountProvider;

// What the PIN suggestion asks of the wallet: the create-PIN sheet and the PIN's set call.
class WalletPinSetup {
public:
    virtual ~WalletPinSetup() = default;
    virtual QCoro::Task<std::optional<QString>> askNewPin(QWidget* context) = 0;
    virtual QCoro::Task<> setPin(QString pin) = 0;
};
extern const di::Provider<std::shared_ptr<WalletPinSetup>> walletPinSetupProvider;

// Forgets this device's push token at sign-out; push has no desktop service, so nothing.
using PushTokenDeregistration = std::function<QCoro::Task<>()>;
extern const di::Provider<PushTokenDeregistration> pushTokenDeregistrationProvider;

// The user the name prompt was offered to in this run: it belongs to that user, so a
// second user signing in during the same run is asked too.
struct NamePromptShown {
    std::optional<QString> userId;
};
extern const di::Provider<std::shared_ptr<NamePromptShown>> namePromptShownProvider;

// The name sheet's result: the trimmed name cut to 100 characters, or none for an empty one.
std::optional<QString> namePromptValue(const QString& typed);

QCoro::Task<> maybeAskName(QWidget* page);
QCoro::Task<> maybeSuggestPin(QWidget* page);
// Said by the sign-out question when a payment has no confirmed outcome yet.
QString signOutWithUnknownPaymentText();
QCoro::Task<> showLogoutConfirmation(QWidget* page);
