/*
 * Declares the link between features and the operating system: global provider objects that yield
 * shared pointers to service interfaces, and factory functions that build the desktop
 * implementations. The factories take the services they depend on as arguments, so the share
 * service, for one, works with whatever clipboard and picker it is handed. Including this header
 * creates no service; it only makes the names known.
 */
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
// Photos and videos are written below `files`, in a new folder for each capture, so the camera
// keeps its own share of that object.
std::shared_ptr<CameraCapture> createQtCameraCapture(std::shared_ptr<PrivateFiles> files);
std::shared_ptr<DeviceLocation> createQtDeviceLocation();
std::shared_ptr<SystemOpener> createQtSystemOpener(std::shared_ptr<PrivateFiles> files,
                                                   std::shared_ptr<FilePicker> picker);
std::shared_ptr<ContactsDirectory> createContactsDirectory(std::shared_ptr<AddressBook> book);
// The application's lifecycle, fed from the application state and the active window.
std::shared_ptr<AppLifecycle> createQtAppLifecycle();
// Makes the lifecycle follow `window` (the main window) from now on.
void watchLifecycleWindow(AppLifecycle& lifecycle, QWidget* window);

// `extern` matters on these constants: a const object at namespace scope is otherwise private to
// the source file that includes it, and every file would need its own definition.
extern const di::Provider<std::shared_ptr<PrivateFiles>> privateFilesProvider;

extern const di::Provider<std::shared_ptr<ClipboardService>> clipboardServiceProvider;

extern const di::Provider<std::shared_ptr<FilePicker>> filePickerProvider;

extern const di::Provider<std::shared_ptr<ImageEncoder>> imageEncoderProvider;

extern const di::Provider<std::shared_ptr<ShareService>> shareServiceProvider;

extern const di::Provider<std::shared_ptr<AddressBook>> addressBookProvider;

extern const di::Provider<std::shared_ptr<ContactsDirectory>> contactsDirectoryProvider;

extern const di::Provider<std::shared_ptr<CameraCapture>> cameraCaptureProvider;

extern const di::Provider<std::shared_ptr<DeviceAuthenticator>> deviceAuthenticatorProvider;

extern const di::Provider<std::shared_ptr<DeviceLocation>> deviceLocationProvider;

extern const di::Provider<std::shared_ptr<SystemOpener>> systemOpenerProvider;

extern const di::Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider;

extern const di::Provider<std::shared_ptr<Haptics>> hapticsProvider;

// Holds are counted inside the lock object, so an acquire and its matching release must reach the
// same one.
extern const di::Provider<std::shared_ptr<ScreenWakeLock>> screenWakeLockProvider;

extern const di::Provider<std::shared_ptr<Connectivity>> connectivityProvider;

}  // namespace platform
