/*
 * Turns many refresh calls into one attempt whose outcome they share. The first caller starts a
 * detached driver, which asks for the window lock, then waits for the shared gate, and only then
 * reads the stored refresh token and posts it. A failure on that path becomes an outcome rather
 * than an exception. The generation noted before the token is read is compared again after the
 * request and after the second read, so a sign-out noticed there ends the attempt as cancelled.
 */
#include "app/core/network/token_refresher.h"

#include "app/core/network/http_client.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/storage/session_storage.h"

QCoro::Task<bool> CrossWindowRefreshLock::acquire() {
    if (!invoker_) co_return false;
    try {
        const json::Value answer = co_await invoker_(QStringLiteral("acquireRefreshLock"));
        // An answer that is not a boolean counts as not holding the lock; the refresh still runs
        // and the release is skipped.
        co_return answer.isBool() && answer.toBool();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> CrossWindowRefreshLock::release() {
    if (!invoker_) co_return;
    try {
        co_await invoker_(QStringLiteral("releaseRefreshLock"));
    } catch (...) {
    }
}

TokenRefresher::TokenRefresher(std::shared_ptr<HttpClient> refreshClient, std::shared_ptr<SessionStorage> storage,
                               std::shared_ptr<CrossWindowRefreshLock> lock, std::shared_ptr<net::AsyncMutex> refreshGate)
    : client_(std::move(refreshClient)),
      storage_(std::move(storage)),
      lock_(std::move(lock)),
      gate_(std::move(refreshGate)) {}

namespace {
// The slot is taken by value, so this coroutine can go on waiting after `inFlight_` has been
// emptied.
QCoro::Task<RefreshOutcome> waitFor(net::SharedCompletion<RefreshOutcome> slot) { co_return co_await slot.wait(); }

bool nonEmptyText(const json::Value& v) { return v.isString() && !v.toString().isEmpty(); }
}  // namespace

QCoro::Task<RefreshOutcome> TokenRefresher::refresh() {
    if (inFlight_) return waitFor(*inFlight_);
    net::SharedCompletion<RefreshOutcome> slot;
    // Set before `drive` is called: a QCoro task starts at once and may finish inside that call.
    // Set afterwards, the finished slot would stay here and later calls would get its old outcome.
    inFlight_ = slot;
    // The returned task is dropped and the coroutine runs on by itself; the shared pointer it
    // holds keeps this object alive until it ends. The object must therefore be owned by a
    // shared_ptr.
    drive(shared_from_this(), slot);
    return waitFor(slot);
}

QCoro::Task<> TokenRefresher::drive(std::shared_ptr<TokenRefresher> self, net::SharedCompletion<RefreshOutcome> slot) {
    RefreshOutcome outcome = RefreshOutcome::transient;
    try {
        outcome = co_await performRefresh(self);
    } catch (...) {
        outcome = RefreshOutcome::transient;
    }
    // Empty the slot before the waiters resume, so a later call starts a new refresh.
    if (self->inFlight_ && self->inFlight_->sameAs(slot)) self->inFlight_.reset();
    slot.complete(outcome);
}

QCoro::Task<RefreshOutcome> TokenRefresher::performRefresh(std::shared_ptr<TokenRefresher> self) {
    // Not getting the lock does not stop the refresh; the answer is kept so that only a lock that
    // was gained is released.
    const bool locked = co_await self->lock_->acquire();
    RefreshOutcome outcome = RefreshOutcome::transient;
    try {
        // The guard lives only inside the try block, so it is gone before the window lock is
        // released below.
        net::AsyncMutex::Guard guard = co_await self->gate_->lock();
        outcome = co_await refreshLocked(self);
    } catch (...) {
        outcome = RefreshOutcome::transient;
    }
    // Placed after the try block so that it also runs when the refresh threw; a handler may not
    // contain co_await.
    if (locked) co_await self->lock_->release();
    co_return outcome;
}

// The outer optional is empty when the read failed or ran out of time, the inner one when the
// storage holds no token. `refreshLocked` keeps the session in the first case and ends it in the
// second.
QCoro::Task<std::optional<std::optional<QString>>> readRefreshTokenWithin(std::shared_ptr<SessionStorage> storage,
                                                                          int limitMs) {
    try {
        co_return co_await net::awaitWithin(storage->readRefreshToken(), limitMs);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<RefreshOutcome> TokenRefresher::refreshLocked(std::shared_ptr<TokenRefresher> self) {
    // Noted before the first wait: with 4 here and 5 after the reply, a sign-out came in between.
    const int generation = self->generation_;
    const auto stored = co_await readRefreshTokenWithin(self->storage_, kReadLimitMs);
    if (!stored) co_return RefreshOutcome::transient;
    if (!*stored || (*stored)->isEmpty()) {
        co_await clearStorage(self->storage_);
        co_return RefreshOutcome::rejected;
    }
    const QString sent = **stored;

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/auth/refresh");
    request.body = json::Object{{QStringLiteral("refresh_token"), sent}};

    std::optional<HttpResponse> reply;
    // Past the try block exactly one of `reply` and `failure` is set, which is why `failure` is
    // read without a check further down.
    std::optional<HttpFailure> failure;
    try {
        reply = co_await self->client_->send(std::move(request));
    } catch (const HttpFailure& f) {
        failure = f;
    } catch (...) {
        co_return RefreshOutcome::transient;
    }

    // Comes before the reply is looked at, so a refresh overtaken by a sign-out neither stores
    // tokens nor clears the storage.
    if (self->generation_ != generation) co_return RefreshOutcome::cancelled;

    if (reply) {
        // Only an explicit refusal ends the session. A reply that cannot be read, or one
        // without a new access token, changes nothing; one without a new refresh token
        // keeps the stored one.
        if (envelope::refusalCode(reply->body)) {
            co_await clearStorage(self->storage_);
            co_return RefreshOutcome::rejected;
        }
        const json::Value& data = envelope::dataOf(reply->body);
        if (!nonEmptyText(data["access_token"])) co_return RefreshOutcome::transient;
        const QString access = data["access_token"].toString();
        try {
            if (nonEmptyText(data["refresh_token"])) co_await self->storage_->writeTokens(access, data["refresh_token"].toString());
            else co_await self->storage_->writeToken(access);
        } catch (...) {
            co_return RefreshOutcome::transient;
        }
        co_return RefreshOutcome::success;
    }

    if (failure->status() != 401) co_return RefreshOutcome::transient;

    // With rotating refresh tokens, a 401 may only mean that another refresher (another
    // window, or the start-up restore) used this token first and stored its successor.
    // That session is good: keep it.
    const auto again = co_await readRefreshTokenWithin(self->storage_, kReadLimitMs);
    if (self->generation_ != generation) co_return RefreshOutcome::cancelled;
    // If "A" was sent and the storage now holds "B", the caller can go on with the stored tokens
    // although this request was refused.
    if (again && *again && !(*again)->isEmpty() && **again != sent) co_return RefreshOutcome::success;
    co_await clearStorage(self->storage_);
    co_return RefreshOutcome::rejected;
}

QCoro::Task<> TokenRefresher::clearStorage(std::shared_ptr<SessionStorage> storage) {
    try {
        // The time limit keeps a slow storage from holding up the waiters and the gate.
        co_await net::awaitWithin(storage->clear(), kClearLimitMs);
    } catch (...) {
    }
}
