#pragma once

// The sound library, the voice-over upload, the server-side mix of a stored clip and the
// reels that use a sound. HTTP in "staging" and "prod"; in "dev" a few sample nasheeds and
// a mix that answers the clip's own key.

#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/transfer_address.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/upload/streamed_file_upload.h"
#include "app/features/reels/upload/upload_records.h"

struct ReelMixRequest {
    QString objectKey;
    std::optional<QString> soundId;
    std::optional<QString> voiceKey;
    int clipVolume = 100;
    int soundVolume = 100;
};

class ReelSoundsRepository {
public:
    virtual ~ReelSoundsRepository() = default;
    virtual QCoro::Task<std::vector<ReelSound>> list(QString query) = 0;
    virtual QCoro::Task<QString> uploadVoice(QString path) = 0;
    virtual QCoro::Task<QString> mix(ReelMixRequest request) = 0;
    virtual QCoro::Task<SoundMomentsPage> moments(QString soundId) = 0;
};

class HttpReelSoundsRepository : public ReelSoundsRepository {
public:
    // The server mixes while the request waits.
    static constexpr int kMixReceiveMs = 180000;
    HttpReelSoundsRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> plain,
                             TransferAddressCheck check = httpsTransfersOnly())
        : api_(std::move(api)), plain_(std::move(plain)), check_(std::move(check)) {}
    QCoro::Task<std::vector<ReelSound>> list(QString query) override;
    QCoro::Task<QString> uploadVoice(QString path) override;
    QCoro::Task<QString> mix(ReelMixRequest request) override;
    QCoro::Task<SoundMomentsPage> moments(QString soundId) override;

private:
    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<HttpClient> plain_;
    TransferAddressCheck check_;
};

class DevReelSoundsRepository : public ReelSoundsRepository {
public:
    static std::vector<ReelSound> samples();
    QCoro::Task<std::vector<ReelSound>> list(QString query) override;
    QCoro::Task<QString> uploadVoice(QString path) override;
    QCoro::Task<QString> mix(ReelMixRequest request) override;
    QCoro::Task<SoundMomentsPage> moments(QString soundId) override;
};

extern const di::Provider<std::shared_ptr<ReelSoundsRepository>> reelSoundsRepositoryProvider;

extern const di::FutureProviderFamily<SoundMomentsPage, QString> soundMomentsProvider;
