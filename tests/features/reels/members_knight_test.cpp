#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include "app/core/network/dio_client.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/route_table.h"
#include "app/core/router/router_provider.h"
#include "app/features/reels/members/controllers/knight_page_controller.h"
#include "app/core/widgets/modal_overlay.h"  // the card header needs the overlay complete
#include "app/features/reels/members/widgets/knight_card_sheet.h"
#include "app/features/reels/members/widgets/knight_page_screen.h"
#include "app/core/l10n/runtime_localizations.h"
#include <QPushButton>
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

KnightMomentsPage knightPageOf(int reels, bool hasMore, qint64 followers = 5, bool following = false,
                               KnightConnection connection = KnightConnection::none, qint64 connections = 2) {
    KnightMomentsPage p;
    p.knight.userId = QStringLiteral("k1");
    p.knight.followerCount = followers;
    p.knight.isFollowing = following;
    p.knight.connection = connection;
    p.knight.connectionCount = connections;
    for (int i = 0; i < reels; ++i) {
        FeedReel r;
        r.id = QStringLiteral("m") + QString::number(i);
        p.reels.push_back(r);
    }
    p.hasMore = hasMore;
    return p;
}

// Every page request waits until the test answers it.
class KnightDeferredFeed : public FeedRepository {
public:
    struct Call {
        int limit = 0;
        int offset = 0;
        bool released = false;
        bool fails = false;
        std::optional<KnightMomentsPage> page;
    };
    std::vector<std::shared_ptr<Call>> calls;
    int waiting = 0;  // requests not yet returned

    void answer(int i, std::optional<KnightMomentsPage> page) {
        calls.at(std::size_t(i))->page = std::move(page);
        calls.at(std::size_t(i))->released = true;
    }
    void fail(int i) {
        calls.at(std::size_t(i))->fails = true;
        calls.at(std::size_t(i))->released = true;
    }

    QCoro::Task<FeedData> fetchFeed(int, int) override { co_return FeedData{}; }
    QCoro::Task<std::optional<FeedReel>> fetchReelById(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString, int limit, int offset) override {
        auto call = std::make_shared<Call>();
        call->limit = limit;
        call->offset = offset;
        calls.push_back(call);
        ++waiting;
        while (!call->released) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        --waiting;
        if (call->fails) throw FeedException::unavailable();
        co_return call->page;
    }
};

class KnightFakeFollows : public KnightFollowRepository {
public:
    std::vector<std::pair<QString, bool>> calls;
    bool fails = false;
    bool released = true;
    KnightFollowResult answer{40, true};
    QCoro::Task<KnightFollowResult> setKnightFollow(QString userId, bool following) override {
        calls.emplace_back(userId, following);
        while (!released) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (fails) throw std::runtime_error("follow failed");
        co_return answer;
    }
};

class KnightFakeSocial : public MockZenvarRepository {
public:
    QStringList calls;
    QString connectAnswer = QStringLiteral("REQUESTED");
    std::function<void()> failWith;  // throws when set
    QCoro::Task<QString> connect(QString userId) override {
        calls << QStringLiteral("connect ") + userId;
        if (failWith) failWith();
        co_return connectAnswer;
    }
    QCoro::Task<> disconnect(QString userId) override {
        calls << QStringLiteral("disconnect ") + userId;
        if (failWith) failWith();
        co_return;
    }
    QCoro::Task<> answerConnection(QString userId, bool accept) override {
        calls << QStringLiteral("answer ") + userId + (accept ? QStringLiteral(" yes") : QStringLiteral(" no"));
        if (failWith) failWith();
        co_return;
    }
};

struct KnightRig {
    std::shared_ptr<KnightDeferredFeed> feed = std::make_shared<KnightDeferredFeed>();
    std::shared_ptr<KnightFakeFollows> follows = std::make_shared<KnightFakeFollows>();
    std::shared_ptr<KnightFakeSocial> social = std::make_shared<KnightFakeSocial>();
    std::shared_ptr<KnightPageController> controller = std::make_shared<KnightPageController>(QStringLiteral("k1"), feed, follows, social);

