/*
 * Checks how task records are read from server JSON and how request bodies are written. Readers
 * are lenient about spelling, case and surrounding blanks but strict about identity: a record
 * without a usable text id is dropped, while an unknown word or a bad optional field only falls
 * back to a default. Writers do the reverse, trimming what was typed and leaving out blank
 * optional parts.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/features/agents/tasks/task_records.h"

namespace {

json::Value taskJson(const char* text) {
    // A parse failure is reported with `EXPECT_TRUE` because the `ASSERT` macros return without a
    // value, which this function cannot do.
    json::ParseResult r = json::parse(QByteArrayView(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value;
}

}  // namespace

TEST(TaskRecordsTest, WireWordsReadTrimmedInAnyCase) {
    // Both readers get each text, so a word of one kind also shows the other's fallback: `unknown`
    // for a status, `other` for a proof. A blank inside the word is not taken for the underscore.
    struct Case {
        const char* json;
        TaskStatus status;
        ProofType proof;
    } cases[] = {
        {R"(" IN_PROGRESS ")", TaskStatus::inProgress, ProofType::other},
        {R"("offered")", TaskStatus::offered, ProofType::other},
        {R"("Cancelled")", TaskStatus::cancelled, ProofType::other},
        {R"("GEO_CHECKIN")", TaskStatus::unknown, ProofType::geoCheckin},
        {R"(" visit_photo")", TaskStatus::unknown, ProofType::visitPhoto},
        {R"("in progress")", TaskStatus::unknown, ProofType::other},
        {"3", TaskStatus::unknown, ProofType::other},
        {"null", TaskStatus::unknown, ProofType::other},
        {"true", TaskStatus::unknown, ProofType::other},
    };
    for (const auto& c : cases) {
        const json::Value v = taskJson(c.json);
        EXPECT_EQ(taskStatusFromWire(v), c.status) << c.json;
        EXPECT_EQ(proofTypeFromWire(v), c.proof) << c.json;
    }
    // Every value writes a wire word that reads back as itself.
    for (ProofType t : kAllProofTypes) EXPECT_EQ(proofTypeFromWire(json::Value(proofTypeWire(t))), t);
    // Listed by hand, so a status added to the enum is covered only once it is added here.
    for (TaskStatus s : {TaskStatus::offered, TaskStatus::assigned, TaskStatus::accepted, TaskStatus::inProgress, TaskStatus::done,
                         TaskStatus::failed, TaskStatus::cancelled})
        EXPECT_EQ(taskStatusFromWire(json::Value(taskStatusWire(s))), s);
}

TEST(TaskRecordsTest, TaskReadsBothSpellingsAndDropsBlanks) {
    // Mixes both spellings in one object: `task_type` and `due_at` beside `subjectType`. The id is
    // trimmed, and a priority of blanks counts as absent.
    auto t = MobileTask::tryFromJson(taskJson(
        R"({"id":" t-1 ","task_type":"delivery","status":"assigned","priority":"   ","due_at":"2026-01-02","subjectType":"customer",
            "createdAt":"", "created_at":"2026-01-01T10:00:00Z","assignmentMode":"direct"})"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id, QStringLiteral("t-1"));
    EXPECT_EQ(t->taskType, QStringLiteral("delivery"));
    EXPECT_EQ(t->status, TaskStatus::assigned);
    EXPECT_FALSE(t->priority);
    EXPECT_EQ(t->dueAt, QStringLiteral("2026-01-02"));
    EXPECT_EQ(t->subjectType, QStringLiteral("customer"));
    // An empty camel spelling falls through to the snake one; dates stay as sent.
    EXPECT_EQ(t->createdAt, QStringLiteral("2026-01-01T10:00:00Z"));

    // A missing type gives an empty string and does not reject the task; only the id is required.
    auto bare = MobileTask::tryFromJson(taskJson(R"({"id":"x","task_status":"done"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->taskType, QString());
    EXPECT_EQ(bare->status, TaskStatus::unknown);  // only `status` is read
    // A number is not turned into an id, and a root that is not an object gives no task.
    for (const char* bad : {R"({"id":"  "})", R"({"id":7})", R"({})", R"([])", R"("t")"}) EXPECT_FALSE(MobileTask::tryFromJson(taskJson(bad))) << bad;
}

TEST(TaskRecordsTest, ShortReferenceKeepsTwelveAndCutsTheMiddleOfLonger) {
    // Twelve characters are shown whole. With thirteen, `task-12345678` keeps its first four and
    // last six around the ellipsis: `task`, then `345678`.
    struct Case {
        const char* id;
        const char* shown;
    } cases[] = {{"abcdefgh", "abcdefgh"}, {"task-1234567", "task-1234567"}, {"task-12345678", "task…345678"}, {"t1", "t1"}};
    for (const auto& c : cases) {
        MobileTask t;
        t.id = QString::fromUtf8(c.id);
        EXPECT_EQ(t.shortReference(), QString::fromUtf8(c.shown)) << c.id;
    }
}

TEST(TaskRecordsTest, ListsDropUnreadableItemsAndKeepOrder) {
    // The entry without an id and the bare 5 are skipped without losing their neighbours. `b`
    // stays ahead of `a`, so nothing is sorted. An object where a list belongs gives an empty
    // list.
    const MyTasksBundle b = MyTasksBundle::fromJson(taskJson(
        R"({"assigned":[{"id":"b"},{"status":"assigned"},{"id":"a"},5],"claimable":{"id":"c"}})"));
    ASSERT_EQ(b.assigned.size(), 2u);
    EXPECT_EQ(b.assigned[0].id, QStringLiteral("b"));
    EXPECT_EQ(b.assigned[1].id, QStringLiteral("a"));
    EXPECT_TRUE(b.claimable.empty());
    EXPECT_FALSE(b.isEmpty());
    EXPECT_TRUE(MyTasksBundle::fromJson(taskJson("[]")).isEmpty());

    // A comment needs an id and a body that is not blank, so two of the four entries remain.
    const auto comments = TaskComment::listFromJson(taskJson(
        R"([{"id":"1","body":" first ","created_at":"d1"},{"id":"2","body":"  "},{"body":"no id"},{"id":"3","body":"third"}])"));
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].body, QStringLiteral("first"));
    EXPECT_EQ(comments[0].createdAt, QStringLiteral("d1"));
    EXPECT_EQ(comments[1].body, QStringLiteral("third"));
    EXPECT_FALSE(comments[1].createdAt);
    EXPECT_TRUE(TaskComment::listFromJson(taskJson(R"({"items":[]})")).empty());
}

TEST(TaskRecordsTest, ProofsAndAttachmentsReadTheirFields) {
    // The note is taken from inside the `data` object, so a plain string there gives none. An
    // unknown proof type keeps the record as `other`; a missing id drops it.
    const auto proofs = TaskProof::listFromJson(taskJson(
        R"([{"id":"p1","proof_type":"QR_SCAN","storage_key":"k","contentHash":"h","data":{"note":" seen "}},
            {"id":"p2","proofType":"selfie","data":"note"},{"proofType":"signature"}])"));
    ASSERT_EQ(proofs.size(), 2u);
    EXPECT_EQ(proofs[0].proofType, ProofType::qrScan);
    EXPECT_EQ(proofs[0].storageKey, QStringLiteral("k"));
    EXPECT_EQ(proofs[0].contentHash, QStringLiteral("h"));
    EXPECT_EQ(proofs[0].note, QStringLiteral("seen"));
    EXPECT_EQ(proofs[1].proofType, ProofType::other);
    EXPECT_FALSE(proofs[1].note);

    // JSON numbers are cut toward zero, 2048.9 to 2048 and -3.7 to -3, but a text must be a whole
    // number, so "1.5" gives nothing. A null under the first spelling falls through to the second.
    struct Case {
        const char* json;
        std::optional<qint64> size;
    } sizes[] = {
        {R"({"id":"a","sizeBytes":" 2048 "})", 2048}, {R"({"id":"a","size_bytes":2048.9})", 2048}, {R"({"id":"a","sizeBytes":-3.7})", -3},
        {R"({"id":"a","sizeBytes":"2k"})", std::nullopt}, {R"({"id":"a","sizeBytes":"1.5"})", std::nullopt}, {R"({"id":"a","sizeBytes":true})", std::nullopt},
        {R"({"id":"a","sizeBytes":null,"size_bytes":12})", 12},
    };
    for (const auto& c : sizes) {
        auto a = TaskAttachment::tryFromJson(taskJson(c.json));
        // A size that cannot be read must not cost the whole attachment.
        ASSERT_TRUE(a) << c.json;
        EXPECT_EQ(a->sizeBytes, c.size) << c.json;
    }
    auto a = TaskAttachment::tryFromJson(taskJson(R"({"id":"a9","storage_key":"s/1","content_hash":"ff","mime":"image/png","file_name":"x.png"})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->storageKey, QStringLiteral("s/1"));
    EXPECT_EQ(a->contentHash, QStringLiteral("ff"));
    EXPECT_EQ(a->mime, QStringLiteral("image/png"));
    EXPECT_EQ(a->fileName, QStringLiteral("x.png"));
    EXPECT_FALSE(TaskAttachment::tryFromJson(taskJson(R"({"storageKey":"s"})")));
}

TEST(TaskRecordsTest, RequestBodiesSendWhatWasTyped) {
    // Blank optional parts are left out, and with a blank note the whole `data` object goes too.
    // Comparing the serialized bytes also fixes the order of the keys.
    struct ProofCase {
        NewProofInput input;
        const char* body;
    } proofs[] = {
        {{ProofType::signature, QStringLiteral("  "), QString(), QStringLiteral(" ")}, R"({"proofType":"signature"})"},
        {{ProofType::geoCheckin, QStringLiteral(" k/1 "), QStringLiteral("ab"), QStringLiteral(" at the door ")},
         R"({"proofType":"geo_checkin","storageKey":"k/1","contentHash":"ab","data":{"note":"at the door"}})"},
    };
    for (const auto& c : proofs) EXPECT_EQ(json::serialize(c.input.toRequestBody()), QByteArray(c.body));

    // `storageKey` and `contentHash` are sent even when empty; the other parts are left out when
    // blank. A size of 0 is sent, -1 is not. Trimming leaves the blank inside `a b.png`.
    struct AttachmentCase {
        NewAttachmentInput input;
        const char* body;
    } attachments[] = {
        {{QString(), QString(), QString(), std::nullopt, QString()}, R"({"storageKey":"","contentHash":""})"},
        {{QStringLiteral(" s "), QStringLiteral(" h "), QStringLiteral(" image/png "), 0, QStringLiteral(" a b.png ")},
         R"({"storageKey":"s","contentHash":"h","mime":"image/png","sizeBytes":0,"fileName":"a b.png"})"},
        {{QStringLiteral("s"), QStringLiteral("h"), QStringLiteral(" "), -1, QString()}, R"({"storageKey":"s","contentHash":"h"})"},
    };
    for (const auto& c : attachments) EXPECT_EQ(json::serialize(c.input.toRequestBody()), QByteArray(c.body));
}
