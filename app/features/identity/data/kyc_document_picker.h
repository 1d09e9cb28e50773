#pragma once

// Where the three identity images come from: the camera, or, in "dev", a fixed one-pixel
// sample. A desktop without a camera ends every capture as "capture_failed".

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/identity/domain/kyc_document_records.h"

namespace platform {
class CameraCapture;
class ImageEncoder;
class PrivateFiles;
}  // namespace platform

class KycDocumentPicker {
public:
    virtual ~KycDocumentPicker() = default;
    // Nothing when the user cancelled; fails only with KycDocumentException.
    virtual QCoro::Task<std::optional<CapturedDocument>> capture(KycDocumentKind kind) = 0;
};

namespace kyc_capture {
inline constexpr int kQuality = 85;
inline constexpr int kMaxWidth = 2000;
// The content type by the file's extension (QFileInfo's suffix, lower case; none gives
// "jpg"), or nothing for another extension.
std::optional<QString> contentTypeFor(const QString& path);
// The capture rules on a file already read: type by extension ("capture_unsupported"),
// empty ("capture_failed"), larger than 8 MiB ("capture_too_large").
CapturedDocument documentFrom(KycDocumentKind kind, const QString& path, QByteArray bytes);
}  // namespace kyc_capture

class ImagePickerKycDocumentPicker : public KycDocumentPicker {
public:
    ImagePickerKycDocumentPicker(std::shared_ptr<platform::CameraCapture> camera,
                                 std::shared_ptr<platform::ImageEncoder> encoder,
                                 std::shared_ptr<platform::PrivateFiles> privateFiles)
        : camera_(std::move(camera)), encoder_(std::move(encoder)), privateFiles_(std::move(privateFiles)) {}

    QCoro::Task<std::optional<CapturedDocument>> capture(KycDocumentKind kind) override;

private:
    // The camera's file, or nothing when cancelled; no camera and platform failures pass through.
    QCoro::Task<std::optional<QString>> take(KycDocumentKind kind);
    // Wider than the limit: re-encoded as JPEG at the capture quality, the old copy removed.
    QString narrowed(const QString& path, KycDocumentKind kind) const;

    std::shared_ptr<platform::CameraCapture> camera_;
    std::shared_ptr<platform::ImageEncoder> encoder_;
    std::shared_ptr<platform::PrivateFiles> privateFiles_;
};

class MockKycDocumentPicker : public KycDocumentPicker {
public:
    static QByteArray samplePng();
    QCoro::Task<std::optional<CapturedDocument>> capture(KycDocumentKind kind) override;
};
