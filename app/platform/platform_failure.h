#pragma once

// Failures of the platform services go to the client error
// reporter as "PLATFORM" (it posts only in "staging" and "prod"), then on to the caller.

#include <QString>

#include <exception>
#include <stdexcept>

namespace platform {

// The source place of a call, taken where the call is written. Built on the compilers'
// own builtins: clang 14 with Debian's C++ library has no usable std::source_location.
struct FailurePlace {
    const char* file = "";
    int line = 0;
    static constexpr FailurePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return FailurePlace{file, line};
    }
};

// Reports `error` with the place it happened as its frame.
void reportPlatformFailure(const std::exception& error, const FailurePlace& at = FailurePlace::current());

// Reports, then throws PlatformError "failed" with `detail` (which stays on the device).
[[noreturn]] void throwServiceFailure(const QString& detail, const FailurePlace& at = FailurePlace::current());

}  // namespace platform
