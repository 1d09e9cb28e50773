/*
 * Checks the three forms of the field agent repository: HTTP, mock and refusing. The HTTP tests
 * run real requests against a local fake backend, set its reply first, then compare the records or
 * error codes that come back and the requests it logged. Failures are compared through
 * fieldCodeOf, so what matters is the code a caller sees, not the transport detail. The last test
 * checks which form the provider picks for each environment.
 */
#include <gtest/gtest.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/agents/field/field_agent_repository.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Runs the task to its end and gives the code it failed with, or "(none)" when it succeeded. Any
// other exception type passes through and fails the test, so a leaked transport error is not
// mistaken for a code.
template <class T>
QString fieldCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const FreeLineFieldAgentException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// Serves both the detail and the acknowledgement tests, as both calls read a task from the same
// reply shape.
const QByteArray kFieldTaskOk = R"({"success":true,"data":{"task":{"reservation_id":"r1","status":"awaiting_customer","delivery_state":{"field_agent_acknowledged":true}}}})";

// Gives each test its own backend and a repository pointed at it, so replies and the request log
// never carry over between tests.
class FieldAgentHttpTest : public ::testing::Test {
protected:
    // The backend has to start first because its base URL goes into the client options. The short
    // receive timeout lets the test with a hanging reply finish quickly.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        o.receiveTimeoutMs = 300;
        repo = std::make_shared<HttpFreeLineFieldAgentRepository>(buildPlainClient(o));
    }
    // Sets one reply for whatever is requested next; calling it again changes the reply for later
    // requests. The lambda holds the reply by value because it runs after this method has
    // returned.
    void replyAlways(const QByteArray& body, int status = 200) {
        const FakeReply reply = FakeReply::json(status, body);
        backend->fallback([reply](const FakeRequest&) { return reply; });
    }
    // Declared before repo, so it is destroyed after it and the server outlives the client that
    // talks to it.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpFreeLineFieldAgentRepository> repo;
};

}  // namespace

TEST_F(FieldAgentHttpTest, ListReadsTasksOrItemsAndDropsUnreadableEntries) {
    // Five entries, three readable: "a" and "c" by reservation_id, "b" by the fallback id. The
    // bare text and the entry with an empty and a numeric id are dropped without failing the list,
    // and the order is kept.
    const char* entries = R"([{"reservation_id":"a"},"x",{"id":"b"},{"reservation_id":"","id":3},{"reservation_id":"c"}])";
    // The list may sit under "tasks" or "items"; a null "tasks" counts as missing, so "items" is
    // read in the third body.
    for (const QByteArray& body : {QByteArray(R"({"success":true,"data":{"tasks":)") + entries + "}}",
                                   QByteArray(R"({"success":true,"data":{"items":)") + entries + "}}",
                                   QByteArray(R"({"success":true,"data":{"tasks":null,"items":)") + entries + "}}"}) {
        replyAlways(body);
        const std::vector<FreeLineFieldAgentTask> tasks = runTask(repo->fetchFreeLineFieldAgentTasks());
        ASSERT_EQ(tasks.size(), 3u) << body.constData();
        EXPECT_EQ(tasks[0].reservationId, QStringLiteral("a"));
        EXPECT_EQ(tasks[1].reservationId, QStringLiteral("b"));
        EXPECT_EQ(tasks[2].reservationId, QStringLiteral("c"));
    }
    EXPECT_EQ(backend->log().last().method, QByteArray("GET"));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/field-agents/free-line/tasks"));
}

TEST_F(FieldAgentHttpTest, RepliesOutsideTheEnvelopeAreRefused) {
    // The envelope is strict: success must be the JSON value true and data must be an object. The
    // text "true" is refused here although the delivery flags accept it. All these replies have
    // status 200, so the refusal comes from the body alone.
    for (const QByteArray& body : {QByteArray(R"({"success":"true","data":{"tasks":[]}})"), QByteArray(R"({"success":false,"data":{"tasks":[]}})"),
                                  QByteArray(R"({"success":true,"data":[]})"), QByteArray(R"({"success":true})"), QByteArray("[]")}) {
        replyAlways(body);
        EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTasks()), QStringLiteral("malformed_response")) << body.constData();
        EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTaskDetail(QStringLiteral("r"))), QStringLiteral("malformed_response")) << body.constData();
        EXPECT_EQ(fieldCodeOf(repo->acknowledgeFreeLineDelivery(QStringLiteral("r"), QStringLiteral("k"))), QStringLiteral("malformed_response"));
    }
    // No list, a task without an id, and a body that is no JSON.
    replyAlways(R"({"success":true,"data":{"tasks":{"a":1}}})");
    // A "tasks" value that is present but not a list fails the whole call, unlike a single bad
    // entry inside a list.
    EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTasks()), QStringLiteral("malformed_response"));
    replyAlways(R"({"success":true,"data":{"task":{"status":"x"}}})");
    // The exception the detail reader throws for a missing id reaches the caller with its code
    // unchanged, from both calls that return a detail.
    EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTaskDetail(QStringLiteral("r"))), QStringLiteral("malformed_response"));
    EXPECT_EQ(fieldCodeOf(repo->acknowledgeFreeLineDelivery(QStringLiteral("r"), QStringLiteral("k"))), QStringLiteral("malformed_response"));
    backend->fallback([](const FakeRequest&) { return FakeReply::text(200, "ok"); });
    EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTasks()), QStringLiteral("malformed_response"));
}

