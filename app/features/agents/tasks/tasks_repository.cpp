/*
 * Reads and changes personal tasks through three interchangeable repositories: one over HTTP, one
 * in memory with samples, and one that refuses everything. An HTTP call goes through tasksSend,
 * then tasksRequireData where the reply matters, then the record's own parser. Failures the client
 * reports are turned into TasksException codes by codeFor, so callers see the same kind of error
 * from each repository. The provider at the end picks one by environment.
 */
#include "app/features/agents/tasks/tasks_repository.h"

#include <chrono>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"

namespace {

const QString kTasksBase = QStringLiteral("/api/v1/me/tasks");

// Marked noreturn, so code after a failed check may rely on the check, as where an optional is
// dereferenced straight after it.
[[noreturn]] void tasksMalformed() { throw TasksException(QStringLiteral("malformed_response")); }

// `success` exactly true and `data` an object, or an array for the two list reads.
const json::Value& tasksRequireData(const json::Value& body, bool asList) {
    // The object test comes first so that the members are looked up only on an object.
    if (!body.isObject() || body[u"success"] != json::Value(true)) tasksMalformed();
    const json::Value& data = body[u"data"];
    if (asList ? !data.isArray() : !data.isObject()) tasksMalformed();
    // A reference and not a copy, so the reply it was taken from must outlive its use; the callers
    // keep the reply in a local until parsing is done.
    return data;
}

// One request to the service; a transport failure becomes its code. An id that cannot be one
// path segment fails inside the client's own failure, before anything is sent.
QCoro::Task<HttpResponse> tasksSend(std::shared_ptr<HttpClient> client, QByteArray method, std::optional<QString> taskId, QString tail,
                                    std::optional<json::Value> body) {
    // Whether a task is named decides two things: the path, and what a 404 means.
    const bool perTask = taskId.has_value();
    HttpResponse reply;
    try {
        HttpRequest r;
        r.method = std::move(method);
        // Id "t1" with tail "/comments" gives "/api/v1/me/tasks/t1/comments". Only the id goes
        // through pathSegment; the tail is appended as it is and must bring its own slash. Without
        // an id the tail is ignored.
        r.path = perTask ? kTasksBase + QLatin1Char('/') + pathSegment(*taskId) + tail : kTasksBase;
        r.body = std::move(body);
        auto sent = client->send(std::move(r));
        reply = co_await std::move(sent);
    } catch (const HttpFailure& e) {
        // Only HttpFailure is translated; any other exception passes through unchanged.
        throw TasksException(HttpTasksRepository::codeFor(e, perTask));
    }
    co_return reply;
}

}  // namespace

// Looks at the kind of failure first and at the status only when the kind does not settle it. The
// codes returned here are the ones TasksCopy::messageForError compares.
QString HttpTasksRepository::codeFor(const HttpFailure& failure, bool notFoundIsTask) {
    using K = HttpFailure::Kind;
    switch (failure.kind()) {
    case K::ConnectTimeout:
    case K::SendTimeout:
    case K::ReceiveTimeout:
    case K::ConnectionError: return QStringLiteral("tasks_network_error");
    default: break;
    }
    const int status = failure.status();
    // A status of 0 or a server error counts as a network failure: 503 gives
    // "tasks_network_error", just like a timeout.
    if (status == 0 || status >= 500) return QStringLiteral("tasks_network_error");
    if (status == 401) return QStringLiteral("session_required");
    if (status == 403) return QStringLiteral("tasks_not_authorized");
    // With a task in the path, 404 concerns that task. On the plain list no task was named, so the
    // service itself is treated as unavailable to the account.
    if (status == 404) return notFoundIsTask ? QStringLiteral("tasks_not_found") : QStringLiteral("tasks_not_authorized");
    if (status == 422) return QStringLiteral("tasks_invalid");
    // What is left, for example 409 or 429, is reported as temporary.
    return QStringLiteral("tasks_temporary_error");
}

QCoro::Task<MyTasksBundle> HttpTasksRepository::fetchMyTasks() {
    auto call = tasksSend(client_, "GET", std::nullopt, {}, std::nullopt);
    const HttpResponse reply = co_await std::move(call);
    // `data` is a single object here, although it yields two lists, so the array form is not asked
    // for.
    co_return MyTasksBundle::fromJson(tasksRequireData(reply.body, false));
}

QCoro::Task<MobileTask> HttpTasksRepository::fetchTaskDetail(QString taskId) {
    auto call = tasksSend(client_, "GET", taskId, {}, std::nullopt);
    const HttpResponse reply = co_await std::move(call);
    auto task = MobileTask::tryFromJson(tasksRequireData(reply.body, false));
    // A well-formed envelope may still hold something that is no task; the caller then gets
    // "malformed_response" and never a half-filled record.
    if (!task) tasksMalformed();
    co_return *task;
}

