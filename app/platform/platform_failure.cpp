#include "app/platform/platform_failure.h"

#include "app/core/observability/client_error_reporter.h"
#include "app/platform/platform_error.h"

namespace platform {

void reportPlatformFailure(const std::exception& error, const FailurePlace& at) {
    // The reporter keeps only the source path and line of this text, never the detail.
    const QString frame = QString::fromUtf8(at.file) + QLatin1Char(':') + QString::number(at.line);
    ClientErrorReporter::report(error, frame, ClientErrorReporter::Kind::Platform);
}

void throwServiceFailure(const QString& detail, const FailurePlace& at) {
    PlatformError error(QString::fromLatin1(codes::kFailed), detail);
    reportPlatformFailure(error, at);
    throw error;
}

}  // namespace platform
