#pragma once

// What the reels account needs of the member's own clips: the list, pinning and deleting.
// A small stand-in of the user reels repository's own-clip calls until that repository
// carries them; HTTP in "staging" and "prod", samples kept for the run in "dev".

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/reels/data/feed_repository.h"

struct OwnClip {
    QString id;
    std::optional<QString> title;
    QString videoUrl;
    std::optional<QString> thumbnailUrl;
    qint64 durationSeconds = 0;
    QString status = QStringLiteral("PENDING");
    std::optional<QString> rejectionReason;
    qint64 viewCount = 0;
    std::optional<QString> pinnedAt;
    bool isScheduled = false;
    QString ctaType = QStringLiteral("NONE");
    std::optional<QString> ctaTargetId;
    bool madeFromProduct = false;
    std::optional<QString> description;
    QStringList tags;  // trimmed, no empty ones
    std::optional<QString> editedAt;

    // A mistyped text or number fails the read (ReelFormatError); absence and null give the default.
    static OwnClip fromJson(const json::Object& map);
    // The product (deal template) the clip sells, if any.
    std::optional<QString> linkedProductId() const;
    // The one-reel record the viewer plays.
    FeedReel toFeedReel() const;
};

namespace own_clips {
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
// The figures of one own clip.
struct MyUserReelAnalytics {
    qint64 viewCount = 0;
    double completionRate = 0.0;  // a fraction, 0 to 1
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

    // A count of another type than a number fails the read (ReelFormatError).
    static MyUserReelAnalytics fromJson(const json::Object& data);
};
}  // namespace own_clips
using OwnClipAnalytics = own_clips::MyUserReelAnalytics;

enum class OwnClipStatus { published, rejected, inReview };
OwnClipStatus ownClipStatusOf(const QString& wireStatus);

class OwnClipsSource {
public:
    virtual ~OwnClipsSource() = default;
    virtual QCoro::Task<std::vector<OwnClip>> listMine() = 0;
    virtual QCoro::Task<bool> setPinned(QString id, bool pinned) = 0;
    virtual QCoro::Task<> deleteMine(QString id) = 0;
    // Blank texts clear them on the server; the tags go as given.
    virtual QCoro::Task<OwnClip> updateMine(QString id, QString description, QStringList tags, QString title) = 0;
    virtual QCoro::Task<OwnClipAnalytics> fetchAnalytics(QString id) = 0;
};

class HttpOwnClipsSource : public OwnClipsSource {
public:
    explicit HttpOwnClipsSource(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<OwnClip>> listMine() override;
    QCoro::Task<bool> setPinned(QString id, bool pinned) override;
    QCoro::Task<> deleteMine(QString id) override;
    QCoro::Task<OwnClip> updateMine(QString id, QString description, QStringList tags, QString title) override;
    QCoro::Task<OwnClipAnalytics> fetchAnalytics(QString id) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class SampleOwnClipsSource : public OwnClipsSource {
public:
    explicit SampleOwnClipsSource(ReelDevMedia media);
    QCoro::Task<std::vector<OwnClip>> listMine() override;
    QCoro::Task<bool> setPinned(QString id, bool pinned) override;
    QCoro::Task<> deleteMine(QString id) override;
    QCoro::Task<OwnClip> updateMine(QString id, QString description, QStringList tags, QString title) override;
    QCoro::Task<OwnClipAnalytics> fetchAnalytics(QString id) override;

private:
    std::vector<OwnClip> clips_;
};

inline const di::Provider<std::shared_ptr<OwnClipsSource>> ownClipsSourceProvider{
    "ownClipsSourceProvider", [](di::Ref& ref) -> std::shared_ptr<OwnClipsSource> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpOwnClipsSource>(ref.watch(dioProvider));
        return std::make_shared<SampleOwnClipsSource>(ref.watch(reelDevMediaProvider));
    }};

// The member's own clips while the account page shows them.
inline const di::FutureProvider<std::vector<OwnClip>> myUserReelsProvider{
    "myUserReelsProvider",
    [](di::Ref& ref) -> QCoro::Task<std::vector<OwnClip>> {
        auto source = ref.watch(ownClipsSourceProvider);
        return [](std::shared_ptr<OwnClipsSource> s) -> QCoro::Task<std::vector<OwnClip>> { co_return co_await s->listMine(); }(source);
    },
    /*autoDispose=*/true};

// Opens the member's reels identity sheet; the members part fills it. Until then a notice.
using ReelIdentitySheetOpener = std::function<void(QWidget* context)>;
inline const di::Provider<ReelIdentitySheetOpener> reelIdentitySheetOpenerProvider{"reelIdentitySheetOpenerProvider",
                                                                                   [](di::Ref&) { return ReelIdentitySheetOpener(); }};
