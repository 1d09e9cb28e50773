/*
 * Forwards each start-up step to one process-wide hook, and does nothing while none is set.
 */
#include "app/core/bootstrap/start_timeline.h"

namespace {
// Constant-initialised, so a mark made during static initialisation already finds it null.
constinit start_timeline::Hook startTimelineHook = nullptr;
}  // namespace

namespace start_timeline {
void setHook(Hook hook) { startTimelineHook = hook; }
void mark(const char* step) {
    if (startTimelineHook) startTimelineHook(step);
}
}  // namespace start_timeline
