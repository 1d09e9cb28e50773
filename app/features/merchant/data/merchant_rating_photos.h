#pragma once

#include <memory>

#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/profile/reputation/data/rating_photos.h"

// The rating screen's photo calls, served by the store repository (one client of those
// endpoints); its failures keep their codes.
class MerchantRatingPhotoStore : public RatingPhotoStore {
public:
    explicit MerchantRatingPhotoStore(std::shared_ptr<MerchantStoreRepository> repo) : repo_(std::move(repo)) {}
    QCoro::Task<QStringList> fetchRatingPhotos(QString tradeId) override;
    QCoro::Task<void> setRatingPhotos(QString tradeId, QStringList photoUrls) override;
    QCoro::Task<RatingUploadIntent> createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) override;
    QCoro::Task<void> uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;

private:
    std::shared_ptr<MerchantStoreRepository> repo_;
};
