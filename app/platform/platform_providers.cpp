/*
 * Says how each platform service is built and which other services it is built from. A builder
 * that needs another service takes it from its ref instead of making one, so an override of that
 * provider reaches the services built on it. Clipboard and file picker feed sharing, private files
 * feed the camera, and the system opener takes both private files and the file picker.
 */
#include "app/platform/platform_providers.h"

namespace platform {

// The sign-out step clears the files through this provider too, so an override here has to cover
// the camera, the opener and that clean-up.
const di::Provider<std::shared_ptr<PrivateFiles>> privateFilesProvider{
    "privateFilesProvider", [](di::Ref&) { return createPrivateFiles(); }};

// The return type is written out because make_shared gives a pointer to the derived class, while
// the provider deals in the interface.
const di::Provider<std::shared_ptr<ClipboardService>> clipboardServiceProvider{
    "clipboardServiceProvider",
    [](di::Ref&) -> std::shared_ptr<ClipboardService> { return std::make_shared<QtClipboardService>(); }};

const di::Provider<std::shared_ptr<FilePicker>> filePickerProvider{
    "filePickerProvider", [](di::Ref&) { return createQtFilePicker(); }};

const di::Provider<std::shared_ptr<ImageEncoder>> imageEncoderProvider{
    "imageEncoderProvider",
    [](di::Ref&) -> std::shared_ptr<ImageEncoder> { return std::make_shared<QtImageEncoder>(); }};

const di::Provider<std::shared_ptr<ShareService>> shareServiceProvider{
    "shareServiceProvider", [](di::Ref& ref) {
        return createDesktopShareService(ref.watch(clipboardServiceProvider), ref.watch(filePickerProvider));
    }};

// The platform module overrides this one in dev with its sample book.
const di::Provider<std::shared_ptr<AddressBook>> addressBookProvider{
    "addressBookProvider", [](di::Ref&) { return createDesktopAddressBook(); }};

// Watches the provider instead of creating a book, which is how the dev sample contacts reach the
// directory.
const di::Provider<std::shared_ptr<ContactsDirectory>> contactsDirectoryProvider{
    "contactsDirectoryProvider", [](di::Ref& ref) { return createContactsDirectory(ref.watch(addressBookProvider)); }};

const di::Provider<std::shared_ptr<CameraCapture>> cameraCaptureProvider{
    "cameraCaptureProvider", [](di::Ref& ref) { return createQtCameraCapture(ref.watch(privateFilesProvider)); }};

const di::Provider<std::shared_ptr<DeviceAuthenticator>> deviceAuthenticatorProvider{
    "deviceAuthenticatorProvider",
    [](di::Ref&) -> std::shared_ptr<DeviceAuthenticator> { return std::make_shared<DesktopDeviceAuthenticator>(); }};

const di::Provider<std::shared_ptr<DeviceLocation>> deviceLocationProvider{
    "deviceLocationProvider", [](di::Ref&) { return createQtDeviceLocation(); }};

// The web link opener that the platform module installs is built on this service.
const di::Provider<std::shared_ptr<SystemOpener>> systemOpenerProvider{
    "systemOpenerProvider", [](di::Ref& ref) {
        return createQtSystemOpener(ref.watch(privateFilesProvider), ref.watch(filePickerProvider));
    }};

const di::Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider{
    "appLifecycleProvider", [](di::Ref&) { return createQtAppLifecycle(); }};

// Haptics is made as the concrete class itself, so the lambda needs no written return type.
const di::Provider<std::shared_ptr<Haptics>> hapticsProvider{
    "hapticsProvider", [](di::Ref&) { return std::make_shared<Haptics>(); }};

const di::Provider<std::shared_ptr<ScreenWakeLock>> screenWakeLockProvider{
    "screenWakeLockProvider",
    [](di::Ref&) -> std::shared_ptr<ScreenWakeLock> { return std::make_shared<DBusScreenWakeLock>(); }};

const di::Provider<std::shared_ptr<Connectivity>> connectivityProvider{
    "connectivityProvider",
    [](di::Ref&) -> std::shared_ptr<Connectivity> { return std::shared_ptr<Connectivity>(makeQtConnectivity()); }};

}  // namespace platform
