#pragma once

// The following lane and the free-text search of reels: HTTP in "staging" and "prod", the
// sample feed in "dev".

#include <memory>

#include "app/features/reels/data/feed_repository.h"

class ReelDiscoveryRepository {
public:
    virtual ~ReelDiscoveryRepository() = default;
    virtual QCoro::Task<FeedData> fetchFollowing(int limit, int offset) = 0;
    // Every implementation asks for pages of 10 whatever `limit` says.
    virtual QCoro::Task<FeedData> search(QString query, int limit, int offset) = 0;
};

class HttpReelDiscoveryRepository : public ReelDiscoveryRepository {
public:
    explicit HttpReelDiscoveryRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<FeedData> fetchFollowing(int limit, int offset) override;
    QCoro::Task<FeedData> search(QString query, int limit, int offset) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockReelDiscoveryRepository : public ReelDiscoveryRepository {
public:
    explicit MockReelDiscoveryRepository(std::shared_ptr<FeedRepository> feed) : feed_(std::move(feed)) {}
    QCoro::Task<FeedData> fetchFollowing(int limit, int offset) override;
    QCoro::Task<FeedData> search(QString query, int limit, int offset) override;

private:
    std::shared_ptr<FeedRepository> feed_;
};

// A query shorter than this (UTF-16 code units, trimmed) is never sent.
inline constexpr int kReelSearchMinLength = 2;

extern const di::Provider<std::shared_ptr<ReelDiscoveryRepository>> reelDiscoveryRepositoryProvider;
