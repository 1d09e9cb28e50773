/*
 * Reads and writes reel comments over HTTP, or in memory for runs without a backend; the provider
 * at the end picks one from the configuration. On the HTTP side, pages go through fetchPage(),
 * posts and replies through write(), and likes, reports and deletes through voidWrite(). These
 * three turn transport failures and refused answers into exceptions that carry a short code, which
 * the controller acts on. The mock keeps comments per reel and replies per parent id, and fills a
 * reel with demo data the first time it is used.
 */
#include "app/features/reels/members/data/reel_comments_repository.h"

#include "app/features/reels/members/data/reel_profile_repository.h"
#include "app/core/contracts/contract_read.h"

#include <QCryptographicHash>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"

namespace {

QString commentsReelPath(const QString& reelId) {
    return QStringLiteral("/api/v1/public/reels/") + pathSegment(reelId) + QStringLiteral("/comments");
}
// The tail picks what hangs below the comment, such as /replies or /like; without one the path is
// the comment itself, as a delete needs. The comment id is enough, so callers leave their reel id
// unused.
QString commentsItemPath(const QString& commentId, const char* tail = "") {
    return QStringLiteral("/api/v1/public/reel-comments/") + pathSegment(commentId) + QString::fromLatin1(tail);
}
// Only an explicit boolean false is a refusal. A body that is no object, or has no success field,
// passes as accepted.
bool commentsRefused(const json::Value& body) {
    if (!body.isObject()) return false;
    const json::Value* s = body.toObject().find("success");
    return s && s->isBool() && !s->toBool();
}

}  // namespace

// Timeouts, lost connections, status 0 and 5xx give the network code. The rest, 400 or 429 as well
// as 403 and 404, give comments_unavailable, which the controller shows as a status of its own
// instead of an error.
ReelCommentsException HttpReelCommentsRepository::readFailure(const HttpFailure& f) {
    const int status = f.status();
    if (status == 403 || status == 404) return ReelCommentsException(QStringLiteral("comments_unavailable"));
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError || status == 0 || status >= 500)
        return ReelCommentsException(QStringLiteral("comments_network_error"));
    return ReelCommentsException(QStringLiteral("comments_unavailable"));
}

// 403 and 404 say the comment or reel cannot be written to; a timeout, a 409 and a 500 all share
// the general code.
ReelCommentWriteException HttpReelCommentsRepository::writeFailure(const HttpFailure& f) {
    const int status = f.status();
    if (status == 403 || status == 404) return ReelCommentWriteException(QStringLiteral("comment_unavailable"));
    return ReelCommentWriteException(QStringLiteral("comment_write_failed"));
}

QCoro::Task<ReelCommentsPage> HttpReelCommentsRepository::fetchPage(QString path, std::optional<QString> cursor, int offset) {
    HttpRequest r;
    r.path = std::move(path);
    r.query.emplace_back(QStringLiteral("limit"), QString::number(kPageSize));
    // An empty cursor is left out, while the offset is sent in both cases. The limit is the
    // class's own page size, because the callers' limit argument is not used.
    if (cursor && !cursor->isEmpty()) r.query.emplace_back(QStringLiteral("cursor"), *cursor);
    r.query.emplace_back(QStringLiteral("offset"), QString::number(offset));
    auto sending = sendMapped(client_, std::move(r), [&](const HttpFailure& f) { return readFailure(f); });
    HttpResponse reply = co_await std::move(sending);
    if (reply.body.isNull()) throw ReelCommentsException(QStringLiteral("malformed_comments"));
    // Checked before parsing, so a refusal without a comment list is not reported as malformed.
    if (commentsRefused(reply.body)) throw ReelCommentsException(QStringLiteral("comments_unavailable"));
    try {
        co_return ReelCommentsPage::fromJson(reply.body);
    } catch (...) {
        // Whatever the parser throws becomes one code, so the controller can show it as an error
        // with a code it knows.
        throw ReelCommentsException(QStringLiteral("malformed_comments"));
    }
}

QCoro::Task<ReelCommentsPage> HttpReelCommentsRepository::fetchComments(QString reelId, int, int offset, std::optional<QString> cursor) {
    const QString path = commentsReelPath(reelId);
    co_return co_await fetchPage(path, std::move(cursor), offset);
}

QCoro::Task<ReelCommentsPage> HttpReelCommentsRepository::fetchReplies(QString, QString commentId, std::optional<QString> cursor, int,
                                                                      int offset) {
    const QString path = commentsItemPath(commentId, "/replies");
    co_return co_await fetchPage(path, std::move(cursor), offset);
}