    // The controller with its first page shown.
    KnightRig& loaded(KnightMomentsPage page) {
        EXPECT_TRUE(spinUntil([&] { return feed->calls.size() == 1; }));
        feed->answer(0, std::move(page));
        EXPECT_TRUE(spinUntil([&] { return controller->current().has_value(); }));
        return *this;
    }
    KnightIdentity knight() const { return controller->current()->knight; }

    // A request the test left unanswered is answered empty, so no load still waits when the test ends.
    ~KnightRig() {
        for (std::size_t i = 0; i < feed->calls.size(); ++i)
            if (!feed->calls[i]->released) feed->answer(int(i), std::nullopt);
        EXPECT_TRUE(spinUntil([&] { return feed->waiting == 0; }));
    }
};

}  // namespace

TEST(KnightPageController, FirstPageAndMissingMember) {
    KnightRig rig;
    EXPECT_TRUE(rig.controller->state().isLoading());
    ASSERT_TRUE(spinUntil([&] { return rig.feed->calls.size() == 1; }));
    EXPECT_EQ(rig.feed->calls[0]->limit, 18);
    EXPECT_EQ(rig.feed->calls[0]->offset, 0);
    rig.feed->answer(0, std::nullopt);  // the member has no page
    ASSERT_TRUE(spinUntil([&] { return !rig.controller->state().isLoading(); }));
    EXPECT_FALSE(rig.controller->state().hasError());
    ASSERT_NE(rig.controller->state().valueOrNull(), nullptr);
    EXPECT_FALSE(rig.controller->state().valueOrNull()->has_value());

    // A refresh keeps what shows until its answer, then a failure becomes the error state.
    auto refreshing = startTask(rig.controller->refresh());
    ASSERT_TRUE(spinUntil([&] { return rig.feed->calls.size() == 2; }));
    EXPECT_FALSE(rig.controller->state().isLoading());
    rig.feed->fail(1);
    ASSERT_TRUE(spinUntil([&] { return refreshing->done; }));
    EXPECT_TRUE(rig.controller->state().hasError());
    EXPECT_FALSE(rig.controller->current());

    // Retry shows loading, then the page.
    auto retrying = startTask(rig.controller->retry());
    EXPECT_TRUE(rig.controller->state().isLoading());
    ASSERT_TRUE(spinUntil([&] { return rig.feed->calls.size() == 3; }));
    rig.feed->answer(2, knightPageOf(3, false));
    ASSERT_TRUE(spinUntil([&] { return retrying->done; }));
    EXPECT_EQ(rig.controller->current()->reels.size(), 3u);
}

TEST(KnightPageController, HttpNotFoundIsNoPageAndIdsAreOneSegment) {
    auto backend = test_support::startFakeBackend();
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    auto feed = std::make_shared<HttpFeedRepository>(buildPlainClient(o));
    backend->on("GET", "/api/v1/public/knights/a b/moments", FakeReply::json(404, R"({"success":false})"));
    KnightPageController controller(QStringLiteral("a b"), feed, std::make_shared<KnightFakeFollows>(), std::make_shared<KnightFakeSocial>());
    ASSERT_TRUE(spinUntil([&] { return !controller.state().isLoading(); }));
    EXPECT_FALSE(controller.state().hasError());
    EXPECT_FALSE(controller.current());
    ASSERT_FALSE(backend->log().isEmpty());
    EXPECT_TRUE(backend->log().last().target.startsWith("/api/v1/public/knights/a%20b/moments?"));

    // A path-like id never reaches the server.
    const int sent = int(backend->log().size());
    KnightPageController dots(QStringLiteral(".."), feed, std::make_shared<KnightFakeFollows>(), std::make_shared<KnightFakeSocial>());
    ASSERT_TRUE(spinUntil([&] { return !dots.state().isLoading(); }));
    EXPECT_TRUE(dots.state().hasError());
    EXPECT_EQ(int(backend->log().size()), sent);
}

