/*
 * Serves an agent's task list, task detail and hand-over record from three interchangeable
 * repositories; the provider at the end picks one by environment. The HTTP one sends its requests
 * through fieldAgentCall, which maps transport failures to string codes with codeFor and rejects a
 * reply that is not a success envelope. The sample one builds its records on each call and
 * remembers hand-overs by id in acknowledged_, so a later fetch shows the new stage. The refusing
 * one throws inside its coroutines, so its error arrives at the co_await like the others.
 */
#include "app/features/agents/field/field_agent_repository.h"

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"
#include "app/features/activation/domain/free_plan_line.h"
#include "app/core/network/mapped_send.h"

namespace {

using FieldOp = HttpFreeLineFieldAgentRepository::Operation;

const QString kFieldAgentBase = QStringLiteral("/api/v1/field-agents/free-line");

// The reply's `data` object, or malformed_response unless the reply is the success envelope.
QCoro::Task<json::Object> fieldAgentCall(std::shared_ptr<HttpClient> client, HttpRequest request, FieldOp op) {
    // The lambda reads op by reference. That holds because op is a parameter kept in this
    // coroutine's frame, which lives until the awaited send has ended.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& e) {
        return FreeLineFieldAgentException(HttpFreeLineFieldAgentRepository::codeFor(op, e));
    });
    HttpResponse reply = co_await std::move(sending);
    if (!envelope::isSuccessful(reply.body)) throw FreeLineFieldAgentException(QStringLiteral("malformed_response"));
    co_return envelope::dataOf(reply.body).toObject();
}

// The task under `task` when that is an object, else data itself.
FreeLineFieldAgentTaskDetail fieldAgentDetailOf(const json::Object& data) {
    const json::Value* task = data.find("task");
    return FreeLineFieldAgentTaskDetail::fromJson(task && task->isObject() ? task->toObject() : data);
}

// Built on each call and not kept in a constant, so the text follows the language in force at that
// moment.
QString fieldAgentDowntown() { return tr2(QStringLiteral("القاهرة، وسط البلد"), QStringLiteral("Downtown, Cairo")); }

FreeLineDeliveryLocation fieldAgentDowntownLocation() { return FreeLineDeliveryLocation{30.0444, 31.2357, fieldAgentDowntown()}; }

// The sample's stage: handed over, the line waits for the customer; otherwise it is on its way.
template <class Record>
void fieldAgentSample(Record& r, const QString& id, FreeLineHolderType holder, bool handedOver) {
    // A template because the list record and the detail record are separate types with the same
    // four fields. Filling both here keeps the list and the detail of one id on the same stage.
    r.reservationId = id;
    r.holderType = holder;
    r.status = handedOver ? QStringLiteral("awaiting_customer") : QStringLiteral("out_for_delivery");
    r.deliveryState.fieldAgentAcknowledged = handedOver;
}

[[noreturn]] void fieldAgentRefuse() { throw FreeLineFieldAgentException(QStringLiteral("field_agent_not_authorized")); }

}  // namespace

// Kinds are checked before the status, so a timeout is a network error whatever status it carries.
// After that 0 or 503 gives field_agent_network_error, 401 session_required, 403
// field_agent_not_authorized, and a status with no rule of its own, such as 429,
// field_agent_temporary_error.
QString HttpFreeLineFieldAgentRepository::codeFor(Operation op, const HttpFailure& failure) {
    using K = HttpFailure::Kind;
    switch (failure.kind()) {
    case K::ConnectTimeout:
    case K::SendTimeout:
    case K::ReceiveTimeout:
    case K::ConnectionError: return QStringLiteral("field_agent_network_error");
    default: break;
    }
    const int status = failure.status();
    if (status == 0 || status >= 500) return QStringLiteral("field_agent_network_error");
    if (status == 401) return QStringLiteral("session_required");
    if (status == 403) return QStringLiteral("field_agent_not_authorized");
    // Only a request about one task can mean that the task is missing. A 404 on the list falls
    // through to field_agent_temporary_error.
    if (status == 404 && op != Operation::list) return QStringLiteral("field_agent_task_not_found");
    return QStringLiteral("field_agent_temporary_error");
}

QCoro::Task<std::vector<FreeLineFieldAgentTask>> HttpFreeLineFieldAgentRepository::fetchFreeLineFieldAgentTasks() {
    HttpRequest r;
    r.path = kFieldAgentBase + QStringLiteral("/tasks");
    auto call = fieldAgentCall(client_, std::move(r), Operation::list);
    const json::Object data = co_await std::move(call);
    const json::Value* list = data.find("tasks");
    // `items` is tried only when `tasks` is absent or null. A `tasks` of another type is not
    // replaced by it and ends as malformed_response; an empty array is a valid, empty list.
    if (!list || list->isNull()) list = data.find("items");
    if (!list || !list->isArray()) throw FreeLineFieldAgentException(QStringLiteral("malformed_response"));
    std::vector<FreeLineFieldAgentTask> tasks;
    tasks.reserve(list->toArray().size());
    // An entry that tryFromJson cannot read is left out, so one bad entry does not cost the agent
    // the whole list. The result can be shorter than the array.
    for (const json::Value& item : list->toArray())
        if (auto t = FreeLineFieldAgentTask::tryFromJson(item)) tasks.push_back(std::move(*t));
    co_return tasks;
}

