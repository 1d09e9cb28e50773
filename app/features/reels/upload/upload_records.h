#pragma once

// What making a reel sends and receives: the upload intent, the commit's answer, the
// optional creator fields, the library sounds and the tag rule.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/reels/domain/feed_reel.h"
// The member's own reel and series records are the studio's.
#include "app/features/reels/live/data/studio_repository.h"

struct UserReelUploadIntent {
    QString uploadUrl;
    QString objectKey;
};

struct UserReelCommitResult {
    MyUserReel reel;
    bool published = false;
};

// The optional creator fields of a new post.
struct ReelCreatorExtras {
    std::optional<QString> overlayText;
    std::optional<QString> overlayPos;
    std::optional<QString> coverKey;
    std::optional<QString> replyToReelId;
    std::optional<QString> seriesId;
    std::optional<QString> soundId;

    // The overlay (trimmed) and its position only when the trimmed text is not empty; the
    // other four only when set.
    json::Object toJson() const;
    bool isEmpty() const;
};

// The fields of a clip commit besides the object key.
struct ReelCommitFields {
    std::optional<QString> category;
    ReelCreatorExtras extras;
    std::optional<QString> description;
    qint64 durationSeconds = 0;
    std::optional<QString> placeCode;
    std::optional<QString> postKind;  // wire text
    std::optional<QDateTime> publishAt;
    QStringList tags;
    std::optional<QString> testimonialTradeId;
    std::optional<QString> title;
};

// A photo post's fields besides the image keys.
struct ReelPhotoFields {
    std::optional<QString> category;
    ReelCreatorExtras extras;
    std::optional<QString> description;
    std::optional<QString> placeCode;
    std::optional<QString> postKind;
    std::optional<QDateTime> publishAt;
    QStringList tags;
    std::optional<QString> title;
};

// The clip commit body (constant declarations included), keys in the server's order.
json::Object reelCommitBody(const QString& objectKey, const ReelCommitFields& f);
json::Object reelPhotoPostBody(const QStringList& imageKeys, const ReelPhotoFields& f);
// An instant as ISO-8601 text in UTC ("2030-03-05T16:00:00.000Z").
QString reelUtcText(const QDateTime& t);

struct ReelSound {
    QString id;
    QString title;
    QString audioUrl;
    qint64 durationSeconds = 0;
    qint64 useCount = 0;
    static ReelSound fromJson(const json::Object& map);
};

struct SoundMomentsPage {
    ReelSound sound;
    std::vector<FeedReel> reels;
    qint64 total = 0;
    static SoundMomentsPage fromJson(const json::Object& data);
};

// At most 10 lower-case tags of 2 to 30 characters, split at commas, Arabic commas and
// white space, leading "#" removed, no repeats, in typed order.
QStringList parseTagInput(const QString& text);

// "5/3/2030  09:07" for a local date-time.
QString reelWhenLabel(const QDateTime& local);
// m:ss with unpadded minutes (75 gives 1:15).
QString reelMmss(qint64 seconds);
