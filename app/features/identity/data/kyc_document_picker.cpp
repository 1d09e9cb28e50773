/*
 * Turns a camera shot into a checked identity document, or supplies a fixed sample in its place. A
 * capture takes the photo, narrows it if it is too wide, reads the file and passes the bytes
 * through the rules in documentFrom. The path is replaced when the photo is re-encoded, so later
 * steps work on the new copy. Errors leave as KycDocumentException, and a cancelled shot gives an
 * empty optional.
 */
#include "app/features/identity/data/kyc_document_picker.h"

#include <QFile>
#include <QFileInfo>

#include "app/platform/camera_capture.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/platform/private_files.h"

namespace kyc_capture {

// For example "front.JPEG" gives "image/jpeg", a name without a suffix is taken as JPEG too, and
// "front.heic" gives nothing. The file's content is not looked at.
std::optional<QString> contentTypeFor(const QString& path) {
    QString ext = QFileInfo(path).suffix().toLower();
    if (ext.isEmpty()) ext = QStringLiteral("jpg");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("png")) return QStringLiteral("image/png");
    if (ext == QLatin1String("webp")) return QStringLiteral("image/webp");
    return std::nullopt;
}

// The checks run in a fixed order, so an empty file of an unknown type reports
// "capture_unsupported". A file of exactly kKycDocumentMaxBytes is accepted.
CapturedDocument documentFrom(KycDocumentKind kind, const QString& path, QByteArray bytes) {
    const std::optional<QString> type = contentTypeFor(path);
    if (!type) throw KycDocumentException(QStringLiteral("capture_unsupported"));
    if (bytes.isEmpty()) throw KycDocumentException(QStringLiteral("capture_failed"));
    if (bytes.size() > kKycDocumentMaxBytes) throw KycDocumentException(QStringLiteral("capture_too_large"));
    CapturedDocument d;
    d.kind = kind;
    d.contentType = *type;
    // The size has to be read before the next line moves the bytes away.
    d.sizeBytes = bytes.size();
    d.bytes = std::move(bytes);
    d.path = path;
    return d;
}

}  // namespace kyc_capture

// Narrowing is optional: without an encoder or private folder, or when the image cannot be read,
// measured or encoded, the original path is returned and capture goes on with it. Only the width
// is limited, so a tall image of 1500 x 4000 stays as it is.
QString ImagePickerKycDocumentPicker::narrowed(const QString& path, KycDocumentKind kind) const {
    if (!encoder_ || !privateFiles_) return path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return path;
    const QByteArray bytes = f.readAll();
    f.close();
    const QSize size = encoder_->imageSize(bytes);
    if (!size.isValid() || size.width() <= kyc_capture::kMaxWidth) return path;
    // Keeps the proportions: 4000 x 3000 becomes 2000 x 1500. The product is computed in 64 bits
    // so that it cannot overflow an int, and the height is at least 1 because integer division may
    // give 0 for a very flat image.
    const QSize target(kyc_capture::kMaxWidth, qMax(1, int(qint64(size.height()) * kyc_capture::kMaxWidth / size.width())));
    const QByteArray jpeg = encoder_->encodeJpeg(bytes, target, kyc_capture::kQuality);
    if (jpeg.isEmpty()) return path;
    // The new file is written before the old one is removed, so a write that throws leaves the
    // original in place.
    const QString next = privateFiles_->write(QStringLiteral("kyc"), kycDocumentWireKind(kind) + QStringLiteral(".jpg"), jpeg);
    privateFiles_->remove(path);
    return next;
}

QCoro::Task<std::optional<QString>> ImagePickerKycDocumentPicker::take(KycDocumentKind) {
    std::shared_ptr<platform::CameraCapture> camera = camera_;
    // Only a photo taken now counts: without a camera no stored picture stands in for the card
    // or for a live selfie.
    if (!camera || !camera->hasCamera()) throw platform::PlatformError(QString::fromLatin1(platform::codes::kNotAvailable));
    auto task = camera->capturePhoto(nullptr, platform::PhotoOptions{kyc_capture::kQuality});
    std::optional<platform::CapturedMedia> shot = co_await std::move(task);
    // An empty result means the user cancelled, which is not an error.
    if (!shot) co_return std::nullopt;
    co_return shot->path;
}

QCoro::Task<std::optional<CapturedDocument>> ImagePickerKycDocumentPicker::capture(KycDocumentKind kind) {
    std::optional<QString> path;
    QByteArray bytes;
    try {
        auto task = take(kind);
        path = co_await std::move(task);
        if (!path) co_return std::nullopt;
        path = narrowed(*path, kind);
        QFile f(*path);
        if (!f.open(QIODevice::ReadOnly)) throw KycDocumentException(QStringLiteral("capture_failed"));
        bytes = f.readAll();
    } catch (const KycDocumentException&) {
        // Rethrown unchanged so that the catch-all below does not replace its code. Any other
        // error, such as the PlatformError for a missing camera, becomes "capture_failed".
        throw;
    } catch (...) {
        throw KycDocumentException(QStringLiteral("capture_failed"));
    }
    try {
        // Only the bytes are moved; the path stays usable for the removal in the handler.
        co_return kyc_capture::documentFrom(kind, *path, std::move(bytes));
    } catch (const KycDocumentException&) {
        if (privateFiles_) privateFiles_->remove(*path);  // refused: the copy has no further use
        throw;
    }
}

QByteArray MockKycDocumentPicker::samplePng() {
    // A one-pixel PNG, 69 bytes.
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4AWNY320FAANhAXVda/D1AAAAAElFTkSuQmCC");
    return png;
}

// No file is written, so the path is only a label and the image exists in `bytes` alone. This
// capture never reports a cancellation.
QCoro::Task<std::optional<CapturedDocument>> MockKycDocumentPicker::capture(KycDocumentKind kind) {
    CapturedDocument d;
    d.kind = kind;
    d.contentType = QStringLiteral("image/png");
    d.bytes = samplePng();
    d.sizeBytes = d.bytes.size();
    d.path = QStringLiteral("mock/") + kycDocumentWireKind(kind) + QStringLiteral(".png");
    co_return d;
}
