/*
 * Checks how the workspace controller keeps its list, the active type and the stored type in step,
 * using scripted fakes behind a provider container. A test scripts the store and the repository's
 * replies first and then calls start(), because the controller begins its first fetch when its
 * state is read. Held fetches wait behind gates, which lets a test place a switch or a change of
 * user between request and reply. The last test leaves the container aside and runs the HTTP
 * repository against a fake backend.
 */
#include <gtest/gtest.h>

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/features/workspaces/workspaces_module.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/features/workspaces/workspaces_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Wrapped as an exception_ptr because a scripted reply carries its failure as data beside the
// list; a null pointer in that place means the fetch succeeds.
std::exception_ptr wsHttpFailure(int status) {
    HttpResponse r;
    r.status = status;
    return std::make_exception_ptr(HttpFailure(HttpFailure::Kind::BadResponse, {}, r, {}));
}

// The fakes in f are declared before the container c, so c is destroyed first and goes before the
// fakes it was built on.
class WorkspaceControllerTest : public ::testing::Test {
protected:
    WorkspacesFixture f;
    std::unique_ptr<di::ProviderContainer> c;
    // Looked up on each call, so after a change of user this gives the new controller; a reference
    // from before such a change must not be kept.
    WorkspaceController& controller() { return *c->read(workspaceControllerProvider.notifier); }
    const WorkspaceState& state() { return c->read(workspaceControllerProvider); }
    void start() {
        // A reply that is not held has been applied by the time start() returns, which is why
        // several tests check the state right after it without spinning.
        c = std::make_unique<di::ProviderContainer>(f.overrides());
        (void)state();
    }
};

TEST_F(WorkspaceControllerTest, StartUpShowsTheStoredTypeOnlyAfterAFetchHoldsIt) {
    f.store->value = QStringLiteral("MERCHANT");
    f.repo->hold = true;
    f.repo->replies.push_back({{wsSample("MERCHANT"), wsSample("CORVEL_CASH")}, nullptr});
    start();
    // The stored type is in the state at once, but no workspace counts as active until a fetched
    // list contains that type.
    EXPECT_FALSE(c->read(activeWorkspaceProvider).has_value()) << "no list yet";
    EXPECT_EQ(state().activeDomainType, std::optional<QString>(QStringLiteral("MERCHANT")));
    f.repo->gates.at(0)->open();
    ASSERT_TRUE(spinUntil([&] { return c->read(activeWorkspaceProvider).has_value(); }));
    EXPECT_EQ(c->read(activeWorkspaceProvider)->domainType, QStringLiteral("MERCHANT"));
    EXPECT_TRUE(f.store->writes.empty()) << "a kept type writes nothing";
}

TEST_F(WorkspaceControllerTest, RefreshKeepsDropsAndDeletesByTheRules) {
    struct Case {
        const char* name;
        ScriptedWorkspaceRepository::Reply reply;
        bool activeAfter;
        std::size_t listAfter;
        bool deleted;
    };
    // A successful reply replaces the list and decides about the type: MERCHANT against a list of
    // COMPANY alone leaves one workspace, none active and the entry deleted. A failed fetch,
    // whatever its kind here, leaves the start-up list of two and the type as they were.
    const Case cases[] = {
        {"kept", {{wsSample("MERCHANT")}, nullptr}, true, 1, false},
        {"dropped: no longer held", {{wsSample("COMPANY")}, nullptr}, false, 1, true},
        {"empty list", {{}, nullptr}, false, 0, true},
        {"500 keeps everything", {{}, wsHttpFailure(500)}, true, 2, false},
        {"lost connection keeps everything",
         {{}, std::make_exception_ptr(HttpFailure(HttpFailure::Kind::ConnectionError, {}, std::nullopt, {}))}, true, 2, false},
        {"mistyped field keeps everything", {{}, std::make_exception_ptr(WorkspaceFormatError(QStringLiteral("titleEn")))}, true, 2, false},
    };
    for (const Case& k : cases) {
        // The fakes can be replaced here because the round before has reset the container that
        // used them.
        f = WorkspacesFixture{};
        f.store->value = QStringLiteral("MERCHANT");
        f.repo->replies.push_back({{wsSample("MERCHANT"), wsSample("CORVEL_CASH")}, nullptr});
        // start() uses up the reply before this one, so this one answers refresh().
        f.repo->replies.push_back(k.reply);
        start();
        ASSERT_TRUE(c->read(activeWorkspaceProvider).has_value()) << k.name;
        runTask(controller().refresh());
        EXPECT_EQ(c->read(activeWorkspaceProvider).has_value(), k.activeAfter) << k.name;
        EXPECT_EQ(state().workspaces.size(), k.listAfter) << k.name;
        // A deletion is recorded in writes as an entry without a value, so the last write tells a
        // delete from a stored type.
        EXPECT_EQ(!f.store->writes.empty() && !f.store->writes.back().has_value(), k.deleted) << k.name;
        c.reset();
    }
}

