#pragma once

// The creator tools the upload screen needs: cover and photo uploads, the photo post and
// the member's series. HTTP in "staging" and "prod"; in "dev" an in-memory set for the run.

#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <stdexcept>

#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/transfer_address.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/upload/upload_records.h"

// A refused or unreadable creator call, with the server's code ("UNKNOWN" when none).
class ReelCreatorError : public std::runtime_error {
public:
    explicit ReelCreatorError(QString code) : std::runtime_error(code.toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

class ReelCreatorTools {
public:
    virtual ~ReelCreatorTools() = default;
    // One JPEG image; its storage object key.
    virtual QCoro::Task<QString> uploadImage(QByteArray jpeg) = 0;
    virtual QCoro::Task<UserReelCommitResult> publishPhotos(QStringList imageKeys, ReelPhotoFields fields) = 0;
    virtual QCoro::Task<std::vector<KnightSeries>> mySeries() = 0;
    virtual QCoro::Task<KnightSeries> createSeries(QString title) = 0;
};

class HttpReelCreatorTools : public ReelCreatorTools {
public:
    // The photo post waits this long for the server, which builds the post while it waits.
    static constexpr int kPhotoPostReceiveMs = 170000;
    HttpReelCreatorTools(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> plain,
                         TransferAddressCheck check = httpsTransfersOnly())
        : api_(std::move(api)), plain_(std::move(plain)), check_(std::move(check)) {}
    QCoro::Task<QString> uploadImage(QByteArray jpeg) override;
    QCoro::Task<UserReelCommitResult> publishPhotos(QStringList imageKeys, ReelPhotoFields fields) override;
    QCoro::Task<std::vector<KnightSeries>> mySeries() override;
    QCoro::Task<KnightSeries> createSeries(QString title) override;

private:
    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<HttpClient> plain_;
    TransferAddressCheck check_;
};

class UserReelPublishRepository;

class MockReelCreatorTools : public ReelCreatorTools {
public:
    // Photo posts join the dev member's reels in `reels` when given.
    explicit MockReelCreatorTools(std::shared_ptr<UserReelPublishRepository> reels = nullptr) : reels_(std::move(reels)) {}
    QCoro::Task<QString> uploadImage(QByteArray jpeg) override;
    QCoro::Task<UserReelCommitResult> publishPhotos(QStringList imageKeys, ReelPhotoFields fields) override;
    QCoro::Task<std::vector<KnightSeries>> mySeries() override;
    QCoro::Task<KnightSeries> createSeries(QString title) override;

private:
    std::shared_ptr<UserReelPublishRepository> reels_;
    int images_ = 0;
    int posts_ = 0;
    std::vector<KnightSeries> series_{{QStringLiteral("series_dev_1"), QStringLiteral("Cairo kitchens"), 3}};
};

std::shared_ptr<ReelCreatorTools> makeReelCreatorTools(di::Ref& ref);

extern const di::Provider<std::shared_ptr<ReelCreatorTools>> reelCreatorToolsProvider;