TEST_F(FieldAgentHttpTest, DetailUnderTaskOrDataAndTheIdAsOneSegment) {
    replyAlways(kFieldTaskOk);
    // The id must stay one path segment. Unescaped, its slash would add a segment, "?" would start
    // a query and "#" a fragment, so they are sent as %2F, %3F and %23, and the space as %20.
    const FreeLineFieldAgentTaskDetail underTask = runTask(repo->fetchFreeLineFieldAgentTaskDetail(QStringLiteral("a/b c?#")));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/field-agents/free-line/tasks/a%2Fb%20c%3F%23"));
    // Here "task" is text rather than an object, so the reader falls back to data itself and finds
    // r1, not r9.
    replyAlways(R"({"success":true,"data":{"task":"r9","reservation_id":"r1","status":"awaiting_customer","delivery_state":{"field_agent_acknowledged":true}}})");
    const FreeLineFieldAgentTaskDetail itself = runTask(repo->fetchFreeLineFieldAgentTaskDetail(QStringLiteral("r1")));
    for (const auto* d : {&underTask, &itself}) {
        EXPECT_EQ(d->reservationId, QStringLiteral("r1"));
        EXPECT_EQ(d->status, QStringLiteral("awaiting_customer"));
        EXPECT_TRUE(d->deliveryState.fieldAgentAcknowledged);
    }
    // Ids that would name another route never leave the client.
    const auto sent = backend->log().size();
    // Escaping cannot help with these: an empty id leaves the bare list route, and "." and ".."
    // are path steps that URL handling resolves away.
    for (const char* id : {"", ".", ".."})
        EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTaskDetail(QString::fromLatin1(id))), QStringLiteral("field_agent_network_error")) << id;
    // The unchanged log is the real proof, since a request that was sent and failed could give the
    // same error code.
    EXPECT_EQ(backend->log().size(), sent);
}

TEST_F(FieldAgentHttpTest, EveryAcknowledgementOfOneReservationSendsTheSameBody) {
    replyAlways(kFieldTaskOk);
    const QString id = QStringLiteral("res/7");
    // Two rounds stand for a first try and a retry. The body is compared byte for byte, so the
    // member order matters too, and the id goes in unescaped because it is JSON text here, not
    // part of a path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const FreeLineFieldAgentTaskDetail d = runTask(repo->acknowledgeFreeLineDelivery(id, freeLineFieldAgentAckIdempotencyKey(id)));
        EXPECT_TRUE(d.deliveryState.fieldAgentAcknowledged);
        const FakeRequest& r = backend->log().last();
        EXPECT_EQ(r.method, QByteArray("POST"));
        EXPECT_EQ(r.target, QByteArray("/api/v1/field-agents/free-line/agent-activation"));
        EXPECT_EQ(r.body, QByteArray(R"({"reservation_id":"res/7","idempotency_key":"free-line-field-agent-delivery-ack-res/7"})"));
    }
}

TEST_F(FieldAgentHttpTest, CodesFollowTheStatusPerOperation) {
    // The same status can mean different things per call. A 404 is "task not found" for the detail
    // and the acknowledgement, which name a task, but only a temporary error for the list.
    struct Case {
        int status;
        const char* list;
        const char* detail;
        const char* ack;
    } cases[] = {
        {401, "session_required", "session_required", "session_required"},
        {403, "field_agent_not_authorized", "field_agent_not_authorized", "field_agent_not_authorized"},
        {404, "field_agent_temporary_error", "field_agent_task_not_found", "field_agent_task_not_found"},
        {409, "field_agent_temporary_error", "field_agent_temporary_error", "field_agent_temporary_error"},
        {422, "field_agent_temporary_error", "field_agent_temporary_error", "field_agent_temporary_error"},
        {500, "field_agent_network_error", "field_agent_network_error", "field_agent_network_error"},
        {502, "field_agent_network_error", "field_agent_network_error", "field_agent_network_error"},
    };
    for (const auto& c : cases) {
        // The server's own code never reaches the caller.
        replyAlways(R"({"success":false,"error":{"code":"field_agent_task_not_found"}})", c.status);
        EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTasks()), QString::fromLatin1(c.list)) << c.status;
        EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTaskDetail(QStringLiteral("r"))), QString::fromLatin1(c.detail)) << c.status;
        EXPECT_EQ(fieldCodeOf(repo->acknowledgeFreeLineDelivery(QStringLiteral("r"), QStringLiteral("k"))), QString::fromLatin1(c.ack)) << c.status;
    }
    // No answer within the receive timeout and a dropped connection have no status to go by; both
    // end in the same code as a 5xx.
    backend->fallback([](const FakeRequest&) { return FakeReply::hang(); });
    EXPECT_EQ(fieldCodeOf(repo->fetchFreeLineFieldAgentTasks()), QStringLiteral("field_agent_network_error"));
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(fieldCodeOf(repo->acknowledgeFreeLineDelivery(QStringLiteral("r"), QStringLiteral("k"))), QStringLiteral("field_agent_network_error"));
}

