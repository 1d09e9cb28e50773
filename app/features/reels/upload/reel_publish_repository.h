#pragma once

// The member's side of posting a clip: the upload intent, the bytes to the storage address,
// the commit, and the member's own reels. HTTP in "staging" and "prod"; in "dev" an
// in-memory set of the member's reels for the run.

#include <QDateTime>

#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/transfer_address.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/upload/streamed_file_upload.h"
#include "app/features/reels/upload/upload_records.h"

class UserReelPublishRepository {
public:
    virtual ~UserReelPublishRepository() = default;
    virtual QCoro::Task<UserReelUploadIntent> createUploadIntent(QString contentType, std::optional<QString> fileName,
                                                                 qint64 sizeBytes) = 0;
    // Throws UserReelException uploadFailed when the bytes do not reach the address.
    virtual QCoro::Task<> uploadVideoFile(QString uploadUrl, QString path, QString contentType, UploadProgress progress) = 0;
    virtual QCoro::Task<UserReelCommitResult> commit(QString objectKey, ReelCommitFields fields) = 0;
    virtual QCoro::Task<std::vector<MyUserReel>> listMine(int limit) = 0;
};

class HttpUserReelPublishRepository : public UserReelPublishRepository {
public:
    HttpUserReelPublishRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> plain,
                                  TransferAddressCheck check = httpsTransfersOnly())
        : api_(std::move(api)), plain_(std::move(plain)), check_(std::move(check)) {}
    QCoro::Task<UserReelUploadIntent> createUploadIntent(QString contentType, std::optional<QString> fileName,
                                                         qint64 sizeBytes) override;
    QCoro::Task<> uploadVideoFile(QString uploadUrl, QString path, QString contentType, UploadProgress progress) override;
    QCoro::Task<UserReelCommitResult> commit(QString objectKey, ReelCommitFields fields) override;
    QCoro::Task<std::vector<MyUserReel>> listMine(int limit) override;

private:
    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<HttpClient> plain_;
    TransferAddressCheck check_;
};

class MockUserReelPublishRepository : public UserReelPublishRepository {
public:
    // What it publishes also shows in the studio's clips and among the member's own reels.
    explicit MockUserReelPublishRepository(std::shared_ptr<CreatorStudioRepository> studio = nullptr,
                                           std::shared_ptr<UserReelRepository> members = nullptr)
        : studio_(std::move(studio)), members_(std::move(members)) {}
    QCoro::Task<UserReelUploadIntent> createUploadIntent(QString contentType, std::optional<QString> fileName,
                                                         qint64 sizeBytes) override;
    QCoro::Task<> uploadVideoFile(QString uploadUrl, QString path, QString contentType, UploadProgress progress) override;
    QCoro::Task<UserReelCommitResult> commit(QString objectKey, ReelCommitFields fields) override;
    QCoro::Task<std::vector<MyUserReel>> listMine(int limit) override;
    // Keeps a photo post beside the clips (the dev creator tools).
    void keep(const MyUserReel& reel);

private:
    std::shared_ptr<CreatorStudioRepository> studio_;
    std::shared_ptr<UserReelRepository> members_;
    std::vector<MyUserReel> reels_;
    int uploads_ = 0;
    QString lastFile_;  // the file last sent, played back as the published clip
};

extern const di::Provider<std::shared_ptr<UserReelPublishRepository>> userReelPublishRepositoryProvider;

