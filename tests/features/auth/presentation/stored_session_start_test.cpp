// A start with a stored session: the home shows from the stored user at once and the restore
// confirms the session behind it.
#include <gtest/gtest.h>

#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "support/run_task.h"
#include "tests/features/auth/presentation/scripted_auth_repository.h"

namespace {

// The scripted backend with a session on the device.
class StoredSessionRepository : public ScriptedAuthRepository {
public:
    // Present by default; a test resets it to act as a device that holds no session.
    std::optional<AuthUser> stored = user(QStringLiteral("u-stored"));
    QCoro::Task<std::optional<AuthUser>> storedSession() override {
        // Logged next to the base class's calls, so a test can check that the stored session is
        // read before the restore is requested.
        calls << QStringLiteral("storedSession");
        co_return stored;
    }
};

// Counts clean-ups, so a test can tell a plain end of the session from one that also clears the
// user's cached data.
class StoredCleanUp : public SessionFeatureCacheCleaner {
public:
    int runs = 0;
    QCoro::Task<> clearUserScopedCaches() override {
        ++runs;
        co_return;
    }
};

// One start of the app. Members are initialised in declaration order, so repo and cleanUp must
// stay above controller, which takes them. Call startWith() first and answer() once after it.
struct StoredStart {
    std::shared_ptr<StoredSessionRepository> repo = std::make_shared<StoredSessionRepository>();
    std::shared_ptr<StoredCleanUp> cleanUp = std::make_shared<StoredCleanUp>();
    AuthController controller{repo, nullptr, cleanUp, std::make_shared<PendingReelLink>(), std::make_shared<PendingChatLink>()};
    std::shared_ptr<test_support::TaskOutcome<void>> restore;

    // Starts the restore and holds its answer back.
    void startWith(ScriptedAuthRepository::RestoreAnswer answer) {
        // The gate and the answer are both in place before bootstrap() runs, so the restore cannot
        // finish until answer() opens the gate.
        repo->restoreGate.emplace();
        repo->restoreAnswers.push_back(std::move(answer));
        restore = test_support::startTask(controller.bootstrap());
    }
    void answer() {
        repo->restoreGate->complete(true);
        // A failed ASSERT here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(test_support::spinUntil([&] { return restore->done; }));
    }
};

TEST(StoredSessionStart, HomeShowsBeforeTheRestoreAnswers) {
    struct Case {
        const char* name;
        ScriptedAuthRepository::RestoreAnswer answer;
        AuthStatus after;
        const char* userAfter;  // null: no user
        int cleanUps;
    };
    const Case cases[] = {
        {"confirmed: the server's user replaces the stored one",
         [] { return std::optional<AuthSession>(AuthSession{ScriptedAuthRepository::user(QStringLiteral("u-server")), true}); },
         AuthStatus::authenticated, "u-server", 0},
        // The refused session ends like a forced sign-out: the home's data is cleaned up.
        {"refused", [] { return std::optional<AuthSession>(); }, AuthStatus::unauthenticated, nullptr, 1},
        {"out of reach: the retry page, nothing cleaned",
         []() -> std::optional<AuthSession> { throw RestoreTransientException(); }, AuthStatus::restoreFailed, nullptr, 0},
        {"failed otherwise", []() -> std::optional<AuthSession> { throw std::runtime_error("disk"); },
         AuthStatus::unauthenticated, nullptr, 1},
    };
    // A fresh StoredStart for each row keeps call lists and clean-up counts from adding up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredStart s;
        s.startWith(c.answer);
        // The restore is still held back, so this status can come only from the stored user;
        // isRestoring() tells it apart from a confirmed session.
        ASSERT_TRUE(test_support::spinUntil([&] { return s.controller.state().status == AuthStatus::authenticated; }));
        EXPECT_EQ(s.controller.state().user->userId, QStringLiteral("u-stored"));
        EXPECT_TRUE(s.controller.isRestoring());
        s.answer();
        EXPECT_EQ(s.controller.state().status, c.after);
        EXPECT_EQ(s.controller.state().user ? s.controller.state().user->userId : QString(),
                  c.userAfter ? QString::fromLatin1(c.userAfter) : QString());
        EXPECT_EQ(s.cleanUp->runs, c.cleanUps);
        EXPECT_FALSE(s.controller.isRestoring());
        EXPECT_EQ(s.repo->calls, (QStringList{"storedSession", "restoreSession"}));
    }
}

TEST(StoredSessionStart, SignOutDuringTheRestoreStands) {
    StoredStart s;
    // The held answer would sign a user in. It arrives after logout() has finished, so the
    // controller has to drop it and not overwrite the signed-out state.
    s.startWith([] { return std::optional<AuthSession>(AuthSession{ScriptedAuthRepository::user(), true}); });
    ASSERT_TRUE(test_support::spinUntil([&] { return s.controller.state().status == AuthStatus::authenticated; }));
    test_support::runTask(s.controller.logout());
    ASSERT_EQ(s.controller.state().status, AuthStatus::unauthenticated);
    s.answer();
    EXPECT_EQ(s.controller.state().status, AuthStatus::unauthenticated);
    EXPECT_FALSE(s.controller.state().user);
}

TEST(StoredSessionStart, NothingStoredWaitsForTheRestore) {
    StoredStart s;
    s.repo->stored.reset();
    s.startWith([] { return std::optional<AuthSession>(); });
    // There is no change of state to wait for, so one pass over the event loop gives the
    // controller its chance to move before the status is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.controller.state().status, AuthStatus::restoring);
    s.answer();
    EXPECT_EQ(s.controller.state().status, AuthStatus::unauthenticated);
    // The same refusal costs one clean-up when a stored user was showing; here no home was shown,
    // so there is none.
    EXPECT_EQ(s.cleanUp->runs, 0);
}

}  // namespace
