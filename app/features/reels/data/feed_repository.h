#pragma once

// The read side of the public reel feed: pages of the feed, one reel by id and one knight's
// page of reels. HTTP in "staging" and "prod", the sample feed in "dev". Every failure is a
// FeedException with one code.

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/web_hosts.h"
#include "app/features/reels/domain/feed_reel.h"

class HttpClient;
class HttpFailure;

class FeedException : public std::exception, public CodedError {
public:
    explicit FeedException(QString code) : code_(std::move(code)), what_(("FeedException(" + code_ + ")").toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static FeedException unavailable() { return FeedException(QStringLiteral("feed_unavailable")); }
    static FeedException network() { return FeedException(QStringLiteral("feed_network_error")); }
    static FeedException malformed(const QString& detail) { return FeedException(QStringLiteral("malformed_feed: ") + detail); }

private:
    QString code_;
    std::string what_;
};

namespace feed_replies {
// The feed family's one failure table: 404 and 403 first, then time-outs and dropped
// connections, then by status (below 500 refused, none or 500 and above the network).
FeedException failureOf(const HttpFailure& failure);
// A feed page reply: no body, unreadable body, `success` not true, or the page.
FeedData readPage(const json::Value& body);
}  // namespace feed_replies

class FeedRepository {
public:
    virtual ~FeedRepository() = default;
    virtual QCoro::Task<FeedData> fetchFeed(int limit, int offset) = 0;
    // Nothing when the server does not know the reel.
    virtual QCoro::Task<std::optional<FeedReel>> fetchReelById(QString id) = 0;
    // Nothing when the knight is not found.
    virtual QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString userId, int limit, int offset) = 0;
};

class HttpFeedRepository : public FeedRepository {
public:
    explicit HttpFeedRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<FeedData> fetchFeed(int limit, int offset) override;
    QCoro::Task<std::optional<FeedReel>> fetchReelById(QString id) override;
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString userId, int limit, int offset) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// The five sample reels in the active language. `clipUrl` gives the sample clip's address
// (made on this machine), `coverUrl(id)` a sample cover's.
class MockFeedRepository : public FeedRepository {
public:
    MockFeedRepository(std::function<QString()> clipUrl, std::function<QString(const QString&)> coverUrl)
        : clipUrl_(std::move(clipUrl)), coverUrl_(std::move(coverUrl)) {}
    QCoro::Task<FeedData> fetchFeed(int limit, int offset) override;
    QCoro::Task<std::optional<FeedReel>> fetchReelById(QString id) override;
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString userId, int limit, int offset) override;

    // The sample envelope as JSON text.
    QByteArray sampleJson() const;
    FeedData page(int limit, int offset) const;
    // The ids of the sample people's own clips (their pages list them), for the drawn covers.
    static QStringList knightSampleClipIds();

private:
    std::function<QString()> clipUrl_;
    std::function<QString(const QString&)> coverUrl_;
};

// Where the "dev" samples find their media; the module fills it.
struct ReelDevMedia {
    std::function<QString()> clipUrl;
    std::function<QString(const QString&)> coverUrl;
};
extern const di::Provider<ReelDevMedia> reelDevMediaProvider;

inline bool reelsUseBackend(const AppConfig& config) { return config.env() != AppEnv::dev; }

// The maker's bare web domain whose "/r/" addresses are never offered as a reel's share
// address (FeedReel::shareMessage); a setting, the public web host unless overridden.
extern const di::Provider<QString> reelShareRootDomainProvider;

extern const di::Provider<std::shared_ptr<FeedRepository>> feedRepositoryProvider;
