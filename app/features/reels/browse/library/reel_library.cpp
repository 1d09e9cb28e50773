/*
 * Pages through the member's saved or liked reels, from the server or from the dev samples, and
 * turns the pages into the state that the library shows. The controller loads the first page when
 * it is built and later ones through loadMore, one fetch at a time under busy_. Both loads are
 * static coroutines that hold a weak alive token and test it after the wait, before they touch the
 * controller again. Repository failures arrive as coded exceptions: the first load turns them into
 * an error state, later loads drop them.
 */
#include "app/features/reels/browse/library/reel_library.h"

#include <algorithm>

#include "app/core/di/live_container.h"
#include "app/core/network/http_client.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/core/network/mapped_send.h"

// A 403 or 404 is settled by its status before the connection is looked at; what neither test
// catches, such as a plain 500, is generic.
ReelLibraryException HttpReelLibraryRepository::mapFailure(const HttpFailure& f) {
    if (f.status() == 404 || f.status() == 403) return ReelLibraryException(QStringLiteral("unavailable"));
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError) return ReelLibraryException(QStringLiteral("network"));
    return ReelLibraryException(QStringLiteral("generic"));
}

// A body that is no object or does not parse is generic, while a well-formed reply with success
// false is unavailable.
FeedData HttpReelLibraryRepository::readPage(const json::Value& body) {
    if (!body.isObject()) throw ReelLibraryException(QStringLiteral("generic"));
    FeedResponse response;
    try {
        response = FeedResponse::fromJson(body.toObject());
    } catch (const ReelFormatError&) {
        throw ReelLibraryException(QStringLiteral("generic"));
    }
    if (!response.success) throw ReelLibraryException(QStringLiteral("unavailable"));
    return response.data;
}

// The caller's limit is ignored in favour of kPageSize, as in the mock, so both cut pages of the
// same size.
QCoro::Task<FeedData> HttpReelLibraryRepository::fetchPage(ReelLibraryKind kind, int /*limit*/, int offset) {
    HttpRequest r;
    r.path = kind == ReelLibraryKind::saved ? QStringLiteral("/api/v1/reels/bookmarks") : QStringLiteral("/api/v1/reels/liked");
    r.query = {{QStringLiteral("limit"), QString::number(kPageSize)}, {QStringLiteral("offset"), QString::number(offset)}};
    auto sending = sendMapped(client_, std::move(r), [&](const HttpFailure& f) { return mapFailure(f); });
    HttpResponse reply = co_await std::move(sending);
    co_return readPage(reply.body);
}

QCoro::Task<FeedData> MockReelLibraryRepository::fetchPage(ReelLibraryKind kind, int /*limit*/, int offset) {
    std::vector<FeedReel> list;
    if (source_) {
        auto read = source_(kind);
        list = co_await std::move(read);
    }
    const int n = int(list.size());
    // With 45 reels, offset 40 gives reels 40 to 44 and no more to come; offset 60 is pulled back
    // to 45 and gives an empty page instead of an iterator past the end.
    const int start = std::clamp(offset, 0, n);
    const int end = std::min(start + kPageSize, n);
    FeedData page;
    page.reels.assign(list.begin() + start, list.begin() + end);
    page.total = n;
    page.hasMore = end < n;
    co_return page;
}

namespace {

QCoro::Task<std::vector<FeedReel>> devMarkedReels(di::ProviderContainer* c, ReelLibraryKind kind) {
    auto feed = c->read(feedRepositoryProvider);
    auto samples = feed->fetchFeed(1000, 0);
    // Taken before the wait, so that the test after it can tell whether the container still exists
    // before c is read again.
    const di::LiveContainer live(c);
    const FeedData all = co_await std::move(samples);
    if (!live) co_return std::vector<FeedReel>{};
    // Read after the wait: what the controls show now.
    const auto marks = c->read(reelBookmarkControllerProvider);
    const auto reactions = c->read(reelReactionControllerProvider);
    std::vector<FeedReel> out;
    for (const FeedReel& r : all.reels) {
        // A mark set in this run beats the sample's own flag both ways: a sample that starts
        // bookmarked drops out once its mark says false.
        const auto mark = marks.find(r.id);
        const bool in = kind == ReelLibraryKind::saved ? (mark != marks.end() ? mark->bookmarked : r.bookmarked)
                                                       : reel_reactions::reactedFor(reactions, r.id, kReactionLike, r.myReactions);
        if (in) out.push_back(r);
    }
    co_return out;
}

}  // namespace

