/*
 * Runs the task detail and task list controllers against two kinds of repository: the HTTP one
 * talking to a loopback backend, and an in-memory one that can be told to throw. A load reads the
 * task, its comments and its proofs into one state whose phase decides which actions are offered.
 * A write is accepted from the ready phase, moves the state to working, and on success calls the
 * change callback and reads the task again; adding an attachment does neither. The tests judge
 * this by the state, by the requests the backend logged and by the number of callbacks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/core/di/provider_container.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/agents/tasks/task_controllers.h"
#include "support/fake_backend.h"
#include "tasks_test_support.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

const QString kTaskBase = QStringLiteral("/api/v1/me/tasks/t%201");

// The status is pasted between quotes unescaped, so it must be a plain word.
QByteArray taskReply(const char* status) {
    return QByteArray(R"({"success":true,"data":{"id":"t 1","status":")") + status + R"(","taskType":"delivery"}})";
}

// A task id with a blank in it, served by the loopback backend.
class TaskControllerHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = httpTasksOver(*backend);
        // The routes carry the blank as it stands, while a request line cannot, so these replies
        // are reached only if the id is encoded on the way out.
        backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1"), FakeReply::json(200, taskReply("assigned")));
        // Comments fail by default while proofs succeed, so each test on this fixture starts with
        // one failed side read.
        backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1/comments"), FakeReply::json(500, "{}"));
        backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1/proofs"),
                    FakeReply::json(200, R"({"success":true,"data":[{"id":"p","proofType":"signature"}]})"));
    }
    // Returns after the first load has ended, so a test starts from its result. The callback
    // writes to the fixture's `changes`, so the fixture has to outlive a write still running.
    std::unique_ptr<TaskDetailController> make() {
        auto c = std::make_unique<TaskDetailController>(QStringLiteral("t 1"), repo, [this] { ++changes; });
        runTask(c->load());
        return c;
    }
    // A full load makes one such GET, so this counts loads; the comments and proofs paths are not
    // included.
    int detailReads() const { return backend->count("GET", QStringLiteral("/api/v1/me/tasks/t 1")); }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpTasksRepository> repo;
    int changes = 0;
};

// Answers from the in-memory sample, or throws what it is told to.
class FailingTasksRepository : public MockTasksRepository {
public:
    // Called inside the coroutine, so what it throws reaches whoever awaits the task. By default
    // it does nothing.
    std::function<void()> failList = [] {};
    int listReads = 0;
    QCoro::Task<MyTasksBundle> fetchMyTasks() override {
        // Counted before `failList` can throw, so failed reads are included.
        ++listReads;
        failList();
        auto read = MockTasksRepository::fetchMyTasks();
        co_return co_await std::move(read);
    }
    QCoro::Task<MobileTask> fetchTaskDetail(QString id) override {
        if (id == QStringLiteral("broken")) throw std::runtime_error("a bug");
        auto read = MockTasksRepository::fetchTaskDetail(id);
        co_return co_await std::move(read);
    }
};

}  // namespace

TEST(TaskDetailStateTest, ActionsFollowTheStatusOnlyWhenReady) {
    using A = TaskAction;
    struct Case {
        TaskStatus status;
        std::vector<A> actions;
    } cases[] = {
        {TaskStatus::offered, {A::claim}},        {TaskStatus::assigned, {A::accept, A::reject}}, {TaskStatus::accepted, {A::start, A::reject}},
        {TaskStatus::inProgress, {A::complete}}, {TaskStatus::done, {}},                       {TaskStatus::failed, {}},
        {TaskStatus::cancelled, {}},             {TaskStatus::unknown, {}},
    };
    for (const auto& c : cases) {
        TaskDetailState s;
        s.phase = TaskDetailPhase::ready;
        // The third value is the status. The others stay blank because the actions depend on
        // status and phase.
        s.task = MobileTask{QStringLiteral("t"), {}, c.status, {}, {}, {}, {}};
        EXPECT_EQ(s.availableActions(), c.actions) << int(c.status);
        // `copyWith` changes the phase and keeps the task, so an empty list here comes from the
        // phase and not from a lost task.
        for (TaskDetailPhase other : {TaskDetailPhase::working, TaskDetailPhase::loading, TaskDetailPhase::error})
            EXPECT_TRUE(s.copyWith(other).availableActions().empty());
    }
    // Ready without a task must give no actions instead of reading an empty optional.
    TaskDetailState none;
    none.phase = TaskDetailPhase::ready;
    EXPECT_TRUE(none.availableActions().empty());
}

TEST_F(TaskControllerHttpTest, FailedSideReadsKeepTheTaskAndSayWhich) {
    auto c = make();
    const TaskDetailState& s = c->state();
    ASSERT_EQ(s.phase, TaskDetailPhase::ready);
    EXPECT_EQ(s.task->status, TaskStatus::assigned);
    EXPECT_TRUE(s.comments.empty());
    EXPECT_EQ(s.commentsErrorKey, QStringLiteral("tasks_network_error"));
    ASSERT_EQ(s.proofs.size(), 1u);
    EXPECT_FALSE(s.proofsErrorKey);

    // Registering the same path again replaces its reply. Unlike a failed side read, a failed read
    // of the task itself ends in the error phase and drops the task shown before.
    backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1"), FakeReply::json(404, "{}"));
    runTask(c->refresh());
    EXPECT_EQ(c->state().phase, TaskDetailPhase::error);
    EXPECT_EQ(c->state().errorCode, QStringLiteral("tasks_not_found"));
    EXPECT_FALSE(c->state().task);
}

TEST_F(TaskControllerHttpTest, WritesRunFromReadyAndReloadAfterSuccess) {
    auto c = make();
    const int readsAtStart = detailReads();

    // A refused reject keeps the task; nothing is read again and the list is not told.
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/reject"), FakeReply::json(422, "{}"));
    EXPECT_FALSE(runTask(c->performAction(TaskAction::reject, QStringLiteral("far"))));
    EXPECT_EQ(c->state().phase, TaskDetailPhase::ready);
    EXPECT_EQ(c->state().actionErrorKey, QStringLiteral("tasks_invalid"));
    EXPECT_EQ(c->state().task->status, TaskStatus::assigned);
    EXPECT_EQ(detailReads(), readsAtStart);
    EXPECT_EQ(changes, 0);

    // The next write clears the error at once and refuses a second write while it runs.
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/accept"), FakeReply::json(200, "").after(150));
    // Set before the write starts, because a successful write reloads by itself and would
    // otherwise still read `assigned`.
    backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1"), FakeReply::json(200, taskReply("accepted")));
    // The task runs up to its first wait and then returns here, so the checks below see the
    // working phase without turning the event loop. The delayed reply keeps it open.
    auto accept = startTask(c->performAction(TaskAction::accept, std::nullopt));
    EXPECT_EQ(c->state().phase, TaskDetailPhase::working);
    EXPECT_FALSE(c->state().actionErrorKey);
    EXPECT_TRUE(c->state().availableActions().empty());
    // Both calls are refused while the first is waiting. The counts further down show that neither
    // sent a request.
    EXPECT_FALSE(runTask(c->performAction(TaskAction::accept, std::nullopt)));
    EXPECT_FALSE(runTask(c->addAttachment({})));
    ASSERT_TRUE(spinUntil([&] { return accept->done; }));
    EXPECT_TRUE(*accept->value);
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/me/tasks/t 1/accept")), 1);
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/me/tasks/t 1/attachments")), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(detailReads(), readsAtStart + 1);
    EXPECT_EQ(c->state().phase, TaskDetailPhase::ready);
    EXPECT_EQ(c->state().task->status, TaskStatus::accepted);
    EXPECT_EQ(c->state().availableActions(), (std::vector<TaskAction>{TaskAction::start, TaskAction::reject}));

    // A blank note sends nothing and changes nothing; a real one is sent trimmed and reloads.
    const auto sent = backend->log().size();
    EXPECT_FALSE(runTask(c->addComment(QStringLiteral("   "))));
    EXPECT_EQ(backend->log().size(), sent);
    EXPECT_EQ(c->state().phase, TaskDetailPhase::ready);
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/comments"), FakeReply::json(201, ""));
    EXPECT_TRUE(runTask(c->addComment(QStringLiteral("  on my way "))));
    EXPECT_EQ(backend->log().at(sent).body, QByteArray(R"({"body":"on my way"})"));
    EXPECT_EQ(changes, 2);
}

TEST_F(TaskControllerHttpTest, AttachmentsAreAppendedWithoutAReloadAndLastUntilALoadFails) {
    auto c = make();
    const int readsAtStart = detailReads();
    // The handler holds `n` by reference and numbers its replies, giving `att-1` and `att-2`.
    // Their order in the state shows that new items go to the end.
    int n = 0;
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/attachments"), [&n](const FakeRequest&) {
        return FakeReply::json(201, QByteArray(R"({"success":true,"data":{"id":"att-)") + QByteArray::number(++n) + R"("}})");
    });
    EXPECT_TRUE(runTask(c->addAttachment({QStringLiteral("k1"), {}, {}, {}, {}})));
    EXPECT_TRUE(runTask(c->addAttachment({QStringLiteral("k2"), {}, {}, {}, {}})));
    ASSERT_EQ(c->state().attachments.size(), 2u);
    EXPECT_EQ(c->state().attachments[0].id, QStringLiteral("att-1"));
    EXPECT_EQ(c->state().attachments[1].id, QStringLiteral("att-2"));
    EXPECT_EQ(c->state().phase, TaskDetailPhase::ready);
    EXPECT_EQ(detailReads(), readsAtStart);
    EXPECT_EQ(changes, 0);

    // A reply without an id is a failed write: nothing is appended.
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/attachments"), FakeReply::json(201, R"({"success":true,"data":{}})"));
    EXPECT_FALSE(runTask(c->addAttachment({})));
    EXPECT_EQ(c->state().actionErrorKey, QStringLiteral("malformed_response"));
    EXPECT_EQ(c->state().attachments.size(), 2u);

    // No read returns attachments, so the controller itself carries them over a reload that
    // succeeds.
    runTask(c->refresh());
    EXPECT_EQ(c->state().attachments.size(), 2u);
    EXPECT_FALSE(c->state().actionErrorKey);
    // The failed load replaces the state with an error that has no attachments. The good load
    // after it has nothing to bring them back from, so the list ends empty.
    backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1"), FakeReply::drop());
    runTask(c->refresh());
    EXPECT_EQ(c->state().errorCode, QStringLiteral("tasks_network_error"));
    backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1"), FakeReply::json(200, taskReply("assigned")));
    runTask(c->refresh());
    EXPECT_TRUE(c->state().attachments.empty());
}

TEST_F(TaskControllerHttpTest, AWriteThatOutlivesItsScreenStillRefreshesTheList) {
    auto c = make();
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/claim"), FakeReply::json(200, "").after(100));
    const int reads = detailReads();
    auto claim = startTask(c->performAction(TaskAction::claim, std::nullopt));
    // Destroys the controller while its write waits for the delayed reply. The coroutine has to
    // finish without touching the controller, yet still call the change callback, since the list
    // is stale either way.
    c.reset();
    ASSERT_TRUE(spinUntil([&] { return claim->done; }));
    // Checked before `value` is read, which holds nothing if the task ended in an exception.
    EXPECT_FALSE(claim->error);
    EXPECT_TRUE(*claim->value);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(detailReads(), reads);  // nobody left to show a reload
}

TEST(TaskControllersProviderTest, ADetailWriteReloadsAWatchedListAndEveryFailureEndsInAState) {
    auto repo = std::make_shared<FailingTasksRepository>();
    // The cast to the base pointer gives the override the provider's own type; `repo` keeps the
    // derived one for its counter and its hook.
    di::ProviderContainer c({tasksRepositoryProvider.overrideWithValue(std::shared_ptr<TasksRepository>(repo))});
    std::vector<TasksListPhase> seen;
    // Held to the end of the test so that the list stays watched while the detail controller
    // writes.
    auto list = c.listen<TasksListState>(tasksListControllerProvider, [&seen](const TasksListState*, const TasksListState& s) { seen.push_back(s.phase); },
                                         /*fireImmediately=*/true);
    ASSERT_TRUE(spinUntil([&] { return c.read(tasksListControllerProvider).phase == TasksListPhase::ready; }));
    EXPECT_EQ(repo->listReads, 1);

    auto detail = c.listen<TaskDetailState, QString>(taskDetailControllerProvider(MockTasksRepository::kClaimableId), [](const TaskDetailState*, const TaskDetailState&) {});
    auto controller = c.read(taskDetailControllerProvider.notifier(MockTasksRepository::kClaimableId));
    ASSERT_TRUE(spinUntil([&] { return controller->state().phase == TaskDetailPhase::ready; }));
    EXPECT_TRUE(runTask(controller->performAction(TaskAction::claim, std::nullopt)));
    EXPECT_EQ(controller->state().task->status, TaskStatus::assigned);
    // The counter rises when the second read starts, not when it ends, so the phase is tested
    // along with it.
    ASSERT_TRUE(spinUntil([&] { return repo->listReads == 2 && c.read(tasksListControllerProvider).phase == TasksListPhase::ready; }));
    // The claimed task still stands in the claimable list with its new status, which shows that
    // the bundle was read after the claim.
    EXPECT_EQ(c.read(tasksListControllerProvider).bundle.claimable.front().status, TaskStatus::assigned);

    // A failure of another kind still ends loading, with the generic code.
    repo->failList = [] { throw std::logic_error("a bug"); };
    // Returns normally although the repository throws: the controller turns the exception into an
    // error state.
    runTask(c.read(tasksListControllerProvider.notifier)->refresh());
    EXPECT_EQ(c.read(tasksListControllerProvider).phase, TasksListPhase::error);
    EXPECT_EQ(c.read(tasksListControllerProvider).errorCode, QString::fromLatin1(tasks::kGenericErrorCode));
    // The id picks the throwing branch of `fetchTaskDetail`. A load does not need the change
    // callback, so it may be null.
    auto broken = std::make_shared<TaskDetailController>(QStringLiteral("broken"), repo, nullptr);
    runTask(broken->load());
    EXPECT_EQ(broken->state().phase, TaskDetailPhase::error);
    EXPECT_EQ(broken->state().errorCode, QString::fromLatin1(tasks::kGenericErrorCode));
}