// The mock remembers an acknowledgement inside the instance, so the whole test uses one object and
// the order of its calls matters: the first sample must be read as not acknowledged before it is
// handed over.
TEST(FieldAgentMockTest, SamplesKeepTheHandOverForTheRun) {
    // The locale is shared by the whole process, so the earlier one is noted here and put back at
    // the end.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockFreeLineFieldAgentRepository mock;
    std::vector<FreeLineFieldAgentTask> tasks = runTask(mock.fetchFreeLineFieldAgentTasks());
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].reservationId, QStringLiteral("RES-7301"));
    EXPECT_EQ(tasks[0].locationPreview->addressLabel, QStringLiteral("Downtown, Cairo"));
    EXPECT_FALSE(tasks[0].deliveryState.fieldAgentAcknowledged);
    EXPECT_EQ(tasks[1].holderType, FreeLineHolderType::representativeDelivery);
    EXPECT_TRUE(tasks[1].deliveryState.fieldAgentAcknowledged);

    const FreeLineFieldAgentTaskDetail rep = runTask(mock.fetchFreeLineFieldAgentTaskDetail(QStringLiteral("RES-7302")));
    EXPECT_FALSE(rep.canOpenDeliveryMap());
    EXPECT_EQ(rep.deliveryLocation->addressLabel, QStringLiteral("Arab League Street, Mohandessin, Giza"));
    // An id the samples do not know is answered with the first sample instead of an error.
    const FreeLineFieldAgentTaskDetail other = runTask(mock.fetchFreeLineFieldAgentTaskDetail(QStringLiteral("anything")));
    EXPECT_EQ(other.reservationId, QStringLiteral("RES-7301"));
    EXPECT_TRUE(other.canOpenDeliveryMap());

    // The mock accepts an empty idempotency key.
    const FreeLineFieldAgentTaskDetail acked = runTask(mock.acknowledgeFreeLineDelivery(QStringLiteral("RES-7301"), QString()));
    EXPECT_TRUE(acked.deliveryState.fieldAgentAcknowledged);
    EXPECT_EQ(acked.status, QStringLiteral("awaiting_customer"));
    // Read again through both the detail and the list, to show that the change was stored and not
    // only present in the returned record.
    EXPECT_TRUE(runTask(mock.fetchFreeLineFieldAgentTaskDetail(QStringLiteral("RES-7301"))).deliveryState.fieldAgentAcknowledged);
    tasks = runTask(mock.fetchFreeLineFieldAgentTasks());
    EXPECT_TRUE(tasks[0].deliveryState.fieldAgentAcknowledged);

    RuntimeLocalizations::use(QStringLiteral("ar"));
    // The sample texts follow the locale at the time of the fetch: the same instance now answers
    // in Arabic.
    EXPECT_EQ(runTask(mock.fetchFreeLineFieldAgentTasks())[1].locationPreview->addressLabel, QStringLiteral("الجيزة، المهندسين"));
    RuntimeLocalizations::use(before);
}

TEST(FieldAgentProvidersTest, EachEnvironmentGetsItsFormAndProdSendsNothing) {
    for (AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        // A new container per environment, so each read resolves the provider against that round's
        // config.
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), env, false, false, false))});
        const auto repo = c.read(freeLineFieldAgentRepositoryProvider);
        // The casts test the concrete type behind the interface. Across the three lines exactly
        // one is expected to be non-null for each environment.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<MockFreeLineFieldAgentRepository>(repo)), env == AppEnv::dev);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<HttpFreeLineFieldAgentRepository>(repo)), env == AppEnv::staging);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<UnavailableFreeLineFieldAgentRepository>(repo)), env == AppEnv::prod);
    }
    // The refusing form: the code, and no request reaches a server.
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    UnavailableFreeLineFieldAgentRepository off;
    // The refusing form is built without a client or base URL. It reports its refusal through the
    // task like the other forms, so callers need no special handling for it.
    EXPECT_EQ(fieldCodeOf(off.fetchFreeLineFieldAgentTasks()), QStringLiteral("field_agent_not_authorized"));
    EXPECT_EQ(fieldCodeOf(off.fetchFreeLineFieldAgentTaskDetail(QStringLiteral("r"))), QStringLiteral("field_agent_not_authorized"));
    EXPECT_EQ(fieldCodeOf(off.acknowledgeFreeLineDelivery(QStringLiteral("r"), QStringLiteral("k"))), QStringLiteral("field_agent_not_authorized"));
    EXPECT_TRUE(backend->log().isEmpty());
}
