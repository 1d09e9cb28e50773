#pragma once

// The reactions the server offers, and the local overlays of a viewer's reactions, saves and
// reposts that every control showing a reel reads before the server has answered.

#include <QMap>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

inline const QString kReactionLike = QStringLiteral("LIKE");

struct ReactionType {
    QString code;
    QString category;
    QString emoji;
    QString labelAr;
    QString labelEn;
    int sortOrder = 0;
    double rankWeight = 0.0;

    // Throws ReelFormatError for an empty code or a number that is not finite.
    static ReactionType fromJson(const json::Object& map);
    json::Object toJson() const;
    QString localizedLabel(const QString& languageCode) const;
    bool operator==(const ReactionType&) const = default;
};
size_t qHash(const ReactionType& t, size_t seed = 0);

struct ReactionTypesResponse {
    bool success = true;
    std::vector<ReactionType> types;  // sorted, one per code
    static ReactionTypesResponse fromJson(const json::Object& map);
};

// A failure of one of the reel action services: one code, printed as Kind(code).
class ReelActionException : public std::exception, public CodedError {
public:
    ReelActionException(const char* kind, QString code)
        : code_(std::move(code)), what_((QString::fromLatin1(kind) + QLatin1Char('(') + code_ + QLatin1Char(')')).toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

class ReactionTypesException : public ReelActionException {
public:
    explicit ReactionTypesException(QString code) : ReelActionException("ReactionTypesException", std::move(code)) {}
};
class ReelReactionException : public ReelActionException {
public:
    explicit ReelReactionException(QString code) : ReelActionException("ReelReactionException", std::move(code)) {}
};
class ReelBookmarkException : public ReelActionException {
public:
    explicit ReelBookmarkException(QString code) : ReelActionException("ReelBookmarkException", std::move(code)) {}
};

struct ReactionOverlay {
    qint64 count = 0;
    bool reacted = false;
    bool pending = false;
    int sequence = 0;  // when the user gave it during this run; 0 otherwise

    ReactionOverlay copyWith(std::optional<qint64> c, std::optional<bool> r, bool p) const {
        return ReactionOverlay{c.value_or(count), r.value_or(reacted), p, sequence};
    }
    bool operator==(const ReactionOverlay& o) const { return count == o.count && reacted == o.reacted && pending == o.pending; }
};
size_t qHash(const ReactionOverlay& o, size_t seed = 0);

// Keyed by "reelId|code".
using ReactionOverlays = QMap<QString, ReactionOverlay>;

struct BookmarkOverlay {
    bool bookmarked = false;
    bool pending = false;
    BookmarkOverlay copyWith() const { return BookmarkOverlay{bookmarked, false}; }
    bool operator==(const BookmarkOverlay&) const = default;
};

struct RepostOverlay {
    bool isReposted = false;
    qint64 repostCount = 0;
    bool pending = false;
    RepostOverlay copyWith() const { return RepostOverlay{isReposted, repostCount, false}; }
    bool operator==(const RepostOverlay&) const = default;
};
size_t qHash(const RepostOverlay& o, size_t seed = 0);

namespace reel_reactions {
QString keyFor(const QString& reelId, const QString& code);
// Code to sequence of the reactions the user has given the reel, as the client sees them.
QMap<QString, int> activeCodesIn(const ReactionOverlays& overlays, const QString& reelId, const QStringList& myReactions);
// The latest given; ties by preference, then by code.
std::optional<QString> selectedCodeIn(const ReactionOverlays& overlays, const QString& reelId, const QStringList& myReactions);
// What a control shows for one code: the overlay, else the reel's own values.
bool reactedFor(const ReactionOverlays& overlays, const QString& reelId, const QString& code, const QStringList& myReactions);
qint64 countFor(const ReactionOverlays& overlays, const QString& reelId, const QString& code, qint64 reelCount);
// The save count shown: the reel's count moved by the difference the overlay makes, never below 0.
qint64 shownSaveCount(qint64 reelSaveCount, bool reelBookmarked, const std::optional<BookmarkOverlay>& overlay);
}  // namespace reel_reactions