TEST_F(WorkspaceControllerTest, StoredTypeNotHeldIsDroppedAndDeletedAtStartUp) {
    f.store->value = QStringLiteral("COMPANY");
    f.repo->replies.push_back({{wsSample("MERCHANT")}, nullptr});
    start();
    // The start-up fetch applies the same rule as a refresh: COMPANY is not in the list, so it
    // leaves both state and store.
    EXPECT_FALSE(c->read(activeWorkspaceProvider).has_value());
    EXPECT_FALSE(f.store->value.has_value());
}

TEST_F(WorkspaceControllerTest, SwitchToChangesStateAtOnceAndStoresIt) {
    f.repo->replies.push_back({{wsSample("MERCHANT"), wsSample("CORVEL_CASH")}, nullptr});
    start();
    f.store->writes.clear();
    // A type the list lacks is ignored as a whole: the state stays as it is and nothing is
    // written.
    runTask(controller().switchTo(QStringLiteral("NOT_HELD")));
    EXPECT_FALSE(state().activeDomainType.has_value());
    EXPECT_TRUE(f.store->writes.empty());
    runTask(controller().switchTo(QStringLiteral("CORVEL_CASH")));
    EXPECT_EQ(c->read(activeWorkspaceProvider)->domainType, QStringLiteral("CORVEL_CASH"));
    EXPECT_EQ(f.store->value, std::optional<QString>(QStringLiteral("CORVEL_CASH")));
    // No type is a valid choice although no list entry matches it, and it deletes the stored
    // entry.
    runTask(controller().switchTo(std::nullopt));
    EXPECT_FALSE(c->read(activeWorkspaceProvider).has_value());
    EXPECT_FALSE(f.store->value.has_value());
}

TEST_F(WorkspaceControllerTest, ASwitchDuringAFetchIsWhatTheFetchKeepsOrDrops) {
    f.repo->replies.push_back({{wsSample("MERCHANT"), wsSample("CORVEL_CASH")}, nullptr});
    start();
    // Set after start(), so the start-up fetch goes straight through and the first gate belongs to
    // the refresh.
    f.repo->hold = true;
    f.repo->replies.push_back({{wsSample("MERCHANT")}, nullptr});
    auto refresh = test_support::startTask(controller().refresh());
    runTask(controller().switchTo(QStringLiteral("CORVEL_CASH")));
    EXPECT_EQ(c->read(activeWorkspaceProvider)->domainType, QStringLiteral("CORVEL_CASH"));
    // The reply is judged against the type active when it arrives, not when the fetch began: there
    // was none then, CORVEL_CASH was chosen meanwhile, and the list holds MERCHANT alone.
    f.repo->gates.at(0)->open();
    ASSERT_TRUE(spinUntil([&] { return refresh->done; }));
    EXPECT_FALSE(c->read(activeWorkspaceProvider).has_value()) << "the list no longer holds the type chosen meanwhile";
    EXPECT_FALSE(f.store->value.has_value());
}