QCoro::Task<std::vector<TaskComment>> HttpTasksRepository::fetchTaskComments(QString taskId) {
    auto call = tasksSend(client_, "GET", taskId, QStringLiteral("/comments"), std::nullopt);
    const HttpResponse reply = co_await std::move(call);
    // Asks for an array, so an object in `data` fails as malformed instead of looking like a task
    // without notes.
    co_return TaskComment::listFromJson(tasksRequireData(reply.body, true));
}

QCoro::Task<std::vector<TaskProof>> HttpTasksRepository::fetchTaskProofs(QString taskId) {
    auto call = tasksSend(client_, "GET", taskId, QStringLiteral("/proofs"), std::nullopt);
    const HttpResponse reply = co_await std::move(call);
    co_return TaskProof::listFromJson(tasksRequireData(reply.body, true));
}

// The action's wire word becomes the last part of the path. Status rules are left to the server,
// whose refusal with 422 comes back as "tasks_invalid".
QCoro::Task<void> HttpTasksRepository::performAction(QString taskId, TaskAction action, std::optional<QString> reason) {
    std::optional<json::Value> body;
    // Only a rejection has a body. A missing reason is sent as an empty text, so the field is
    // present either way.
    if (action == TaskAction::reject) body = json::Value(json::Object{{QStringLiteral("reason"), json::Value(reason.value_or(QString()))}});
    // Any success status is done: the reply is not read.
    auto call = tasksSend(client_, "POST", taskId, QLatin1Char('/') + taskActionWire(action), std::move(body));
    co_await std::move(call);
}

QCoro::Task<void> HttpTasksRepository::addComment(QString taskId, QString body) {
    // The note is sent exactly as given; trimming or refusing an empty one is up to the caller.
    auto call = tasksSend(client_, "POST", taskId, QStringLiteral("/comments"), json::Value(json::Object{{QStringLiteral("body"), json::Value(body)}}));
    co_await std::move(call);
}

QCoro::Task<void> HttpTasksRepository::addProof(QString taskId, NewProofInput input) {
    auto call = tasksSend(client_, "POST", taskId, QStringLiteral("/proofs"), input.toRequestBody());
    co_await std::move(call);
}

// Unlike the other writes, this one reads the reply, because the caller needs the stored
// attachment with the id the server gave it.
QCoro::Task<TaskAttachment> HttpTasksRepository::addAttachment(QString taskId, NewAttachmentInput input) {
    auto call = tasksSend(client_, "POST", taskId, QStringLiteral("/attachments"), input.toRequestBody());
    const HttpResponse reply = co_await std::move(call);
    auto stored = TaskAttachment::tryFromJson(tasksRequireData(reply.body, false));
    if (!stored) tasksMalformed();
    co_return *stored;
}

