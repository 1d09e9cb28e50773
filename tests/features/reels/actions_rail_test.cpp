/*
 * Checks what the buttons of the action rail lead to and how the avatar's initial is chosen. The
 * rig's callbacks write what they were asked to open into one list, so a test reads both the
 * target and the order of the clicks from it. The repost test uses counting haptics instead and
 * compares a rail that adds a repost with one that removes it.
 */
#include <gtest/gtest.h>

#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_rail_identity.h"
#include "app/platform/fakes/platform_fakes.h"

namespace {

// The callbacks capture this rig, so it must outlive the rails built from its services and must
// not be moved.
struct RailRig {
    QStringList opened;
    ReelActionServices services() {
        ReelActionServices s;
        s.reactions = std::make_shared<ReelReactionController>(std::make_shared<NoopReelReactionReporter>());
        s.bookmarks = std::make_shared<ReelBookmarkController>(std::make_shared<NoopReelBookmarkReporter>());
        // One repository serves both the repost controller and the rail, so they work on the same
        // reels.
        auto reels = std::make_shared<MockUserReelRepository>();
        s.reposts = std::make_shared<ReelRepostController>(reels);
        s.userReels = reels;
        s.sharer = std::make_shared<PluginReelSharer>(nullptr);
        s.openKnightCard = [this](QWidget*, const QString& id) { opened << QStringLiteral("card ") + id; };
        s.openSettings = [this](QWidget*, const FeedReel& r) { opened << QStringLiteral("settings ") + r.id; };
        s.open = [this](const QString& location) { opened << QStringLiteral("open ") + location; };
        return s;
    }
};

}  // namespace

TEST(ReelRailEntriesTest, AuthorOpensTheMemberCardAndDotsOpenSettings) {
    RailRig rig;
    FeedReel reel;
    reel.id = QStringLiteral("r1");
    reel.authorUserId = QStringLiteral("u7");
    reel.displayName = QStringLiteral("  Nile Shop");
    ReelActionRail rail(rig.services(), reel);
    ASSERT_TRUE(rail.authorButton());
    // The accessible name keeps the leading spaces; they are not trimmed.
    EXPECT_EQ(rail.authorButton()->accessibleName(), QStringLiteral("  Nile Shop"));
    rail.authorButton()->click();
    rail.settingsButton()->click();
    EXPECT_EQ(rig.opened, (QStringList{QStringLiteral("card u7"), QStringLiteral("settings r1")}));

    // A business's reel opens its showroom.
    reel.authorUserId.reset();
    reel.businessSlug = QStringLiteral("nile-escrow");
    ReelActionRail business(rig.services(), reel);
    EXPECT_TRUE(business.authorButton()->isEnabled());
    business.authorButton()->click();
    EXPECT_EQ(rig.opened.last(), QStringLiteral("open /showroom/nile-escrow"));
    // Brings the log back to two entries, so the size check below proves that the anonymous rail
    // added none.
    rig.opened.removeLast();

    // With neither the avatar is no button.
    reel.businessSlug.reset();
    ReelActionRail anonymous(rig.services(), reel);
    anonymous.authorButton()->click();
    // A click on a disabled button does nothing in Qt, so the handler is also called directly to
    // show that it opens nothing by itself.
    anonymous.openAuthor();
    EXPECT_EQ(rig.opened.size(), 2);
    EXPECT_FALSE(anonymous.authorButton()->isEnabled());
}

TEST(ReelRailEntriesTest, IdentityInitial) {
    // The initial is the first character that is not blank, or a bullet if there is none. The
    // emoji takes two UTF-16 units, so taking a single QChar would cut it in half.
    const struct {
        std::optional<QString> name;
        QString initial;
    } cases[] = {{QStringLiteral("Nile Shop"), QStringLiteral("N")},
                 {QStringLiteral("  "), QStringLiteral("\u2022")},
                 {std::nullopt, QStringLiteral("\u2022")},
                 {QStringLiteral(" \U0001F600 smile"), QStringLiteral("\U0001F600")},
                 {QStringLiteral("منى"), QStringLiteral("م")}};
    for (const auto& c : cases) EXPECT_EQ(reelIdentityInitial(c.name), c.initial);
}

TEST(ReelRailEntriesTest, ARepostTapTicksAndTurnsOnlyWhenAdding) {
    RailRig rig;
    ReelActionServices services = rig.services();
    auto haptics = std::make_shared<platform::fakes::FakeHaptics>();
    services.haptics = haptics;
    // The viewer "me" differs from the author "u7", so this is somebody else's reel.
    services.currentUserId = QStringLiteral("me");
    FeedReel reel;
    reel.id = QStringLiteral("r1");
    reel.authorUserId = QStringLiteral("u7");
    reel.source = ReelSource::user;
    ReelActionRail rail(services, reel);
    ASSERT_TRUE(rail.repostButton());
    rail.repostButton()->click();
    EXPECT_EQ(haptics->selection, 1);
    EXPECT_TRUE(rail.repostButton()->turning()) << "adding a repost turns the icon";
    reel.isReposted = true;
    ReelActionRail reposted(services, reel);
    ASSERT_TRUE(reposted.repostButton());
    reposted.repostButton()->click();
    // The two rails share one haptics fake, so the count goes on from 1: removing a repost ticks
    // too.
    EXPECT_EQ(haptics->selection, 2);
    EXPECT_FALSE(reposted.repostButton()->turning()) << "removing one does not";
}
