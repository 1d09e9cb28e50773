#pragma once

// One member's reels page for the run: the first 18 moments, more on scrolling, an
// optimistic follow that restores the identity on failure, and the connection table, which
// changes the page only once the server answered. The full page, the card and the moments
// viewer share it, so a change in one shows in the others.

#include <memory>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/state_notifier.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/data/zenvar_repository.h"

struct KnightFollowResult {
    qint64 followerCount = 0;
    bool following = false;
};

// POST to follow, DELETE to unfollow; "dev" keeps the follows in memory.
class KnightFollowRepository {
public:
    virtual ~KnightFollowRepository() = default;
    virtual QCoro::Task<KnightFollowResult> setKnightFollow(QString userId, bool following) = 0;
};

class HttpKnightFollowRepository : public KnightFollowRepository {
public:
    explicit HttpKnightFollowRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<KnightFollowResult> setKnightFollow(QString userId, bool following) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockKnightFollowRepository : public KnightFollowRepository {
public:
    QCoro::Task<KnightFollowResult> setKnightFollow(QString userId, bool following) override;

private:
    QHash<QString, bool> following_;
};

enum class ConnectOutcome { done, blocked, failed };

using KnightPageState = di::AsyncValue<std::optional<KnightMomentsPage>>;

class KnightPageController : public di::StateNotifier<KnightPageState> {
public:
    static constexpr int kPageSize = 18;
    KnightPageController(QString userId, std::shared_ptr<FeedRepository> feed, std::shared_ptr<KnightFollowRepository> follows,
                         std::shared_ptr<ZenvarRepository> social);

    const QString& userId() const { return userId_; }
    bool loadingMore() const { return loadingMore_; }
    // The page shown now, if any.
    std::optional<KnightMomentsPage> current() const;

    QCoro::Task<> refresh();
    // Back to loading, then the first page again (the page's Retry).
    QCoro::Task<> retry();
    QCoro::Task<> loadMore();
    QCoro::Task<> toggleFollow();
    QCoro::Task<ConnectOutcome> connectionTap();

private:
    void publish(KnightMomentsPage page) { setState(KnightPageState::data(std::move(page))); }
    QString userId_;
    std::shared_ptr<FeedRepository> feed_;
    std::shared_ptr<KnightFollowRepository> follows_;
    std::shared_ptr<ZenvarRepository> social_;
    bool loadingMore_ = false;
};

extern const di::Provider<std::shared_ptr<KnightFollowRepository>> knightFollowRepositoryProvider;

std::shared_ptr<KnightPageController> buildKnightPageController(di::Ref& ref, const QString& userId);
// Kept for the run once a member's page was shown.
extern const di::ProviderFamily<std::shared_ptr<KnightPageController>, QString> knightPageControllerProvider;

// The identity after a successful connection call made from `k`.
KnightIdentity knightAfterConnection(const KnightIdentity& k, const QString& connectAnswer);