TEST_F(WorkspaceControllerTest, ALateReplyAfterAUserChangeNeverReachesTheNewController) {
    f.store->value = QStringLiteral("MERCHANT");
    f.repo->hold = true;
    f.repo->replies.push_back({{}, nullptr});  // would drop the type and delete the entry
    f.repo->replies.push_back({{wsSample("MERCHANT")}, nullptr});
    start();
    // Holding the first controller while the second is read keeps its address in use, so the
    // comparison below cannot meet a reused one.
    auto first = c->read(workspaceControllerProvider.notifier);
    f.user->follow(QStringLiteral("u-2"));
    (void)state();
    auto second = c->read(workspaceControllerProvider.notifier);
    EXPECT_NE(first.get(), second.get());
    // Gives up the test's own hold, which would otherwise keep the old controller alive until its
    // reply comes.
    first.reset();
    ASSERT_EQ(f.repo->gates.size(), 2u);
    // The new controller's reply goes first, so MERCHANT is active before the old, empty reply
    // arrives and a wrongly applied one would show as a lost type and a write.
    f.repo->gates.at(1)->open();
    ASSERT_TRUE(spinUntil([&] { return c->read(activeWorkspaceProvider).has_value(); }));
    f.repo->gates.at(0)->open();
    // Lets the late reply be delivered; without this the checks below could pass merely because it
    // had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->read(activeWorkspaceProvider).has_value());
    EXPECT_EQ(f.store->value, std::optional<QString>(QStringLiteral("MERCHANT")));
    EXPECT_TRUE(f.store->writes.empty());
}

TEST_F(WorkspaceControllerTest, ResumeRefreshesOnlyForASignedInUser) {
    f.repo->replies.push_back({{wsSample("MERCHANT")}, nullptr});
    start();
    EXPECT_EQ(f.repo->calls, 1);
    f.lifecycle->publish(platform::AppLifecycleState::hidden);
    f.lifecycle->publish(platform::AppLifecycleState::resumed);
    EXPECT_EQ(f.repo->calls, 2);
    // The next read builds a controller for the changed user, and its own start-up fetch is the
    // third call; the resume after it adds none.
    f.user->follow(std::nullopt);
    (void)state();
    EXPECT_EQ(f.repo->calls, 3) << "the signed-out controller still loads once";
    f.lifecycle->publish(platform::AppLifecycleState::hidden);
    f.lifecycle->publish(platform::AppLifecycleState::resumed);
    EXPECT_EQ(f.repo->calls, 3);
}

TEST_F(WorkspaceControllerTest, SignOutForgetsTheActiveWorkspace) {
    f.store->value = QStringLiteral("MERCHANT");
    f.repo->replies.push_back({{wsSample("MERCHANT")}, nullptr});
    start();
    std::vector<SignOutStep> steps;
    workspacesModule().addSignOutSteps(steps);
    ASSERT_EQ(steps.size(), 1u);
    runTask(steps[0].run(*c));
    EXPECT_FALSE(f.store->value.has_value()) << "the next account does not start in this one's workspace";
}

TEST(HttpWorkspaceRepository, NotFoundIsNoWorkspacesAndOtherFailuresPassOn) {
    auto backend = test_support::startFakeBackend();
    auto client = sharedClientFor(backend->baseUrl());
    HttpWorkspaceRepository repo(client);
    // Replies are queued one at a time, just before the fetch they answer. A 404 is read as an
    // empty list, while a 500 reaches the caller as HttpFailure.
    backend->queue("GET", "/api/v1/user-domains/workspaces", FakeReply::json(404, "{}"));
    EXPECT_TRUE(runTask(repo.fetchMine()).empty());
    backend->queue("GET", "/api/v1/user-domains/workspaces", FakeReply::json(500, "{}"));
    EXPECT_THROW(runTask(repo.fetchMine()), HttpFailure);
    backend->queue("GET", "/api/v1/user-domains/workspaces",
                   FakeReply::json(200, R"({"data":{"workspaces":[{"domainType":"MERCHANT","titleAr":"م","titleEn":"M"}]}})"));
    const auto list = runTask(repo.fetchMine());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].domainType, QStringLiteral("MERCHANT"));
}

}  // namespace

