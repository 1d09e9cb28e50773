#include "app/features/merchant/data/merchant_rating_photos.h"

QCoro::Task<QStringList> MerchantRatingPhotoStore::fetchRatingPhotos(QString tradeId) {
    std::shared_ptr<MerchantStoreRepository> repo = repo_;
    try {
        auto t = repo->fetchRatingPhotos(tradeId);
        co_return co_await std::move(t);
    } catch (const MerchantDataException& e) {
        throw RatingPhotoException(e.code());
    }
}

QCoro::Task<void> MerchantRatingPhotoStore::setRatingPhotos(QString tradeId, QStringList photoUrls) {
    std::shared_ptr<MerchantStoreRepository> repo = repo_;
    try {
        auto t = repo->setRatingPhotos(tradeId, photoUrls);
        co_await std::move(t);
    } catch (const MerchantDataException& e) {
        throw RatingPhotoException(e.code());
    }
}

QCoro::Task<RatingUploadIntent> MerchantRatingPhotoStore::createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) {
    std::shared_ptr<MerchantStoreRepository> repo = repo_;
    try {
        auto t = repo->createProductImageIntent(contentType, fileName, sizeBytes);
        const MerchantUploadIntent intent = co_await std::move(t);
        co_return RatingUploadIntent{intent.uploadUrl, intent.handle};
    } catch (const MerchantDataException& e) {
        throw RatingPhotoException(e.code());
    }
}

QCoro::Task<void> MerchantRatingPhotoStore::uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) {
    std::shared_ptr<MerchantStoreRepository> repo = repo_;
    try {
        auto t = repo->uploadProductImageBytes(uploadUrl, bytes, contentType);
        co_await std::move(t);
    } catch (const MerchantDataException& e) {
        throw RatingPhotoException(e.code());
    }
}
