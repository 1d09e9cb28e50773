#pragma once

#include <QString>

#include <memory>

#include "app/core/di/provider.h"

// A service the application root keeps alive for the whole run. Until its own feature
// builds it, each slot holds an idle stand-in; the feature's module overrides the slot.
class LongLivedService {
public:
    virtual ~LongLivedService() = default;
    virtual QString name() const = 0;
};

class IdleLongLivedService : public LongLivedService {
public:
    explicit IdleLongLivedService(QString name) : name_(std::move(name)) {}
    QString name() const override { return name_; }

private:
    QString name_;
};

inline std::shared_ptr<LongLivedService> idleLongLivedService(const char* name) {
    return std::make_shared<IdleLongLivedService>(QString::fromLatin1(name));
}

// The slots, in the order the root starts them.
extern const di::Provider<std::shared_ptr<LongLivedService>> freePlanPrefetchSlotProvider;
extern const di::Provider<std::shared_ptr<LongLivedService>> pushTokenRegistrationSlotProvider;
extern const di::Provider<std::shared_ptr<LongLivedService>> chatPushReceiverSlotProvider;
extern const di::Provider<std::shared_ptr<LongLivedService>> chatRealtimeSlotProvider;
// Kept only while calls are enabled.
extern const di::Provider<std::shared_ptr<LongLivedService>> chatCallControllerSlotProvider;