// Accepts the record under data.comment or directly under data. If neither can be parsed it still
// returns a comment: throwing here would make the controller remove a comment the server has
// accepted.
ReelComment HttpReelCommentsRepository::writtenRecord(const json::Value& body, const QString& text, const std::optional<QString>& parentId,
                                                      const QDateTime& now) {
    json::Value d = body.isObject() ? body["data"] : json::Value();
    if (d.isObject())
        if (const json::Value* inner = d.toObject().find("comment"); inner && inner->isObject()) d = *inner;
    if (d.isObject()) {
        try {
            return ReelComment::fromJson(d.toObject());
        } catch (...) {
        }
    }
    // The server stored it but its record cannot be read: stand in with what was sent.
    ReelComment c;
    // The id joins 12 hex digits of the text's hash with the time in milliseconds times 1000, so
    // 1700000000000 ms ends it in 1700000000000000. The same text sent at another millisecond gets
    // another id. The hash serves only to build the id.
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    c.id = QStringLiteral("local_") + QString::fromLatin1(hash) + QLatin1Char('_') + QString::number(now.toMSecsSinceEpoch() * 1000);
    c.parentId = parentId;
    c.text = text;
    c.createdAt = now;
    c.isMine = true;
    return c;
}

QCoro::Task<ReelComment> HttpReelCommentsRepository::write(QString path, QString text, std::optional<QString> parentId) {
    HttpRequest r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = json::Object{{QStringLiteral("body"), text}};
    auto sending = sendMapped(client_, std::move(r), [&](const HttpFailure& f) { return writeFailure(f); });
    HttpResponse reply = co_await std::move(sending);
    if (commentsRefused(reply.body)) throw ReelCommentWriteException(QStringLiteral("comment_rejected"));
    co_return writtenRecord(reply.body, text, parentId, now());
}

QCoro::Task<ReelComment> HttpReelCommentsRepository::postComment(QString reelId, QString text) {
    const QString path = commentsReelPath(reelId);
    co_return co_await write(path, std::move(text), std::nullopt);
}

QCoro::Task<ReelComment> HttpReelCommentsRepository::postReply(QString, QString parentId, QString text) {
    const QString path = commentsItemPath(parentId, "/replies");
    co_return co_await write(path, std::move(text), parentId);
}

// Hands back the reply because the like calls read a count from it; reports and deletes only wait
// for it to succeed.
QCoro::Task<HttpResponse> HttpReelCommentsRepository::voidWrite(HttpRequest request) {
    auto sending = sendMapped(client_, std::move(request), [&](const HttpFailure& f) { return writeFailure(f); });
    HttpResponse reply = co_await std::move(sending);
    if (commentsRefused(reply.body)) throw ReelCommentWriteException(QStringLiteral("comment_rejected"));
    co_return reply;
}

namespace {
// The keys are tried in this order and the first whole number wins. A likeCount sent as text is
// skipped, so a count of 7 beside it is used. Nothing found is no error: the controller then keeps
// its own number.
std::optional<qint64> commentsLikeCountOf(const json::Value& body) {
    if (!body.isObject()) return std::nullopt;
    const json::Value& d = body["data"];
    if (!d.isObject()) return std::nullopt;
    for (const char* k : {"likeCount", "likes", "count", "like_count"})
        if (const json::Value* v = d.toObject().find(k); v && v->isNumber()) {
            if (auto n = ContractRead::wholeOf(*v)) return n;
        }
    return std::nullopt;
}
}  // namespace

