#include "app/features/reels/members/domain/reel_comment.h"

#include <QTimeZone>

#include <cmath>

namespace comment_json {

std::optional<QString> text(const json::Object& map, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const json::Value* v = map.find(k);
        if (!v || !v->isString()) continue;
        const QString t = v->toString().trimmed();
        if (!t.isEmpty()) return t;
    }
    return std::nullopt;
}

namespace {
std::optional<qint64> commentTruncated(double d) {
    if (!std::isfinite(d) || std::abs(d) > 9.2e18) return std::nullopt;
    return qint64(std::trunc(d));
}
std::optional<qint64> commentNumberOf(const json::Value& v) {
    if (v.isNumber()) {
        if (v.isInteger())
            if (auto i = v.toInt64()) return i;
        if (auto d = v.toDouble()) return commentTruncated(*d);
        return std::nullopt;
    }
    if (v.isString()) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 i = t.toLongLong(&ok);
        if (ok) return i;
        const double d = t.toDouble(&ok);
        if (ok) return commentTruncated(d);
    }
    return std::nullopt;
}
}  // namespace

std::optional<qint64> integer(const json::Object& map, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (const json::Value* v = map.find(k))
            if (auto n = commentNumberOf(*v)) return n;
    return std::nullopt;
}

std::optional<bool> boolean(const json::Object& map, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const json::Value* v = map.find(k);
        if (!v) continue;
        if (v->isBool()) return v->toBool();
        if (v->isNumber()) {
            const auto d = v->toDouble();
            if (d) return *d != 0;
            continue;
        }
        if (v->isString()) {
            const QString t = v->toString().trimmed().toLower();
            if (t == u"true" || t == u"1" || t == u"yes") return true;
            if (t == u"false" || t == u"0" || t == u"no") return false;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> dateTime(const json::Object& map, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const json::Value* v = map.find(k);
        if (!v) continue;
        if (v->isString()) {
            const QDateTime parsed = QDateTime::fromString(v->toString().trimmed(), Qt::ISODateWithMs);
            if (parsed.isValid()) return parsed;
            continue;
        }
        if (v->isNumber()) {
            const auto n = commentNumberOf(*v);
            if (!n) throw ReelCommentFormatError("ReelComment.createdAt is out of range");
            // Up to 10^12 the number is seconds, above it milliseconds.
            constexpr qint64 kSecondsLimit = 1000000000000LL;
            constexpr qint64 kMaxMs = 8640000000000000LL;  // the JavaScript date range
            const bool seconds = *n <= kSecondsLimit;
            if (seconds ? std::abs(*n) > kMaxMs / 1000 : std::abs(*n) > kMaxMs)
                throw ReelCommentFormatError("ReelComment.createdAt is out of range");
            const QDateTime at = seconds ? QDateTime::fromSecsSinceEpoch(*n, QTimeZone::utc()) : QDateTime::fromMSecsSinceEpoch(*n, QTimeZone::utc());
            if (!at.isValid()) throw ReelCommentFormatError("ReelComment.createdAt is out of range");
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace comment_json

ReelCommentAuthor ReelCommentAuthor::fromJson(const json::Object& m) {
    ReelCommentAuthor a;
    a.id = comment_json::text(m, {"id", "userId", "authorId", "user_id"}).value_or(QString());
    a.displayName = comment_json::text(m, {"displayName", "name", "authorName", "userName", "display_name"}).value_or(QString());
    a.avatarUrl = comment_json::text(m, {"avatarUrl", "avatar", "photoUrl", "imageUrl", "avatar_url"});
    return a;
}

json::Object ReelCommentAuthor::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("displayName"), displayName},
                        {QStringLiteral("avatarUrl"), avatarUrl ? json::Value(*avatarUrl) : json::Value()}};
}

ReelComment ReelComment::fromJson(const json::Object& m) {
    ReelComment c;
    c.id = comment_json::text(m, {"id", "commentId", "comment_id", "_id"}).value_or(QString());
    if (c.id.isEmpty()) throw ReelCommentFormatError("ReelComment.id must be a non-empty string");
    c.parentId = comment_json::text(m, {"parentId", "parent_id", "parentCommentId", "replyToId"});
    const json::Value* nested = m.find("author");
    if (!nested || nested->isNull()) nested = m.find("user");
    if (nested && nested->isObject()) {
        c.author = ReelCommentAuthor::fromJson(nested->toObject());
    } else {
        c.author.id = comment_json::text(m, {"authorId", "userId", "user_id"}).value_or(QString());
        c.author.displayName = comment_json::text(m, {"authorName", "userName", "displayName", "author_name"}).value_or(QString());
        c.author.avatarUrl = comment_json::text(m, {"authorAvatarUrl", "avatarUrl", "userAvatarUrl", "avatar_url"});
    }
    c.text = comment_json::text(m, {"text", "body", "content", "comment"}).value_or(QString());
    c.createdAt = comment_json::dateTime(m, {"createdAt", "created_at", "timestamp", "createdAtUtc", "date"});
    c.likeCount = comment_json::integer(m, {"likeCount", "likes", "like_count", "reactionCount"}).value_or(0);
    c.likedByMe = comment_json::boolean(m, {"likedByMe", "liked", "isLiked", "hasLiked", "liked_by_me"}).value_or(false);
    c.replyCount = comment_json::integer(m, {"replyCount", "replies", "reply_count", "repliesCount", "childCount"}).value_or(0);
    c.isMine = comment_json::boolean(m, {"isMine", "mine", "isOwn", "owned"}).value_or(false);
    c.isPinned = comment_json::boolean(m, {"isPinned"}).value_or(false);
    return c;
}

json::Object ReelComment::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("parentId"), parentId ? json::Value(*parentId) : json::Value()},
                        {QStringLiteral("author"), author.toJson()},
                        {QStringLiteral("text"), text},
                        {QStringLiteral("createdAt"), createdAt ? json::Value(createdAt->toString(Qt::ISODateWithMs)) : json::Value()},
                        {QStringLiteral("likeCount"), likeCount},
                        {QStringLiteral("likedByMe"), likedByMe},
                        {QStringLiteral("replyCount"), replyCount},
                        {QStringLiteral("isMine"), isMine},
                        {QStringLiteral("isPinned"), isPinned}};
}

ReelCommentsPage ReelCommentsPage::fromJson(const json::Value& body) {
    static const json::Value none;
    const json::Value* payload = &body;
    if (body.isObject())
        if (const json::Value* d = body.toObject().find("data"); d && !d->isNull()) payload = d;
    const json::Value* items = nullptr;
    if (payload->isArray()) {
        items = payload;
    } else if (payload->isObject()) {
        for (const char* k : {"comments", "items", "replies", "results", "data"})
            if (const json::Value* v = payload->toObject().find(k); v && v->isArray()) {
                items = v;
                break;
            }
    }
    ReelCommentsPage page;
    if (items)
        for (const auto& item : items->toArray()) {
            if (!item.isObject()) continue;
            try {
                page.comments.push_back(ReelComment::fromJson(item.toObject()));
            } catch (...) {
            }
        }
    const json::Value& paging = payload->isObject() ? *payload : (body.isObject() ? body : none);
    if (paging.isObject()) {
        const json::Object& p = paging.toObject();
        page.nextCursor = comment_json::text(p, {"nextCursor", "cursor", "nextPageToken", "next", "next_cursor"});
        const auto more = comment_json::boolean(p, {"hasMore", "hasNext", "has_more"});
        page.hasMore = more ? *more : page.nextCursor.has_value();
        page.total = comment_json::integer(p, {"total", "totalCount", "total_count"});
    }
    return page;
}
