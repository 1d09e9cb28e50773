#pragma once

// Live streams: the backend opens a stream, hands out the media room's address and a
// per-person token, and keeps the stream's figures. Talks to the server in "staging" and
// "prod"; in "dev" a sample live runs for the session. The media room itself needs a media
// client this desktop build lacks (see the live media room).

#include <QDateTime>

#include <exception>
#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"

class HttpClient;

struct ReelLive {
    QString id;
    QString title;
    // Only the host's data messages may pin a product or end the live.
    QString hostUserId;
    std::optional<QString> hostName;
    std::optional<QString> hostAvatarUrl;
    qint64 viewerCount = 0;
    QDateTime startedAt;
    QStringList productIds;
    std::optional<QString> pinnedProductId;
    bool isFollowed = false;
    // `now` when "startedAt" is absent or unreadable.
    static ReelLive fromJson(const json::Object& map, const QDateTime& now = QDateTime::currentDateTime());
};

struct LivePass {
    ReelLive live;
    QString url;
    QString token;
};

struct LiveBeat {
    bool live = false;
    qint64 viewerCount = 0;
    std::optional<QString> pinnedProductId;
    static LiveBeat fromJson(const json::Object& data);
};

enum class LiveRefusal { quota, already, ended, unavailable, other };

class LiveException : public std::exception {
public:
    explicit LiveException(LiveRefusal refusal) : refusal(refusal) {}
    const char* what() const noexcept override { return "LiveException"; }
    LiveRefusal refusal;
};

class ReelLiveRepository {
public:
    explicit ReelLiveRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~ReelLiveRepository() = default;
    virtual QCoro::Task<LivePass> start(QStringList productIds, QString title);
    virtual QCoro::Task<LivePass> join(QString liveId);
    virtual QCoro::Task<LiveBeat> heartbeat(QString liveId);
    virtual QCoro::Task<> pin(QString liveId, std::optional<QString> productId);
    virtual QCoro::Task<> end(QString liveId);
    virtual QCoro::Task<std::vector<ReelLive>> active();
    virtual QCoro::Task<bool> available();

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": one followed host's sample live, and the member's own lives of the session.
class MockReelLiveRepository : public ReelLiveRepository {
public:
    MockReelLiveRepository();
    QCoro::Task<LivePass> start(QStringList productIds, QString title) override;
    QCoro::Task<LivePass> join(QString liveId) override;
    QCoro::Task<LiveBeat> heartbeat(QString liveId) override;
    QCoro::Task<> pin(QString liveId, std::optional<QString> productId) override;
    QCoro::Task<> end(QString liveId) override;
    QCoro::Task<std::vector<ReelLive>> active() override;
    QCoro::Task<bool> available() override;

    std::vector<ReelLive> lives;
    QStringList endedIds;
};

extern const di::Provider<std::shared_ptr<ReelLiveRepository>> reelLiveRepositoryProvider;

QCoro::Task<std::vector<ReelLive>> loadActiveLives(std::shared_ptr<ReelLiveRepository> repository);

extern const di::FutureProvider<std::vector<ReelLive>> activeLivesProvider;
