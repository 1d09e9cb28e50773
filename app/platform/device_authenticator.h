#pragma once

// The device's own check of the user (biometrics or the device passcode). No standard
// desktop service exists, so the desktop authenticator reports unsupported and every check
// fails with "NotAvailable"; the wallet lock, money exits and the vault then take their PIN
// paths. The retry with the passcode is the caller's rule, not this layer's.

#include <QString>

#include <qcoro/qcorotask.h>

namespace platform {

// Codes a check may fail with (PlatformError::code()).
namespace device_auth {
inline constexpr const char* kNotAvailable = "NotAvailable";
inline constexpr const char* kNotEnrolled = "NotEnrolled";
inline constexpr const char* kPasscodeNotSet = "PasscodeNotSet";
inline constexpr const char* kLockedOut = "LockedOut";
inline constexpr const char* kPermanentlyLockedOut = "PermanentlyLockedOut";
inline constexpr const char* kInProgress = "auth_in_progress";
}  // namespace device_auth

struct DeviceAuthPrompt {
    QString reason;       // shown in the prompt
    QString cancelLabel;  // for prompts with a cancel button of their own
    QString title;        // for prompts with a title of their own
    bool biometricOnly = false;
    bool sensitiveTransaction = true;
    bool useErrorDialogs = true;
    bool stickyAuth = false;
};

class DeviceAuthenticator {
public:
    virtual ~DeviceAuthenticator() = default;
    // False when the device offers no check or asking fails.
    virtual QCoro::Task<bool> isSupported() = 0;
    // True when the user passed, false when not recognised or cancelled; a check that could
    // not run throws PlatformError with one of the codes above.
    virtual QCoro::Task<bool> authenticate(DeviceAuthPrompt prompt) = 0;
};

class DesktopDeviceAuthenticator : public DeviceAuthenticator {
public:
    QCoro::Task<bool> isSupported() override;
    QCoro::Task<bool> authenticate(DeviceAuthPrompt prompt) override;
};

}  // namespace platform
