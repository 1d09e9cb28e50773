/*
 * Builds whole reel screens over a provider container and a real router, and checks what a member
 * sees and where a tap or a drag leads. It covers the creator bar, the repost rule, the
 * professional reaction chips, the sideways fling to the author, the overlay text, and the viewer
 * and grid of a member's moments. The fakes answer from memory, and the timers and video players
 * are replaced, so no network or playback is needed. Some tests switch the interface language,
 * which is shared by the whole process, and set it back to English at the end. The last tests
 * check that stored interests are read back and that a member's own clip keeps its text.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/route_table.h"
#include "app/core/router/router_provider.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/reels/actions/reel_overlay.h"
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/browse/reel_browse_page.h"
#include "app/features/reels/members/widgets/knight_moments_viewer.h"
#include "app/features/reels/members/widgets/knight_page_screen.h"
#include "app/features/reels/members/widgets/reel_creator_sheets.h"
#include "app/features/reels/presentation/controllers/feed_controllers.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_pro_reactions.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/reels/upload/reel_upload_screen.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// A router with the app's own routes, a redirect that sends nobody elsewhere, and /home as the
// start. The stack therefore begins with one entry, and the sizes checked later count from there.
std::shared_ptr<AppRouter> wholeRouter() {
    return std::make_shared<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})),
                                       [](const QUrl&) { return std::optional<QString>(); }, QStringLiteral("/home"));
}

// Answers both reports at once, so showing a page makes no request.
struct WholeViewsReporter : ReelViewReporter {
    QCoro::Task<bool> reportView(QString) override { co_return false; }
    QCoro::Task<> reportCompletion(QString) override { co_return; }
};

// Fills each field the creator bar draws from: the series, the reel it replies to and the number
// of replies. The sound fields feed the sound line, and the author id is what a fling opens.
FeedReel wholeMemberReel() {
    FeedReel r;
    r.id = QStringLiteral("m1");
    r.source = ReelSource::user;
    r.authorUserId = QStringLiteral("knight-7");
    r.displayName = QStringLiteral("Mona Adel");
    r.title = QStringLiteral("My first escrow deal");
    r.seriesId = QStringLiteral("s1");
    r.seriesTitle = QStringLiteral("Escrow basics");
    r.seriesPos = 2;
    r.replyToReelId = QStringLiteral("r0");
    r.replyCount = 3;
    r.soundId = QStringLiteral("snd_oud");
    r.soundTitle = QStringLiteral("Oud at dusk");
    return r;
}

// A viewer's page over a container whose router the test reads.
struct WholePageRig {
    // Declared before the container, whose initializer already uses it; members are built in the
    // order they are declared.
    std::shared_ptr<AppRouter> router = wholeRouter();
    di::ProviderContainer c{std::vector<di::Override>{goRouterProvider.overrideWithValue(router)}};
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    // Starts from the container's services and replaces what would need a player, a timer or the
    // network. Each call makes new controllers, but they share the rig's one set of timers.
    ReelViewerServices services() {
        auto s = ReelViewerServices::from(c);
        s.video = ReelVideoServices{std::make_shared<QuietVideoPlayers>(), timers, nullptr,
                                    std::make_shared<ReelAudioController>(std::make_shared<FixedReelPrefs>()),
                                    std::make_shared<ReelAutoPlayController>(std::make_shared<FixedReelPrefs>())};
        s.views = std::make_shared<ReelViewController>(std::make_shared<WholeViewsReporter>(), timers, nullptr);
        // The overlay got its own reference from the container. Without this line it would go on
        // using that view controller while the page uses the replacement.
        s.overlay.views = s.views;
        s.wakelock = nullptr;
        return s;
    }
};

// Collects the object names of the buttons at any depth, in the order Qt finds them. A missing bar
// gives an empty list, so a comparison fails instead of crashing.
QStringList wholeChipKeys(QWidget* bar) {
    QStringList keys;
    if (!bar) return keys;
    for (auto* b : bar->findChildren<QAbstractButton*>()) keys << b->objectName();
    return keys;
}

}  // namespace

TEST(ReelCreatorBarOnPage, AMembersReelCarriesItsBarAndItsAnswersOpenTheUpload) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    WholePageRig rig;
    QWidget window;
    window.resize(420, 760);
    // The window owns the page. It is declared after the rig, so at the end of the test the page
    // goes before the router and container it uses.
    auto* page = new ReelPage(rig.services(), wholeMemberReel(), &window);
    page->resize(420, 760);
    ASSERT_TRUE(page->meta());
    QWidget* bar = page->meta()->creatorBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(wholeChipKeys(bar), (QStringList{QStringLiteral("reelSeriesChip"), QStringLiteral("reelReplyToChip"),
                                               QStringLiteral("reelRepliesChip"), QStringLiteral("reelReplyWithClip")}));

    // "Reply with a clip" opens the upload page as an answer to this reel.
    bar->findChild<QAbstractButton*>(QStringLiteral("reelReplyWithClip"))->click();
    // One entry for /home and one for the upload page.
    ASSERT_EQ(rig.router->stack().size(), 2u);
    EXPECT_EQ(rig.router->currentPath(), QStringLiteral("/reel-upload"));
    // The pointer form of any_cast gives null when the extra holds another type, so the next line
    // reports it instead of an exception.
    const auto* args = std::any_cast<ReelUploadArgs>(&rig.router->current().state.extra);
    ASSERT_TRUE(args && args->replyTo);
    EXPECT_EQ(args->replyTo->id, QStringLiteral("m1"));

    // The replies sheet's own button does the same.
    ReelCreatorSheet* sheet = ReelCreatorSheet::replies(rig.c, wholeMemberReel(), nullptr);
    // isVisibleTo() asks whether the button would show whenever the sheet does, so the check does
    // not depend on the sheet being on screen.
    ASSERT_TRUE(sheet->nextButton()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->nextButton()->objectName(), QStringLiteral("reelRepliesSheetReply"));
    EXPECT_EQ(sheet->nextButton()->text(), QStringLiteral("Reply with a clip"));
    sheet->nextButton()->click();
    EXPECT_EQ(rig.router->stack().size(), 3u);
    EXPECT_EQ(rig.router->currentPath(), QStringLiteral("/reel-upload"));
    delete sheet;

    // The sound line opens the sound's page.
    ASSERT_TRUE(page->meta()->soundLine());
    page->meta()->soundLine()->click();
    EXPECT_EQ(rig.router->currentPath(), QStringLiteral("/reel-sounds/snd_oud"));

    // A merchant's reel, and any reel in the home's short viewers, has no bar.
    FeedReel shop = wholeMemberReel();
    // The copy keeps its series and reply fields, so it is the merchant source, not missing data,
    // that takes the bar away.
    shop.id = QStringLiteral("s1");
    shop.source = ReelSource::merchant;
    auto* merchant = new ReelPage(rig.services(), shop, &window);
    ASSERT_TRUE(merchant->meta());
    EXPECT_FALSE(merchant->meta()->creatorBar());
    // The last argument asks for the minimal page. The reel is the member's own full one, so the
    // mode alone removes the bar.
    auto* minimal = new ReelPage(rig.services(), wholeMemberReel(), &window, true);
    ASSERT_TRUE(minimal->meta());
    EXPECT_FALSE(minimal->meta()->creatorBar());
}

TEST(ReelRepostRule, OnlyASignedInViewerOfAnotherMembersReel) {
    // An empty id counts as signed out. A member's reel without an author still shows the button,
    // because nothing says it is the viewer's own.
    const struct {
        const char* name;
        ReelSource source;
        std::optional<QString> author;
        std::optional<QString> me;
        bool shown;
    } cases[] = {
        {"another member's reel", ReelSource::user, QStringLiteral("u2"), QStringLiteral("u1"), true},
        {"one's own reel", ReelSource::user, QStringLiteral("u1"), QStringLiteral("u1"), false},
        {"signed out", ReelSource::user, QStringLiteral("u2"), std::nullopt, false},
        {"signed in with no id", ReelSource::user, QStringLiteral("u2"), QString(), false},
        {"a member's reel without an author", ReelSource::user, std::nullopt, QStringLiteral("u1"), true},
        {"a merchant's reel", ReelSource::merchant, QStringLiteral("u2"), QStringLiteral("u1"), false},
        {"a guidance reel", ReelSource::guidance, std::nullopt, QStringLiteral("u1"), false},
    };
    for (const auto& c : cases) {
        FeedReel r;
        r.id = QStringLiteral("r");
        r.source = c.source;
        r.authorUserId = c.author;
        // The rule is checked twice per row: as a plain function, and through a rail built with
        // the same reel and viewer. The rail must leave the button out altogether, not just
        // disable it.
        EXPECT_EQ(reelShowsRepost(r, c.me), c.shown) << c.name;
        ReelActionServices s;
        s.reactions = std::make_shared<ReelReactionController>(std::make_shared<NoopReelReactionReporter>());
        s.bookmarks = std::make_shared<ReelBookmarkController>(std::make_shared<NoopReelBookmarkReporter>());
        auto reels = std::make_shared<MockUserReelRepository>();
        s.reposts = std::make_shared<ReelRepostController>(reels);
        s.userReels = reels;
        s.sharer = std::make_shared<PluginReelSharer>(nullptr);
        s.currentUserId = c.me;
        ReelActionRail rail(s, r);
        EXPECT_EQ(rail.repostButton() != nullptr, c.shown) << c.name;
    }
}

namespace {
// Refuses the reactions it is told to, after the test lets the request go on.
struct WholeReactionReporter : ReelReactionReporter {
    QStringList refuse;
    QStringList added;
    // The short sleep leaves the request open after toggle() returns, so a test can see the chip's
    // choice before the refusal arrives. A code is added to `added` only when it was accepted, and
    // `refuse` is read after the sleep.
    QCoro::Task<> addReaction(QString, QString code) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (refuse.contains(code)) throw std::runtime_error("refused");
        added << code;
    }
    QCoro::Task<> removeReaction(QString, QString) override { co_return; }
};
}  // namespace

TEST(ReelProReactionChips, IndependentChoicesAndARefusalPutsTheChipBack) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // A count of 0 is not drawn, so the label stands alone; from 1 on, the number follows the dot.
    EXPECT_EQ(reelProReactionText(QStringLiteral("SAVED_ME_MONEY"), 0), QStringLiteral("Saved me money"));
    EXPECT_EQ(reelProReactionText(QStringLiteral("HELPFUL"), 1), QStringLiteral("Helpful · 1"));
    auto reporter = std::make_shared<WholeReactionReporter>();
    auto reactions = std::make_shared<ReelReactionController>(reporter);
    FeedReel r;
    r.id = QStringLiteral("offer");
    r.ctaType = ReelCta::dealTemplate;
    r.reactionCounts = {{QStringLiteral("HELPFUL"), 2}};
    QWidget window;
    auto* chips = new ReelProReactions(reactions, nullptr, r, &window);
    EXPECT_EQ(chips->chip(QStringLiteral("HELPFUL"))->text(), QStringLiteral("Helpful · 2"));

    // The two toggles follow each other with no wait, so the second starts while the first request
    // is still open. HELPFUL goes from 2 to 3 at once.
    chips->toggle(QStringLiteral("HELPFUL"));
    chips->toggle(QStringLiteral("WILL_TRY"));
    EXPECT_TRUE(chips->reacted(QStringLiteral("HELPFUL")));
    EXPECT_TRUE(chips->reacted(QStringLiteral("WILL_TRY")));
    EXPECT_EQ(chips->chip(QStringLiteral("HELPFUL"))->text(), QStringLiteral("Helpful · 3"));
    // Waiting for both accepted requests matters: the checks below then see the settled state and
    // not just the early display.
    ASSERT_TRUE(spinUntil([&] { return reporter->added.size() == 2; }));
    // Both stay chosen: a chip is not a wheel.
    EXPECT_TRUE(chips->reacted(QStringLiteral("HELPFUL")));
    EXPECT_TRUE(chips->reacted(QStringLiteral("WILL_TRY")));
    EXPECT_FALSE(chips->reacted(QStringLiteral("SAVED_ME_MONEY")));

    // A refused chip shows its choice at once, then goes back and says so.
    reporter->refuse << QStringLiteral("SAVED_ME_MONEY");
    chips->toggle(QStringLiteral("SAVED_ME_MONEY"));
    EXPECT_TRUE(chips->chip(QStringLiteral("SAVED_ME_MONEY"))->isChecked());
    EXPECT_EQ(chips->chip(QStringLiteral("SAVED_ME_MONEY"))->text(), QStringLiteral("Saved me money · 1"));
    // The refusal comes later from the event loop, so the test waits for the chip to fall back.
    // HELPFUL, chosen earlier, must not go with it.
    ASSERT_TRUE(spinUntil([&] { return !chips->reacted(QStringLiteral("SAVED_ME_MONEY")); }));
    EXPECT_FALSE(chips->chip(QStringLiteral("SAVED_ME_MONEY"))->isChecked());
    EXPECT_EQ(chips->chip(QStringLiteral("SAVED_ME_MONEY"))->text(), QStringLiteral("Saved me money"));
    EXPECT_TRUE(chips->reacted(QStringLiteral("HELPFUL")));

    // The label is looked up in the current language at each call, so the switch works without
    // building anything again.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(reelProReactionLabel(QStringLiteral("WILL_TRY")), QStringLiteral("سأجرّبه"));
    RuntimeLocalizations::use(QStringLiteral("en"));

    // The long press on the like exists only for reels with a call to action.
    ReelActionServices s;
    s.reactions = reactions;
    s.bookmarks = std::make_shared<ReelBookmarkController>(std::make_shared<NoopReelBookmarkReporter>());
    auto reels = std::make_shared<MockUserReelRepository>();
    s.reposts = std::make_shared<ReelRepostController>(reels);
    s.userReels = reels;
    s.sharer = std::make_shared<PluginReelSharer>(nullptr);
    ReelActionRail offer(s, r, &window);
    // An empty callback means that a long press on the like does nothing. The reel changes between
    // the two rails, so the second one is built with no call to action.
    EXPECT_TRUE(bool(offer.likeButton()->onLongPress));
    r.ctaType = ReelCta::none;
    ReelActionRail plain(s, r, &window);
    EXPECT_FALSE(bool(plain.likeButton()->onLongPress));
}

TEST(ReelAuthorFling, OnlyAFastLeftwardFlingOnAMembersReelOpensTheAuthor) {
    FeedReel member = wholeMemberReel();
    FeedReel anonymous = member;
    anonymous.authorUserId.reset();
    // The velocity is negative to the left, and the limit itself is not enough: -350 stays, -351
    // opens. A reel without an author and a minimal page do not open even at -900.
    const struct {
        double velocity;
        const FeedReel* reel;
        bool minimal;
        bool opens;
    } cases[] = {
        {-350, &member, false, false}, {-351, &member, false, true}, {-2000, &member, false, true}, {351, &member, false, false},
        {0, &member, false, false},    {-900, &anonymous, false, false}, {-900, &member, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reelFlingOpensAuthor(c.velocity, *c.reel, c.minimal), c.opens) << c.velocity << " " << c.minimal;
}

namespace {

// Drags across the reel on screen by `dx` pixels in `ms`, ten moves of equal time.
void wholeDragSideways(ReelViewer& viewer, int dx, int ms) {
    ReelVideo* video = viewer.pageAt(viewer.activeIndex())->video();
    // The start is shifted by half the distance, which centres the drag on the video. For -300 on
    // a page 420 wide it runs from x = 360 to x = 60 and stays inside.
    const QPoint start(video->width() / 2 - dx / 2, video->height() / 2);
    quint64 t = 5000;
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(at), QPointF(video->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        // The time is written into the event by hand, so the speed follows from `dx` and `ms` and
        // not from how fast the test machine runs.
        e.setTimestamp(t);
        QApplication::sendEvent(video, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) {
        // Ten equal steps keep the speed constant: -360 px in 1000 ms is 36 px every 100 ms, or
        // 360 px/s.
        t = 5000 + quint64(ms * i / 10);
        send(QEvent::MouseMove, start + QPoint(dx * i / 10, 0), Qt::LeftButton);
    }
    // The release has the place and time of the last move, so it adds no pause that would lower
    // the end speed. The button is no longer held, hence NoButton.
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
}

}  // namespace

TEST(ReelAuthorFling, TheDragsEndSpeedDecidesAndThePageStays) {
    WholePageRig rig;
    QStringList opened;
    auto services = rig.services();
    // Records the user id instead of opening a page, so each drag can be checked by itself.
    services.openAuthorPage = [&](const QString& userId) { opened << userId; };
    FeedReel shop = wholeMemberReel();
    shop.id = QStringLiteral("shop");
    shop.source = ReelSource::merchant;
    shop.authorUserId.reset();
    QWidget window;
    window.resize(420, 760);
    // The second reel gives the viewer somewhere to go. With only one, the check that the page
    // stays could not fail.
    ReelViewer viewer(services, {wholeMemberReel(), shop}, std::nullopt, nullptr, false, &window);
    viewer.resize(420, 760);
    const struct {
        int dx, ms;
        bool opens;
    } cases[] = {
        {-300, 100, true},    // 3000 px/s to the left
        {-360, 1000, true},   // just past the threshold at the end
        {-340, 1000, false},  // just under it
        {300, 100, false},    // rightward, whatever the reading direction
    };
    for (const char* lang : {"en", "ar"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        // The viewer is turned to the language's direction so that the same rows run both ways. A
        // leftward drag has to open the author in Arabic too, which shows that the gesture is not
        // mirrored.
        viewer.setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
        for (const auto& c : cases) {
            // Cleared for each row, or an author opened by an earlier drag would count for this
            // one.
            opened.clear();
            wholeDragSideways(viewer, c.dx, c.ms);
            EXPECT_EQ(opened, c.opens ? QStringList{QStringLiteral("knight-7")} : QStringList()) << lang << " " << c.dx << "/" << c.ms;
            // A sideways drag never turns the page.
            EXPECT_EQ(viewer.activeIndex(), 0) << lang << " " << c.dx << "/" << c.ms;
        }
    }
    RuntimeLocalizations::use(QStringLiteral("en"));
}

TEST(ReelOverlayText, BlankDrawsNothingAndThePositionMovesTheBox) {
    EXPECT_TRUE(ReelOverlayTextLayer(QStringLiteral("   "), ReelOverlayPos::top).boxFor(QSize(420, 760)).isEmpty());
    EXPECT_TRUE(ReelOverlayTextLayer(std::nullopt, ReelOverlayPos::top).boxFor(QSize(420, 760)).isEmpty());
    const QSize page(420, 760);
    // The spaces around the text are trimmed, so this box has the same width as the one for the
    // untouched text; the equal centres checked below rely on the horizontal centring.
    const QRect top = ReelOverlayTextLayer(QStringLiteral(" Ask for escrow "), ReelOverlayPos::top).boxFor(page);
    const QRect centre = ReelOverlayTextLayer(QStringLiteral("Ask for escrow"), ReelOverlayPos::center).boxFor(page);
    const QRect bottom = ReelOverlayTextLayer(QStringLiteral("Ask for escrow"), ReelOverlayPos::bottom).boxFor(page);
    EXPECT_EQ(ReelOverlayTextLayer(QStringLiteral(" Ask "), ReelOverlayPos::top).text(), QStringLiteral("Ask"));
    EXPECT_LT(top.top(), centre.top());
    EXPECT_LT(centre.top(), bottom.top());
    // One pixel is allowed because halving a height in whole pixels may round either way.
    EXPECT_NEAR(centre.center().y(), page.height() / 2, 1);
    EXPECT_EQ(top.center().x(), centre.center().x());
    EXPECT_GE(top.left(), 28);
    // A long text keeps three lines at most and stays inside the page's side margins.
    const QRect longBox = ReelOverlayTextLayer(QString(QStringLiteral("escrow ")).repeated(60), ReelOverlayPos::center).boxFor(page);
    EXPECT_GE(longBox.left(), 28);
    EXPECT_LE(longBox.right(), page.width() - 28);
    EXPECT_LT(longBox.height(), 4 * centre.height());
    // The box is as tall as the lines drawn in it: a short Arabic phrase is one line, no more.
    const ReelOverlayTextLayer arabic(QStringLiteral("اطلب الضمان في كل صفقة"), ReelOverlayPos::top);
    EXPECT_EQ(arabic.linesFor(page.width() - 84).size(), 1);
    EXPECT_EQ(arabic.boxFor(page).height(), ReelOverlayTextLayer(QStringLiteral("اطلب"), ReelOverlayPos::top).boxFor(page).height());
    // 16 of the box's height does not grow with the lines; the rest is lines times line height.
    // With a line of 24 px, one line would give 40 and three would give 88, and 88 - 16 = 3 * (40
    // - 16).
    EXPECT_EQ(longBox.height() - 16, 3 * (centre.height() - 16));
}

namespace {
// Pages of 18 moments; every call answers at once.
struct WholeKnightFeed : FeedRepository {
    // Counts only the moments requests, which lets a test prove how often the viewer asked for
    // more.
    int calls = 0;
    QCoro::Task<FeedData> fetchFeed(int, int) override { co_return FeedData{}; }
    QCoro::Task<std::optional<FeedReel>> fetchReelById(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString userId, int limit, int offset) override {
        ++calls;
        KnightMomentsPage p;
        p.knight.userId = userId;
        // There are 40 moments, k0 to k39. With a limit of 18 the pages hold 18, 18 and 4, and the
        // third has no more to follow, since 36 + 18 is past 40.
        for (int i = offset; i < offset + limit && i < 40; ++i) {
            FeedReel r;
            r.id = QStringLiteral("k%1").arg(i);
            p.reels.push_back(r);
        }
        p.total = 40;
        p.hasMore = offset + limit < 40;
        co_return p;
    }
};
}  // namespace

TEST(KnightMomentsViewer, PagesTheLoadedMomentsAsksForMoreAndIsFreedWhenLeft) {
    auto feed = std::make_shared<WholeKnightFeed>();
    auto router = wholeRouter();
    // The controller is made over the counting feed but inside the container, so the test, the
    // page and the viewer all work on the same instance.
    di::ProviderContainer c({goRouterProvider.overrideWithValue(router),
                             knightPageControllerProvider.overrideWith([feed](di::Ref&, const QString& id) {
                                 return std::make_shared<KnightPageController>(id, feed, std::make_shared<MockKnightFollowRepository>(),
                                                                               std::make_shared<MockZenvarRepository>());
                             })});
    auto controller = c.read(knightPageControllerProvider(QStringLiteral("k")));
    ASSERT_TRUE(spinUntil([&] { return controller->current().has_value(); }));
    runTask(controller->loadMore());
    // Two pages of 18. The third is left unloaded so that the viewer has something to ask for.
    ASSERT_EQ(controller->current()->reels.size(), 36u);
    // The count is shared by all viewers in the process, so the checks compare with this value
    // instead of assuming 0.
    const int before = KnightMomentsViewerScreen::liveCount();

    // The seventh moment opens the viewer on it with every loaded moment to page through.
    QWidget window;
    window.resize(420, 760);
    window.show();
    KnightPageScreen screen(c, QStringLiteral("k"), &window);
    // Index 6 is the seventh moment, k6.
    screen.openMoment(controller->current()->reels[6]);
    auto* viewerScreen = window.findChild<KnightMomentsViewerScreen*>();
    ASSERT_TRUE(viewerScreen);
    EXPECT_EQ(KnightMomentsViewerScreen::liveCount(), before + 1);
    ReelViewer* viewer = viewerScreen->viewer();
    EXPECT_EQ(viewer->reels().size(), 36u);
    EXPECT_EQ(viewer->activeIndex(), 6);
    // No route was pushed: the public feed is not opened and no feed controller is made.
    EXPECT_EQ(router->stack().size(), 1u);

    // Near the end it asks the member's controller, and the longer list reaches the viewer.
    const int asked = feed->calls;
    // 28 steps, from index 6 to 34, leave one loaded moment after the active one.
    for (int i = 6; i < 34; ++i) viewer->step(1);
    ASSERT_TRUE(spinUntil([&] { return viewer->reels().size() == 40u; }));
    // One request, although several steps were taken close to the end.
    EXPECT_EQ(feed->calls, asked + 1);
    // The list grew from 36 to 40 under the viewer, and the moment being watched must stay the
    // same.
    EXPECT_EQ(viewer->reels()[std::size_t(viewer->activeIndex())].id, QStringLiteral("k34"));

    // Leaving frees the viewer and everything it made.
    auto* page = qobject_cast<ReelBrowsePage*>(viewerScreen->parentWidget());
    ASSERT_TRUE(page);
    // Becomes null by itself when the viewer is deleted, so the test can watch for that without
    // touching freed memory.
    QPointer<KnightMomentsViewerScreen> gone(viewerScreen);
    page->leave();
    ASSERT_TRUE(spinUntil([&] {
        // Qt holds back a deleteLater() until control returns to the right event loop level.
        // Sending these events by hand makes the deletion happen inside the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    }));
    EXPECT_EQ(KnightMomentsViewerScreen::liveCount(), before);
    // exists() asks without creating; reading the provider would make the very controller that
    // must not be there.
    EXPECT_FALSE(c.exists(feedControllerProvider(std::optional<QString>(QStringLiteral("k6")))));
}

// The moments grid fills its pane edge to edge and starts at the reading side in either
// direction (it once left a strip at the end side, and mirrored it into the scroll bar's side).
TEST(KnightMomentsGrid, ARowOfThreeFillsThePaneFromTheReadingSide) {
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        // The page takes the interface's direction from its language.
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        const Qt::LayoutDirection direction = RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft;
        auto feed = std::make_shared<WholeKnightFeed>();
        di::ProviderContainer c({goRouterProvider.overrideWithValue(wholeRouter()),
                                 knightPageControllerProvider.overrideWith([feed](di::Ref&, const QString& id) {
                                     return std::make_shared<KnightPageController>(id, feed, std::make_shared<MockKnightFollowRepository>(),
                                                                                   std::make_shared<MockZenvarRepository>());
                                 })});
        QWidget window;
        window.setLayoutDirection(direction);
        window.resize(420, 760);
        auto* layout = new QVBoxLayout(&window);
        // With the layout's default margins the grid would be narrower than the window.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new KnightPageScreen(c, QStringLiteral("k"), &window);
        layout->addWidget(screen);
        window.show();
        auto* grid = screen->findChild<QListView*>(QStringLiteral("knight_moments_grid"));
        ASSERT_TRUE(grid);
        // Row 0 is the header and rows 1 to 3 are the first tiles. A valid rectangle for row 3
        // means that the first row of tiles has been laid out, not only loaded.
        ASSERT_TRUE(spinUntil([&] { return grid->isVisible() && grid->model()->rowCount() > 4 && grid->visualRect(grid->model()->index(3, 0)).isValid(); }));
        QCoreApplication::processEvents();
        // The viewport leaves out a scroll bar that takes up room, so the tiles are measured
        // against the space they can fill.
        const int width = grid->viewport()->width();
        ASSERT_GT(width, 300);
        const QRect first = grid->visualRect(grid->model()->index(1, 0));
        const QRect third = grid->visualRect(grid->model()->index(3, 0));
        EXPECT_EQ(first.top(), third.top()) << "three tiles share the first row";
        // The union covers the whole row in both directions, whichever of the two tiles is on the
        // left.
        const QRect row = first.united(third);
        EXPECT_LE(row.left(), 2);
        // A few pixels are allowed at the end, since the width may not divide evenly by three.
        EXPECT_GE(row.right(), width - 6);
        if (direction == Qt::RightToLeft) EXPECT_GT(first.left(), third.left()) << "the first moment sits at the right";
        else EXPECT_LT(first.left(), third.left()) << "the first moment sits at the left";
        const QRect header = grid->visualRect(grid->model()->index(0, 0));
        EXPECT_LE(header.left(), 2);
        EXPECT_GE(header.right(), width - 3);
    }
    RuntimeLocalizations::use(QStringLiteral("en"));
}

TEST(ReelInterestsAsked, TheAnswerOutlivesARestartInDev) {
    // The store is what survives: a new repository over the same store plays the restarted app.
    auto store = std::make_shared<MemoryProtectedStore>();
    {
        MockZenvarRepository first(store);
        EXPECT_TRUE(runTask(first.shouldAskInterests()));
        runTask(first.markInterestsAsked());
        EXPECT_FALSE(runTask(first.shouldAskInterests()));
    }
    MockZenvarRepository restarted(store);
    EXPECT_FALSE(runTask(restarted.shouldAskInterests()));
    // An empty store asks again, so the mark lives in the store and not in something all
    // repositories share.
    MockZenvarRepository fresh(std::make_shared<MemoryProtectedStore>());
    EXPECT_TRUE(runTask(fresh.shouldAskInterests()));
}

// The saved interests themselves come back after a restart, not only the mark that they were asked.
TEST(ReelInterestsAsked, SavedInterestsOutliveARestartInDev) {
    auto store = std::make_shared<MemoryProtectedStore>();
    const QStringList all = reelCategoryCodes();
    ASSERT_GE(all.size(), 3);
    // Chosen out of catalogue order on purpose, third before first, so the comparison also proves
    // that the member's order is kept.
    const QStringList mine{all.at(2), all.at(0)};
    {
        MockZenvarRepository first(store);
        runTask(first.saveInterests(mine));
        runTask(first.markInterestsAsked());
    }
    MockZenvarRepository restarted(store);
    EXPECT_EQ(runTask(restarted.fetchInterests()).mine, mine);
    EXPECT_FALSE(runTask(restarted.shouldAskInterests()));
    // a stored code this build does not know is dropped, the known ones stay
    runTask(store->write(kReelDevInterestsKey, all.at(1) + QStringLiteral(",no-such-code")));
    MockZenvarRepository again(store);
    EXPECT_EQ(runTask(again.fetchInterests()).mine, QStringList{all.at(1)});
}

TEST(OwnClipOpened, ShowsWhatTheMemberTyped) {
    OwnClip clip;
    clip.id = QStringLiteral("mine-1");
    clip.title = QStringLiteral("My first moment");
    clip.description = QStringLiteral("A walk through the shop");
    clip.tags = {QStringLiteral("shop"), QStringLiteral("cairo")};
    clip.videoUrl = QStringLiteral("file:///tmp/mine.mp4");
    // The clip becomes an ordinary feed reel, so the common viewer can show it. The typed title,
    // description and tags and the local file address have to arrive unchanged.
    const FeedReel r = ownClipFeedReel(clip);
    EXPECT_EQ(r.title, clip.title);
    EXPECT_EQ(r.description, clip.description);
    EXPECT_EQ(r.tags, clip.tags);
    EXPECT_EQ(r.videoUrl, clip.videoUrl);
}