QCoro::Task<FreeLineFieldAgentTaskDetail> HttpFreeLineFieldAgentRepository::fetchFreeLineFieldAgentTaskDetail(QString reservationId) {
    HttpRequest r;
    try {
        // The path is built before fieldAgentCall runs, so its mapping would not cover a failure
        // thrown by pathSegment. The catch sends that failure through the same codeFor, and
        // callers still see one exception type.
        r.path = kFieldAgentBase + QStringLiteral("/tasks/") + pathSegment(reservationId);
    } catch (const HttpFailure& e) {
        throw FreeLineFieldAgentException(codeFor(Operation::detail, e));
    }
    auto call = fieldAgentCall(client_, std::move(r), Operation::detail);
    const json::Object data = co_await std::move(call);
    co_return fieldAgentDetailOf(data);
}

QCoro::Task<FreeLineFieldAgentTaskDetail> HttpFreeLineFieldAgentRepository::acknowledgeFreeLineDelivery(QString reservationId, QString idempotencyKey) {
    HttpRequest r;
    r.method = "POST";
    r.path = kFieldAgentBase + QStringLiteral("/agent-activation");
    // The id travels in the body here, not in the path as for the detail. The key is passed on as
    // the caller gave it; nothing here creates or changes one.
    r.body = json::Value(freePlanCustomerReceivedRequestBody(idempotencyKey, reservationId));
    auto call = fieldAgentCall(client_, std::move(r), Operation::acknowledge);
    const json::Object data = co_await std::move(call);
    co_return fieldAgentDetailOf(data);
}

QCoro::Task<std::vector<FreeLineFieldAgentTask>> MockFreeLineFieldAgentRepository::fetchFreeLineFieldAgentTasks() {
    FreeLineFieldAgentTask agent;
    // The first sample's stage is looked up on each fetch: out_for_delivery until its id is in
    // acknowledged_, awaiting_customer afterwards. The second sample is always handed over.
    fieldAgentSample(agent, QStringLiteral("RES-7301"), FreeLineHolderType::nearestAgent, acknowledged_.contains(QStringLiteral("RES-7301")));
    agent.deliveryLocationAvailable = true;
    agent.locationPreview = FreeLineDeliveryLocationPreview{fieldAgentDowntown()};
    FreeLineFieldAgentTask rep;
    fieldAgentSample(rep, QStringLiteral("RES-7302"), FreeLineHolderType::representativeDelivery, true);
    rep.deliveryLocationAvailable = true;
    rep.locationPreview = FreeLineDeliveryLocationPreview{tr2(QStringLiteral("الجيزة، المهندسين"), QStringLiteral("Mohandessin, Giza"))};
    co_return std::vector<FreeLineFieldAgentTask>{agent, rep};
}

QCoro::Task<FreeLineFieldAgentTaskDetail> MockFreeLineFieldAgentRepository::fetchFreeLineFieldAgentTaskDetail(QString reservationId) {
    FreeLineFieldAgentTaskDetail d;
    if (reservationId == QStringLiteral("RES-7302")) {
        fieldAgentSample(d, reservationId, FreeLineHolderType::representativeDelivery, true);
        d.deliveryLocation = FreeLineDeliveryLocation{std::nullopt, std::nullopt,
                                                      tr2(QStringLiteral("الجيزة، المهندسين، شارع جامعة الدول"), QStringLiteral("Arab League Street, Mohandessin, Giza"))};
        co_return d;
    }
    // Any other id reads as the pickup sample.
    fieldAgentSample(d, QStringLiteral("RES-7301"), FreeLineHolderType::nearestAgent, acknowledged_.contains(QStringLiteral("RES-7301")));
    d.deliveryLocation = fieldAgentDowntownLocation();
    co_return d;
}

QCoro::Task<FreeLineFieldAgentTaskDetail> MockFreeLineFieldAgentRepository::acknowledgeFreeLineDelivery(QString reservationId, QString) {
    // Recorded before the reply is built, so the next list or detail fetch agrees with what this
    // returns. A set makes a repeated hand-over of the same id harmless.
    acknowledged_.insert(reservationId);
    FreeLineFieldAgentTaskDetail d;
    fieldAgentSample(d, reservationId, FreeLineHolderType::nearestAgent, true);
    d.deliveryLocation = fieldAgentDowntownLocation();
    co_return d;
}

QCoro::Task<std::vector<FreeLineFieldAgentTask>> UnavailableFreeLineFieldAgentRepository::fetchFreeLineFieldAgentTasks() {
    // The co_return below is not reached, but its presence makes this a coroutine. Without it the
    // exception would leave the call itself instead of the awaited task.
    fieldAgentRefuse();
    co_return {};
}

QCoro::Task<FreeLineFieldAgentTaskDetail> UnavailableFreeLineFieldAgentRepository::fetchFreeLineFieldAgentTaskDetail(QString) {
    fieldAgentRefuse();
    co_return {};
}

QCoro::Task<FreeLineFieldAgentTaskDetail> UnavailableFreeLineFieldAgentRepository::acknowledgeFreeLineDelivery(QString, QString) {
    fieldAgentRefuse();
    co_return {};
}

const di::Provider<std::shared_ptr<FreeLineFieldAgentRepository>> freeLineFieldAgentRepositoryProvider{
    "freeLineFieldAgentRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<FreeLineFieldAgentRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableFreeLineFieldAgentRepository>();
        // The HTTP client is asked for in this branch alone, so the sample and the refusing form
        // are built without one.
        case AppEnv::staging: return std::make_shared<HttpFreeLineFieldAgentRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockFreeLineFieldAgentRepository>();
    }};
