#pragma once

// Haptic feedback. Desktops have none, so the desktop form does nothing.

namespace platform {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void lightImpact() {}
    virtual void mediumImpact() {}
    virtual void selectionClick() {}
};

}  // namespace platform
