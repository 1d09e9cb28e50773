#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "host/local_time_zone.h"

namespace host {

// glibc gives a freed block of over 128 KB (a window's image, a long list's rows) straight back
// to the kernel, and trims the heap's free top once it passes 128 KB: the next frame or list
// then takes each of its pages again as a fresh page fault, a third of a list's first frame.
// Blocks up to 16 MB come from the heap, and up to 64 MB of freed memory stays mapped for the
// next one. The price is a resident size that falls later after a burst. Call before any thread
// starts.
inline void keepFreedHeapMapped() {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, 16 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

// The process-wide settings the host makes before Qt starts; benchmark mains make them too, as
// they stand for the host.
inline void applyProcessSettings() {
    readLocalTimeZoneOnce();
    keepFreedHeapMapped();
}

}  // namespace host
