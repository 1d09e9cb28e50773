#pragma once

namespace test_support {

// The address sanitizer brings its own allocator: freed blocks wait in a quarantine and every
// block has shadow pages, so the process's resident memory and page faults say nothing about
// what the code under test keeps. Tests of those figures hold only without it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace test_support