std::shared_ptr<ReelLibraryRepository> makeDevReelLibraryRepository(di::ProviderContainer& container) {
    di::ProviderContainer* c = &container;
    return std::make_shared<MockReelLibraryRepository>([c](ReelLibraryKind kind) { return devMarkedReels(c, kind); });
}

namespace {

// The first time each id is seen wins; the server's order stays.
std::vector<FeedReel> reelLibraryAppendNew(std::vector<FeedReel> into, const std::vector<FeedReel>& page, QSet<QString>& shown) {
    // The caller's set grows with the list, so a repeat is dropped whether it comes from an
    // earlier page or from this one.
    for (const auto& r : page) {
        if (shown.contains(r.id)) continue;
        shown.insert(r.id);
        into.push_back(r);
    }
    return into;
}

}  // namespace

ReelLibraryController::ReelLibraryController(std::shared_ptr<ReelLibraryRepository> repository, ReelLibraryKind kind)
    : di::StateNotifier<di::AsyncValue<ReelLibraryState>>(di::AsyncValue<ReelLibraryState>::loading()),
      repository_(std::move(repository)),
      kind_(kind) {
    // Comes last because firstLoad uses the members straight away, before its first wait.
    firstLoad(aliveToken(), this);
}

QCoro::Task<> ReelLibraryController::loadMore() { return more(aliveToken(), this); }

QCoro::Task<> ReelLibraryController::firstLoad(std::weak_ptr<void> alive, ReelLibraryController* self) {
    self->busy_ = true;
    // The local copy keeps the repository alive through the wait even if the controller goes away
    // meanwhile.
    auto repository = self->repository_;
    const ReelLibraryKind kind = self->kind_;
    try {
        const FeedData page = co_await repository->fetchPage(kind, ReelLibraryRepository::kPageSize, 0);
        if (alive.expired()) co_return;
        self->shown_.clear();
        // Counts what the server sent, not what is shown: 20 reels with 2 repeats show 18, yet the
        // next page starts at 20.
        self->offset_ = int(page.reels.size());
        // Cleared before the state goes out, so a listener that asks for more at once is not
        // turned away.
        self->busy_ = false;
        self->setState(di::AsyncValue<ReelLibraryState>::data(
            ReelLibraryState{reelLibraryAppendNew({}, page.reels, self->shown_), page.hasMore}));
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        self->busy_ = false;
        self->setState(di::AsyncValue<ReelLibraryState>::error(std::current_exception(), QString::fromUtf8(e.what())));
    }
}

QCoro::Task<> ReelLibraryController::more(std::weak_ptr<void> alive, ReelLibraryController* self) {
    const auto& s = self->state();
    // After a failed first load there is no page to extend, so nothing is fetched here.
    if (!s.hasData() || s.isLoading() || s.hasError() || !s.data()->hasMore || self->busy_) co_return;
    self->busy_ = true;
    auto repository = self->repository_;
    const int offset = self->offset_;
    try {
        const FeedData page = co_await repository->fetchPage(self->kind_, ReelLibraryRepository::kPageSize, offset);
        if (alive.expired()) co_return;
        self->busy_ = false;
        self->offset_ += int(page.reels.size());
        self->setState(di::AsyncValue<ReelLibraryState>::data(
            ReelLibraryState{reelLibraryAppendNew(self->state().data()->reels, page.reels, self->shown_), page.hasMore}));
    } catch (...) {
        // The member scrolls again to retry the same offset.
        if (!alive.expired()) self->busy_ = false;
    }
}

const di::Provider<std::shared_ptr<ReelLibraryRepository>> reelLibraryRepositoryProvider{
    "reelLibraryRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelLibraryRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelLibraryRepository>(ref.watch(dioProvider));
        return makeDevReelLibraryRepository(ref.container());
    }};

// Automatic disposal can drop a controller while its fetch still waits, which is why the loads
// test their alive token.
const di::StateNotifierProviderFamily<ReelLibraryController, ReelLibraryKind> reelLibraryControllerProvider{
    "reelLibraryControllerProvider",
    [](di::Ref& ref, const ReelLibraryKind& kind) {
        return std::make_shared<ReelLibraryController>(ref.watch(reelLibraryRepositoryProvider), kind);
    },
    /*autoDispose=*/true};
