/*
 * Declares one interface for a reel's comments and two implementations of it: one works through an
 * HttpClient, the other keeps vectors of comments in hashes. Code that needs comments takes the
 * interface as a shared pointer from the provider at the end. The operations are QCoro tasks, so a
 * result or a failure reaches the caller when it awaits the task. Both implementations accept a
 * clock function, so the times they use can be fixed from outside.
 */
#pragma once

// The comments of a reel: pages of comments and replies, posting, likes, reports and
// deletes. HTTP in "staging" and "prod"; in "dev" an in-memory set seeded per reel that keeps
// every change for the run. Pages are always 20 long.

#include <QHash>

#include <functional>
#include <memory>

#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/members/domain/reel_comment.h"

class ReelCommentsRepository {
public:
    static constexpr int kPageSize = 20;
    virtual ~ReelCommentsRepository() = default;
    // Strings are taken by value because a coroutine can still need them after the caller's own
    // copies are gone; a reference would dangle across a suspension.
    virtual QCoro::Task<ReelCommentsPage> fetchComments(QString reelId, int limit, int offset, std::optional<QString> cursor) = 0;
    // The order differs from fetchComments: the cursor comes before the two numbers here and after
    // them there. Limit and offset are both plain ints, so the compiler won't notice if they are
    // swapped.
    virtual QCoro::Task<ReelCommentsPage> fetchReplies(QString reelId, QString commentId, std::optional<QString> cursor, int limit,
                                                       int offset) = 0;
    virtual QCoro::Task<ReelComment> postComment(QString reelId, QString text) = 0;
    virtual QCoro::Task<ReelComment> postReply(QString reelId, QString parentId, QString text) = 0;
    // The like count after the change, when the server tells it.
    virtual QCoro::Task<std::optional<qint64>> likeComment(QString reelId, QString commentId) = 0;
    virtual QCoro::Task<std::optional<qint64>> unlikeComment(QString reelId, QString commentId) = 0;
    virtual QCoro::Task<> reportComment(QString commentId) = 0;
    virtual QCoro::Task<> deleteComment(QString reelId, QString commentId) = 0;
};

class HttpReelCommentsRepository : public ReelCommentsRepository {
public:
    // A null clock is allowed and means the system time; now() makes that choice on each call.
    explicit HttpReelCommentsRepository(std::shared_ptr<HttpClient> client, std::function<QDateTime()> now = nullptr)
        : client_(std::move(client)), now_(std::move(now)) {}
    // Returns the exception instead of throwing it, so the throw stays with the caller. Reads and
    // writes have separate exception types.
    static ReelCommentsException readFailure(const HttpFailure& failure);
    static ReelCommentWriteException writeFailure(const HttpFailure& failure);
    // The stored record of a write reply, else the local record of what was sent.
    static ReelComment writtenRecord(const json::Value& body, const QString& text, const std::optional<QString>& parentId,
                                     const QDateTime& now);

    QCoro::Task<ReelCommentsPage> fetchComments(QString reelId, int limit, int offset, std::optional<QString> cursor) override;
    QCoro::Task<ReelCommentsPage> fetchReplies(QString reelId, QString commentId, std::optional<QString> cursor, int limit,
                                               int offset) override;
    QCoro::Task<ReelComment> postComment(QString reelId, QString text) override;
    QCoro::Task<ReelComment> postReply(QString reelId, QString parentId, QString text) override;
    QCoro::Task<std::optional<qint64>> likeComment(QString reelId, QString commentId) override;
    QCoro::Task<std::optional<qint64>> unlikeComment(QString reelId, QString commentId) override;
    QCoro::Task<> reportComment(QString commentId) override;
    QCoro::Task<> deleteComment(QString reelId, QString commentId) override;

private:
    QCoro::Task<ReelCommentsPage> fetchPage(QString path, std::optional<QString> cursor, int offset);
    QCoro::Task<ReelComment> write(QString path, QString text, std::optional<QString> parentId);
    QCoro::Task<HttpResponse> voidWrite(HttpRequest request);
    // An empty std::function tests as false. Calling it without this test would throw
    // std::bad_function_call.
    QDateTime now() const { return now_ ? now_() : QDateTime::currentDateTime(); }
    std::shared_ptr<HttpClient> client_;
    std::function<QDateTime()> now_;
};

class MockReelCommentsRepository : public ReelCommentsRepository {
public:
    static inline const QString kMockUserId = QStringLiteral("mock-user-1");
    // `myName`: the name the user's own comments are signed with (their reels identity); without it "Me".
    explicit MockReelCommentsRepository(std::function<QDateTime()> now = nullptr, std::function<QString()> myName = nullptr)
        : now_(std::move(now)), myName_(std::move(myName)) {}
    // The emoji the sample comments carry (content, not icons).
    static QStringList sampleEmoji() { return {QStringLiteral("🙏"), QStringLiteral("🌟")}; }

    QCoro::Task<ReelCommentsPage> fetchComments(QString reelId, int limit, int offset, std::optional<QString> cursor) override;
    QCoro::Task<ReelCommentsPage> fetchReplies(QString reelId, QString commentId, std::optional<QString> cursor, int limit,
                                               int offset) override;
    QCoro::Task<ReelComment> postComment(QString reelId, QString text) override;
    QCoro::Task<ReelComment> postReply(QString reelId, QString parentId, QString text) override;
    QCoro::Task<std::optional<qint64>> likeComment(QString reelId, QString commentId) override;
    QCoro::Task<std::optional<qint64>> unlikeComment(QString reelId, QString commentId) override;
    // Finishes at once and records nothing, so a reported comment stays in the list.
    QCoro::Task<> reportComment(QString) override { co_return; }
    QCoro::Task<> deleteComment(QString reelId, QString commentId) override;

    // Seeds before looking up, so the first call for a reel already sees its sample set; that is
    // also why the method isn't const. The result refers into comments_, so use it before another
    // call can insert a reel and move the entries.
    const std::vector<ReelComment>& commentsOf(const QString& reelId) {
        seed(reelId);
        return comments_[reelId];
    }

private:
    // commentsOf runs this on every call, so a reel that already has its set must be left as it
    // is, or posted comments and likes would be lost at the next look.
    void seed(const QString& reelId);
    std::optional<qint64> setLiked(const QString& reelId, const QString& commentId, bool liked);
    ReelComment made(const QString& prefix, std::optional<QString> parentId, const QString& text);
    QDateTime now() const { return now_ ? now_() : QDateTime::currentDateTime(); }

    ReelCommentAuthor me() const;

    std::function<QDateTime()> now_;
    std::function<QString()> myName_;
    // Keyed by reel id, unlike replies_ below.
    QHash<QString, std::vector<ReelComment>> comments_;  // newest first
    QHash<QString, std::vector<ReelComment>> replies_;   // oldest first, by parent id
    int sequence_ = 0;
};

// Typed as the interface, so users of the provider don't depend on which implementation they get.
extern const di::Provider<std::shared_ptr<ReelCommentsRepository>> reelCommentsRepositoryProvider;
