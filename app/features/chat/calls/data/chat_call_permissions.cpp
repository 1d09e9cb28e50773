/*
 * Answers whether a microphone or a camera is present by asking the platform layer, and turns an
 * exception from either check into false. The camera object is fetched from its provider once,
 * when the permissions object is built.
 */
#include "app/features/chat/calls/data/chat_call_permissions.h"

#include "app/platform/camera_capture.h"
#include "app/platform/media_devices.h"
#include "app/platform/platform_providers.h"

QCoro::Task<bool> DeviceChatCallPermissions::ensureMicrophone() {
    try {
        co_return platform::hasAudioInput();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> DeviceChatCallPermissions::ensureCamera() {
    try {
        // A null camera_ counts as no camera.
        co_return camera_ && camera_->hasCamera();
    } catch (...) {
        co_return false;
    }
}

std::shared_ptr<ChatCallPermissions> buildChatCallPermissions(di::Ref& ref) {
    return std::make_shared<DeviceChatCallPermissions>(ref.read(platform::cameraCaptureProvider));
}

const di::Provider<std::shared_ptr<ChatCallPermissions>> chatCallPermissionsProvider{"chatCallPermissionsProvider",
                                                                                            buildChatCallPermissions};
