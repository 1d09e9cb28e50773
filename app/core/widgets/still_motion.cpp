#include "app/core/widgets/still_motion.h"

#include <atomic>

namespace {
std::atomic<bool> still{false};
}  // namespace

namespace still_motion {
bool on() { return still.load(); }
void set(bool value) { still.store(value); }
}  // namespace still_motion
