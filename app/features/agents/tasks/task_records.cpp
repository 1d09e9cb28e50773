/*
 * Translates task data between the server's JSON and the app's types, in both directions. Status
 * and proof type words go through two tables, searched by word when reading and by value when
 * writing. Each tryFromJson() returns nothing for a record without its essential fields, and
 * taskListOf() skips it, so one bad record does not cost the rest of the list. The toRequestBody()
 * methods build the bodies for new proofs and attachments from trimmed text.
 */
#include "app/features/agents/tasks/task_records.h"
#include "app/core/contracts/contract_read.h"

#include <cmath>

#include "app/features/agents/domain/agents_records.h"
#include "app/features/wallet/data/earnings_repository.h"

using agents::alias;
using agents::trimmedOrNull;

namespace {

// " In_Progress " becomes in_progress. Anything but a string gives an empty word, which matches no
// table row.
QString taskWireWord(const json::Value& v) { return v.isString() ? v.toString().trimmed().toLower() : QString(); }

struct TaskStatusWire {
    TaskStatus status;
    const char* wire;
};
// Reading and writing share these rows, so a new status needs a single entry. The value unknown
// has none: it is the fallback of the lookup.
constexpr TaskStatusWire kTaskStatusWires[] = {
    {TaskStatus::offered, "offered"},   {TaskStatus::assigned, "assigned"}, {TaskStatus::accepted, "accepted"},
    {TaskStatus::inProgress, "in_progress"}, {TaskStatus::done, "done"}, {TaskStatus::failed, "failed"},
    {TaskStatus::cancelled, "cancelled"},
};

struct ProofTypeWire {
    ProofType type;
    const char* wire;
};
constexpr ProofTypeWire kProofTypeWires[] = {
    {ProofType::visitPhoto, "visit_photo"}, {ProofType::qrScan, "qr_scan"},         {ProofType::deliveryCode, "delivery_code"},
    {ProofType::signature, "signature"},    {ProofType::geoCheckin, "geo_checkin"}, {ProofType::other, "other"},
};

// The camel-case member when present, else the snake-case one.
const json::Value& taskRawAlias(const json::Object& o, const char* camel, const char* snake) {
    // The raw value is returned, not text, so wholeNumber() can still tell a number from a string.
    // A null camel-case member counts as absent. The reference can point into o, so o must outlive
    // it.
    const json::Value* c = o.find(camel);
    if (c && !c->isNull()) return *c;
    return o.value(QString::fromLatin1(snake));
}

// Comments and proofs must have an id to be accepted, but it is only tested and not kept.
bool taskHasId(const json::Object& o) { return trimmedOrNull(o.value(u"id")).has_value(); }

}  // namespace

// An unlisted, missing or non-string status becomes unknown instead of failing, so the task itself
// is still read.
TaskStatus taskStatusFromWire(const json::Value& v) {
    const QString w = taskWireWord(v);
    for (const auto& e : kTaskStatusWires)
        if (w == QLatin1String(e.wire)) return e.status;
    return TaskStatus::unknown;
}

// An unlisted word becomes other and is lost: writing the value back gives "other".
ProofType proofTypeFromWire(const json::Value& v) {
    const QString w = taskWireWord(v);
    for (const auto& e : kProofTypeWires)
        if (w == QLatin1String(e.wire)) return e.type;
    return ProofType::other;
}

QString taskStatusWire(TaskStatus s) {
    for (const auto& e : kTaskStatusWires)
        if (e.status == s) return QString::fromLatin1(e.wire);
    return QStringLiteral("unknown");
}

QString taskActionWire(TaskAction a) {
    switch (a) {
    case TaskAction::claim: return QStringLiteral("claim");
    case TaskAction::accept: return QStringLiteral("accept");
    case TaskAction::start: return QStringLiteral("start");
    case TaskAction::complete: return QStringLiteral("complete");
    case TaskAction::reject: return QStringLiteral("reject");
    }
    return {};
}

QString proofTypeWire(ProofType t) {
    for (const auto& e : kProofTypeWires)
        if (e.type == t) return QString::fromLatin1(e.wire);
    return QStringLiteral("other");
}

