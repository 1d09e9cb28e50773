/*
 * Logs an exception first, then passes it to one process-wide hook, so the log line is written
 * even when the hook throws.
 */
#include "app/core/di/error_report.h"

#include <QDebug>

#include <stdexcept>

namespace di {

namespace {
// Built on first use, so the hook can be set during static initialisation.
ErrorReportHook& reportHook() {
    static ErrorReportHook h;
    return h;
}

QString describeError(const std::exception_ptr& error) {
    try {
        // Rethrowing a null pointer is undefined, so null falls through to "unknown error".
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}
}  // namespace

void setErrorReportHook(ErrorReportHook h) { reportHook() = std::move(h); }

void reportError(std::exception_ptr error, const QString& context) noexcept {
    try {
        qWarning().noquote() << "providers:" << context << "threw:" << describeError(error);
        if (const ErrorReportHook& h = reportHook()) h(error, context);
    } catch (...) {
        // A failing report must not take its caller down.
    }
}

}  // namespace di
