#pragma once

#include <QString>

#include <optional>

#include "app/features/auth/domain/capability.h"
#include "app/features/auth/domain/user_context.h"

// One local feature flag: on in this build, and possibly only for users with some
// capabilities.
struct FeatureFlag {
    QString key;
    bool enabled = false;
    CapabilitySet requiredCapabilities;

    bool isEnabledFor(const std::optional<UserContext>& context) const {
        if (!enabled) return false;
        if (requiredCapabilities.isEmpty()) return true;
        if (!context) return false;
        for (Capability c : requiredCapabilities)
            if (!context->hasCapability(c)) return false;
        return true;
    }
};
