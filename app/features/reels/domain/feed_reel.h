#pragma once

// The reel record every reels screen shows, the enums that classify a reel, the feed page
// and its envelope, and a member's public identity with a page of their reels. All are
// values: a change makes a new one.

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"

// A reply that cannot be read as the record it should hold. `what()` is the reader's text,
// which callers put after "malformed_feed: ".
class ReelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reels record of the wrong shape: "FeedReel.title must be a text".
[[noreturn]] void refuseReelValue(const char* record, const char* key, const char* kind);
using ReelRead = RecordRead<&refuseReelValue>;

enum class ReelSource { merchant, guidance, user };
enum class ReelType { product, testimonial, explainer };
enum class FeedType { organic, promoted };
enum class ReelCta { none, showroom, dealTemplate };
enum class ReelPostKind { normal, buyRequest, opportunity, testimonial };
enum class ReelOverlayPos { top, center, bottom };
enum class KnightConnection { none, requested, incoming, connected };

// Wire strings are compared exactly (case included). The enums with a fixed fallback give
// it for an unknown or non-text value; ReelType and FeedType give nothing.
template <class E>
struct WireRead {
    using Result = E;
};
template <>
struct WireRead<ReelType> {
    using Result = std::optional<ReelType>;
};
template <>
struct WireRead<FeedType> {
    using Result = std::optional<FeedType>;
};
template <class E>
typename WireRead<E>::Result tryFromWire(const json::Value& v);

QString wireOf(ReelSource v);
QString wireOf(ReelType v);
QString wireOf(FeedType v);
QString wireOf(ReelCta v);
QString wireOf(ReelPostKind v);
QString wireOf(ReelOverlayPos v);

// "ReelCta.dealTemplate": the enum's name, a point and the value's name (for logs).
QString enumText(ReelSource v);
QString enumText(ReelType v);
QString enumText(FeedType v);
QString enumText(ReelCta v);
QString enumText(ReelPostKind v);
QString enumText(ReelOverlayPos v);

struct FeedReel {
    QString id;
    ReelSource source = ReelSource::merchant;
    std::optional<QString> sellerId;
    std::optional<QString> authorUserId;
    std::optional<QString> authorAvatarUrl;
    std::optional<QString> businessSlug;
    std::optional<QString> displayName;
    std::optional<QString> trustLevel;
    std::optional<QString> title;
    QString videoUrl;
    std::optional<QString> streamUrl;
    std::optional<QString> soundId;
    std::optional<QString> soundTitle;
    std::optional<QString> thumbnailUrl;
    std::optional<qint64> durationSeconds;
    std::optional<ReelType> reelType = ReelType::explainer;
    qint64 viewCount = 0;
    double feedScore = 0;
    FeedType feedType = FeedType::organic;
    std::optional<QString> campaignId;
    std::optional<QString> publicShareUrl;
    std::optional<QString> deepLink;
    std::optional<QString> shareText;
    std::vector<std::pair<QString, qint64>> reactionCounts;  // in reply order
    QStringList myReactions;
    qint64 commentCount = 0;
    bool bookmarked = false;
    qint64 saveCount = 0;
    qint64 shareCount = 0;
    qint64 repostCount = 0;
    bool isReposted = false;
    bool isRepost = false;
    std::optional<QString> description;
    QStringList tags;
    ReelCta ctaType = ReelCta::none;
    std::optional<QString> ctaTargetId;
    std::optional<QString> ctaLabel;
    bool isPinned = false;
    ReelPostKind postKind = ReelPostKind::normal;
    std::optional<QString> verifiedDealSellerId;
    std::optional<QString> overlayText;
    ReelOverlayPos overlayPos = ReelOverlayPos::bottom;
    std::optional<QString> seriesId;
    std::optional<QString> seriesTitle;
    std::optional<qint64> seriesPos;
    std::optional<QString> replyToReelId;
    qint64 replyCount = 0;

    // Throws ReelFormatError: "FeedReel.videoUrl must be a non-empty url" for a blank
    // address, a type error for a missing id or address or a mistyped field.
    static FeedReel fromJson(const json::Object& map);
    json::Object toJson() const;

    // The stream when it is https, else the video address; every player takes this one.
    QString playbackUrl() const;
    qint64 likeCount() const;
    bool isLikedByMe() const;
    // The share sheet's text, or nothing when there is nothing to share. A share address
    // on `refusedRootDomain` (the bare domain) whose path begins with "/r/" is not offered.
    std::optional<QString> shareMessage(const QString& refusedRootDomain) const;

    bool operator==(const FeedReel&) const = default;
};

struct FeedData {
    std::vector<FeedReel> reels;
    qint64 total = 0;
    bool hasMore = false;

    static FeedData fromJson(const json::Object& map);
    json::Object toJson() const;
};

struct FeedResponse {
    bool success = false;
    FeedData data;

    static FeedResponse fromJson(const json::Object& map);
    json::Object toJson() const;
};

struct KnightIdentity {
    QString userId;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    qint64 followerCount = 0;
    bool isFollowing = false;
    qint64 connectionCount = 0;
    KnightConnection connection = KnightConnection::none;
    std::optional<QString> publicAccountId;
    bool isPro = false;

    static KnightIdentity fromJson(const json::Object& map);
    KnightIdentity copyWith(std::optional<KnightConnection> connection, std::optional<qint64> connectionCount,
                            std::optional<qint64> followerCount, std::optional<bool> isFollowing) const;
    bool operator==(const KnightIdentity&) const = default;
};

struct KnightMomentsPage {
    KnightIdentity knight;
    std::vector<FeedReel> reels;
    qint64 total = 0;
    qint64 totalViews = 0;
    bool hasMore = false;

    static KnightMomentsPage fromJson(const json::Object& map);
    KnightMomentsPage appending(const KnightMomentsPage& next) const;
    KnightMomentsPage withKnight(KnightIdentity identity) const;
};

