#pragma once

// Where a paper's photo comes from: the camera or a picture file. The photo is at most 2200
// pixels wide at JPEG quality 85 when it had to be re-encoded; a picture that is neither PNG,
// WEBP nor JPEG is re-encoded to JPEG so the type sent is what the bytes are.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/company/presentation/company_texts.h"

class QWidget;
namespace platform {
class CameraCapture;
class FilePicker;
class ImageEncoder;
}  // namespace platform

class CompanyPaperSource {
public:
    virtual ~CompanyPaperSource() = default;
    // Nothing when the user picked nothing; throws when the picture cannot be had.
    virtual QCoro::Task<std::optional<CompanyPaperPhoto>> take(QWidget* context, bool camera) = 0;
};

class PlatformCompanyPaperSource : public CompanyPaperSource {
public:
    PlatformCompanyPaperSource(std::shared_ptr<platform::CameraCapture> camera, std::shared_ptr<platform::FilePicker> files,
                               std::shared_ptr<platform::ImageEncoder> encoder);
    QCoro::Task<std::optional<CompanyPaperPhoto>> take(QWidget* context, bool camera) override;

    // The bytes as they may be sent: kept when PNG, WEBP or JPEG within the width, else
    // re-encoded to JPEG; empty bytes when that fails.
    static CompanyPaperPhoto prepared(const platform::ImageEncoder& encoder, QByteArray bytes, const QString& name,
                                      const QString& sniffedType);

private:
    std::shared_ptr<platform::CameraCapture> camera_;
    std::shared_ptr<platform::FilePicker> files_;
    std::shared_ptr<platform::ImageEncoder> encoder_;
};
