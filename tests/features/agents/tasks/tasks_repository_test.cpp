/*
 * Checks the three repositories behind the tasks feature: the one that speaks HTTP, the in-memory
 * mock and the one that refuses. The HTTP tests script a loopback backend with replies and then
 * read its request log, so they cover both what was sent and how the answer was understood.
 * Failures are compared by the code a TasksException carries, with "(none)" standing for success.
 * The last test shows which repository each environment gets from the provider container.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/agents/tasks/tasks_repository.h"
#include "support/fake_backend.h"
#include "tasks_test_support.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Runs the task to its end and reduces the outcome to one string that can be compared, dropping
// any value it returned. Only TasksException is caught, so an exception of another type leaves
// this function instead of passing for a code.
template <class T>
QString tasksCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const TasksException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// The two groups hold different statuses, so a reader that swapped them would show "assigned"
// where the test expects offered.
const QByteArray kTasksListOk = R"({"success":true,"data":{"assigned":[{"id":"t1","status":"assigned"}],"claimable":[{"id":"t2","status":"offered"}]}})";
const QByteArray kTaskOk = R"({"success":true,"data":{"id":"t1","status":"in_progress","taskType":"delivery"}})";
// Serves as the reply for comments and for proofs. The entry names no proof type, which is why
// reading it as a proof gives ProofType::other.
const QByteArray kTaskListOk = R"({"success":true,"data":[{"id":"c1","body":"hello"}]})";
const QByteArray kAttachmentOk = R"({"success":true,"data":{"id":"att-1","storageKey":"k"}})";

class TasksHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend comes first because the repository is built with its base URL.
        backend = test_support::startFakeBackend();
        repo = httpTasksOver(*backend);
    }
    // One call of each operation, by name; the code it failed with, or "(none)".
    QString codeOfEach(const char* op) {
        const QString id = QStringLiteral("t1");
        const std::string name(op);
        if (name == "list") return tasksCodeOf(repo->fetchMyTasks());
        if (name == "detail") return tasksCodeOf(repo->fetchTaskDetail(id));
        if (name == "comments") return tasksCodeOf(repo->fetchTaskComments(id));
        if (name == "proofs") return tasksCodeOf(repo->fetchTaskProofs(id));
        if (name == "action") return tasksCodeOf(repo->performAction(id, TaskAction::claim, std::nullopt));
        if (name == "comment") return tasksCodeOf(repo->addComment(id, QStringLiteral("x")));
        if (name == "proof") return tasksCodeOf(repo->addProof(id, {}));
        // Reached by "attachment", but also by any misspelt name, so a new operation needs its own
        // line above as well as an entry in kTaskOperations.
        return tasksCodeOf(repo->addAttachment(id, {}));
    }
    // Declared before `repo` and therefore destroyed after it: the fixture lets go of the client
    // while the backend still exists.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpTasksRepository> repo;
};

// "list" is the only one of these that takes no task id, which is why the status table below gives
// it a column of its own.
const char* const kTaskOperations[] = {"list", "detail", "comments", "proofs", "action", "comment", "proof", "attachment"};

}  // namespace

// After a call the newest log entry is taken to be that call's request. This holds because runTask
// returns only when the call is over and the calls run one after another.
TEST_F(TasksHttpTest, RequestsGoToTheTaskPathWithTheirBodies) {
    backend->on("GET", "/api/v1/me/tasks", FakeReply::json(200, kTasksListOk));
    const MyTasksBundle b = runTask(repo->fetchMyTasks());
    ASSERT_EQ(b.assigned.size(), 1u);
    EXPECT_EQ(b.claimable.front().status, TaskStatus::offered);

    // The id must stay a single path segment: "/" becomes %2F, the space %20 and "?" %3F.
    // Unescaped, the slash would start another segment and the question mark a query.
    const QString odd = QStringLiteral("a/b c?");
    const QByteArray oddPath = "/api/v1/me/tasks/a%2Fb%20c%3F";
    // GET requests get a readable envelope. The POSTs to comments and proofs get text that is no
    // JSON, and the actions get an empty 204, so a write that tried to parse its reply would fail
    // here.
    backend->fallback([](const FakeRequest& r) {
        if (r.path.endsWith(QStringLiteral("/comments")) || r.path.endsWith(QStringLiteral("/proofs")))
            return FakeReply::json(200, r.method == "GET" ? kTaskListOk : QByteArray("not json at all"));
        if (r.path.endsWith(QStringLiteral("/attachments"))) return FakeReply::json(201, kAttachmentOk);
        return FakeReply::json(r.method == "GET" ? 200 : 204, r.method == "GET" ? kTaskOk : QByteArray());
    });
    EXPECT_EQ(runTask(repo->fetchTaskDetail(odd)).status, TaskStatus::inProgress);
    EXPECT_EQ(backend->log().last().target, oddPath);
    EXPECT_EQ(runTask(repo->fetchTaskComments(odd)).front().body, QStringLiteral("hello"));
    EXPECT_EQ(backend->log().last().target, oddPath + "/comments");
    EXPECT_EQ(runTask(repo->fetchTaskProofs(odd)).front().proofType, ProofType::other);
    EXPECT_EQ(backend->log().last().target, oddPath + "/proofs");

    // `tail` is the expected path ending and `body` the exact bytes. Of these rows only reject
    // sends a reason: the one passed to start is dropped, and a reject without one still sends the
    // key with an empty string.
    struct Write {
        TaskAction action;
        std::optional<QString> reason;
        const char* tail;
        QByteArray body;
    } writes[] = {
        {TaskAction::claim, std::nullopt, "/claim", ""},
        {TaskAction::accept, std::nullopt, "/accept", ""},
        {TaskAction::start, QStringLiteral("ignored"), "/start", ""},
        {TaskAction::complete, std::nullopt, "/complete", ""},
        {TaskAction::reject, QStringLiteral("too far"), "/reject", R"({"reason":"too far"})"},
        {TaskAction::reject, std::nullopt, "/reject", R"({"reason":""})"},
    };
    for (const auto& w : writes) {
        runTask(repo->performAction(odd, w.action, w.reason));
        EXPECT_EQ(backend->log().last().method, QByteArray("POST"));
        EXPECT_EQ(backend->log().last().target, oddPath + w.tail);
        // Qt treats an empty and a null QByteArray as equal, so "" matches a request without a
        // body either way.
        EXPECT_EQ(backend->log().last().body, w.body) << w.tail;
    }
    // The replies of these writes are never read: a body that is no JSON is still done.
    runTask(repo->addComment(odd, QStringLiteral("on my way")));
    EXPECT_EQ(backend->log().last().target, oddPath + "/comments");
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"body":"on my way"})"));
    // The two empty strings leave no key behind; only the note goes into `data`.
    runTask(repo->addProof(odd, {ProofType::deliveryCode, QString(), QString(), QStringLiteral("1234")}));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"proofType":"delivery_code","data":{"note":"1234"}})"));
    // Unlike the two writes above, this one does read its reply, since the returned id comes from
    // there. In the request, contentHash is sent even when empty, while the other empty strings
    // and the size of -1 are left out.
    const TaskAttachment stored = runTask(repo->addAttachment(odd, {QStringLiteral("k"), QString(), QString(), -1, QString()}));
    EXPECT_EQ(stored.id, QStringLiteral("att-1"));
    EXPECT_EQ(backend->log().last().target, oddPath + "/attachments");
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"storageKey":"k","contentHash":""})"));

    // Ids that would name another route never leave the client.
    const auto sent = backend->log().size();
    // In a URL "." and ".." are dot segments that get resolved away, so ".." would climb out of
    // the tasks path, and an empty id would leave only the path of the list.
    for (const char* id : {"", ".", ".."}) EXPECT_EQ(tasksCodeOf(repo->fetchTaskDetail(QString::fromLatin1(id))), QStringLiteral("tasks_network_error"));
    EXPECT_EQ(backend->log().size(), sent);
}

// The two columns differ only at 404: the list answers tasks_not_authorized, while calls on one
// task answer tasks_not_found.
TEST_F(TasksHttpTest, CodesFollowTheStatusAndTheTasksNotFoundFlag) {
    struct Case {
        int status;
        const char* list;
        const char* perTask;
    } cases[] = {
        {400, "tasks_temporary_error", "tasks_temporary_error"}, {401, "session_required", "session_required"},
        {403, "tasks_not_authorized", "tasks_not_authorized"},   {404, "tasks_not_authorized", "tasks_not_found"},
        {409, "tasks_temporary_error", "tasks_temporary_error"}, {422, "tasks_invalid", "tasks_invalid"},
        {429, "tasks_temporary_error", "tasks_temporary_error"}, {500, "tasks_network_error", "tasks_network_error"},
        {503, "tasks_network_error", "tasks_network_error"},
    };
    for (const auto& c : cases) {
        // The body's own code is never used.
        const FakeReply reply = FakeReply::json(c.status, R"({"success":false,"error":{"code":"tasks_invalid"}})");
        // `reply` is captured by value because the backend still holds the handler when this turn
        // of the loop ends.
        backend->fallback([reply](const FakeRequest&) { return reply; });
        for (const char* op : kTaskOperations)
            EXPECT_EQ(codeOfEach(op), QString::fromLatin1(std::string(op) == "list" ? c.list : c.perTask)) << c.status << " " << op;
    }
    // A dropped connection has no status to map and ends in the same code as 500 and 503.
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    for (const char* op : kTaskOperations) EXPECT_EQ(codeOfEach(op), QStringLiteral("tasks_network_error")) << op;
    // The first line is no valid HTTP status line, and that too counts as a network error, not as
    // a malformed response.
    backend->fallback([](const FakeRequest&) { return FakeReply::garbage("HTTP/9 nonsense\r\n\r\n"); });
    EXPECT_EQ(codeOfEach("detail"), QStringLiteral("tasks_network_error"));
}

// The status is 200 throughout, so the body alone decides. `success` has to be the boolean true:
// the text "true" and the number 1 are refused just like false.
TEST_F(TasksHttpTest, ReadsOutsideTheEnvelopeAreMalformed) {
    // list and detail want an object in `data`, comments and proofs an array; attachment an object with an id.
    struct Case {
        QByteArray body;
        // True means the read must fail. The fourth and fifth rows mirror each other: `data` as []
        // fails the object reads and passes the list reads, and {"id":"t1"} does the reverse.
        bool objectReadsRefuse;
        bool listReadsRefuse;
    } cases[] = {
        {R"({"success":false,"data":{"id":"t1"}})", true, true},
        {R"({"success":"true","data":{"id":"t1"}})", true, true},
        {R"({"success":1,"data":[]})", true, true},
        {R"({"success":true,"data":[]})", true, false},
        {R"({"success":true,"data":{"id":"t1"}})", false, true},
        {R"({"success":true})", true, true},
        {"[]", true, true},
    };
    for (const auto& c : cases) {
        const QByteArray body = c.body;
        backend->fallback([body](const FakeRequest&) { return FakeReply::json(200, body); });
        const QString object = c.objectReadsRefuse ? QStringLiteral("malformed_response") : QStringLiteral("(none)");
        const QString list = c.listReadsRefuse ? QStringLiteral("malformed_response") : QStringLiteral("(none)");
        // The task list counts as an object read because its `data` holds the two groups. It
        // passes on {"id":"t1"}, so missing groups are no error.
        EXPECT_EQ(codeOfEach("list"), object) << body.constData();
        EXPECT_EQ(codeOfEach("detail"), object) << body.constData();
        EXPECT_EQ(codeOfEach("attachment"), object) << body.constData();
        EXPECT_EQ(codeOfEach("comments"), list) << body.constData();
        EXPECT_EQ(codeOfEach("proofs"), list) << body.constData();
        // Writes that return nothing never read the reply.
        EXPECT_EQ(codeOfEach("action"), QStringLiteral("(none)")) << body.constData();
    }
    // An id made of blanks counts as no id, even though the envelope and the type of `data` are
    // right.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{"id":"  ","status":"done"}})"); });
    EXPECT_EQ(codeOfEach("detail"), QStringLiteral("malformed_response"));
    EXPECT_EQ(codeOfEach("attachment"), QStringLiteral("malformed_response"));
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "ok"); });
    EXPECT_EQ(codeOfEach("list"), QStringLiteral("malformed_response"));
    EXPECT_EQ(codeOfEach("comment"), QStringLiteral("(none)"));
}

// One mock is used from start to end, so the order matters: later reads return what earlier steps
// wrote.
TEST(TasksMockTest, KeepsStatusesNotesAndEvidenceForTheRun) {
    // The locale is shared by the whole process, so it is kept here and put back after the last
    // mock call.
    const QString before = RuntimeLocalizations::localeCode();
    // Made under "en" and read under "ar": samples looked up at each read would no longer give the
    // English texts expected below.
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockTasksRepository mock;
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const QString assigned = MockTasksRepository::kAssignedId;
    const QString claimable = MockTasksRepository::kClaimableId;
    // The samples keep the language they were made in.
    EXPECT_EQ(runTask(mock.fetchTaskComments(assigned)).front().body, QStringLiteral("The customer was contacted."));
    const auto proofs = runTask(mock.fetchTaskProofs(assigned));
    ASSERT_EQ(proofs.size(), 1u);
    EXPECT_EQ(proofs[0].proofType, ProofType::visitPhoto);
    EXPECT_EQ(proofs[0].storageKey, QStringLiteral("mock/visit-1.jpg"));
    EXPECT_EQ(proofs[0].note, QStringLiteral("Photo on arrival"));
    EXPECT_TRUE(runTask(mock.fetchTaskComments(claimable)).empty());

    MobileTask offered = runTask(mock.fetchTaskDetail(claimable));
    EXPECT_EQ(offered.status, TaskStatus::offered);
    EXPECT_EQ(offered.taskType, QStringLiteral("field_visit"));
    EXPECT_EQ(offered.priority, QStringLiteral("medium"));
    // An id the mock doesn't know gives a task of unknown status, not an exception.
    EXPECT_EQ(runTask(mock.fetchTaskDetail(QStringLiteral("other"))).status, TaskStatus::unknown);

    // Actions set the status without looking at the current one; a claimed task stays claimable.
    runTask(mock.performAction(claimable, TaskAction::claim, std::nullopt));
    runTask(mock.performAction(claimable, TaskAction::accept, std::nullopt));
    MyTasksBundle b = runTask(mock.fetchMyTasks());
    ASSERT_EQ(b.claimable.size(), 1u);
    EXPECT_EQ(b.claimable[0].status, TaskStatus::accepted);
    runTask(mock.performAction(assigned, TaskAction::complete, std::nullopt));
    // Reject maps to cancelled, and the complete just before it does not stand in the way.
    runTask(mock.performAction(assigned, TaskAction::reject, QStringLiteral("why")));
    EXPECT_EQ(runTask(mock.fetchMyTasks()).assigned[0].status, TaskStatus::cancelled);

    // The text is stored untrimmed, so the blanks on both sides must come back.
    runTask(mock.addComment(claimable, QStringLiteral(" as typed ")));
    EXPECT_EQ(runTask(mock.fetchTaskComments(claimable)).back().body, QStringLiteral(" as typed "));
    runTask(mock.addProof(claimable, {ProofType::signature, QStringLiteral("s"), QString(), QString()}));
    EXPECT_EQ(runTask(mock.fetchTaskProofs(claimable)).back().proofType, ProofType::signature);
    const TaskAttachment a = runTask(mock.addAttachment(claimable, {QStringLiteral("k"), QStringLiteral("h"), QString(), 10, QString()}));
    EXPECT_TRUE(a.id.startsWith(QLatin1Char('a')));
    // The bound lies in September 2020. A clock read in milliseconds would give a number about a
    // thousand times smaller and fail.
    EXPECT_GT(a.id.mid(1).toLongLong(), 1'600'000'000'000'000LL);  // microseconds since the epoch
    EXPECT_EQ(a.sizeBytes, 10);
    RuntimeLocalizations::use(before);

    // The refusal is thrown as a TasksException with the same code that a 403 gives over HTTP.
    UnavailableTasksRepository off;
    EXPECT_EQ(tasksCodeOf(off.fetchMyTasks()), QStringLiteral("tasks_not_authorized"));
    EXPECT_EQ(tasksCodeOf(off.performAction(assigned, TaskAction::claim, std::nullopt)), QStringLiteral("tasks_not_authorized"));
    EXPECT_EQ(tasksCodeOf(off.addAttachment(assigned, {})), QStringLiteral("tasks_not_authorized"));
}

TEST(TasksProvidersTest, EachEnvironmentGetsItsRepository) {
    for (AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        // Overriding the config is enough to switch repositories. Each turn has its own container,
        // because a container keeps the repository it has once handed out.
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), env, false, false, false))});
        const std::shared_ptr<TasksRepository> repo = c.read(tasksRepositoryProvider);
        // The cast gives null for any other type, so these three lines also prove that the two
        // wrong repositories are absent.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<MockTasksRepository>(repo)), env == AppEnv::dev);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<HttpTasksRepository>(repo)), env == AppEnv::staging);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<UnavailableTasksRepository>(repo)), env == AppEnv::prod);
        // The same repository for the rest of the run.
        EXPECT_EQ(c.read(tasksRepositoryProvider), repo);
    }
}
