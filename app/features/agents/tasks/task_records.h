#pragma once

// Personal work tasks as the server sends them: the task, its notes, its completion
// evidence and the attachments recorded on it, plus what the user types for new ones.
// Dates stay the server's text; evidence and attachments are metadata only.

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/agents/domain/agents_records.h"

enum class TaskStatus { offered, assigned, accepted, inProgress, done, failed, cancelled, unknown };
enum class TaskAction { claim, accept, start, complete, reject };
enum class ProofType { visitPhoto, qrScan, deliveryCode, signature, geoCheckin, other };

// Trimmed and compared in lower case; anything else (another word, a number, nothing) is
// `unknown` / `other`.
TaskStatus taskStatusFromWire(const json::Value& v);
ProofType proofTypeFromWire(const json::Value& v);
QString taskStatusWire(TaskStatus s);
QString taskActionWire(TaskAction a);
QString proofTypeWire(ProofType t);
inline constexpr ProofType kAllProofTypes[] = {ProofType::visitPhoto, ProofType::qrScan,   ProofType::deliveryCode,
                                               ProofType::signature,  ProofType::geoCheckin, ProofType::other};

// An expected failure of the tasks service: one of the tasks_* codes, "session_required" or
// "malformed_response".
class TasksException : public AgentsCodedError {
public:
    explicit TasksException(QString code) : AgentsCodedError("TasksException", std::move(code)) {}
};

namespace tasks {
// An integer as is, another number truncated toward zero, a text holding a decimal integer;
// anything else (a text that does not parse included) is absent.
std::optional<qint64> wholeNumber(const json::Value& v);
}  // namespace tasks

struct MobileTask {
    QString id;
    QString taskType;  // empty when the server sent none
    TaskStatus status = TaskStatus::unknown;
    std::optional<QString> priority;
    std::optional<QString> dueAt;
    std::optional<QString> subjectType;
    std::optional<QString> createdAt;

    // The id as lines and tasks are referred to: whole up to 8 characters, else "…" and its last 6.
    QString shortReference() const;
    static std::optional<MobileTask> tryFromJson(const json::Value& v);
};

struct MyTasksBundle {
    std::vector<MobileTask> assigned;
    std::vector<MobileTask> claimable;
    bool isEmpty() const { return assigned.empty() && claimable.empty(); }
    static MyTasksBundle fromJson(const json::Value& data);
};

struct TaskComment {
    QString body;
    std::optional<QString> createdAt;
    static std::optional<TaskComment> tryFromJson(const json::Value& v);
    static std::vector<TaskComment> listFromJson(const json::Value& v);
};

struct TaskProof {
    ProofType proofType = ProofType::other;
    std::optional<QString> storageKey;
    std::optional<QString> contentHash;
    std::optional<QString> note;
    static std::optional<TaskProof> tryFromJson(const json::Value& v);
    static std::vector<TaskProof> listFromJson(const json::Value& v);
};

struct TaskAttachment {
    QString id;
    std::optional<QString> storageKey;
    std::optional<QString> contentHash;
    std::optional<QString> mime;
    std::optional<qint64> sizeBytes;
    std::optional<QString> fileName;
    static std::optional<TaskAttachment> tryFromJson(const json::Value& v);
};

// What the user typed, as typed.
struct NewProofInput {
    ProofType proofType = ProofType::visitPhoto;
    QString storageKey;
    QString contentHash;
    QString note;
    json::Value toRequestBody() const;
};

struct NewAttachmentInput {
    QString storageKey;
    QString contentHash;
    QString mime;
    std::optional<qint64> sizeBytes;
    QString fileName;
    json::Value toRequestBody() const;
};
