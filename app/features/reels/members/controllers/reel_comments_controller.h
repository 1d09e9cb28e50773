#pragma once

// One reel's comments while its sheet is open: pages of threads, replies on demand, and
// optimistic posts, replies, likes and deletes that undo exactly their own change when the
// server refuses. Beside it, the run's one map of comment counts per reel, which the rail's
// button and the sheet's header show and which outlives every sheet.

#include <QMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/state_notifier.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/members/data/reel_comments_repository.h"

enum class CommentsStatus { initial, loading, loaded, error, unavailable };
enum class RepliesStatus { idle, loading, loaded, error };

struct CommentThread {
    ReelComment comment;
    std::vector<ReelComment> replies{};  // loaded ones in order, then temporary ones
    bool expanded = false;
    RepliesStatus repliesStatus = RepliesStatus::idle;
    bool repliesHasMore = false;
    std::optional<QString> repliesCursor{};
    bool postingReply = false;
    bool operator==(const CommentThread&) const = default;
};

struct ReelCommentsState {
    CommentsStatus status = CommentsStatus::initial;
    std::vector<CommentThread> threads;
    bool loadingMore = false;
    bool hasMore = false;
    std::optional<QString> nextCursor;
    std::optional<QString> errorCode;
    bool posting = false;
};

class ReelCommentCountController : public di::StateNotifier<QMap<QString, qint64>> {
public:
    ReelCommentCountController() : di::StateNotifier<QMap<QString, qint64>>({}) {}
    std::optional<qint64> countFor(const QString& reelId) const {
        const auto it = state().find(reelId);
        return it == state().end() ? std::nullopt : std::optional<qint64>(*it);
    }
    void set(const QString& reelId, qint64 count);
};

class ReelCommentsController : public di::StateNotifier<ReelCommentsState> {
public:
    ReelCommentsController(QString reelId, std::shared_ptr<ReelCommentsRepository> repository,
                           std::shared_ptr<ReelCommentCountController> counts, QString userId, QString ownName,
                           std::function<QDateTime()> now = nullptr);

    const QString& reelId() const { return reelId_; }
    qint64 count() const { return ledger_->count; }
    int writesInFlight() const { return ledger_->inFlight; }

    // Never fail.
    QCoro::Task<> loadInitial(qint64 fallbackCount);
    QCoro::Task<> loadMore();
    QCoro::Task<> toggleReplies(QString commentId);
    QCoro::Task<> loadMoreReplies(QString commentId);
    // Undo their local change and rethrow the repository's failure.
    QCoro::Task<> post(QString text);
    QCoro::Task<> reply(QString parentId, QString text);
    QCoro::Task<> toggleLike(QString commentId);
    QCoro::Task<> remove(QString commentId);
    QCoro::Task<> report(QString commentId);
    // After the server accepted a pin: that comment alone pinned, moved to the front.
    void applyPin(const QString& commentId, bool pinned);
    bool isOwn(const ReelComment& comment) const;

private:
    struct Location {
        ReelComment comment;
        int thread = -1;
        std::optional<int> reply;
    };
    // What outlives the controller: the count bookkeeping a late answer still corrects.
    struct Ledger {
        QString reelId;
        std::shared_ptr<ReelCommentCountController> counts;
        qint64 count = 0;
        int inFlight = 0;  // posts, replies and deletes
        void setCount(qint64 n);
        void adjust(qint64 delta) { setCount(count + delta); }
    };

    std::optional<Location> locate(const QString& id) const;
    int indexOf(const QString& id) const;
    void writeComment(const ReelComment& comment);
    void updateThread(int index, CommentThread thread);
    void reconcileTotal(std::optional<qint64> total);
    ReelComment temporary(const QString& prefix, std::optional<QString> parentId, const QString& text);
    void publish(ReelCommentsState next) { setState(std::move(next)); }
    QCoro::Task<> fetchReplies(QString commentId, bool reset);
    static ReelComment merge(const ReelComment& temporary, const ReelComment& stored);

    QString reelId_;
    std::shared_ptr<ReelCommentsRepository> repository_;
    std::shared_ptr<Ledger> ledger_;
    QString userId_;
    QString ownName_;
    std::function<QDateTime()> now_;
    int sequence_ = 0;
    bool seeded_ = false;
};

extern const di::StateNotifierProvider<ReelCommentCountController> reelCommentCountControllerProvider;

std::shared_ptr<ReelCommentsController> buildReelCommentsController(di::Ref& ref, const QString& reelId);
// Lives while a sheet listens.
extern const di::ProviderFamily<std::shared_ptr<ReelCommentsController>, QString> reelCommentsControllerProvider;

// "now", "5m" / "5 د", hours, days, then whole weeks.
QString commentTimeAgo(const std::optional<QDateTime>& createdAt, const QDateTime& now, bool english);
