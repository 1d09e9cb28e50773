#pragma once

// One position fix for sharing in a conversation, folded into one result that never throws.

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/platform/device_location.h"

class ChatLocationService {
public:
    virtual ~ChatLocationService() = default;
    virtual QCoro::Task<ChatLocationResult> getCurrentLocation() = 0;
};

// Over the platform's position source: a new fix every call, high accuracy, 25 s at most.
class DeviceChatLocationService : public ChatLocationService {
public:
    static constexpr int kFixTimeoutMs = 25000;
    explicit DeviceChatLocationService(std::shared_ptr<platform::DeviceLocation> location) : location_(std::move(location)) {}
    QCoro::Task<ChatLocationResult> getCurrentLocation() override;

private:
    std::shared_ptr<platform::DeviceLocation> location_;
};

extern const di::Provider<std::shared_ptr<ChatLocationService>> chatLocationServiceProvider;
