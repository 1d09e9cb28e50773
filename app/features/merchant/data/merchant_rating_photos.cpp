/*
 * Forwards the rating-photo calls to the merchant store repository, rethrowing its
 * MerchantDataException as a RatingPhotoException with the same code. One coroutine wrapper does
 * that translation for both void and value tasks. The image intent passes through it too, then is
 * rebuilt as the rating side's own type.
 */
#include "app/features/merchant/data/merchant_rating_photos.h"

#include <type_traits>

namespace {

// The store's failures keep their codes as the rating screen's own.
template <class T>
QCoro::Task<T> ratingPhotoCall(QCoro::Task<T> task) {
    // The await has to sit inside the try: a coroutine's exception surfaces when its task is
    // awaited, not when it is created. Other exception types pass through unchanged.
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            co_return co_await std::move(task);
        }
    } catch (const MerchantDataException& e) {
        throw RatingPhotoException(e.code());
    }
}

QCoro::Task<RatingUploadIntent> ratingIntentOf(QCoro::Task<MerchantUploadIntent> task) {
    auto mapped = ratingPhotoCall(std::move(task));
    const MerchantUploadIntent intent = co_await std::move(mapped);
    co_return RatingUploadIntent{intent.uploadUrl, intent.handle};
}

}  // namespace

QCoro::Task<QStringList> MerchantRatingPhotoStore::fetchRatingPhotos(QString tradeId) {
    return ratingPhotoCall(repo_->fetchRatingPhotos(tradeId));
}

QCoro::Task<void> MerchantRatingPhotoStore::setRatingPhotos(QString tradeId, QStringList photoUrls) {
    return ratingPhotoCall(repo_->setRatingPhotos(tradeId, photoUrls));
}

QCoro::Task<RatingUploadIntent> MerchantRatingPhotoStore::createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) {
    return ratingIntentOf(repo_->createProductImageIntent(contentType, fileName, sizeBytes));
}

QCoro::Task<void> MerchantRatingPhotoStore::uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) {
    return ratingPhotoCall(repo_->uploadProductImageBytes(uploadUrl, bytes, contentType));
}