TEST(KnightPageController, LoadMoreSendsOneRequestAtATimeAndKeepsThePageOnFailure) {
    KnightRig rig;
    rig.loaded(knightPageOf(18, true));
    auto first = startTask(rig.controller->loadMore());
    auto second = startTask(rig.controller->loadMore());
    ASSERT_TRUE(spinUntil([&] { return second->done; }));
    EXPECT_TRUE(rig.controller->loadingMore());
    ASSERT_EQ(rig.feed->calls.size(), 2u);
    EXPECT_EQ(rig.feed->calls[1]->offset, 18);
    EXPECT_EQ(rig.feed->calls[1]->limit, 18);
    rig.feed->fail(1);
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_FALSE(rig.controller->loadingMore());
    EXPECT_EQ(rig.controller->current()->reels.size(), 18u);
    EXPECT_TRUE(rig.controller->current()->hasMore);

    // The next page appends; after a last page nothing more is asked.
    auto again = startTask(rig.controller->loadMore());
    ASSERT_TRUE(spinUntil([&] { return rig.feed->calls.size() == 3; }));
    rig.feed->answer(2, knightPageOf(4, false));
    ASSERT_TRUE(spinUntil([&] { return again->done; }));
    EXPECT_EQ(rig.controller->current()->reels.size(), 22u);
    EXPECT_FALSE(rig.controller->current()->hasMore);
    runTask(rig.controller->loadMore());
    EXPECT_EQ(rig.feed->calls.size(), 3u);
}

TEST(KnightPageController, FollowIsOptimisticAndRestoresTheIdentityOnFailure) {
    struct Case {
        qint64 followers;
        bool following;
        qint64 shownAtOnce;
    } cases[] = {{5, false, 6}, {0, true, 0}, {7, true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followers);
        KnightRig rig;
        rig.loaded(knightPageOf(1, false, c.followers, c.following));
        rig.follows->released = false;
        rig.follows->fails = true;
        auto t = startTask(rig.controller->toggleFollow());
        ASSERT_TRUE(spinUntil([&] { return rig.follows->calls.size() == 1; }));
        EXPECT_EQ(rig.follows->calls[0], std::make_pair(QStringLiteral("k1"), !c.following));
        EXPECT_EQ(rig.knight().followerCount, c.shownAtOnce);
        EXPECT_EQ(rig.knight().isFollowing, !c.following);
        rig.follows->released = true;
        ASSERT_TRUE(spinUntil([&] { return t->done; }));
        EXPECT_FALSE(t->error);
        EXPECT_EQ(rig.knight(), knightPageOf(1, false, c.followers, c.following).knight);
    }

    // Success takes the server's count and flag.
    KnightRig rig;
    rig.loaded(knightPageOf(1, false, 5, false));
    rig.follows->answer = {40, true};
    runTask(rig.controller->toggleFollow());
    EXPECT_EQ(rig.knight().followerCount, 40);
    EXPECT_TRUE(rig.knight().isFollowing);
}

