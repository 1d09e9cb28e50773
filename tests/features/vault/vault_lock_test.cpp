/*
 * Checks the rules for when an open vault locks itself, using a clock that moves only when a test
 * advances it. The controller asks that clock for the time and starts its timers on it, so minutes
 * of waiting run instantly and to the exact second. All the timing cases turn on one limit of 300
 * seconds since the last activity, with holds and time spent hidden changing how it is applied.
 * The PIN length rule is checked at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"

namespace {

// A clock moved by hand; timers fire as time passes them.
class VaultFakeClock : public VaultClock {
public:
    qint64 nowMs() const override { return now_; }
    // Ids count up from 1 and are not reused, so cancelling an old id cannot hit a newer timer.
    int startTimer(qint64 ms, std::function<void()> fire) override {
        timers_[++next_] = {now_ + ms, std::move(fire)};
        return next_;
    }
    // Erasing an id that has already fired or was never given does nothing.
    void cancelTimer(int id) override { timers_.erase(id); }
    // Fires the due timers in order of time, setting the clock to each one's moment first. A timer
    // started by a callback also fires if it falls before the end: advancing 10 s with a 4 s timer
    // that starts another 4 s one fires at 4 s and 8 s.
    void advance(qint64 ms) {
        const qint64 end = now_ + ms;
        for (;;) {
            auto due = timers_.end();
            // The comparison is strict, so of two timers due at the same moment the one with the
            // lower id fires first.
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.at <= end && (due == timers_.end() || it->second.at < due->second.at)) due = it;
            if (due == timers_.end()) break;
            now_ = due->second.at;
            // The callback is moved out and its entry erased before it runs, since it may start or
            // cancel timers and change the map.
            auto fire = std::move(due->second.fire);
            timers_.erase(due);
            fire();
        }
        now_ = end;
    }
    size_t running() const { return timers_.size(); }

private:
    struct Timer {
        qint64 at;
        std::function<void()> fire;
    };
    qint64 now_ = 1'000'000;
    int next_ = 0;
    std::map<int, Timer> timers_;
};

constexpr qint64 kSec = 1000;

struct VaultLockRig {
    // The clock must stay declared before the controller: members are built in this order and the
    // controller takes the clock.
    std::shared_ptr<VaultFakeClock> clock = std::make_shared<VaultFakeClock>();
    VaultUnlockController lock{clock};
};

}  // namespace

TEST(VaultUnlock, IdleTimerLocksAfterFiveMinutesAndActivityRestartsIt) {
    VaultLockRig r;
    r.lock.unlock();
    EXPECT_TRUE(r.lock.state());
    r.clock->advance(299 * kSec);
    r.lock.touch();
    // By now 598 seconds have passed since the unlock but only 299 since the last touch, so one
    // more second locks it.
    r.clock->advance(299 * kSec);
    EXPECT_TRUE(r.lock.state());
    r.clock->advance(1 * kSec);
    EXPECT_FALSE(r.lock.state());
    // Locked: activity does nothing and no timer runs.
    r.lock.touch();
    EXPECT_FALSE(r.lock.state());
    EXPECT_EQ(r.clock->running(), 0u);
}

TEST(VaultUnlock, HoldKeepsTheVaultOpenAndTheLastReleaseRestartsTheTimer) {
    VaultLockRig r;
    r.lock.unlock();
    r.lock.hold();
    r.lock.hold();
    r.lock.wentAway();  // a system file dialog hides the window
    // Twice the limit passes while hidden, yet the two holds keep the vault open on return.
    r.clock->advance(600 * kSec);
    r.lock.cameBack();
    EXPECT_TRUE(r.lock.state());
    r.lock.release();
    r.clock->advance(400 * kSec);
    EXPECT_TRUE(r.lock.state()) << "one hold is still on";
    r.lock.release();
    r.lock.release();  // never below zero
    EXPECT_EQ(r.lock.holds(), 0);
    // The full 300 seconds run again from the last release; the time spent under the holds is not
    // counted.
    r.clock->advance(299 * kSec);
    EXPECT_TRUE(r.lock.state());
    r.clock->advance(1 * kSec);
    EXPECT_FALSE(r.lock.state());
}

// The away rule counts the time since the last activity, whatever mix of idle and
// hidden time made it up.
TEST(VaultUnlock, AwayRuleCountsFromTheLastActivity) {
    struct Case {
        const char* name;
        // Both spans are in seconds. They are added up: 200 idle and 150 hidden make 350 and lock,
        // while 100 and 100 make 200 and leave 100 to go.
        qint64 idleBefore;
        qint64 away;
        bool lockedOnReturn;
        qint64 lockAfterReturn;  // when still open: seconds until the timer locks; -1 none
    };
    const Case cases[] = {
        {"hidden 299 s", 0, 299, false, 1},
        {"hidden 300 s", 0, 300, true, -1},
        {"idle 200 s then hidden 150 s", 200, 150, true, -1},
        {"idle 100 s then hidden 100 s", 100, 100, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VaultLockRig r;
        r.lock.unlock();
        r.clock->advance(c.idleBefore * kSec);
        r.lock.wentAway();
        r.lock.wentAway();  // the first moment wins
        r.clock->advance(c.away * kSec);
        EXPECT_TRUE(r.lock.state()) << "the timer never locks while away";
        r.lock.cameBack();
        EXPECT_EQ(r.lock.state(), !c.lockedOnReturn);
        // A case that locked on return has -1 here and nothing more to wait for.
        if (c.lockAfterReturn > 0) {
            r.clock->advance((c.lockAfterReturn - 1) * kSec);
            EXPECT_TRUE(r.lock.state());
            r.clock->advance(1 * kSec);
            EXPECT_FALSE(r.lock.state()) << "the timer restarts with the remainder";
        }
    }
}

TEST(VaultUnlock, ComingBackWithoutGoingAwayChangesNothing) {
    VaultLockRig r;
    r.lock.unlock();
    r.clock->advance(250 * kSec);
    // With no wentAway() before it this must not restart the timer: 250 and 50 seconds still make
    // up the 300.
    r.lock.cameBack();
    EXPECT_TRUE(r.lock.state());
    r.clock->advance(50 * kSec);
    EXPECT_FALSE(r.lock.state());
}

TEST(VaultPinDialog, AcceptsFourToSixCharactersTrimmed) {
    // The length is counted after trimming: " 1234 " has six characters but is accepted as the
    // four inside, while three or seven digits give nothing.
    EXPECT_EQ(vaultPinAccepted(QStringLiteral("123")), std::nullopt);
    EXPECT_EQ(vaultPinAccepted(QStringLiteral(" 1234 ")), QStringLiteral("1234"));
    EXPECT_EQ(vaultPinAccepted(QStringLiteral("123456")), QStringLiteral("123456"));
    EXPECT_EQ(vaultPinAccepted(QStringLiteral("1234567")), std::nullopt);
}
