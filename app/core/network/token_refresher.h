#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/json/json_value.h"
#include "app/core/network/async_completion.h"

class HttpClient;
class SessionStorage;

enum class RefreshOutcome {
    success,    // new tokens are stored
    rejected,   // the session has ended: the stored tokens and user were deleted
    transient,  // nothing changed; try later
    cancelled,  // a sign-out overtook the refresh; nothing was stored
};

// Keeps several windows of the application from refreshing one session at once, over
// the window channel. This host serves no such channel: without an invoker `acquire`
// gives false and the refresh runs without the lock.
class CrossWindowRefreshLock {
public:
    // Calls a channel method and gives its answer; throws when there is no handler.
    using Invoker = std::function<QCoro::Task<json::Value>(QString method)>;
    explicit CrossWindowRefreshLock(Invoker invoker = {}) : invoker_(std::move(invoker)) {}
    QCoro::Task<bool> acquire();
    QCoro::Task<> release();

private:
    Invoker invoker_;
};

// One refresh at a time for the whole application; every caller that asks while one is
// under way shares its outcome. A sign-out (`invalidateSession`) makes a refresh under way
// end as cancelled. Refreshes of anyone holding the same `refreshGate` are serialised.
class TokenRefresher : public std::enable_shared_from_this<TokenRefresher> {
public:
    static constexpr int kReadLimitMs = 3000;
    static constexpr int kClearLimitMs = 1000;

    TokenRefresher(std::shared_ptr<HttpClient> refreshClient, std::shared_ptr<SessionStorage> storage,
                   std::shared_ptr<CrossWindowRefreshLock> lock = std::make_shared<CrossWindowRefreshLock>(),
                   std::shared_ptr<net::AsyncMutex> refreshGate = std::make_shared<net::AsyncMutex>());

    // Never fails.
    QCoro::Task<RefreshOutcome> refresh();
    void invalidateSession() { ++generation_; }
    int generation() const { return generation_; }
    bool isRefreshing() const { return inFlight_.has_value(); }

private:
    static QCoro::Task<> drive(std::shared_ptr<TokenRefresher> self, net::SharedCompletion<RefreshOutcome> slot);
    static QCoro::Task<RefreshOutcome> performRefresh(std::shared_ptr<TokenRefresher> self);
    static QCoro::Task<RefreshOutcome> refreshLocked(std::shared_ptr<TokenRefresher> self);
    static QCoro::Task<> clearStorage(std::shared_ptr<SessionStorage> storage);

    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<SessionStorage> storage_;
    std::shared_ptr<CrossWindowRefreshLock> lock_;
    std::shared_ptr<net::AsyncMutex> gate_;
    std::optional<net::SharedCompletion<RefreshOutcome>> inFlight_;
    int generation_ = 0;
};

// Reads the stored refresh token within `limitMs`; nothing on a failure or the time limit.
QCoro::Task<std::optional<std::optional<QString>>> readRefreshTokenWithin(std::shared_ptr<SessionStorage> storage,
                                                                          int limitMs);
