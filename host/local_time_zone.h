#pragma once

#include <cstdlib>

#include <sys/stat.h>

namespace host {

// Without TZ, glibc's mktime() looks at /etc/localtime again on every call, and Qt converts
// every local date and time through it: a 10,000-message thread made 10,000 file look-ups
// before its first frame. Naming the file once ("the system zone, read once") keeps the same
// zone and the same Qt zone name; a zone changed while the program runs is seen at its next
// start. Call before any thread starts (setenv is not thread-safe).
inline void readLocalTimeZoneOnce() {
#ifdef __linux__
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) return;  // an empty TZ means UTC to glibc: the user's choice stays
    struct stat st {};
    if (::stat("/etc/localtime", &st) != 0) return;
    ::setenv("TZ", ":/etc/localtime", 0);
#endif
}

}  // namespace host
