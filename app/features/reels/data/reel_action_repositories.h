#pragma once

// The server side of acting on a reel: the reaction types on offer, reactions, saves,
// reposts and recorded shares. HTTP in "staging" and "prod"; in "dev" the reactions and saves
// succeed locally, the types are the like alone, and reposts go to an in-memory store.

#include <QSet>

#include <memory>

#include "app/features/reels/actions/own_reels.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/domain/reel_reactions.h"
#include "app/platform/platform_providers.h"

class ReactionTypesRepository {
public:
    virtual ~ReactionTypesRepository() = default;
    virtual QCoro::Task<std::vector<ReactionType>> fetchTypes() = 0;
};

class HttpReactionTypesRepository : public ReactionTypesRepository {
public:
    explicit HttpReactionTypesRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<ReactionType>> fetchTypes() override;

private:
    std::shared_ptr<HttpClient> client_;
};

class FallbackReactionTypesRepository : public ReactionTypesRepository {
public:
    static ReactionType like();
    QCoro::Task<std::vector<ReactionType>> fetchTypes() override { co_return std::vector<ReactionType>{like()}; }
};

class ReelReactionReporter {
public:
    virtual ~ReelReactionReporter() = default;
    virtual QCoro::Task<> addReaction(QString reelId, QString code) = 0;
    virtual QCoro::Task<> removeReaction(QString reelId, QString code) = 0;
};

