/*
 * Finds product pictures by address, first among the images remembered here and then through the
 * shared loader.
 */
#include "app/features/merchant/home/presentation/product_pictures.h"

#include "app/core/di/provider_container.h"
#include "app/core/network/image_cache.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"

namespace merchant_home {

ProductPictures::ProductPictures(di::ProviderContainer& c, QObject* parent)
    : QObject(parent), source_(new showroom::PictureSource(c.read(imageCacheProvider), this)) {
    connect(source_, &showroom::PictureSource::arrived, this, [this] { Q_EMIT arrived(); });
}

std::optional<QImage> ProductPictures::picture(const QString& url) {
    if (url.isEmpty()) return std::nullopt;
    // A remembered image wins, so an address passed to remember() does not reach the loader.
    if (auto it = local_.constFind(url); it != local_.constEnd()) return *it;
    return source_->picture(url);
}

void ProductPictures::remember(const QString& url, const QByteArray& bytes) {
    QImage image;
    // Bytes that don't decode are dropped and the address stays with the loader; 1920×1080 is kept
    // as 480×270.
    if (image.loadFromData(bytes)) local_.insert(url, image.scaled(480, 480, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace merchant_home