QCoro::Task<std::optional<qint64>> HttpReelCommentsRepository::likeComment(QString, QString commentId) {
    HttpRequest r;
    r.method = "POST";
    r.path = commentsItemPath(commentId, "/like");
    auto task = voidWrite(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    co_return commentsLikeCountOf(reply.body);
}

QCoro::Task<std::optional<qint64>> HttpReelCommentsRepository::unlikeComment(QString, QString commentId) {
    HttpRequest r;
    r.method = "DELETE";
    r.path = commentsItemPath(commentId, "/like");
    auto task = voidWrite(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    co_return commentsLikeCountOf(reply.body);
}

QCoro::Task<> HttpReelCommentsRepository::reportComment(QString commentId) {
    HttpRequest r;
    r.method = "POST";
    r.path = commentsItemPath(commentId, "/report");
    r.body = json::Object{{QStringLiteral("reasonCode"), QStringLiteral("OTHER")}};
    auto task = voidWrite(std::move(r));
    co_await std::move(task);
}

QCoro::Task<> HttpReelCommentsRepository::deleteComment(QString, QString commentId) {
    HttpRequest r;
    r.method = "DELETE";
    r.path = commentsItemPath(commentId);
    auto task = voidWrite(std::move(r));
    co_await std::move(task);
}

// ---- mock --------------------------------------------------------------------------------

namespace {

// Clamping keeps both iterators inside the list: with 3 comments, an offset of 10 becomes 3 and
// gives an empty page without more. No cursor is set, so paging here rests on the offset alone.
// total is the size of the whole list, not of the page.
ReelCommentsPage commentsMockPage(const std::vector<ReelComment>& list, int offset) {
    const int n = int(list.size());
    const int start = std::clamp(offset, 0, n);
    const int end = std::min(n, start + ReelCommentsRepository::kPageSize);
    ReelCommentsPage p;
    p.comments.assign(list.begin() + start, list.begin() + end);
    p.hasMore = end < n;
    p.total = n;
    return p;
}

ReelCommentAuthor commentsMockAuthor(const char* id, const char* ar, const char* en) {
    return ReelCommentAuthor{QString::fromLatin1(id), tr2(QString::fromUtf8(ar), QString::fromUtf8(en)), std::nullopt};
}

}  // namespace

// The name is asked for each time a comment is made, so a later rename shows on new comments only.
// No callback or a blank name falls back to the translated word.
ReelCommentAuthor MockReelCommentsRepository::me() const {
    const QString name = myName_ ? myName_().trimmed() : QString();
    return ReelCommentAuthor{kMockUserId, name.isEmpty() ? tr2(QStringLiteral("أنا"), QStringLiteral("Me")) : name, std::nullopt};
}

void MockReelCommentsRepository::seed(const QString& reelId) {
    // Tests for the key, not for a filled list, so a reel whose comments were all deleted is not
    // seeded again.
    if (comments_.contains(reelId)) return;
    const QDateTime at = now();
    // The English text comes before the Arabic one here, while tr2() takes them the other way
    // round.
    const auto make = [&](QString id, std::optional<QString> parent, ReelCommentAuthor author, const char* en, const char* ar, qint64 minutesAgo,
                          qint64 likes, qint64 replies, bool mine) {
        ReelComment c;
        c.id = std::move(id);
        c.parentId = std::move(parent);
        c.author = std::move(author);
        c.text = tr2(QString::fromUtf8(ar), QString::fromUtf8(en));
        c.createdAt = at.addSecs(-60 * minutesAgo);
        c.likeCount = likes;
        c.replyCount = replies;
        c.isMine = mine;
        return c;
    };
    const QString base = QStringLiteral("c_") + reelId;
    const ReelCommentAuthor mine = me();
    const ReelCommentAuthor mona = commentsMockAuthor("knight-mona", "منى عادل", "Mona Adel");
    const ReelCommentAuthor karim = commentsMockAuthor("knight-karim", "كريم نبيل", "Karim Nabil");
    const ReelCommentAuthor salma = commentsMockAuthor("knight-salma", "سلمى حسن", "Salma Hassan");
    // Newest first, at 8, 60 and 180 minutes ago, which is why postComment() inserts at the front.
    // The reply count of 2 on the last one has to match the two replies stored below.
    comments_[reelId] = {
        make(base + QStringLiteral("_3"), std::nullopt, mine, "A demo comment that I can delete.", "تعليق تجريبي — يمكنني حذفه.", 8, 0, 0, true),
        make(base + QStringLiteral("_2"), std::nullopt, mona, "Do the same steps apply to international transfers?",
             "هل تنطبق نفس الخطوات على التحويلات الدولية؟", 60, 3, 0, false),
        make(base + QStringLiteral("_1"), std::nullopt, karim, "A clear and practical explanation. I learned a lot 🙏",
             "شرح واضح وعملي، استفدت منه كثيرًا 🙏", 180, 12, 2, false),
    };
    // Oldest first, at 120 and 50 minutes ago, so postReply() appends.
    replies_[base + QStringLiteral("_1")] = {
        make(QStringLiteral("r_") + reelId + QStringLiteral("_1a"), base + QStringLiteral("_1"), salma, "I completely agree!", "أتفق معك تمامًا!", 120,
             1, 0, false),
        make(QStringLiteral("r_") + reelId + QStringLiteral("_1b"), base + QStringLiteral("_1"), karim, "Thank you 🌟", "شكرًا لك 🌟", 50, 0, 0, false),
    };
}

ReelComment MockReelCommentsRepository::made(const QString& prefix, std::optional<QString> parentId, const QString& text) {
    ReelComment c;
    // Posts and replies share one counter, so c_mock_1 may be followed by r_mock_2.
    c.id = prefix + QStringLiteral("_mock_") + QString::number(++sequence_);
    c.parentId = std::move(parentId);
    c.author = me();
    c.text = text;
    c.createdAt = now();
    c.isMine = true;
    return c;
}

QCoro::Task<ReelCommentsPage> MockReelCommentsRepository::fetchComments(QString reelId, int, int offset, std::optional<QString>) {
    seed(reelId);
    co_return commentsMockPage(comments_[reelId], offset);
}

QCoro::Task<ReelCommentsPage> MockReelCommentsRepository::fetchReplies(QString reelId, QString commentId, std::optional<QString>, int,
                                                                      int offset) {
    seed(reelId);
    // value() gives an empty list for a comment without replies and adds no entry to the map.
    co_return commentsMockPage(replies_.value(commentId), offset);
}

QCoro::Task<ReelComment> MockReelCommentsRepository::postComment(QString reelId, QString text) {
    seed(reelId);
    ReelComment c = made(QStringLiteral("c"), std::nullopt, text);
    auto& list = comments_[reelId];
    list.insert(list.begin(), c);
    co_return c;
}

QCoro::Task<ReelComment> MockReelCommentsRepository::postReply(QString reelId, QString parentId, QString text) {
    seed(reelId);
    ReelComment c = made(QStringLiteral("r"), parentId, text);
    replies_[parentId].push_back(c);
    // The stored count has to follow the reply, or a reloaded page would show fewer replies than
    // the thread holds.
    for (auto& top : comments_[reelId])
        if (top.id == parentId) top.replyCount = std::max<qint64>(0, top.replyCount + 1);
    co_return c;
}

// Repeating a call changes nothing: a second like leaves the count at, say, 4 and returns 4. An id
// that is not found returns no count.
std::optional<qint64> MockReelCommentsRepository::setLiked(const QString& reelId, const QString& commentId, bool liked) {
    seed(reelId);
    const auto apply = [&](ReelComment& c) {
        if (liked && !c.likedByMe) {
            c.likedByMe = true;
            c.likeCount += 1;
        } else if (!liked && c.likedByMe) {
            c.likedByMe = false;
            c.likeCount = std::max<qint64>(0, c.likeCount - 1);
        }
        return c.likeCount;
    };
    for (auto& c : comments_[reelId])
        if (c.id == commentId) return apply(c);
    // Replies are keyed by parent id without the reel, so all the lists are searched.
    for (auto it = replies_.begin(); it != replies_.end(); ++it)
        for (auto& c : it.value())
            if (c.id == commentId) return apply(c);
    return std::nullopt;
}

QCoro::Task<std::optional<qint64>> MockReelCommentsRepository::likeComment(QString reelId, QString commentId) {
    co_return setLiked(reelId, commentId, true);
}

QCoro::Task<std::optional<qint64>> MockReelCommentsRepository::unlikeComment(QString reelId, QString commentId) {
    co_return setLiked(reelId, commentId, false);
}

QCoro::Task<> MockReelCommentsRepository::deleteComment(QString reelId, QString commentId) {
    seed(reelId);
    auto& list = comments_[reelId];
    std::erase_if(list, [&](const ReelComment& c) { return c.id == commentId; });
    // The id may be a reply instead. Removing one of two replies gives a size of 2 before and 1
    // after, so the parent's count drops by 1; lists that did not change are passed over.
    for (auto it = replies_.begin(); it != replies_.end(); ++it) {
        const auto before = it.value().size();
        std::erase_if(it.value(), [&](const ReelComment& c) { return c.id == commentId; });
        const auto removed = qint64(before - it.value().size());
        if (removed == 0) continue;
        for (auto& top : list)
            if (top.id == it.key()) top.replyCount = std::max<qint64>(0, top.replyCount - removed);
    }
    // If the id was a top-level comment, its replies go with it.
    replies_.remove(commentId);
    co_return;
}

const di::Provider<std::shared_ptr<ReelCommentsRepository>> reelCommentsRepositoryProvider{
    "reelCommentsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelCommentsRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelCommentsRepository>(ref.watch(dioProvider));
        // Signed as the composer's identity shows the user: their reels name, else their account's.
        std::weak_ptr<MockReelProfileRepository> profile =
            std::dynamic_pointer_cast<MockReelProfileRepository>(ref.watch(reelProfileRepositoryProvider));
        // The callback holds the profile repository weakly, so it does not keep it alive. If that
        // repository is gone or is not the mock one, the name comes out empty and me() uses its
        // fallback.
        return std::make_shared<MockReelCommentsRepository>(nullptr, [profile] {
            const std::shared_ptr<MockReelProfileRepository> p = profile.lock();
            return p ? p->profile().effectiveDisplayName.value_or(QString()) : QString();
        });
    }};
