/*
 * Picks a photo for a rating and provides the stores such photos go to. The picker takes bytes
 * from the camera or a file, then sends both through the same measuring, scaling and JPEG
 * encoding, so the result has one format whatever the source. Cancelling gives an empty result,
 * while unreadable or non-image data throws RatingPhotoException. In dev the store keeps photo
 * lists in memory; elsewhere the default store refuses each call.
 */
#include "app/features/profile/reputation/data/rating_photos.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/path_segment.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

namespace {

// A photo from the camera or the picker, scaled down and re-encoded as JPEG.
class DesktopRatingPhotoPicker : public RatingPhotoPicker {
public:
    // Only a reference is kept, so the container must still exist when pick starts; from the first
    // await on, pick reaches it through the live handle.
    explicit DesktopRatingPhotoPicker(di::ProviderContainer& c) : container_(c) {}

    QCoro::Task<std::optional<RatingPhoto>> pick(QWidget* context, bool camera) override {
        QPointer<QWidget> guard(context);
        // The picker goes with its container, which may go while the camera or the picker is open.
        const di::LiveContainer live(container_);
        QString path, name;
        QByteArray bytes;
        if (camera) {
            auto capture = container_.read(platform::cameraCaptureProvider);
            platform::PhotoOptions options;
            options.quality = 82;
            auto task = capture->capturePhoto(context, options);
            const std::optional<platform::CapturedMedia> shot = co_await std::move(task);
            if (!shot) co_return std::nullopt;
            QFile f(shot->path);
            if (!f.open(QIODevice::ReadOnly)) throw RatingPhotoException(QStringLiteral("read_failed"));
            bytes = f.readAll();
            path = shot->path;
        } else {
            platform::PickRequest request;
            request.kind = platform::PickKind::images;
            auto picker = container_.read(platform::filePickerProvider);
            auto task = picker->pickFiles(context, request);
            const QList<platform::PickedFile> files = co_await std::move(task);
            if (files.isEmpty()) co_return std::nullopt;
            // A chosen file that came without its bytes is an error, unlike an empty list, which
            // means that nothing was chosen.
            if (!files.front().bytes) throw RatingPhotoException(QStringLiteral("read_failed"));
            bytes = *files.front().bytes;
            // From here on the path serves only to name the photo, so the bare file name does as
            // well when there is no path.
            path = files.front().path.isEmpty() ? files.front().name : files.front().path;
        }
        // The container may have gone during the await, so it is fetched again before use; if it
        // is gone, the pick ends like a cancelled one.
        di::ProviderContainer* c = live.get();
        if (!c) co_return std::nullopt;
        auto encoder = c->read(platform::imageEncoderProvider);
        QSize size = encoder->imageSize(bytes);
        if (!size.isValid() || size.isEmpty()) throw RatingPhotoException(QStringLiteral("not_an_image"));
        // Only the width is limited, and the height follows in whole numbers: 4000 x 3000 becomes
        // 1600 x 1200. A strip of 5000 x 1 would get height 0, which max raises to 1 so that the
        // size stays usable.
        if (size.width() > 1600) size = QSize(1600, std::max(1, size.height() * 1600 / size.width()));
        const QByteArray jpeg = encoder->encodeJpeg(bytes, size, 82);
        if (jpeg.isEmpty()) throw RatingPhotoException(QStringLiteral("not_an_image"));
        const QString type = QStringLiteral("image/jpeg");
        co_return RatingPhoto{ratingPhotoFileName(path, type), type, jpeg};
    }

private:
    di::ProviderContainer& container_;
};

}  // namespace

// Backslashes become slashes first, so a Windows path splits the same way on each platform.
// "C:\pics\cat.old.png" sent as image/jpeg becomes "cat.old.jpg", since only the last extension is
// replaced. An empty path, or a name like ".png" with nothing before the dot, becomes "photo.jpg".
// Types other than PNG and WebP get "jpg".
QString ratingPhotoFileName(const QString& path, const QString& contentType) {
    QString name = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().trimmed();
    const QString ext = contentType == u"image/png" ? QStringLiteral("png") : contentType == u"image/webp" ? QStringLiteral("webp") : QStringLiteral("jpg");
    if (name.isEmpty()) return QStringLiteral("photo.") + ext;
    const QString base = QFileInfo(name).completeBaseName();
    return (base.isEmpty() ? QStringLiteral("photo") : base) + QLatin1Char('.') + ext;
}

std::shared_ptr<RatingPhotoPicker> createDesktopRatingPhotoPicker(di::ProviderContainer& container) {
    return std::make_shared<DesktopRatingPhotoPicker>(container);
}

// A trade with no stored photos gives an empty list, not an error.
QCoro::Task<QStringList> MockRatingPhotoStore::fetchRatingPhotos(QString tradeId) { co_return photos_.value(tradeId); }

QCoro::Task<void> MockRatingPhotoStore::setRatingPhotos(QString tradeId, QStringList photoUrls) {
    photos_.insert(tradeId, photoUrls);
    co_return;
}

// The counter rises before use, so the first intent ends in 1 and each later one gets addresses of
// its own; the arguments play no part.
QCoro::Task<RatingUploadIntent> MockRatingPhotoStore::createProductImageIntent(QString, QString, qint64) {
    const QString n = QString::number(++next_);
    co_return RatingUploadIntent{QStringLiteral("https://uploads.invalid/rating/") + n, QStringLiteral("https://cdn.invalid/rating/") + n + QStringLiteral(".jpg")};
}

// The bytes are dropped, so nothing can be loaded later from the public address of the intent.
QCoro::Task<void> MockRatingPhotoStore::uploadProductImageBytes(QString, QByteArray, QString) { co_return; }

const di::Provider<std::shared_ptr<RatingPhotoStore>> ratingPhotoStoreProvider{
    "ratingPhotoStoreProvider", [](di::Ref& ref) -> std::shared_ptr<RatingPhotoStore> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockRatingPhotoStore>();
        return std::make_shared<UnavailableRatingPhotoStore>();
    }};

const di::Provider<std::shared_ptr<RatingPhotoPicker>> ratingPhotoPickerProvider{
    "ratingPhotoPickerProvider", [](di::Ref& ref) { return createDesktopRatingPhotoPicker(ref.container()); }};