TEST(KnightPageController, ConnectionTableChangesThePageOnlyAfterTheServer) {
    struct Case {
        KnightConnection from;
        bool following;
        QString answer;
        qint64 connections;
        QString call;
        KnightConnection to;
        qint64 connectionsAfter;
        qint64 followersAfter;
        bool followingAfter;
    } cases[] = {
        {KnightConnection::none, false, QStringLiteral("CONNECTED"), 2, QStringLiteral("connect k1"), KnightConnection::connected, 3, 5, true},
        {KnightConnection::none, false, QStringLiteral("INCOMING"), 2, QStringLiteral("connect k1"), KnightConnection::requested, 2, 5, false},
        {KnightConnection::requested, true, {}, 2, QStringLiteral("disconnect k1"), KnightConnection::none, 2, 5, true},
        {KnightConnection::incoming, true, {}, 2, QStringLiteral("answer k1 yes"), KnightConnection::connected, 3, 5, true},
        {KnightConnection::incoming, false, {}, 2, QStringLiteral("answer k1 yes"), KnightConnection::connected, 3, 6, true},
        {KnightConnection::connected, true, {}, 0, QStringLiteral("disconnect k1"), KnightConnection::none, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString() + " " + c.answer.toStdString());
        KnightRig rig;
        rig.loaded(knightPageOf(1, false, 5, c.following, c.from, c.connections));
        rig.social->connectAnswer = c.answer;
        EXPECT_EQ(runTask(rig.controller->connectionTap()), ConnectOutcome::done);
        EXPECT_EQ(rig.social->calls, QStringList{c.call});
        EXPECT_EQ(rig.knight().connection, c.to);
        EXPECT_EQ(rig.knight().connectionCount, c.connectionsAfter);
        EXPECT_EQ(rig.knight().followerCount, c.followersAfter);
        EXPECT_EQ(rig.knight().isFollowing, c.followingAfter);
    }

    // Refusals answer their outcome and leave the page as it was.
    struct Failure {
        std::function<void()> fail;
        ConnectOutcome outcome;
    } failures[] = {{[] { throw ConnectRefused(true); }, ConnectOutcome::blocked},
                    {[] { throw ConnectRefused(false); }, ConnectOutcome::failed},
                    {[] { throw HttpFailure(HttpFailure::Kind::ReceiveTimeout, HttpRequest{}, std::nullopt, QStringLiteral("slow")); },
                     ConnectOutcome::failed}};
    for (const Failure& f : failures) {
        KnightRig rig;
        rig.loaded(knightPageOf(1, false));
        const KnightIdentity before = rig.knight();
        rig.social->failWith = f.fail;
        EXPECT_EQ(runTask(rig.controller->connectionTap()), f.outcome);
        EXPECT_EQ(rig.knight(), before);
    }

    // Without a page there is nothing to act on.
    KnightRig empty;
    empty.loaded(knightPageOf(0, false));
    empty.controller->retry();
    EXPECT_EQ(runTask(empty.controller->connectionTap()), ConnectOutcome::failed);
    EXPECT_TRUE(empty.social->calls.isEmpty());
}

