#pragma once

// Failures of the platform services and of the host channel go to the client error
// reporter as "PLATFORM" (it posts only in "staging" and "prod"), then on to the caller.

#include <QString>

#include <exception>
#include <source_location>
#include <stdexcept>

namespace platform {

// The host answered a channel call with an error, or with a reply that could not be read.
// A missing handler is no failure: this host serves few channels.
class HostChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reports `error` with the place it happened as its frame.
void reportPlatformFailure(const std::exception& error, const std::source_location& at = std::source_location::current());

// Reports, then throws PlatformError "failed" with `detail` (which stays on the device).
[[noreturn]] void throwServiceFailure(const QString& detail, const std::source_location& at = std::source_location::current());

}  // namespace platform
