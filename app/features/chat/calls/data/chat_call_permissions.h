#pragma once

// Whether a call may use the microphone and the camera. A desktop asks no permission: a
// device is usable when one exists.

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"

namespace platform {
class CameraCapture;
}

class ChatCallPermissions {
public:
    virtual ~ChatCallPermissions() = default;
    virtual QCoro::Task<bool> ensureMicrophone() = 0;
    virtual QCoro::Task<bool> ensureCamera() = 0;
};

// Asked afresh on every call; any error answers false.
class DeviceChatCallPermissions : public ChatCallPermissions {
public:
    explicit DeviceChatCallPermissions(std::shared_ptr<platform::CameraCapture> camera) : camera_(std::move(camera)) {}
    QCoro::Task<bool> ensureMicrophone() override;
    QCoro::Task<bool> ensureCamera() override;

private:
    std::shared_ptr<platform::CameraCapture> camera_;
};

std::shared_ptr<ChatCallPermissions> buildChatCallPermissions(di::Ref& ref);

extern const di::Provider<std::shared_ptr<ChatCallPermissions>> chatCallPermissionsProvider;
