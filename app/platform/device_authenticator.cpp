/*
 * Reports that no device check is supported and fails each attempt with "NotAvailable", thrown
 * when the returned task is awaited.
 */
#include "app/platform/device_authenticator.h"

#include "app/platform/platform_error.h"

namespace platform {

QCoro::Task<bool> DesktopDeviceAuthenticator::isSupported() { co_return false; }

QCoro::Task<bool> DesktopDeviceAuthenticator::authenticate(DeviceAuthPrompt) {
    throw PlatformError(QString::fromLatin1(device_auth::kNotAvailable));
    co_return false;
}

}  // namespace platform
