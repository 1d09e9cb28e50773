#pragma once

// Curated reel collections and the reels of one: strict readers (a refused reel fails the
// whole collection), HTTP in "staging" and "prod", the samples in the active language
// elsewhere. Both providers live for the run and are renewed only by invalidation.

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/server_refusals.h"
#include "app/features/reels/data/feed_repository.h"

struct ReelCollection {
    QString id;
    QString slug;
    QString title;
    std::optional<QString> description;
    std::optional<QString> coverImageUrl;
    qint64 sortOrder = 0;
    qint64 reelCount = 0;

    static ReelCollection fromJson(const json::Object& map);
    json::Object toJson() const;
    bool operator==(const ReelCollection&) const = default;
};

struct CollectionReelsData {
    ReelCollection collection;
    std::vector<FeedReel> reels;
    static CollectionReelsData fromJson(const json::Object& map);
    json::Object toJson() const;
};

class ReelCollectionsException : public std::exception, public CodedError {
public:
    explicit ReelCollectionsException(QString code)
        : code_(std::move(code)), what_(("ReelCollectionsException(" + code_ + ")").toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

class ReelCollectionsRepository {
public:
    virtual ~ReelCollectionsRepository() = default;
    virtual QCoro::Task<std::vector<ReelCollection>> fetchCollections() = 0;
    virtual QCoro::Task<CollectionReelsData> fetchCollectionReels(QString slug) = 0;

    // The reply readers both implementations share; they throw ReelCollectionsException.
    static std::vector<ReelCollection> readCollections(const json::Value& body);
    static CollectionReelsData readCollectionReels(const json::Value& body);
};

class HttpReelCollectionsRepository : public ReelCollectionsRepository {
public:
    explicit HttpReelCollectionsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<ReelCollection>> fetchCollections() override;
    QCoro::Task<CollectionReelsData> fetchCollectionReels(QString slug) override;
    // The slug as one encoded segment (throws the client's own failure for "", "." and "..").
    static QString collectionReelsPath(const QString& slug);
    static ReelCollectionsException mapFailure(const HttpFailure& failure);

private:
    static QCoro::Task<json::Value> get(std::shared_ptr<HttpClient> client, QString path);
    std::shared_ptr<HttpClient> client_;
};

// The three sample collections over the sample feed's reels (given by `sampleReels`).
class MockReelCollectionsRepository : public ReelCollectionsRepository {
public:
    explicit MockReelCollectionsRepository(std::function<std::vector<FeedReel>()> sampleReels) : sampleReels_(std::move(sampleReels)) {}
    QCoro::Task<std::vector<ReelCollection>> fetchCollections() override;
    QCoro::Task<CollectionReelsData> fetchCollectionReels(QString slug) override;
    QByteArray collectionsJson() const;
    // Empty for an unknown slug.
    QByteArray collectionReelsJson(const QString& slug) const;

private:
    std::function<std::vector<FeedReel>()> sampleReels_;
};

extern const di::Provider<std::shared_ptr<ReelCollectionsRepository>> reelCollectionsRepositoryProvider;

extern const di::FutureProvider<std::vector<ReelCollection>> reelCollectionsControllerProvider;

// Invalidating this one renews every member of the collection reels family at once.
extern const di::Provider<int> collectionReelsGenerationProvider;

extern const di::FutureProviderFamily<CollectionReelsData, QString> collectionReelsControllerProvider;

// Sample cover addresses of "dev" (drawn into the image cache).
QStringList reelCollectionSampleCoverUrls();
