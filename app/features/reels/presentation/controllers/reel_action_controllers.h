#pragma once

// Optimistic reactions, saves and reposts: each change shows at once, the request follows,
// and a refused request puts back what was shown before. Kept for the run, so every control
// showing a reel agrees with the others; a request still in flight ignores further taps on
// the same entry.

#include <QMap>

#include <memory>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/state_notifier.h"
#include "app/features/reels/data/reel_action_repositories.h"

class ReelReactionController : public di::StateNotifier<ReactionOverlays> {
public:
    explicit ReelReactionController(std::shared_ptr<ReelReactionReporter> reporter)
        : di::StateNotifier<ReactionOverlays>({}), reporter_(std::move(reporter)) {}

    static QString keyFor(const QString& reelId, const QString& code) { return reel_reactions::keyFor(reelId, code); }

    // `count` and `reacted` are the reel's own values, used while the code has no overlay.
    QCoro::Task<> toggle(QString reelId, QString code, qint64 count, bool reacted);
    QCoro::Task<> toggleLike(QString reelId, qint64 count, bool reacted) { return toggle(reelId, kReactionLike, count, reacted); }
    std::optional<ReactionOverlay> overlayFor(const QString& reelId) const;
    // Makes `code` the reel's one reaction, or takes it back when it is the selected one.
    QCoro::Task<> selectReaction(QString reelId, QString code, QStringList myReactions,
                                 std::vector<std::pair<QString, qint64>> reactionCounts);

    QMap<QString, int> activeReactionCodes(const QString& reelId, const QStringList& myReactions) const {
        return reel_reactions::activeCodesIn(state(), reelId, myReactions);
    }
    std::optional<QString> selectedReactionCode(const QString& reelId, const QStringList& myReactions) const {
        return reel_reactions::selectedCodeIn(state(), reelId, myReactions);
    }

private:
    static QCoro::Task<> runToggle(std::weak_ptr<void> alive, ReelReactionController* self, QString reelId, QString code, qint64 count,
                                   bool reacted);
    static QCoro::Task<> runSelect(std::weak_ptr<void> alive, ReelReactionController* self, QString reelId, QString code,
                                   QStringList myReactions, std::vector<std::pair<QString, qint64>> reactionCounts);
    void put(const QString& key, const ReactionOverlay& overlay);
    void clearPending(const QString& key);

    std::shared_ptr<ReelReactionReporter> reporter_;
    int sequence_ = 0;
};

class ReelBookmarkController : public di::StateNotifier<QMap<QString, BookmarkOverlay>> {
public:
    explicit ReelBookmarkController(std::shared_ptr<ReelBookmarkReporter> reporter)
        : di::StateNotifier<QMap<QString, BookmarkOverlay>>({}), reporter_(std::move(reporter)) {}
    // `bookmarked` is the reel's own value, used while the reel has no overlay.
    QCoro::Task<> toggle(QString reelId, bool bookmarked);

private:
    static QCoro::Task<> run(std::weak_ptr<void> alive, ReelBookmarkController* self, QString reelId, bool bookmarked);
    std::shared_ptr<ReelBookmarkReporter> reporter_;
};

class ReelRepostController : public di::StateNotifier<QMap<QString, RepostOverlay>> {
public:
    explicit ReelRepostController(std::shared_ptr<UserReelRepository> repository)
        : di::StateNotifier<QMap<QString, RepostOverlay>>({}), repository_(std::move(repository)) {}
    // `count` and `reposted` are the reel's own values, used while the reel has no overlay.
    QCoro::Task<> toggle(QString reelId, qint64 count, bool reposted);

private:
    static QCoro::Task<> run(std::weak_ptr<void> alive, ReelRepostController* self, QString reelId, qint64 count, bool reposted);
    std::shared_ptr<UserReelRepository> repository_;
};

extern const di::StateNotifierProvider<ReelReactionController> reelReactionControllerProvider;

extern const di::StateNotifierProvider<ReelBookmarkController> reelBookmarkControllerProvider;

extern const di::StateNotifierProvider<ReelRepostController> reelRepostControllerProvider;