namespace {

// A typed value kept as typed; a field left empty is no value.
std::optional<QString> tasksTyped(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

// Fills in one assigned and one offered task, with a note and a photo record on the assigned one.
// The sample texts are translated here, once, so they keep the language in force when the
// repository was created.
MockTasksRepository::MockTasksRepository() {
    statuses_.insert(kAssignedId, TaskStatus::assigned);
    statuses_.insert(kClaimableId, TaskStatus::offered);
    comments_[kAssignedId].push_back(TaskComment{tr2(QStringLiteral("تم التواصل مع العميل."), QStringLiteral("The customer was contacted.")), std::nullopt});
    TaskProof photo;
    photo.proofType = ProofType::visitPhoto;
    photo.storageKey = QStringLiteral("mock/visit-1.jpg");
    photo.note = tr2(QStringLiteral("صورة عند الوصول"), QStringLiteral("Photo on arrival"));
    proofs_[kAssignedId].push_back(std::move(photo));
}

// Builds the task anew on each call; only its status is remembered. Any id other than kClaimableId
// gets the delivery sample, and an id never stored has status unknown instead of causing an error.
MobileTask MockTasksRepository::taskFor(const QString& id) const {
    MobileTask t;
    t.id = id;
    const bool claimable = id == kClaimableId;
    t.taskType = claimable ? QStringLiteral("field_visit") : QStringLiteral("delivery");
    t.priority = claimable ? QStringLiteral("medium") : QStringLiteral("high");
    t.subjectType = QStringLiteral("customer");
    t.status = statuses_.value(id, TaskStatus::unknown);
    return t;
}

// The list a task appears in is fixed by its id, not by its status: after a claim the second task
// is still under claimable, now with status assigned.
QCoro::Task<MyTasksBundle> MockTasksRepository::fetchMyTasks() {
    MyTasksBundle b;
    b.assigned.push_back(taskFor(kAssignedId));
    b.claimable.push_back(taskFor(kClaimableId));
    co_return b;
}

QCoro::Task<MobileTask> MockTasksRepository::fetchTaskDetail(QString taskId) { co_return taskFor(taskId); }

QCoro::Task<std::vector<TaskComment>> MockTasksRepository::fetchTaskComments(QString taskId) {
    // value() gives an empty list for an id without notes and adds no entry for it.
    std::vector<TaskComment> copy = comments_.value(taskId);
    co_return copy;
}

QCoro::Task<std::vector<TaskProof>> MockTasksRepository::fetchTaskProofs(QString taskId) {
    std::vector<TaskProof> copy = proofs_.value(taskId);
    co_return copy;
}

// Moves straight to the status that belongs to the action, whatever the current one is, and
// ignores the reason. Completing an offered task, for example, makes it done; later reads show the
// new status.
QCoro::Task<void> MockTasksRepository::performAction(QString taskId, TaskAction action, std::optional<QString>) {
    TaskStatus next = TaskStatus::unknown;
    switch (action) {
    case TaskAction::claim: next = TaskStatus::assigned; break;
    case TaskAction::accept: next = TaskStatus::accepted; break;
    case TaskAction::start: next = TaskStatus::inProgress; break;
    case TaskAction::complete: next = TaskStatus::done; break;
    case TaskAction::reject: next = TaskStatus::cancelled; break;
    }
    statuses_.insert(taskId, next);
    co_return;
}

QCoro::Task<void> MockTasksRepository::addComment(QString taskId, QString body) {
    comments_[taskId].push_back(TaskComment{body, std::nullopt});
    co_return;
}

QCoro::Task<void> MockTasksRepository::addProof(QString taskId, NewProofInput input) {
    TaskProof p;
    p.proofType = input.proofType;
    // Empty fields are stored as absent, so a sample reads back like a record whose optional
    // values were not sent.
    p.storageKey = tasksTyped(input.storageKey);
    p.contentHash = tasksTyped(input.contentHash);
    p.note = tasksTyped(input.note);
    proofs_[taskId].push_back(std::move(p));
    co_return;
}

// Returns a record built from the input and keeps no copy, so the caller holds the only one. The
// task id is not used.
QCoro::Task<TaskAttachment> MockTasksRepository::addAttachment(QString, NewAttachmentInput input) {
    TaskAttachment a;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The id is "a" followed by the microseconds since the clock's epoch, which needs no stored
    // counter.
    a.id = QStringLiteral("a") + QString::number(qint64(now.count()));
    a.storageKey = tasksTyped(input.storageKey);
    a.contentHash = tasksTyped(input.contentHash);
    a.mime = tasksTyped(input.mime);
    a.sizeBytes = input.sizeBytes;
    a.fileName = tasksTyped(input.fileName);
    co_return a;
}

namespace {

template <class T>
QCoro::Task<T> tasksRefused() {
    throw TasksException(QStringLiteral("tasks_not_authorized"));
    // Never reached, yet needed: it makes the function a coroutine, so the refusal appears when
    // the task is awaited and not at the call itself. T must be default constructible.
    co_return T{};
}

// The counterpart for writes, which return no value; the co_return after the throw serves the same
// purpose.
QCoro::Task<void> tasksRefusedWrite() {
    throw TasksException(QStringLiteral("tasks_not_authorized"));
    co_return;
}

}  // namespace

// This and the methods below simply hand on a refusing task, so no argument is looked at and no
// request is sent.
QCoro::Task<MyTasksBundle> UnavailableTasksRepository::fetchMyTasks() { return tasksRefused<MyTasksBundle>(); }
QCoro::Task<MobileTask> UnavailableTasksRepository::fetchTaskDetail(QString) { return tasksRefused<MobileTask>(); }
QCoro::Task<std::vector<TaskComment>> UnavailableTasksRepository::fetchTaskComments(QString) { return tasksRefused<std::vector<TaskComment>>(); }
QCoro::Task<std::vector<TaskProof>> UnavailableTasksRepository::fetchTaskProofs(QString) { return tasksRefused<std::vector<TaskProof>>(); }
QCoro::Task<void> UnavailableTasksRepository::performAction(QString, TaskAction, std::optional<QString>) { return tasksRefusedWrite(); }
QCoro::Task<void> UnavailableTasksRepository::addComment(QString, QString) { return tasksRefusedWrite(); }
QCoro::Task<void> UnavailableTasksRepository::addProof(QString, NewProofInput) { return tasksRefusedWrite(); }
QCoro::Task<TaskAttachment> UnavailableTasksRepository::addAttachment(QString, NewAttachmentInput) { return tasksRefused<TaskAttachment>(); }

const di::Provider<std::shared_ptr<TasksRepository>> tasksRepositoryProvider{
    "tasksRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<TasksRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        // Every task call then fails with "tasks_not_authorized", which the texts present as a
        // service not available for the account.
        case AppEnv::prod: return std::make_shared<UnavailableTasksRepository>();
        case AppEnv::staging: return std::make_shared<HttpTasksRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        // Serves dev, and also any value outside the listed environments, since the switch has no
        // default.
        return std::make_shared<MockTasksRepository>();
    }};
