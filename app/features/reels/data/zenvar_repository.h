#pragma once

// The reels social layer: lanes, interests, places, people, connections, blocks, comment
// pins and questions about a reel. HTTP in "staging" and "prod", in memory in "dev".

#include <exception>
#include <memory>

#include "app/core/storage/protected_store.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/domain/zenvar_records.h"

// A connection call refused; `blocked` when the two members cannot connect.
class ConnectRefused : public std::exception {
public:
    explicit ConnectRefused(bool blocked) : blocked(blocked) {}
    const char* what() const noexcept override { return blocked ? "ConnectRefused(blocked)" : "ConnectRefused"; }
    bool blocked;
};

enum class ZenvarRefusal { ownReel, blocked, unknown };

class ZenvarException : public std::exception {
public:
    explicit ZenvarException(ZenvarRefusal refusal) : refusal(refusal) {}
    const char* what() const noexcept override { return "ZenvarException"; }
    ZenvarRefusal refusal;
};

inline const QString kReelInterestsAskedKey = QStringLiteral("corvelpay.reels.interests_asked");
// "dev" only: the interests the person saved, kept as the server would keep them.
inline const QString kReelDevInterestsKey = QStringLiteral("corvelpay.reels.dev_interests");

class ZenvarRepository {
public:
    virtual ~ZenvarRepository() = default;
    virtual QCoro::Task<FeedData> fetchLane(QString lane, int limit, int offset) = 0;
    virtual QCoro::Task<ReelInterests> fetchInterests() = 0;
    virtual QCoro::Task<ReelInterests> saveInterests(QStringList categories) = 0;
    // Never fails: false on any failure.
    virtual QCoro::Task<bool> shouldAskInterests() = 0;
    virtual QCoro::Task<> markInterestsAsked() = 0;
    virtual QCoro::Task<ReelPlaces> fetchPlaces() = 0;
    virtual QCoro::Task<> savePlace(std::optional<QString> placeCode) = 0;
    virtual QCoro::Task<std::vector<ReelPerson>> searchPeople(QString query) = 0;
    virtual QCoro::Task<ReelDiscover> fetchDiscover() = 0;
    virtual QCoro::Task<ReelConnections> fetchConnections() = 0;
    virtual QCoro::Task<QString> connect(QString userId) = 0;
    virtual QCoro::Task<> answerConnection(QString userId, bool accept) = 0;
    virtual QCoro::Task<> disconnect(QString userId) = 0;
    virtual QCoro::Task<> blockAuthor(QString reelId) = 0;
    virtual QCoro::Task<std::vector<ReelBlockedKnight>> fetchBlocks() = 0;
    virtual QCoro::Task<> unblock(QString userId) = 0;
    virtual QCoro::Task<std::vector<TestimonialDeal>> fetchTestimonialDeals() = 0;
    virtual QCoro::Task<> setCommentPin(QString reelId, QString commentId, bool pinned) = 0;
    // The chat conversation with the reel's author.
    virtual QCoro::Task<QString> inquire(QString reelId) = 0;
};

class HttpZenvarRepository : public ZenvarRepository {
public:
    HttpZenvarRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<ProtectedStore> store)
        : client_(std::move(client)), store_(std::move(store)) {}
    QCoro::Task<FeedData> fetchLane(QString lane, int limit, int offset) override;
    QCoro::Task<ReelInterests> fetchInterests() override;
    QCoro::Task<ReelInterests> saveInterests(QStringList categories) override;
    QCoro::Task<bool> shouldAskInterests() override;
    QCoro::Task<> markInterestsAsked() override;
    QCoro::Task<ReelPlaces> fetchPlaces() override;
    QCoro::Task<> savePlace(std::optional<QString> placeCode) override;
    QCoro::Task<std::vector<ReelPerson>> searchPeople(QString query) override;
    QCoro::Task<ReelDiscover> fetchDiscover() override;
    QCoro::Task<ReelConnections> fetchConnections() override;
    QCoro::Task<QString> connect(QString userId) override;
    QCoro::Task<> answerConnection(QString userId, bool accept) override;
    QCoro::Task<> disconnect(QString userId) override;
    QCoro::Task<> blockAuthor(QString reelId) override;
    QCoro::Task<std::vector<ReelBlockedKnight>> fetchBlocks() override;
    QCoro::Task<> unblock(QString userId) override;
    QCoro::Task<std::vector<TestimonialDeal>> fetchTestimonialDeals() override;
    QCoro::Task<> setCommentPin(QString reelId, QString commentId, bool pinned) override;
    QCoro::Task<QString> inquire(QString reelId) override;

private:
    QCoro::Task<json::Object> data(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt,
                                   std::vector<std::pair<QString, QString>> query = {});
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<ProtectedStore> store_;
};

// Keeps its lists for the run; lanes are empty in "dev".
class MockZenvarRepository : public ZenvarRepository {
public:
    // With a store, the interests question stays answered across starts, as with the server.
    explicit MockZenvarRepository(std::shared_ptr<ProtectedStore> store = nullptr) : store_(std::move(store)) {}
    QCoro::Task<FeedData> fetchLane(QString lane, int limit, int offset) override;
    QCoro::Task<ReelInterests> fetchInterests() override;
    QCoro::Task<ReelInterests> saveInterests(QStringList categories) override;
    QCoro::Task<bool> shouldAskInterests() override;
    QCoro::Task<> markInterestsAsked() override;
    QCoro::Task<ReelPlaces> fetchPlaces() override;
    QCoro::Task<> savePlace(std::optional<QString> placeCode) override;
    QCoro::Task<std::vector<ReelPerson>> searchPeople(QString query) override;
    QCoro::Task<ReelDiscover> fetchDiscover() override;
    QCoro::Task<ReelConnections> fetchConnections() override;
    QCoro::Task<QString> connect(QString userId) override;
    QCoro::Task<> answerConnection(QString userId, bool accept) override;
    QCoro::Task<> disconnect(QString userId) override;
    QCoro::Task<> blockAuthor(QString reelId) override;
    QCoro::Task<std::vector<ReelBlockedKnight>> fetchBlocks() override;
    QCoro::Task<> unblock(QString userId) override;
    QCoro::Task<std::vector<TestimonialDeal>> fetchTestimonialDeals() override;
    QCoro::Task<> setCommentPin(QString reelId, QString commentId, bool pinned) override;
    QCoro::Task<QString> inquire(QString reelId) override;

private:
    // Reads the saved interests once per run from the store.
    QCoro::Task<> restoreInterests();

    QStringList interests_;
    bool restored_ = false;
    std::vector<ReelBlockedKnight> blocked_;
    std::optional<QString> place_;
    std::vector<ReelPerson> connections_;
    std::vector<ReelPerson> incoming_;
    bool asked_ = false;
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<ZenvarRepository>> zenvarRepositoryProvider;
