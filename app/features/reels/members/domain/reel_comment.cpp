/*
 * Turns comment JSON into authors, comments and pages, and authors and comments back into JSON. A
 * page finds its list and its paging fields in several reply shapes, then hands each object to
 * ReelComment::fromJson, which in turn reads the author. A bad record throws
 * ReelCommentFormatError there, and the page drops it and goes on. Writing uses the first spelling
 * of each key, so the output can be read back.
 */
#include "app/features/reels/members/domain/reel_comment.h"



// The refusal hook given to CommentRead as its template argument; it must throw, since it is
// declared noreturn. For "bad number" the message is "ReelComment: bad number".
void refuseReelCommentValue(const char* what) { throw ReelCommentFormatError(std::string("ReelComment: ") + what); }

ReelCommentAuthor ReelCommentAuthor::fromJson(const json::Object& m) {
    ReelCommentAuthor a;
    a.id = CommentRead::textOrNull(m, {"id", "userId", "authorId", "user_id"}).value_or(QString());
    a.displayName = CommentRead::textOrNull(m, {"displayName", "name", "authorName", "userName", "display_name"}).value_or(QString());
    a.avatarUrl = CommentRead::textOrNull(m, {"avatarUrl", "avatar", "photoUrl", "imageUrl", "avatar_url"});
    return a;
}

json::Object ReelCommentAuthor::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("displayName"), displayName},
                        {QStringLiteral("avatarUrl"), avatarUrl ? json::Value(*avatarUrl) : json::Value()}};
}

ReelComment ReelComment::fromJson(const json::Object& m) {
    ReelComment c;
    c.id = CommentRead::textOrNull(m, {"id", "commentId", "comment_id", "_id"}).value_or(QString());
    if (c.id.isEmpty()) throw ReelCommentFormatError("ReelComment.id must be a non-empty string");
    c.parentId = CommentRead::textOrNull(m, {"parentId", "parent_id", "parentCommentId", "replyToId"});
    // "user" is tried when "author" is missing or null. An "author" of another type, such as a
    // string, stops that search and leads to the flat keys below.
    const json::Value* nested = m.find("author");
    if (!nested || nested->isNull()) nested = m.find("user");
    if (nested && nested->isObject()) {
        c.author = ReelCommentAuthor::fromJson(nested->toObject());
    } else {
        // The flat author keys leave out plain "id", which in this record is the comment's own.
        c.author.id = CommentRead::textOrNull(m, {"authorId", "userId", "user_id"}).value_or(QString());
        c.author.displayName = CommentRead::textOrNull(m, {"authorName", "userName", "displayName", "author_name"}).value_or(QString());
        c.author.avatarUrl = CommentRead::textOrNull(m, {"authorAvatarUrl", "avatarUrl", "userAvatarUrl", "avatar_url"});
    }
    c.text = CommentRead::textOrNull(m, {"text", "body", "content", "comment"}).value_or(QString());
    c.createdAt = CommentRead::instant(m, {"createdAt", "created_at", "timestamp", "createdAtUtc", "date"});
    c.likeCount = CommentRead::wholeOrNull(m, {"likeCount", "likes", "like_count", "reactionCount"}).value_or(0);
    c.likedByMe = CommentRead::flagOrNull(m, {"likedByMe", "liked", "isLiked", "hasLiked", "liked_by_me"}).value_or(false);
    // "replies" may also be a list in some records; a list is passed over as the wrong type, so
    // {"replies": [], "reply_count": 2} gives 2.
    c.replyCount = CommentRead::wholeOrNull(m, {"replyCount", "replies", "reply_count", "repliesCount", "childCount"}).value_or(0);
    c.isMine = CommentRead::flagOrNull(m, {"isMine", "mine", "isOwn", "owned"}).value_or(false);
    c.isPinned = CommentRead::flagOrNull(m, {"isPinned"}).value_or(false);
    return c;
}

// pending is left out because it is local state; a comment read back has it false. Absent
// optionals are written as null, not omitted.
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
    // Unwraps one "data" envelope. With "data" missing or null, the body itself is the payload.
    if (body.isObject())
        if (const json::Value* d = body.toObject().find("data"); d && !d->isNull()) payload = d;
    const json::Value* items = nullptr;
    if (payload->isArray()) {
        items = payload;
    } else if (payload->isObject()) {
        // The first key that holds an array wins. "data" comes last and covers a list wrapped
        // twice, as in {"data": {"data": []}}.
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
            // One unreadable record must not lose the page, so comments may hold fewer entries
            // than the server sent, while total stays as the server gave it.
            try {
                page.comments.push_back(ReelComment::fromJson(item.toObject()));
            } catch (...) {
            }
        }
    // When the payload is the list itself, the paging fields sit beside it in the body: {"data":
    // [], "nextCursor": "n2"} gives the cursor "n2". A body that is a bare array has none, so
    // hasMore stays false.
    const json::Value& paging = payload->isObject() ? *payload : (body.isObject() ? body : none);
    if (paging.isObject()) {
        const json::Object& p = paging.toObject();
        page.nextCursor = CommentRead::textOrNull(p, {"nextCursor", "cursor", "nextPageToken", "next", "next_cursor"});
        const auto more = CommentRead::flagOrNull(p, {"hasMore", "hasNext", "has_more"});
        // An explicit flag beats the cursor: hasMore false with a cursor "n2" stays false, and the
        // cursor alone means true.
        page.hasMore = more ? *more : page.nextCursor.has_value();
        page.total = CommentRead::wholeOrNull(p, {"total", "totalCount", "total_count"});
    }
    return page;
}
