#pragma once

// The member's saved and liked reels, a page of 20 at a time. The controller keeps the
// server's offset (repeats included) apart from what it shows (each id once).

#include <QSet>

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/core/di/async_value.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/server_refusals.h"
#include "app/features/reels/data/feed_repository.h"

enum class ReelLibraryKind { saved, liked };

struct ReelLibraryState {
    std::vector<FeedReel> reels;
    bool hasMore = false;
};

class ReelLibraryException : public std::exception, public CodedError {
public:
    explicit ReelLibraryException(QString code) : code_(std::move(code)), what_(("ReelLibraryException(" + code_ + ")").toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

class ReelLibraryRepository {
public:
    static constexpr int kPageSize = 20;
    virtual ~ReelLibraryRepository() = default;
    virtual QCoro::Task<FeedData> fetchPage(ReelLibraryKind kind, int limit, int offset) = 0;
};

class HttpReelLibraryRepository : public ReelLibraryRepository {
public:
    explicit HttpReelLibraryRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<FeedData> fetchPage(ReelLibraryKind kind, int limit, int offset) override;
    static ReelLibraryException mapFailure(const HttpFailure& failure);
    static FeedData readPage(const json::Value& body);

private:
    std::shared_ptr<HttpClient> client_;
};

// What a kind's list holds when it is read; the lists are empty without it.
using ReelLibrarySource = std::function<QCoro::Task<std::vector<FeedReel>>(ReelLibraryKind kind)>;

class MockReelLibraryRepository : public ReelLibraryRepository {
public:
    explicit MockReelLibraryRepository(ReelLibrarySource source = {}) : source_(std::move(source)) {}
    QCoro::Task<FeedData> fetchPage(ReelLibraryKind kind, int limit, int offset) override;

private:
    ReelLibrarySource source_;
};

// "dev": the sample reels that the member saved or liked in this run, as every control shows
// them, so a save made on a reel is found in the library when it opens again.
std::shared_ptr<ReelLibraryRepository> makeDevReelLibraryRepository(di::ProviderContainer& container);

class ReelLibraryController : public di::StateNotifier<di::AsyncValue<ReelLibraryState>> {
public:
    ReelLibraryController(std::shared_ptr<ReelLibraryRepository> repository, ReelLibraryKind kind);
    // Never fails; does nothing while a fetch runs or when nothing more exists.
    QCoro::Task<> loadMore();
    int offset() const { return offset_; }
    ReelLibraryKind kind() const { return kind_; }

private:
    static QCoro::Task<> firstLoad(std::weak_ptr<void> alive, ReelLibraryController* self);
    static QCoro::Task<> more(std::weak_ptr<void> alive, ReelLibraryController* self);
    std::shared_ptr<ReelLibraryRepository> repository_;
    ReelLibraryKind kind_;
    int offset_ = 0;
    bool busy_ = false;
    QSet<QString> shown_;
};

extern const di::Provider<std::shared_ptr<ReelLibraryRepository>> reelLibraryRepositoryProvider;

extern const di::StateNotifierProviderFamily<ReelLibraryController, ReelLibraryKind> reelLibraryControllerProvider;
