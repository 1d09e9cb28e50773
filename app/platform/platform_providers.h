#pragma once

// The platform services, one provider each. Features read them through these providers and
// tests override them with the fakes in app/platform/fakes.

#include <memory>

#include "app/core/di/provider.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/camera_capture.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/connectivity.h"
#include "app/platform/contacts_directory.h"
#include "app/platform/device_authenticator.h"
#include "app/platform/device_location.h"
#include "app/platform/file_picker.h"
#include "app/platform/haptics.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/platform/private_files.h"
#include "app/platform/screen_wake_lock.h"
#include "app/platform/share_service.h"
#include "app/platform/system_opener.h"

namespace platform {

// The desktop forms behind the providers.
std::shared_ptr<ShareService> createDesktopShareService(std::shared_ptr<ClipboardService> clipboard,
                                                        std::shared_ptr<FilePicker> picker);
std::shared_ptr<FilePicker> createQtFilePicker();
std::shared_ptr<CameraCapture> createQtCameraCapture(std::shared_ptr<PrivateFiles> files);
std::shared_ptr<DeviceLocation> createQtDeviceLocation();
std::shared_ptr<SystemOpener> createQtSystemOpener(std::shared_ptr<PrivateFiles> files,
                                                   std::shared_ptr<FilePicker> picker);
std::shared_ptr<ContactsDirectory> createContactsDirectory(std::shared_ptr<AddressBook> book);
// The application's lifecycle, fed from the application state and the active window.
std::shared_ptr<AppLifecycle> createQtAppLifecycle();
// Makes the lifecycle follow `window` (the main window) from now on.
void watchLifecycleWindow(AppLifecycle& lifecycle, QWidget* window);

inline const di::Provider<std::shared_ptr<PrivateFiles>> privateFilesProvider{
    "privateFilesProvider", [](di::Ref&) { return createPrivateFiles(); }};

inline const di::Provider<std::shared_ptr<ClipboardService>> clipboardServiceProvider{
    "clipboardServiceProvider",
    [](di::Ref&) -> std::shared_ptr<ClipboardService> { return std::make_shared<QtClipboardService>(); }};

inline const di::Provider<std::shared_ptr<FilePicker>> filePickerProvider{
    "filePickerProvider", [](di::Ref&) { return createQtFilePicker(); }};

inline const di::Provider<std::shared_ptr<ImageEncoder>> imageEncoderProvider{
    "imageEncoderProvider",
    [](di::Ref&) -> std::shared_ptr<ImageEncoder> { return std::make_shared<QtImageEncoder>(); }};

inline const di::Provider<std::shared_ptr<ShareService>> shareServiceProvider{
    "shareServiceProvider", [](di::Ref& ref) {
        return createDesktopShareService(ref.watch(clipboardServiceProvider), ref.watch(filePickerProvider));
    }};

inline const di::Provider<std::shared_ptr<AddressBook>> addressBookProvider{
    "addressBookProvider", [](di::Ref&) { return createDesktopAddressBook(); }};

inline const di::Provider<std::shared_ptr<ContactsDirectory>> contactsDirectoryProvider{
    "contactsDirectoryProvider", [](di::Ref& ref) { return createContactsDirectory(ref.watch(addressBookProvider)); }};

inline const di::Provider<std::shared_ptr<CameraCapture>> cameraCaptureProvider{
    "cameraCaptureProvider", [](di::Ref& ref) { return createQtCameraCapture(ref.watch(privateFilesProvider)); }};

inline const di::Provider<std::shared_ptr<DeviceAuthenticator>> deviceAuthenticatorProvider{
    "deviceAuthenticatorProvider",
    [](di::Ref&) -> std::shared_ptr<DeviceAuthenticator> { return std::make_shared<DesktopDeviceAuthenticator>(); }};

inline const di::Provider<std::shared_ptr<DeviceLocation>> deviceLocationProvider{
    "deviceLocationProvider", [](di::Ref&) { return createQtDeviceLocation(); }};

inline const di::Provider<std::shared_ptr<SystemOpener>> systemOpenerProvider{
    "systemOpenerProvider", [](di::Ref& ref) {
        return createQtSystemOpener(ref.watch(privateFilesProvider), ref.watch(filePickerProvider));
    }};

inline const di::Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider{
    "appLifecycleProvider", [](di::Ref&) { return createQtAppLifecycle(); }};

inline const di::Provider<std::shared_ptr<Haptics>> hapticsProvider{
    "hapticsProvider", [](di::Ref&) { return std::make_shared<Haptics>(); }};

inline const di::Provider<std::shared_ptr<ScreenWakeLock>> screenWakeLockProvider{
    "screenWakeLockProvider",
    [](di::Ref&) -> std::shared_ptr<ScreenWakeLock> { return std::make_shared<DBusScreenWakeLock>(); }};

inline const di::Provider<std::shared_ptr<Connectivity>> connectivityProvider{
    "connectivityProvider",
    [](di::Ref&) -> std::shared_ptr<Connectivity> { return std::make_shared<QtConnectivity>(); }};

}  // namespace platform
