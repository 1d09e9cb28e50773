// The pictures are taken on a wall clock that stands still: noon (Cairo time) on one fixed day,
// whenever and however slowly the tool runs. A sample dated "two hours ago", a countdown, a
// message a scene sends, a dispute opened "now" then read the same in every run. Only the wall
// clock stands: the monotonic clock that timers and waits use runs as usual.
//
// The tool's own definitions take the place of the C library's for every library the process
// loads (Qt, the C++ library), as the executable's symbols come first (the link exports them).
#include "tools/screens/fixed_clock.h"

#include <dlfcn.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>

namespace {
// Sunday 27 December 2026, 10:00 UTC, which is 12:00 in Cairo. In the past of any run, so a
// wait that some library times by the wall clock ends at once instead of waiting for the day.
constexpr time_t kFixedSeconds = 1798365600;

using ClockGetTime = int (*)(clockid_t, struct timespec*);

ClockGetTime systemClock() {
    static const ClockGetTime real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return real;
}

bool isWallClock(clockid_t id) { return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE; }
}  // namespace

extern "C" {

int clock_gettime(clockid_t id, struct timespec* ts) noexcept {
    if (isWallClock(id)) {
        ts->tv_sec = kFixedSeconds;
        ts->tv_nsec = 0;
        return 0;
    }
    const ClockGetTime real = systemClock();
    return real ? real(id, ts) : -1;
}

int gettimeofday(struct timeval* tv, void*) noexcept {
    tv->tv_sec = kFixedSeconds;
    tv->tv_usec = 0;
    return 0;
}

time_t time(time_t* out) noexcept {
    if (out) *out = kFixedSeconds;
    return kFixedSeconds;
}

}  // extern "C"

void useFixedClock() {
    // Cairo's standard time, written out: no zone file decides what noon is.
    setenv("TZ", "EET-2", 1);
    tzset();
}
