#pragma once

// The reels' timers and wall clock in one place, so the dwell, debounce, settle, start
// limit and header timings run on a fake clock in tests.

#include <QDateTime>

#include <functional>
#include <memory>

#include "app/core/di/provider.h"

// Cancels on destruction.
class ReelTimer {
public:
    virtual ~ReelTimer() = default;
};

class ReelTimers {
public:
    virtual ~ReelTimers() = default;
    // One shot after `ms`; dropping the handle cancels it.
    virtual std::unique_ptr<ReelTimer> once(int ms, std::function<void()> fire) = 0;
    // Every `ms` until the handle goes.
    virtual std::unique_ptr<ReelTimer> every(int ms, std::function<void()> fire) = 0;
    virtual QDateTime now() const = 0;
};

// Event-loop timers and the system clock.
std::shared_ptr<ReelTimers> qtReelTimers();

extern const di::Provider<std::shared_ptr<ReelTimers>> reelTimersProvider;