class HttpReelReactionReporter : public ReelReactionReporter {
public:
    explicit HttpReelReactionReporter(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    static QString reactionPath(const QString& reelId, const QString& code);
    QCoro::Task<> addReaction(QString reelId, QString code) override;
    QCoro::Task<> removeReaction(QString reelId, QString code) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class NoopReelReactionReporter : public ReelReactionReporter {
public:
    QCoro::Task<> addReaction(QString, QString) override { co_return; }
    QCoro::Task<> removeReaction(QString, QString) override { co_return; }
};

class ReelBookmarkReporter {
public:
    virtual ~ReelBookmarkReporter() = default;
    virtual QCoro::Task<> save(QString reelId) = 0;
    virtual QCoro::Task<> unsave(QString reelId) = 0;
};

class HttpReelBookmarkReporter : public ReelBookmarkReporter {
public:
    explicit HttpReelBookmarkReporter(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    static QString bookmarkPath(const QString& reelId);
    QCoro::Task<> save(QString reelId) override;
    QCoro::Task<> unsave(QString reelId) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class NoopReelBookmarkReporter : public ReelBookmarkReporter {
public:
    QCoro::Task<> save(QString) override { co_return; }
    QCoro::Task<> unsave(QString) override { co_return; }
};

enum class UserReelErrorCode { unknown, kycRequired, quotaExceeded, durationTooLong, featureOff, uploadFailed };

class UserReelException : public std::exception {
public:
    explicit UserReelException(UserReelErrorCode code);
    UserReelErrorCode code() const { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    UserReelErrorCode code_;
    std::string what_;
};

struct RepostResult {
    qint64 repostCount = 0;
    bool reposted = false;
};

// The answer to a press on a reel's call to action; `clicked` false: it leads nowhere now.
struct ReelCtaTarget {
    bool clicked = false;
    QString ctaType = QStringLiteral("NONE");
    std::optional<QString> targetId;
    std::optional<QString> targetSlug;
    static ReelCtaTarget fromJson(const json::Object& map);
};

// The member's own reels and a viewer's actions on other members' reels. Posting a clip
// (intent, bytes, commit) is the upload screen's UserReelPublishRepository.
class UserReelRepository {
public:
    virtual ~UserReelRepository() = default;
    // Not pure, so fakes that only act on reels need not answer them: a press that leads
    // nowhere, a report that is dropped.
    virtual QCoro::Task<ReelCtaTarget> recordCtaClick(QString) { co_return ReelCtaTarget{}; }
    virtual QCoro::Task<> reportReel(QString, QString) { co_return; }
    // The reply is not read.
    virtual QCoro::Task<> recordShare(QString reelId) = 0;
    virtual QCoro::Task<RepostResult> setRepost(QString reelId, bool reposted) = 0;

    // Every caller asks for 50.
    virtual QCoro::Task<feed::MyUserReelsPage> listMine(int limit) = 0;
    virtual QCoro::Task<feed::MyUserReel> updateMine(QString reelId, QString description, QStringList tags, QString title) = 0;
    virtual QCoro::Task<> deleteMine(QString reelId) = 0;
    // Whether the reel is pinned now; one pinned reel at a time.
    virtual QCoro::Task<bool> setPinned(QString reelId, bool pinned) = 0;
    virtual QCoro::Task<feed::MyUserReelAnalytics> fetchAnalytics(QString reelId) = 0;
    virtual QCoro::Task<UserReelFollowResult> setKnightFollow(QString userId, bool following) = 0;
};

class HttpUserReelRepository : public UserReelRepository {
public:
    explicit HttpUserReelRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    static UserReelException mapError(const HttpFailure& failure);
    QCoro::Task<ReelCtaTarget> recordCtaClick(QString reelId) override;
    QCoro::Task<> reportReel(QString reelId, QString category) override;
    QCoro::Task<> recordShare(QString reelId) override;
    QCoro::Task<RepostResult> setRepost(QString reelId, bool reposted) override;
    QCoro::Task<feed::MyUserReelsPage> listMine(int limit) override;
    QCoro::Task<feed::MyUserReel> updateMine(QString reelId, QString description, QStringList tags, QString title) override;
    QCoro::Task<> deleteMine(QString reelId) override;
    QCoro::Task<bool> setPinned(QString reelId, bool pinned) override;
    QCoro::Task<feed::MyUserReelAnalytics> fetchAnalytics(QString reelId) override;
    QCoro::Task<UserReelFollowResult> setKnightFollow(QString userId, bool following) override;

private:
    // The reply's `data` map; anything else fails with `unknown`.
    QCoro::Task<json::Object> data(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

// Answers at once from memory, newest first. `reels` seeds the member's list.
class MockUserReelRepository : public UserReelRepository {
public:
    explicit MockUserReelRepository(std::vector<feed::MyUserReel> reels = {}) : reels_(std::move(reels)) {}
    // Every press leads on: to the sample showroom's page where the sample names one, else by
    // the reel's own data.
    QCoro::Task<ReelCtaTarget> recordCtaClick(QString reelId) override;
    QCoro::Task<> recordShare(QString) override { co_return; }
    QCoro::Task<RepostResult> setRepost(QString reelId, bool reposted) override;
    QCoro::Task<feed::MyUserReelsPage> listMine(int limit) override;
    QCoro::Task<feed::MyUserReel> updateMine(QString reelId, QString description, QStringList tags, QString title) override;
    QCoro::Task<> deleteMine(QString reelId) override;
    QCoro::Task<bool> setPinned(QString reelId, bool pinned) override;
    QCoro::Task<feed::MyUserReelAnalytics> fetchAnalytics(QString reelId) override;
    QCoro::Task<UserReelFollowResult> setKnightFollow(QString userId, bool following) override;
    // A clip the "dev" upload published, first in the list.
    void keep(feed::MyUserReel reel) { reels_.insert(reels_.begin(), std::move(reel)); }

private:
    std::vector<feed::MyUserReel> reels_;
    QSet<QString> reposted_;
    QSet<QString> followed_;
};

// The "dev" member's own reels: one pinned product clip, one scheduled, one refused.
std::vector<feed::MyUserReel> sampleMyUserReels(const ReelDevMedia& media);

// Hands a reel's share text to the desktop's sharing (the clipboard and a snack); never fails.
class ReelSharer {
public:
    virtual ~ReelSharer() = default;
    virtual QCoro::Task<> share(QWidget* context, QString text) = 0;
};

class PluginReelSharer : public ReelSharer {
public:
    explicit PluginReelSharer(std::shared_ptr<platform::ShareService> service) : service_(std::move(service)) {}
    QCoro::Task<> share(QWidget* context, QString text) override;

private:
    std::shared_ptr<platform::ShareService> service_;
};

extern const di::Provider<std::shared_ptr<ReactionTypesRepository>> reactionTypesRepositoryProvider;

extern const di::Provider<std::shared_ptr<ReelReactionReporter>> reelReactionReporterProvider;

extern const di::Provider<std::shared_ptr<ReelBookmarkReporter>> reelBookmarkReporterProvider;

extern const di::Provider<std::shared_ptr<UserReelRepository>> userReelRepositoryProvider;

namespace feed {
// The member's own reels while a screen shows them; writers invalidate it after a change.
extern const di::FutureProvider<MyUserReelsPage> myUserReelsProvider;
}  // namespace feed

extern const di::Provider<std::shared_ptr<ReelSharer>> reelSharerProvider;

// The reactions on offer, fetched once for the run; a screen that invalidates it fetches again.
extern const di::FutureProvider<std::vector<ReactionType>> reactionTypesProvider;
