/*
 * Turns a camera shot or a chosen picture into bytes and a content type ready for upload. Both
 * sources end in the same preparation step, which either keeps the bytes or re-encodes them. A
 * cancelled choice comes back as nullopt, while a missing camera or an unreadable file is thrown
 * as a PlatformError, so callers can tell the two apart.
 */
#include "app/features/company/presentation/company_paper_source.h"

#include <QFile>
#include <QSize>

#include "app/platform/camera_capture.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"

namespace {
constexpr int kPaperMaxWidth = 2200;
constexpr int kPaperQuality = 85;
}  // namespace

PlatformCompanyPaperSource::PlatformCompanyPaperSource(std::shared_ptr<platform::CameraCapture> camera,
                                                       std::shared_ptr<platform::FilePicker> files,
                                                       std::shared_ptr<platform::ImageEncoder> encoder)
    : camera_(std::move(camera)), files_(std::move(files)), encoder_(std::move(encoder)) {}

// A PNG named photo.jpg is re-encoded when the name maps to image/jpeg, because the sniffed type
// differs from the one the name gives.
CompanyPaperPhoto PlatformCompanyPaperSource::prepared(const platform::ImageEncoder& encoder, QByteArray bytes,
                                                       const QString& name, const QString& sniffedType) {
    const QString byName = companyPaperContentType(name);
    const bool known = sniffedType == u"image/png" || sniffedType == u"image/webp" || sniffedType == u"image/jpeg";
    const QSize size = encoder.imageSize(bytes);
    // The name decides the declared type; bytes of another kind than the name says are
    // re-encoded, so the declaration is true.
    if (known && sniffedType == byName && size.width() <= kPaperMaxWidth) return {std::move(bytes), byName};
    // Stays a default QSize when the width already fits and only the type was the problem.
    QSize target;
    // Scales the height by the same ratio and drops the fraction: 4400 x 3300 becomes 2200 x 1650.
    // The product is taken in 64 bits so that a very tall picture cannot overflow int before the
    // division.
    if (size.width() > kPaperMaxWidth) target = QSize(kPaperMaxWidth, int(qint64(size.height()) * kPaperMaxWidth / size.width()));
    return {encoder.encodeJpeg(bytes, target, kPaperQuality), QStringLiteral("image/jpeg")};
}

QCoro::Task<std::optional<CompanyPaperPhoto>> PlatformCompanyPaperSource::take(QWidget* context, bool camera) {
    // A local copy keeps the encoder alive across the awaits below, even if this source is
    // destroyed while the user is still choosing.
    std::shared_ptr<platform::ImageEncoder> encoder = encoder_;
    if (camera) {
        if (!camera_ || !camera_->hasCamera()) throw platform::PlatformError(QString::fromLatin1(platform::codes::kNotAvailable));
        platform::PhotoOptions options;
        options.quality = kPaperQuality;
        auto capture = camera_->capturePhoto(context, options);
        const std::optional<platform::CapturedMedia> shot = co_await std::move(capture);
        if (!shot) co_return std::nullopt;
        QFile f(shot->path);
        if (!f.open(QIODevice::ReadOnly)) throw platform::PlatformError(QStringLiteral("failed"));
        co_return prepared(*encoder, f.readAll(), shot->name, shot->mimeType);
    }
    std::shared_ptr<platform::FilePicker> files = files_;
    auto pick = files->pickImages(context, 1);
    const QList<platform::PickedFile> picked = co_await std::move(pick);
    if (picked.isEmpty()) co_return std::nullopt;
    // A picked file may arrive without its bytes; that is a failure, unlike the empty list above,
    // which means nothing was chosen.
    if (!picked.front().bytes) throw platform::PlatformError(QStringLiteral("failed"));
    co_return prepared(*encoder, *picked.front().bytes, picked.front().name, picked.front().mimeType);
}
