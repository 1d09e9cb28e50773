/*
 * Holds the state behind one knight's page and turns taps into repository calls. Loading fills the
 * state with a page, and later actions read that page through current(), await a repository and
 * publish a changed copy. Because the controller can be destroyed during an await, each action
 * takes an alive token and a local copy of the repository pointer first, and checks the token
 * before touching members again. Following shows its result at once and rolls back on failure,
 * while a connection change is shown only after the call succeeds.
 */
#include "app/features/reels/members/controllers/knight_page_controller.h"

#include <algorithm>

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"

QCoro::Task<KnightFollowResult> HttpKnightFollowRepository::setKnightFollow(QString userId, bool following) {
    HttpRequest r;
    r.method = following ? "POST" : "DELETE";
    r.path = QStringLiteral("/api/v1/knights/") + pathSegment(userId) + QStringLiteral("/follow");
    // Following posts an empty JSON object; unfollowing sends no body.
    if (following) r.body = json::Object();
    auto task = client_->send(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    const json::Value& d = reply.body["data"];
    KnightFollowResult out;
    // The requested value stands unless the reply carries a real boolean, so a reply without a
    // data object still gives a usable answer.
    out.following = following;
    if (d.isObject()) {
        // A count that cannot be read leaves the field at its default, and a negative one such as
        // -3 becomes 0.
        if (auto n = ContractRead::clampedWholeOf(d["followerCount"])) out.followerCount = std::max<qint64>(0, *n);
        if (d["following"].isBool()) out.following = d["following"].toBool();
    }
    co_return out;
}

QCoro::Task<KnightFollowResult> MockKnightFollowRepository::setKnightFollow(QString userId, bool following) {
    // Remembers the choice per user in this instance. The count covers just this one follower: 1
    // after following, 0 after unfollowing.
    following_[userId] = following;
    co_return KnightFollowResult{following ? 1 : 0, following};
}

KnightPageController::KnightPageController(QString userId, std::shared_ptr<FeedRepository> feed, std::shared_ptr<KnightFollowRepository> follows,
                                           std::shared_ptr<ZenvarRepository> social)
    : di::StateNotifier<KnightPageState>(KnightPageState::loading()),
      userId_(std::move(userId)),
      feed_(std::move(feed)),
      follows_(std::move(follows)),
      social_(std::move(social)) {
    // Runs in the constructor body because loading reads the user id and the feed, which the
    // initialiser list has set by then.
    refresh();
}

std::shared_ptr<KnightPageController> buildKnightPageController(di::Ref& ref, const QString& userId) {
    return std::make_shared<KnightPageController>(userId, ref.read(feedRepositoryProvider), ref.read(knightFollowRepositoryProvider),
                                                  ref.read(zenvarRepositoryProvider));
}

// Gives the page only when there is one to act on. Loading, an error and a finished load that
// found no page all come back as nullopt, so callers need a single check.
std::optional<KnightMomentsPage> KnightPageController::current() const {
    if (state().isLoading() || state().hasError()) return std::nullopt;
    const auto* v = state().valueOrNull();
    return v ? *v : std::nullopt;
}

QCoro::Task<> KnightPageController::refresh() {
    const auto alive = aliveToken();
    // The local copy keeps the repository alive while the call is suspended, even if the
    // controller goes away.
    auto feed = feed_;
    try {
        auto task = feed->fetchKnightMoments(userId_, kPageSize, 0);
        std::optional<KnightMomentsPage> page = co_await std::move(task);
        // Has to come before setState: once the token has expired, this object is gone.
        if (alive.expired()) co_return;
        setState(KnightPageState::data(std::move(page)));
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        setState(KnightPageState::error(std::current_exception(), QString::fromUtf8(e.what())));
    }
}

QCoro::Task<> KnightPageController::retry() {
    // Shows loading before the new attempt; refresh alone keeps the current state on screen until
    // its answer arrives.
    setState(KnightPageState::loading());
    co_await refresh();
}

QCoro::Task<> KnightPageController::loadMore() {
    const auto page = current();
    // The loadingMore_ test stops a second scroll event from requesting the same offset and
    // appending the same reels twice.
    if (!page || !page->hasMore || loadingMore_) co_return;
    loadingMore_ = true;
    setState(KnightPageState(state()));  // tells the screens the footer spins
    const auto alive = aliveToken();
    auto feed = feed_;
    std::optional<KnightMomentsPage> next;
    try {
        // The offset is the number of reels already held: with 40 loaded, the next request starts
        // at 40.
        auto task = feed->fetchKnightMoments(userId_, kPageSize, int(page->reels.size()));
        next = co_await std::move(task);
    } catch (...) {
    }
    if (alive.expired()) co_return;
    // Cleared before the state goes out, so listeners that read it see the load as finished. A
    // failed load leaves next empty and sends the old page out again, which keeps the reels and
    // stops the spinner.
    loadingMore_ = false;
    if (next) publish(page->appending(*next));
    else setState(KnightPageState(state()));
}

QCoro::Task<> KnightPageController::toggleFollow() {
    const auto page = current();
    if (!page) co_return;
    const KnightIdentity old = page->knight;
    const bool following = !old.isFollowing;
    // A guess shown until the server answers: 10 followers become 11 on follow or 9 on unfollow,
    // and 0 stays 0.
    const qint64 followers = old.isFollowing ? std::max<qint64>(0, old.followerCount - 1) : old.followerCount + 1;
    publish(page->withKnight(old.copyWith(std::nullopt, std::nullopt, followers, following)));
    const auto alive = aliveToken();
    auto follows = follows_;
    try {
        auto task = follows->setKnightFollow(userId_, following);
        const KnightFollowResult answer = co_await std::move(task);
        if (alive.expired()) co_return;
        // Reads the page again, because it may have grown or been reloaded during the await, and
        // replaces the guess with the server's count and flag. If no page is loaded by then,
        // nothing is published.
        if (const auto now = current()) publish(now->withKnight(now->knight.copyWith(std::nullopt, std::nullopt, answer.followerCount, answer.following)));
    } catch (...) {
        if (alive.expired()) co_return;
        if (const auto now = current()) publish(now->withKnight(old));
    }
}

// Works out the identity after a successful tap, and reads answer only when there was no
// connection before. For an incoming request with 4 connections and 10 followers, not yet
// followed, the result is 5 connections, 11 followers and following on.
KnightIdentity knightAfterConnection(const KnightIdentity& k, const QString& answer) {
    switch (k.connection) {
    case KnightConnection::none:
        if (answer == u"CONNECTED") return k.copyWith(KnightConnection::connected, k.connectionCount + 1, std::nullopt, true);
        return k.copyWith(KnightConnection::requested, std::nullopt, std::nullopt, std::nullopt);
    case KnightConnection::requested:
        // Withdrawing a request changes no count, since a pending request was never added to one.
        return k.copyWith(KnightConnection::none, std::nullopt, std::nullopt, std::nullopt);
    case KnightConnection::incoming:
        return k.copyWith(KnightConnection::connected, k.connectionCount + 1, k.isFollowing ? k.followerCount : k.followerCount + 1, true);
    case KnightConnection::connected:
        // Ending a connection lowers its count, never below 0, and leaves the follow as it was.
        return k.copyWith(KnightConnection::none, std::max<qint64>(0, k.connectionCount - 1), std::nullopt, std::nullopt);
    }
    return k;
}

// One button serves all four connection states: it asks, withdraws, accepts or disconnects
// according to the state at the time of the tap.
QCoro::Task<ConnectOutcome> KnightPageController::connectionTap() {
    const auto page = current();
    if (!page) co_return ConnectOutcome::failed;
    const KnightIdentity k = page->knight;
    const auto alive = aliveToken();
    auto social = social_;
    // Filled only when asking for a new connection; the other cases leave it empty.
    QString answer;
    try {
        switch (k.connection) {
        case KnightConnection::none: {
            auto task = social->connect(userId_);
            answer = co_await std::move(task);
            break;
        }
        case KnightConnection::requested:
        case KnightConnection::connected: {
            auto task = social->disconnect(userId_);
            co_await std::move(task);
            break;
        }
        case KnightConnection::incoming: {
            auto task = social->answerConnection(userId_, true);
            co_await std::move(task);
            break;
        }
        }
    } catch (const ConnectRefused& refused) {
        // Returns without touching members, so no alive check is needed here. The page still shows
        // the old connection, as nothing was published before the call.
        co_return refused.blocked ? ConnectOutcome::blocked : ConnectOutcome::failed;
    } catch (...) {
        co_return ConnectOutcome::failed;
    }
    // The call succeeded even though the page has closed, so the outcome is done and only the
    // publishing is skipped.
    if (alive.expired()) co_return ConnectOutcome::done;
    if (const auto now = current()) publish(now->withKnight(knightAfterConnection(k, answer)));
    co_return ConnectOutcome::done;
}

const di::Provider<std::shared_ptr<KnightFollowRepository>> knightFollowRepositoryProvider{
    "knightFollowRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<KnightFollowRepository> {
        // The configuration decides between the HTTP repository and the in-memory one, and the
        // controller works the same with both.
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpKnightFollowRepository>(ref.watch(dioProvider));
        return std::make_shared<MockKnightFollowRepository>();
    }};

const di::ProviderFamily<std::shared_ptr<KnightPageController>, QString> knightPageControllerProvider{
    "knightPageControllerProvider", buildKnightPageController};
