#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace di {

// Where the container sends an exception that no caller would see: a listener or a
// clean-up step that threw, or a rebuild that failed while nobody was reading. It is
// always logged; the application root also points the hook at its error reporter.
// (The container must not depend on the network, hence a hook rather than the reporter.)
using ErrorReportHook = std::function<void(std::exception_ptr error, const QString& context)>;

// Replaces the hook; an empty one leaves only the log.
void setErrorReportHook(ErrorReportHook hook);

// Logs `error` and hands it to the hook. Never throws.
void reportError(std::exception_ptr error, const QString& context) noexcept;

}  // namespace di
