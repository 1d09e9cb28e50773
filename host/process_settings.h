#pragma once

#include <cstdlib>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "host/local_time_zone.h"

namespace host {

// glibc gives a freed block of over 128 KB (a window's image, a long list's rows) straight back
// to the kernel, and trims the heap's free top once it passes 128 KB: the next frame or list
// then takes each of its pages again as a fresh page fault, two thirds of a long list's first
// frame where faults are dear. Blocks up to 16 MB come from the heap, and up to 64 MB of freed
// memory stays mapped for the next one. The price is a resident size that falls later after a
// burst (app/core/memory/freed_memory.h gives it back once a page has gone and the program is
// idle). Each heap keeps its own freed memory, and glibc gives up to eight heaps per core to the
// threads (decoders, picture workers), so what stays would multiply with every heap a road
// touches; two heaps are shared by all threads instead. Call before any thread starts.
inline void keepFreedHeapMapped() {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, 16 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ::mallopt(M_ARENA_MAX, 2);
#endif
}

// The start takes its first few thousand heap pages one page fault at a time, and a fault is dear
// on a virtual machine (two fifths of the start's processor time is the kernel's). The heap grows
// once by 16 MB here, and that stretch is offered to the kernel for transparent huge pages where
// the system grants them to those who ask ("madvise", Debian's default): a fault then maps 2 MB.
// To the sign-in page's first frame that is about 650 faults fewer, for about 1.5 MB more
// resident. Call after keepFreedHeapMapped (whose trim threshold keeps the stretch) and before
// any thread starts.
inline void startHeapOnHugePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = 2u << 20;
    constexpr int kStretch = 16 << 20;
    char* const before = static_cast<char*>(::sbrk(0));
    ::mallopt(M_TOP_PAD, kStretch);
    // More than the heap's free top before main; volatile, or the pair is compiled away.
    void* volatile probe = std::malloc(1 << 20);
    std::free(probe);
    ::mallopt(M_TOP_PAD, 128 << 10);  // glibc's default again for later growth
    char* const after = static_cast<char*>(::sbrk(0));
    // Only the stretch just grown (an allocator that takes no heap settings grows none).
    if (before == reinterpret_cast<char*>(-1) || after <= before + kStretch / 2) return;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(kHuge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

// The folder of the running program, where its data/ folder sits; empty when unknown.
inline std::string programFolder() {
#ifdef __linux__
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string out(path, std::size_t(n));
    const std::size_t slash = out.rfind('/');
    return slash == std::string::npos ? std::string() : out.substr(0, slash);
#else
    return {};
#endif
}

// The icon font's package ships it as TrueType and again as WOFF and WOFF2; Qt's font
// database draws every icon label from the last copy fontconfig lists, the WOFF2 one, which
// FreeType unpacks at each start (a ninth of the restored home's work). The program's
// data/fonts.conf is the system's configuration, the user's included, without those two web
// copies, so the same glyphs come from the plain file. A chosen FONTCONFIG_FILE or
// FONTCONFIG_PATH stays, and so does a system without /etc/fonts/fonts.conf. Call before
// anything draws text.
inline void useProgramFontConfig(const std::string& folder = programFolder()) {
    if (folder.empty() || std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr) return;
    const std::string file = folder + "/data/fonts.conf";
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || ::stat("/etc/fonts/fonts.conf", &st) != 0) return;
    ::setenv("FONTCONFIG_FILE", file.c_str(), 0);
}

// The process-wide settings the host makes before Qt starts; benchmark mains make them too, as
// they stand for the host.
inline void applyProcessSettings() {
    readLocalTimeZoneOnce();
    keepFreedHeapMapped();
    startHeapOnHugePages();
    useProgramFontConfig();
}

}  // namespace host
