#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/transfer_address.h"

class QWidget;

// A photo picked for a rating, ready to upload.
struct RatingPhoto {
    QString fileName;
    QString contentType;  // names the bytes below
    QByteArray bytes;
};

class RatingPhotoException : public std::exception {
public:
    explicit RatingPhotoException(QString code) : code_(std::move(code)), what_(code_.toStdString()) {}
    const QString& code() const { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

struct RatingUploadIntent {
    QString uploadUrl;
    QString publicUrl;
};

// Where a rating's photos are stored: the deal's photo list, and the upload of one photo.
class RatingPhotoStore {
public:
    virtual ~RatingPhotoStore() = default;
    virtual QCoro::Task<QStringList> fetchRatingPhotos(QString tradeId) = 0;
    virtual QCoro::Task<void> setRatingPhotos(QString tradeId, QStringList photoUrls) = 0;
    virtual QCoro::Task<RatingUploadIntent> createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) = 0;
    virtual QCoro::Task<void> uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) = 0;
};

// Until the merchant module fills the provider with the store repository's rating-photo
// calls: refuses at once and sends nothing.
class UnavailableRatingPhotoStore : public RatingPhotoStore {
public:
    QCoro::Task<QStringList> fetchRatingPhotos(QString) override { throw RatingPhotoException(QStringLiteral("not_available")); }
    QCoro::Task<void> setRatingPhotos(QString, QStringList) override { throw RatingPhotoException(QStringLiteral("not_available")); }
    QCoro::Task<RatingUploadIntent> createProductImageIntent(QString, QString, qint64) override {
        throw RatingPhotoException(QStringLiteral("not_available"));
    }
    QCoro::Task<void> uploadProductImageBytes(QString, QByteArray, QString) override {
        throw RatingPhotoException(QStringLiteral("not_available"));
    }
};

// "dev": photos kept for the run, fixed placeholder addresses.
class MockRatingPhotoStore : public RatingPhotoStore {
public:
    QCoro::Task<QStringList> fetchRatingPhotos(QString tradeId) override;
    QCoro::Task<void> setRatingPhotos(QString tradeId, QStringList photoUrls) override;
    QCoro::Task<RatingUploadIntent> createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) override;
    QCoro::Task<void> uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;

private:
    QHash<QString, QStringList> photos_;
    int next_ = 0;
};

extern const di::Provider<std::shared_ptr<RatingPhotoStore>> ratingPhotoStoreProvider;

// Picks one photo from the camera window or the file picker, scaled to at most 1600 px wide
// and re-encoded as JPEG at quality 82; nothing when the user cancels.
class RatingPhotoPicker {
public:
    virtual ~RatingPhotoPicker() = default;
    virtual QCoro::Task<std::optional<RatingPhoto>> pick(QWidget* context, bool camera) = 0;
};

std::shared_ptr<RatingPhotoPicker> createDesktopRatingPhotoPicker(di::ProviderContainer& container);

extern const di::Provider<std::shared_ptr<RatingPhotoPicker>> ratingPhotoPickerProvider;

// The name a photo is sent under: the file's own name with the extension of what is sent.
QString ratingPhotoFileName(const QString& path, const QString& contentType);