TEST(KnightConnectButtonTest, WithdrawingAsksFirstAndYesCarriesItsKey) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    KnightRig rig;
    rig.loaded(knightPageOf(1, false, 5, false, KnightConnection::requested));
    QWidget page;
    page.resize(800, 700);
    auto* button = new KnightConnectButton(rig.controller, &page);
    button->setConnection(KnightConnection::requested);
    page.show();
    button->click();
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&page) != nullptr; }));
    EXPECT_TRUE(rig.social->calls.isEmpty()) << "nothing is sent before the answer";
    auto* yes = ModalOverlay::topmostOver(&page)->findChild<QAbstractButton*>(QStringLiteral("knight_connect_confirm"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->text(), QStringLiteral("Yes"));
    yes->click();
    EXPECT_TRUE(spinUntil([&] { return rig.social->calls == QStringList{QStringLiteral("disconnect k1")}; }));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(KnightMomentsModelTest, TilesNameTheirTitleKeyAndAnnounceARepost) {
    KnightMomentsPage page = knightPageOf(3, false);
    page.reels[0].title = QStringLiteral("  Cairo at night ");
    page.reels[0].isRepost = true;
    page.reels[1].isRepost = true;
    page.reels[2].title = QStringLiteral("Market");
    KnightMomentsModel model;
    model.setPage(page, false);
    const auto at = [&](int tile, int role) { return model.data(model.index(tile + 1), role); };
    struct Case {
        const char* lang;
        int tile;
        const char* spoken;
        const char* key;
    };
    const Case cases[] = {
        {"en", 0, "Cairo at night · Reposted", "knight_moment_title_m0"},
        {"ar", 0, "Cairo at night · معاد نشرها", "knight_moment_title_m0"},
        {"en", 1, "Reposted", ""},
        {"ar", 1, "معاد نشرها", ""},
        {"en", 2, "Market", "knight_moment_title_m2"},
    };
    for (const Case& c : cases) {
        RuntimeLocalizations::use(QString::fromLatin1(c.lang));
        EXPECT_EQ(at(c.tile, Qt::AccessibleTextRole).toString(), QString::fromUtf8(c.spoken)) << c.tile << c.lang;
        EXPECT_EQ(at(c.tile, KnightMomentsModel::KeyRole).toString(), QString::fromLatin1(c.key)) << c.tile;
    }
    EXPECT_EQ(at(0, Qt::DisplayRole).toString(), QStringLiteral("Cairo at night"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(KnightCardLeaving, LeavesOnceAndActsOnlyWhileTheOpenerLives) {
    auto* opener = new QWidget;
    KnightCardLeaving leaving{QPointer<QWidget>(opener)};
    int closed = 0, acted = 0;
    // The size is told many times during one drag.
    for (int i = 0; i < 5; ++i)
        leaving.leave([&] { ++closed; }, [&](QWidget* w) {
            EXPECT_EQ(w, opener);
            ++acted;
        });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(acted, 1);
    EXPECT_TRUE(leaving.left());

    auto* gone = new QWidget;
    KnightCardLeaving orphan{QPointer<QWidget>(gone)};
    delete gone;
    EXPECT_TRUE(orphan.leave([&] { ++closed; }, [&](QWidget*) { ++acted; }));
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(acted, 1);
    delete opener;
}

TEST(KnightCardLeaving, TheSheetLeavesForTheFullPageOnceOnAStreamOfSizes) {
    auto router = std::make_shared<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})),
                                              [](const QUrl&) { return std::optional<QString>(); }, QStringLiteral("/home"));
    std::vector<std::shared_ptr<KnightDeferredFeed>> feeds;
    di::ProviderContainer c({goRouterProvider.overrideWithValue(router),
                             knightPageControllerProvider.overrideWith([&feeds](di::Ref&, const QString& id) {
                                 auto feed = std::make_shared<KnightDeferredFeed>();
                                 feeds.push_back(feed);
                                 return std::make_shared<KnightPageController>(id, feed, std::make_shared<KnightFakeFollows>(),
                                                                               std::make_shared<KnightFakeSocial>());
                             })});
    QWidget opener;
    KnightCardSheet sheet(c, QStringLiteral("k1"), &opener);
    for (qreal f : {0.62, 0.8, 0.96}) Q_EMIT sheet.sizeChanged(f);
    EXPECT_FALSE(sheet.leaving().left());
    EXPECT_EQ(router->stack().size(), 1u);
    for (qreal f : {0.97, 0.99, 1.0, 0.98}) Q_EMIT sheet.sizeChanged(f);
    EXPECT_TRUE(sheet.leaving().left());
    ASSERT_EQ(router->stack().size(), 2u);
    EXPECT_EQ(router->currentLocation(), AppRoutes::knightPagePath(QStringLiteral("k1")));
    // The pages asked for are answered empty, so no load still waits when the test ends.
    for (const auto& feed : feeds) {
        ASSERT_TRUE(spinUntil([&] { return !feed->calls.empty(); }));
        for (std::size_t i = 0; i < feed->calls.size(); ++i)
            if (!feed->calls[i]->released) feed->answer(int(i), std::nullopt);
        EXPECT_TRUE(spinUntil([&] { return feed->waiting == 0; }));
    }
}

TEST(KnightCardStanding, StandingAndRatingFollowTheTrustRecord) {
    EXPECT_EQ(knightStandingOf(std::nullopt), KnightStanding::facts);
    EXPECT_EQ(knightRatingText(std::nullopt), QStringLiteral("—"));
    PublicTrustRecordDto r;
    struct Case {
        const char* standing;
        KnightStanding shown;
    } cases[] = {{"ACTIVE", KnightStanding::facts}, {"CLOSED", KnightStanding::closed}, {"SUSPENDED", KnightStanding::suspended}};
    for (const Case& c : cases) {
        r.standing = QString::fromLatin1(c.standing);
        EXPECT_EQ(knightStandingOf(r), c.shown) << c.standing;
    }
}

TEST(KnightCardPro, TheBadgeFollowsTheMember) {
    for (bool pro : {false, true}) {
        auto rig = std::make_shared<KnightRig>();
        KnightMomentsPage page = knightPageOf(2, false);
        page.knight.isPro = pro;
        page.knight.displayName = QStringLiteral("Nour");
        rig->loaded(page);
        di::ProviderContainer c({knightPageControllerProvider.overrideWith([rig](di::Ref&, const QString&) { return rig->controller; })});
        KnightCardBody body(c, QStringLiteral("k1"));
        EXPECT_EQ(body.findChild<QWidget*>(QStringLiteral("knight_card_pro")) != nullptr, pro);
        EXPECT_TRUE(body.text().contains(QStringLiteral("Nour")));
    }
}
