/*
 * Checks how a press on the reaction wheel becomes one reaction request. The hit test is tried
 * first on bare points. The other tests drive a ReactionWheelControl through pointer calls, with a
 * fake list of reaction types and a fake reporter put into its container. The reporter logs its
 * calls and can hold them back or fail them, so the shown count can be checked before, during and
 * after a request.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include "app/core/di/provider_container.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/features/reels/presentation/viewer/reaction_wheel.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// With all five offered, a hit depends on the position alone.
const QSet<QString> kAllFive{QStringLiteral("LIKE"), QStringLiteral("HELPFUL"), QStringLiteral("WILL_TRY"), QStringLiteral("SAVED_ME_MONEY"),
                             QStringLiteral("BUSINESS_USEFUL")};

std::optional<QString> wheelHit(qreal x, qreal y, const QSet<QString>& offered = kAllFive) { return reactionWheelHit(QPointF(x, y), offered); }

ReactionType wheelType(const char* code, const char* emoji = "") {
    return ReactionType{QString::fromLatin1(code), QStringLiteral("GENERAL"), QString::fromUtf8(emoji), QString(), QString(), 1, 1.0};
}

// The server's list, or a failure for the first `failures` fetches.
struct Types : ReactionTypesRepository {
    std::vector<ReactionType> list;
    int failures = 0;
    int fetches = 0;
    QCoro::Task<std::vector<ReactionType>> fetchTypes() override {
        ++fetches;
        if (fetches <= failures) throw ReactionTypesException(QStringLiteral("reaction_types_network_error"));
        co_return list;
    }
};

// Every reaction call waits until the test lets it through.
struct WheelGate : ReelReactionReporter {
    QStringList calls;
    bool open = true;
    bool ok = true;
    QCoro::Task<> addReaction(QString, QString code) override { return wait(QStringLiteral("PUT ") + code); }
    QCoro::Task<> removeReaction(QString, QString code) override { return wait(QStringLiteral("DELETE ") + code); }
    QCoro::Task<> wait(QString call) {
        // Logged before the wait, so a test sees a call that is still held back.
        calls << call;
        while (!open) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Read only after the gate opens, so the outcome can be decided while the call is pending.
        if (!ok) throw ReelReactionException(QStringLiteral("reaction_rejected"));
    }
};

// The overrides capture the rig, so it must stay in place while the container is in use. They are
// given at construction, before a control can ask for the real repositories.
struct WheelRig {
    std::shared_ptr<Types> types = std::make_shared<Types>();
    std::shared_ptr<WheelGate> gate = std::make_shared<WheelGate>();
    di::ProviderContainer container{{
        reactionTypesRepositoryProvider.overrideWith([this](di::Ref&) -> std::shared_ptr<ReactionTypesRepository> { return types; }),
        reelReactionReporterProvider.overrideWith([this](di::Ref&) -> std::shared_ptr<ReelReactionReporter> { return gate; }),
    }};
    FeedReel reel() const {
        FeedReel r;
        r.id = QStringLiteral("r1");
        // The two counts differ, so the shown number also tells which reaction it belongs to.
        r.reactionCounts = {{QStringLiteral("LIKE"), 7}, {QStringLiteral("HELPFUL"), 2}};
        return r;
    }
};

}  // namespace

TEST(ReactionWheelTest, HitTestByDistanceAndDirection) {
    // The centre is (30, 30). Less than 16 away is a like, so 15.9 still counts and 16 already
    // goes by direction. A distance of 42 still hits and 43 is outside. At (50, 50) both parts are
    // 20, and the vertical one wins.
    const struct {
        qreal x, y;
        std::optional<const char*> code;
    } cases[] = {
        {30, 30, "LIKE"},           {30, 5, "HELPFUL"},        {50, 50, "SAVED_ME_MONEY"},  // equal parts go vertical
        {46, 30, "WILL_TRY"},       {30 - 42, 30, "BUSINESS_USEFUL"}, {30 - 43, 30, std::nullopt},
        {30 + 15.9, 30, "LIKE"},    {30, 30 + 42, "SAVED_ME_MONEY"},
    };
    for (const auto& c : cases) {
        const auto got = wheelHit(c.x, c.y);
        EXPECT_EQ(got, c.code ? std::optional<QString>(QString::fromLatin1(*c.code)) : std::nullopt) << c.x << "," << c.y;
    }
    // Directions the server does not offer choose nothing.
    EXPECT_FALSE(wheelHit(30, 5, {QStringLiteral("LIKE")}));
    // The like is offered even when the server's list leaves it out, and a code the wheel has no
    // place for is dropped.
    EXPECT_EQ(reactionWheelOffered({wheelType("HELPFUL"), wheelType("OTHER")}), (QSet<QString>{QStringLiteral("LIKE"), QStringLiteral("HELPFUL")}));
    // A type without an emoji falls back to the wheel's own; one sent by the server takes
    // precedence, as the next line shows.
    EXPECT_EQ(reactionWheelEmoji({wheelType("HELPFUL")}, QStringLiteral("HELPFUL")), QStringLiteral("\U0001F44D"));
    EXPECT_EQ(reactionWheelEmoji({wheelType("HELPFUL", "\u2728")}, QStringLiteral("HELPFUL")), QStringLiteral("\u2728"));
}

TEST(ReactionWheelTest, PressSlideAndReleaseChooseOneReaction) {
    WheelRig rig;
    rig.types->list = {wheelType("LIKE"), wheelType("HELPFUL")};
    ReactionWheelControl wheel(rig.container, rig.reel());
    // The types arrive asynchronously, and until then sliding up would choose nothing.
    ASSERT_TRUE(spinUntil([&] { return wheel.offered().contains(QStringLiteral("HELPFUL")); }));
    EXPECT_EQ(wheel.shownCount(), 7);

    // A second pointer during a press changes nothing; sliding up previews "Helpful".
    wheel.pointerDown(1, QPointF(30, 30));
    wheel.pointerDown(2, QPointF(30, 5));
    EXPECT_EQ(wheel.previewed(), std::optional<QString>(QStringLiteral("LIKE")));
    wheel.pointerMove(2, QPointF(30, 5));
    EXPECT_EQ(wheel.previewed(), std::optional<QString>(QStringLiteral("LIKE")));
    wheel.pointerMove(1, QPointF(30, 5));
    // The second pointer going up must not end the press of the first, so nothing has been sent
    // yet.
    wheel.pointerUp(2);
    EXPECT_TRUE(rig.gate->calls.isEmpty());
    wheel.pointerUp(1);
    ASSERT_TRUE(spinUntil([&] { return wheel.collapsed(); }));
    EXPECT_EQ(wheel.selectedCode(), std::optional<QString>(QStringLiteral("HELPFUL")));
    // The two from the reel plus the viewer's own; the count now belongs to the chosen reaction
    // and no longer to the likes.
    EXPECT_EQ(wheel.shownCount(), 3);
    EXPECT_EQ(rig.gate->calls, QStringList{QStringLiteral("PUT HELPFUL")});

    // A tap on the collapsed button takes it back.
    wheel.tapCollapsed();
    ASSERT_TRUE(spinUntil([&] { return !wheel.collapsed(); }));
    EXPECT_EQ(wheel.shownCount(), 7);

    // Released far outside, or cancelled: nothing.
    wheel.pointerDown(1, QPointF(30, 30));
    wheel.pointerMove(1, QPointF(200, 200));
    wheel.pointerUp(1);
    wheel.pointerDown(1, QPointF(30, 30));
    wheel.pointerCancel(1);
    spinUntil([] { return false; }, 20);
    // The two calls are the PUT and the removal by the tap, so neither of the last two presses
    // sent anything.
    EXPECT_EQ(rig.gate->calls.size(), 2);
    EXPECT_FALSE(wheel.previewed());
}

TEST(ReactionWheelTest, PendingLikeIgnoresTapsAndAFailureFallsBack) {
    WheelRig rig;
    rig.gate->open = false;
    rig.gate->ok = false;
    ReactionWheelControl wheel(rig.container, rig.reel());
    // Pressed and released in the centre, which is a like and need not wait for the server's list.
    wheel.pointerDown(1, QPointF(30, 30));
    wheel.pointerUp(1);
    // The face follows the controller at once, also while the request is pending.
    ASSERT_TRUE(spinUntil([&] { return wheel.collapsed(); }));
    // Seven plus the viewer's own, counted before the server has answered.
    EXPECT_EQ(wheel.shownCount(), 8);
    wheel.tapCollapsed();
    spinUntil([] { return false; }, 20);
    EXPECT_EQ(rig.gate->calls, QStringList{QStringLiteral("PUT LIKE")});
    // Lets the held call go on; as ok is false it throws, and the like is taken back.
    rig.gate->open = true;
    ASSERT_TRUE(spinUntil([&] { return !wheel.collapsed(); }));
    EXPECT_EQ(wheel.shownCount(), 7);
}

TEST(ReactionWheelTest, FailedTypesAreFetchedAgainOncePerControl) {
    WheelRig rig;
    // More failures than the control makes attempts, so both the first fetch and the single retry
    // fail.
    rig.types->failures = 5;
    ReactionWheelControl wheel(rig.container, rig.reel());
    ASSERT_TRUE(spinUntil([&] { return rig.types->fetches == 2; }));
    // Gives a third fetch time to happen, since the wait above ends as soon as the second one is
    // seen.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(rig.types->fetches, 2);
    EXPECT_TRUE(wheel.retriedTypes());
    EXPECT_EQ(wheel.offered(), QSet<QString>{QStringLiteral("LIKE")});
    // With the like alone, sliding up chooses nothing.
    wheel.pointerDown(1, QPointF(30, 5));
    wheel.pointerUp(1);
    spinUntil([] { return false; }, 20);
    EXPECT_TRUE(rig.gate->calls.isEmpty());
}
