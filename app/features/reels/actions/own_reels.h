#pragma once

// The member's own reels as the server keeps them: the record, one page of them and the
// figures of one reel. The studio and the upload screen hold smaller records of their own
// under the global names; these are the whole ones.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

namespace feed {

struct MyUserReel {
    QString id;
    std::optional<QString> title;
    QString videoUrl;
    std::optional<QString> thumbnailUrl;
    qint64 durationSeconds = 0;
    QString status = QStringLiteral("PENDING");  // the moderation state
    std::optional<QString> rejectionReason;
    qint64 viewCount = 0;
    QString createdAt;  // the server's text, as sent
    std::optional<QString> description;
    QStringList tags;  // trimmed, no empty ones
    std::optional<QString> pinnedAt;
    std::optional<QString> editedAt;
    std::optional<QString> scheduledAt;
    bool isScheduled = false;
    QString ctaType = QStringLiteral("NONE");
    std::optional<QString> ctaTargetId;
    bool madeFromProduct = false;

    // A mistyped text or number (or a missing id or video address) fails the read with
    // ReelFormatError; absence and null give the defaults.
    static MyUserReel fromJson(const json::Object& map);
    // The product (deal template) the clip sells, if any.
    std::optional<QString> linkedProductId() const;
};

struct MyUserReelsPage {
    std::vector<MyUserReel> reels;  // in reply order
    // Items that are not maps are skipped; one bad reel fails the page.
    static MyUserReelsPage fromJson(const json::Object& data);
};

struct ReelPlaceCount {
    QString code;
    qint64 count = 0;
    bool operator==(const ReelPlaceCount&) const = default;
};
struct ReelInterestCount {
    QString category;
    qint64 count = 0;
    bool operator==(const ReelInterestCount&) const = default;
};
struct ReelAnalyticsTip {
    QString code;
    std::optional<double> value;
    bool operator==(const ReelAnalyticsTip&) const = default;
};

struct MyUserReelAnalytics {
    qint64 viewCount = 0;
    double completionRate = 0.0;
    qint64 saveCount = 0;
    qint64 likeCount = 0;
    qint64 commentCount = 0;
    qint64 shareCount = 0;
    qint64 repostCount = 0;
    qint64 ctaClickCount = 0;
    qint64 dealsOpened = 0;
    qint64 dealsCompleted = 0;
    qint64 salesMinor = 0;
    std::vector<ReelPlaceCount> topPlaces;
    std::vector<ReelInterestCount> topInterests;
    std::vector<ReelAnalyticsTip> tips;

    static MyUserReelAnalytics fromJson(const json::Object& data);
};

// The edit body: blank texts go as null so that clearing a field clears it on the server.
json::Object myUserReelEditBody(const QString& description, const QStringList& tags, const QString& title);

}  // namespace feed

struct UserReelFollowResult {
    qint64 followerCount = 0;
    bool following = false;
};
