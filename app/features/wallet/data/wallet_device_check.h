#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <stdexcept>

// The device's own check of the user (biometrics or the device passcode), as the wallet
// needs it. This desktop offers none: it reports unsupported and every check fails with
// "NotAvailable", so the wallet takes its PIN paths.
struct WalletDeviceCheckPrompt {
    QString reason;
    QString cancelLabel;
    QString title;
    bool biometricOnly = false;
};

// A check that could not run, with the platform's code ("NotEnrolled", "LockedOut", ...).
class WalletDeviceCheckError : public std::runtime_error {
public:
    explicit WalletDeviceCheckError(QString code) : std::runtime_error(code.toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

class WalletDeviceCheck {
public:
    virtual ~WalletDeviceCheck() = default;
    virtual QCoro::Task<bool> isSupported() = 0;
    // True when recognised, false when not or cancelled; throws WalletDeviceCheckError.
    virtual QCoro::Task<bool> authenticate(WalletDeviceCheckPrompt prompt) = 0;
};

class DesktopWalletDeviceCheck : public WalletDeviceCheck {
public:
    QCoro::Task<bool> isSupported() override { co_return false; }
    QCoro::Task<bool> authenticate(WalletDeviceCheckPrompt) override {
        throw WalletDeviceCheckError(QStringLiteral("NotAvailable"));
        co_return false;
    }
};
