#pragma once

// The curated home reel sections and the reels of one section: strict readers (a missing
// or mistyped required key fails the whole reply), HTTP in "staging" and "prod", the
// samples in the active language elsewhere. Both providers live for the run and are
// renewed only by invalidation.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/home/data/home_services.h"
#include "app/features/reels/data/feed_repository.h"

// A reel as the sections endpoint sends it.
struct HomeSectionReel {
    QString id;
    QString title;
    QString videoUrl;
    std::optional<QString> thumbnailUrl;
    qint64 durationMs = 0;
    std::optional<QString> publicShareUrl;
    std::optional<QString> deepLink;
    std::vector<std::pair<QString, qint64>> reactionCounts;
    QStringList myReactions;
    qint64 commentCount = 0;
    bool bookmarked = false;

    static HomeSectionReel fromJson(const json::Object& map);
    json::Object toJson() const;
    FeedReel toFeedReel() const;
};

// Throw ReelFormatError.
HomeSection homeSectionFromJson(const json::Object& map);
json::Object homeSectionToJson(const HomeSection& section);

struct HomeSectionReelsData {
    HomeSection section;
    std::vector<FeedReel> reels;
};

class HomeReelSectionsRepository {
public:
    virtual ~HomeReelSectionsRepository() = default;
    virtual QCoro::Task<std::vector<HomeSection>> fetchSections() = 0;
    virtual QCoro::Task<HomeSectionReelsData> fetchSectionReels(QString slug) = 0;

    // The reply readers both implementations share; they throw HomeReelSectionsException.
    static std::vector<HomeSection> readSections(const json::Value& body);
    static HomeSectionReelsData readSectionReels(const json::Value& body);
};

class HttpHomeReelSectionsRepository : public HomeReelSectionsRepository {
public:
    explicit HttpHomeReelSectionsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<HomeSection>> fetchSections() override;
    QCoro::Task<HomeSectionReelsData> fetchSectionReels(QString slug) override;
    // The slug as one encoded segment (throws the client's own failure for "", "." and "..").
    static QString sectionReelsPath(const QString& slug);
    static HomeReelSectionsException mapFailure(const HttpFailure& failure);

private:
    static QCoro::Task<json::Value> get(std::shared_ptr<HttpClient> client, QString path);
    std::shared_ptr<HttpClient> client_;
};

// The three sample sections, their texts in the language active at each call.
class MockHomeReelSectionsRepository : public HomeReelSectionsRepository {
public:
    explicit MockHomeReelSectionsRepository(ReelDevMedia media) : media_(std::move(media)) {}
    QCoro::Task<std::vector<HomeSection>> fetchSections() override;
    QCoro::Task<HomeSectionReelsData> fetchSectionReels(QString slug) override;
    QByteArray sectionsJson() const;
    // Empty for an unknown slug.
    QByteArray sectionReelsJson(const QString& slug) const;

private:
    ReelDevMedia media_;
};

// Ids of the sample section reels that have a cover (drawn into the "dev" image cache).
QStringList homeSectionSampleReelIds();

extern const di::Provider<std::shared_ptr<HomeReelSectionsRepository>> homeReelSectionsRepositoryProvider;

// Invalidating this one renews every member of the section reels family at once.
extern const di::Provider<int> homeSectionReelsGenerationProvider;

extern const di::FutureProviderFamily<HomeSectionReelsData, QString> homeReelSectionReelsControllerProvider;

// What the reels module puts in place of the home's stand-in sections provider.
QCoro::Task<std::vector<HomeSection>> fetchHomeSectionsThroughRepository(std::shared_ptr<HomeReelSectionsRepository> repository);