namespace tasks {

// Accepts a JSON number or decimal text. The text " 42 " gives 42, while "1.5", an empty string or
// a value beyond 64 bits gives nothing, as do other JSON types.
std::optional<qint64> wholeNumber(const json::Value& v) {
    if (v.isNumber()) {
        return ContractRead::wholeOf(v);
    }
    if (!v.isString()) return std::nullopt;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace tasks

QString MobileTask::shortReference() const { return custodyShortReference(id); }

// Only the id is required. A missing type becomes an empty string and a missing status unknown;
// the other fields stay absent, and the detail screen then leaves out their lines.
std::optional<MobileTask> MobileTask::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    auto id = trimmedOrNull(o.value(u"id"));
    if (!id) return std::nullopt;
    MobileTask t;
    t.id = *id;
    t.taskType = alias(o, "taskType", "task_type").value_or(QString());
    t.status = taskStatusFromWire(o.value(u"status"));
    // The name is spelled the same in both styles, so it is passed twice.
    t.priority = alias(o, "priority", "priority");
    t.dueAt = alias(o, "dueAt", "due_at");
    t.subjectType = alias(o, "subjectType", "subject_type");
    t.createdAt = alias(o, "createdAt", "created_at");
    return t;
}

namespace {

// Anything but an array gives an empty list. Order is kept: of three items whose second has no id,
// the first and third are returned.
template <class R>
std::vector<R> taskListOf(const json::Value& v) {
    std::vector<R> out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray())
        if (auto r = R::tryFromJson(item)) out.push_back(std::move(*r));
    return out;
}

}  // namespace

MyTasksBundle MyTasksBundle::fromJson(const json::Value& data) {
    MyTasksBundle b;
    if (!data.isObject()) return b;
    b.assigned = taskListOf<MobileTask>(data[u"assigned"]);
    b.claimable = taskListOf<MobileTask>(data[u"claimable"]);
    return b;
}

std::optional<TaskComment> TaskComment::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    auto body = trimmedOrNull(o.value(u"body"));
    if (!taskHasId(o) || !body) return std::nullopt;
    return TaskComment{*body, alias(o, "createdAt", "created_at")};
}

std::vector<TaskComment> TaskComment::listFromJson(const json::Value& v) { return taskListOf<TaskComment>(v); }

std::optional<TaskProof> TaskProof::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    if (!taskHasId(o)) return std::nullopt;
    TaskProof p;
    p.proofType = proofTypeFromWire(taskRawAlias(o, "proofType", "proof_type"));
    p.storageKey = alias(o, "storageKey", "storage_key");
    p.contentHash = alias(o, "contentHash", "content_hash");
    const json::Value& data = o.value(u"data");
    // The note sits inside the nested data object, where NewProofInput::toRequestBody() also
    // writes it.
    if (data.isObject()) p.note = trimmedOrNull(data[u"note"]);
    return p;
}

std::vector<TaskProof> TaskProof::listFromJson(const json::Value& v) { return taskListOf<TaskProof>(v); }

std::optional<TaskAttachment> TaskAttachment::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    auto id = trimmedOrNull(o.value(u"id"));
    if (!id) return std::nullopt;
    TaskAttachment a;
    a.id = *id;
    a.storageKey = alias(o, "storageKey", "storage_key");
    a.contentHash = alias(o, "contentHash", "content_hash");
    a.mime = alias(o, "mime", "mime");
    a.sizeBytes = tasks::wholeNumber(taskRawAlias(o, "sizeBytes", "size_bytes"));
    a.fileName = alias(o, "fileName", "file_name");
    return a;
}

// The type is sent in each case; a field that is empty after trimming is left out, not sent as an
// empty string.
json::Value NewProofInput::toRequestBody() const {
    json::Object o{{QStringLiteral("proofType"), json::Value(proofTypeWire(proofType))}};
    if (const QString k = storageKey.trimmed(); !k.isEmpty()) o.insert(QStringLiteral("storageKey"), json::Value(k));
    if (const QString h = contentHash.trimmed(); !h.isEmpty()) o.insert(QStringLiteral("contentHash"), json::Value(h));
    if (const QString n = note.trimmed(); !n.isEmpty())
        o.insert(QStringLiteral("data"), json::Value(json::Object{{QStringLiteral("note"), json::Value(n)}}));
    return json::Value(std::move(o));
}

json::Value NewAttachmentInput::toRequestBody() const {
    // The storage reference and fingerprint go out even when empty: the server judges them.
    json::Object o{{QStringLiteral("storageKey"), json::Value(storageKey.trimmed())},
                   {QStringLiteral("contentHash"), json::Value(contentHash.trimmed())}};
    if (const QString m = mime.trimmed(); !m.isEmpty()) o.insert(QStringLiteral("mime"), json::Value(m));
    // Zero is a real size and is sent; a negative one is left out as if none were given.
    if (sizeBytes && *sizeBytes >= 0) o.insert(QStringLiteral("sizeBytes"), json::Value(*sizeBytes));
    if (const QString f = fileName.trimmed(); !f.isEmpty()) o.insert(QStringLiteral("fileName"), json::Value(f));
    return json::Value(std::move(o));
}
