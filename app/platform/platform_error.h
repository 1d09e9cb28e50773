#pragma once

// The one failure type of the platform services: a short code the caller maps to its own
// feature code and text. A cancelled dialog is no failure (an empty result instead).

#include <QString>

#include <stdexcept>

namespace platform {

namespace codes {
// The desktop has no such service (no address book, no camera, no biometrics).
inline constexpr const char* kNotAvailable = "not_available";
// The service exists but the call failed (dialog could not open, device error).
inline constexpr const char* kFailed = "failed";
// The call was refused on purpose (a launcher, a path outside the private folder).
inline constexpr const char* kRefused = "refused";
}  // namespace codes

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(QString code, const QString& detail = {})
        : std::runtime_error((detail.isEmpty() ? code : code + QStringLiteral(": ") + detail).toStdString()),
          code_(std::move(code)) {}
    const QString& code() const { return code_; }
    bool isNotAvailable() const { return code_ == QLatin1String(codes::kNotAvailable); }

private:
    QString code_;
};

}  // namespace platform
