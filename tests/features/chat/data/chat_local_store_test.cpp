/*
 * Checks what the chat keeps locally: messages, outbox records, drafts and synced sequence
 * numbers, and the registry that links conversations to deals. The typed suite runs its tests
 * against the in-memory and the SQLite store, with a fresh maker and store each time, so a rule
 * stated there binds both. The SQLite tests add what only a file can show: surviving a restart,
 * permissions, an older table layout and a path that is absent or unusable. The registry tests
 * compare the exact stored JSON and cover malformed data and failing writes. Store operations are
 * coroutines, run to their end one by one with runTask.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/data/chat_deal_registry.h"
#include "app/features/chat/data/sqlite_chat_local_store.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// The body is derived from the id, so a row can be recognised by its text, and sentAt is left
// unset. The conversation is c1 even when a test stores the message under another key.
ChatMessage storeMessage(const QString& id, qint64 seq) {
    ChatMessage m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    m.seq = seq;
    m.body = QStringLiteral("body ") + id;
    return m;
}

// Filled by position, so a change to the member order of ChatOutboxRecord changes what these
// values mean.
ChatOutboxRecord storeRecord(const QString& id, const QString& conv, qint64 createdMs) {
    return {id, conv, QStringLiteral("TEXT"), QStringLiteral("t"), std::nullopt, QDateTime::fromMSecsSinceEpoch(createdMs),
            QStringLiteral("queued")};
}

// Keeps the list's order, so comparing the result checks the sorting as well as the content.
QStringList storeIds(const std::vector<ChatMessage>& list) {
    QStringList out;
    for (const auto& m : list) out << m.id;
    return out;
}

// One suite for both stores: they must answer alike.
struct MemoryStoreMaker {
    std::shared_ptr<ChatLocalStore> make() { return std::make_shared<InMemoryChatLocalStore>(); }
};
// The directory is deleted with the maker, so the maker must outlive its stores. Stores from one
// maker share a file, which lets a test reopen it. The u1 folder does not exist at first, so the
// store has to create it.
struct SqliteStoreMaker {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("u1/corvel_chat_cache.db")); }
    std::shared_ptr<ChatLocalStore> make() {
        // Copied into the lambda, so the store's path lookup does not refer back to the maker.
        const QString p = path();
        return std::make_shared<SqliteChatLocalStore>([p]() -> std::optional<QString> { return p; });
    }
};

template <class Maker>
class LocalStoreSuite : public ::testing::Test {
protected:
    // Must stay above store: members are initialised in declaration order and store's initialiser
    // calls maker.make(). Destruction runs the other way, so the store is released before its
    // directory goes.
    Maker maker;
    std::shared_ptr<ChatLocalStore> store = maker.make();
};
using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(LocalStoreSuite, Makers);

TYPED_TEST(LocalStoreSuite, KeepsTheNewest300ConfirmedMessages) {
    // The base class depends on the template parameter, so the inherited store is found only
    // through this.
    auto& s = *this->store;
    std::vector<ChatMessage> many;
    // Inserted newest first, so the ascending order on reading has to come from the store. Of 1 to
    // 350 the newest 300 stay, which makes 350 - 300 + 1 = 51 the lowest seq kept.
    for (int i = 350; i >= 1; --i) many.push_back(storeMessage(QStringLiteral("m") + QString::number(i), i));
    runTask(s.upsertMessages("c1", many));
    const auto kept = runTask(s.readMessages("c1"));
    ASSERT_EQ(kept.size(), 300u);
    EXPECT_EQ(kept.front().seq, 51);
    EXPECT_EQ(kept.back().seq, 350);

    ChatMessage pending = storeMessage("p", 400), failed = storeMessage("f", 401), noId = storeMessage("", 402), local = storeMessage("local_1_2", 403);
    pending.pending = true;
    failed.failed = true;
    runTask(s.upsertMessages("c1", {pending, failed, noId, local}));
    EXPECT_EQ(runTask(s.readMessages("c1")).size(), 300u);
    // An empty conversation id is not a key: the write is dropped without an error and reading
    // gives an empty list.
    runTask(s.upsertMessages("", {storeMessage("x", 1)}));
    EXPECT_TRUE(runTask(s.readMessages("")).empty());
}

TYPED_TEST(LocalStoreSuite, UpsertReplaceAndRemove) {
    auto& s = *this->store;
    ChatMessage withMeta = storeMessage("a", 2);
    withMeta.meta = json::Object{{QStringLiteral("lat"), 30.5}};
    withMeta.pending = false;
    // The message with seq 3 goes in before the one with seq 2; reading sorts them by seq, hence a
    // before b below.
    runTask(s.upsertMessages("c1", {storeMessage("b", 3), withMeta}));
    ChatMessage edited = storeMessage("b", 3);
    edited.body = QStringLiteral("edited");
    // An id that is already stored replaces its row instead of adding a second b.
    runTask(s.upsertMessages("c1", {edited}));
    const auto list = runTask(s.readMessages("c1"));
    EXPECT_EQ(storeIds(list), (QStringList{"a", "b"}));
    EXPECT_EQ(list[1].body, QStringLiteral("edited"));
    EXPECT_DOUBLE_EQ(*list[0].locationLat(), 30.5);  // the cached copy keeps the meta
    runTask(s.removeMessage("c1", "a"));
    EXPECT_EQ(storeIds(runTask(s.readMessages("c1"))), (QStringList{"b"}));
    runTask(s.replaceMessages("c1", {storeMessage("z", 9)}));
    EXPECT_EQ(storeIds(runTask(s.readMessages("c1"))), (QStringList{"z"}));
    // Replacing is not merging: an empty list leaves the conversation empty.
    runTask(s.replaceMessages("c1", {}));
    EXPECT_TRUE(runTask(s.readMessages("c1")).empty());
}

TYPED_TEST(LocalStoreSuite, OutboxDraftsAndSequenceNumbers) {
    auto& s = *this->store;
    // The later record is written first, to show that the outbox is read oldest first by createdAt
    // and not in order of writing.
    runTask(s.upsertOutbox(storeRecord("late", "c2", 3000)));
    runTask(s.upsertOutbox(storeRecord("early", "c1", 1000)));
    ChatOutboxRecord updated = storeRecord("late", "c2", 2000);
    updated.state = QStringLiteral("sending");
    updated.replyToMessageId = QStringLiteral("m1");
    // The client id is the key, so this overwrites the first record, its time included: 3000
    // becomes 2000, still after the 1000 of the other one.
    runTask(s.upsertOutbox(updated));
    auto box = runTask(s.readOutbox());
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].clientId, QStringLiteral("early"));
    EXPECT_EQ(box[1].state, QStringLiteral("sending"));
    EXPECT_EQ(box[1].replyToMessageId, QStringLiteral("m1"));
    EXPECT_EQ(box[1].createdAt.toMSecsSinceEpoch(), 2000);
    runTask(s.removeOutbox("early"));
    EXPECT_EQ(runTask(s.readOutbox()).size(), 1u);

    runTask(s.writeDraft("c1", ChatDraft{QStringLiteral("half"), QStringLiteral("m2")}));
    // As with messages, a draft under an empty conversation id is dropped silently.
    runTask(s.writeDraft("", ChatDraft{QStringLiteral("lost"), std::nullopt}));
    EXPECT_EQ(runTask(s.readDraft("c1")), (ChatDraft{QStringLiteral("half"), QStringLiteral("m2")}));
    EXPECT_FALSE(runTask(s.readDraft("")));
    runTask(s.clearDraft("c1"));
    EXPECT_FALSE(runTask(s.readDraft("c1")));

    runTask(s.writeLastSyncedSeq("c1", 10));
    // The synced number does not go back: 7 after 10 leaves 10. Zero and negative numbers are not
    // stored at all, so reading them gives no value instead of 0.
    runTask(s.writeLastSyncedSeq("c1", 7));
    runTask(s.writeLastSyncedSeq("c2", 0));
    runTask(s.writeLastSyncedSeq("c3", -4));
    EXPECT_EQ(runTask(s.readLastSyncedSeq("c1")), 10);
    EXPECT_FALSE(runTask(s.readLastSyncedSeq("c2")));
    EXPECT_FALSE(runTask(s.readLastSyncedSeq("c3")));

    // Empties the outbox and the sequence numbers together, and the same store object still
    // answers afterwards.
    runTask(s.wipe());
    EXPECT_TRUE(runTask(s.readOutbox()).empty());
    EXPECT_FALSE(runTask(s.readLastSyncedSeq("c1")));
}

// The cached form with its instants as milliseconds: "Z" and "+00:00" name the same instant.
std::string comparableForm(const ChatMessage& m) {
    // Starting from the whole cached form compares its other fields too, without naming them here.
    json::Object o = ChatLocalStore::cachedForm(m);
    const auto ms = [](const std::optional<QDateTime>& t) { return t ? json::Value(t->toMSecsSinceEpoch()) : json::Value(); };
    o.insert(QStringLiteral("sentAt"), ms(m.sentAt));
    o.insert(QStringLiteral("editedAt"), ms(m.editedAt));
    return json::serialize(o).toStdString();
}

// Every kind of message reads back as its JSON round trip would give it: texts trimmed and
// blank ones dropped, instants kept, and the parts a plain row has no column for kept too.
TYPED_TEST(LocalStoreSuite, ReadsEachMessageBackAsItsCachedCopy) {
    auto& s = *this->store;
    // The offset and the milliseconds are both deliberate test values: this is 07:20:30.456 in
    // UTC, so losing either one changes the instant compared below.
    const QDateTime sent(QDate(2026, 3, 1), QTime(10, 20, 30, 456), Qt::OffsetFromUTC, 3 * 3600);
    std::vector<ChatMessage> list;
    const auto add = [&](const char* id, auto change) {
        // The seq comes from the list size before the push, so the messages get 1, 2, 3 and so on.
        // Reading sorts by seq, which is why read[i] can be compared with list[i].
        ChatMessage m = storeMessage(QString::fromLatin1(id), qint64(list.size() + 1));
        change(m);
        list.push_back(m);
    };
    add("plain", [&](ChatMessage& m) {
        m.senderId = QStringLiteral("  u1 ");
        m.body = QStringLiteral("  مرحبا  ");
        m.sentAt = sent;
        m.editedAt = sent.addSecs(60);
        m.forwarded = true;
        m.replyToMessageId = QStringLiteral(" m0 ");
    });
    add("blank", [](ChatMessage& m) {
        m.body = QStringLiteral("   ");
        m.replyToMessageId = QString();
        // This is an optional holding an invalid time, not an empty optional, so it is a case
        // apart from the messages that leave sentAt unset.
        m.sentAt = QDateTime();
        m.type = ChatMessageType::image;
    });
    add("unknownType", [](ChatMessage& m) { m.type = ChatMessageType::unknown; });
    add("meta", [](ChatMessage& m) { m.meta = json::Object{{QStringLiteral("lat"), 30.5}}; });
    add("reply", [](ChatMessage& m) { m.replyTo = MessageReplyPreview{QStringLiteral("m0"), QStringLiteral("u2"), QStringLiteral("hi"), ChatMessageType::text}; });
    add("reacted", [](ChatMessage& m) { m.reactions = {{QStringLiteral("👍"), 2, true}}; });
    add("excerpt", [](ChatMessage& m) { m.excerpt = json::Object{{QStringLiteral("from"), 1}}; });
    // The message names c9 but is stored under c1 below: the id passed to upsertMessages decides
    // where it is found.
    add("otherConversation", [](ChatMessage& m) { m.conversationId = QStringLiteral("c9"); });
    add("spacedId ", [](ChatMessage&) {});
    ChatAttachment picture;
    picture.id = QStringLiteral("a1");
    picture.kind = ChatMessageType::image;
    picture.mime = QStringLiteral("image/png");
    add("attached", [&](ChatMessage& m) {
        m.type = ChatMessageType::image;
        m.attachments = {picture};
    });
    runTask(s.upsertMessages("c1", list));
    const auto read = runTask(s.readMessages("c1"));
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(read.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].id.toStdString());
        // The reference is the cached copy and not the original message, since trimmed texts and
        // dropped blanks are part of the expected result.
        const ChatMessage want = ChatLocalStore::cachedCopy(list[i]);
        EXPECT_EQ(comparableForm(read[i]), comparableForm(want));
    }
    EXPECT_EQ(read[0].sentAt->toMSecsSinceEpoch(), sent.toMSecsSinceEpoch());
    EXPECT_EQ(read[0].body, QStringLiteral("مرحبا"));
    EXPECT_FALSE(read[1].body);
}

TEST(SqliteChatLocalStore, SurvivesARestartIsOwnerOnlyAndWipeRemovesTheFile) {
    SqliteStoreMaker maker;
    {
        // The inner block destroys this store before the second one is made, so the draft read
        // back can only come from the file.
        auto first = maker.make();
        runTask(first->writeDraft("c1", ChatDraft{QStringLiteral("kept"), std::nullopt}));
    }
    auto second = maker.make();
    EXPECT_EQ(runTask(second->readDraft("c1"))->text, QStringLiteral("kept"));
    const auto perms = QFile::permissions(maker.path());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // Values are bound, never spliced into the statement.
    const QString hostile = QStringLiteral("c'); DROP TABLE drafts; --");
    // Spliced into the statement, this name would drop the drafts table, and the c1 draft with it;
    // that is why c1 is read once more below.
    runTask(second->writeDraft(hostile, ChatDraft{QStringLiteral("x"), std::nullopt}));
    EXPECT_EQ(runTask(second->readDraft(hostile))->text, QStringLiteral("x"));
    EXPECT_EQ(runTask(second->readDraft("c1"))->text, QStringLiteral("kept"));
    runTask(second->wipe());
    EXPECT_FALSE(QFile::exists(maker.path()));
    // Comes after the check that the file is gone, because a store that opens the path again may
    // create it anew.
    EXPECT_FALSE(runTask(maker.make()->readDraft("c1")));
}

// A cache written before messages had columns of their own still reads, and takes new rows.
TEST(SqliteChatLocalStore, ReadsAFileMadeBeforeTheMessageColumns) {
    SqliteStoreMaker maker;
    // SQLite creates a missing database file but not its folder, so the folder has to be there
    // before open.
    QDir().mkpath(QFileInfo(maker.path()).absolutePath());
    {
        // A named connection leaves the default one alone. Its database and query objects live in
        // this block because removeDatabase must run when none of them is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old_cache"));
        db.setDatabaseName(maker.path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE messages (conversation_id TEXT NOT NULL, message_id TEXT NOT NULL,"
                                          " seq INTEGER NOT NULL, json TEXT NOT NULL, PRIMARY KEY (conversation_id, message_id))")));
        // With just these four columns, the sender, body and time exist only inside the JSON text,
        // so the store has to read them from there.
        ASSERT_TRUE(q.exec(QStringLiteral(R"(INSERT INTO messages VALUES ('c1', 'old', 1, '{"id":"old","conversationId":"c1",)"
                                          R"("senderId":"u1","type":"TEXT","body":"from before","seq":1,"sentAt":"2025-01-02T03:04:05.006Z"}'))")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old_cache"));
    auto store = maker.make();
    // Writing comes before reading, so the store must make the old table accept a new row without
    // losing the one already in it.
    runTask(store->upsertMessages("c1", {storeMessage("new", 2)}));
    const auto read = runTask(store->readMessages("c1"));
    ASSERT_EQ(storeIds(read), (QStringList{"old", "new"}));
    EXPECT_EQ(read[0].body, QStringLiteral("from before"));
    EXPECT_EQ(read[0].sentAt->toMSecsSinceEpoch(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(read[1].body, QStringLiteral("body new"));
}

TEST(SqliteChatLocalStore, NoUserOrNoDatabaseGivesEmptyResults) {
    std::optional<QString> path;
    // The lookup captures path by reference, so assigning to it takes this same store from no user
    // to an unusable path and then to a working one.
    SqliteChatLocalStore store([&path] { return path; });
    // Without a path the write does nothing and throws nothing; callers need no check for a
    // signed-in user.
    runTask(store.writeDraft("c1", ChatDraft{QStringLiteral("x"), std::nullopt}));
    EXPECT_FALSE(runTask(store.readDraft("c1")));
    // On Linux no folder can be created under /proc, so opening fails, and the read gives an empty
    // list instead of an error.
    path = QStringLiteral("/proc/nope/chat.db");
    EXPECT_TRUE(runTask(store.readOutbox()).empty());
    QTemporaryDir dir;
    path = dir.filePath(QStringLiteral("chat.db"));  // the next operation tries again
    runTask(store.writeDraft("c1", ChatDraft{QStringLiteral("x"), std::nullopt}));
    EXPECT_TRUE(runTask(store.readDraft("c1")));
    // The user id goes into the path, so different users need different paths and a ".." in the id
    // must not carry over into it.
    EXPECT_NE(SqliteChatLocalStore::defaultPathForUser("../../x"), SqliteChatLocalStore::defaultPathForUser("other"));
    EXPECT_FALSE(SqliteChatLocalStore::defaultPathForUser("../../x").contains(QStringLiteral("..")));
}

TEST(ChatDealRegistryTest, SecureRegistryStoredFormAndRepairs) {
    auto store = std::make_shared<MemoryProtectedStore>();
    // Partly malformed on purpose: deals is an array instead of an object, and the item list holds
    // a number. What fits is kept, so the deals start empty and d1 keeps i0 without the 5.
    store->seed(SecureChatDealRegistry::kKey, R"({"deals":[1,2],"items":{"d1":["i0",5]}})");
    SecureChatDealRegistry reg(store);
    // Either conversation id may be absent; the one that is given gets mapped to the deal, so c0
    // and c1 both end up at d1.
    runTask(reg.registerDeal(std::nullopt, "d1", QStringLiteral("c0")));
    runTask(reg.registerDeal(QStringLiteral("c1"), "d1", std::nullopt));
    runTask(reg.registerDocumentedItem("d1", "i1"));
    runTask(reg.registerDocumentedItem("d1", "i1"));
    // Compared as text, so key order and spacing count. Registering i1 twice has left one entry.
    EXPECT_EQ(*store->value(SecureChatDealRegistry::kKey), QStringLiteral(R"({"deals":{"c0":"d1","c1":"d1"},"items":{"d1":["i0","i1"]}})"));
    EXPECT_EQ(runTask(reg.dealChatIdForConversation("c0")), QStringLiteral("d1"));
    EXPECT_EQ(runTask(reg.documentedItemIdsFor("d1")), (QStringList{"i0", "i1"}));

    // Forgets the calls made so far, so the empty list below speaks for the next registration
    // alone. Its deal id is empty, which makes it a no-op although two conversation ids are given.
    store->clearCalls();
    runTask(reg.registerDeal(QStringLiteral("c9"), "", QStringLiteral("c8")));
    EXPECT_TRUE(store->calls().isEmpty());  // nothing written
    // Only the mapping of c1 goes; the two items belong to d1 and stay.
    runTask(reg.unregisterConversation("c1"));
    EXPECT_FALSE(runTask(reg.dealChatIdForConversation("c1")));
    EXPECT_EQ(runTask(reg.documentedItemIdsFor("d1")).size(), 2);
    runTask(reg.clear());
    EXPECT_FALSE(runTask(reg.dealChatIdForConversation("c0")));
    // Clearing removes the key itself instead of storing an empty object under it.
    EXPECT_FALSE(store->contains(SecureChatDealRegistry::kKey));

    auto broken = std::make_shared<MemoryProtectedStore>();
    // A stored empty deal id reads as no mapping, so callers do not get an empty string back.
    broken->seed(SecureChatDealRegistry::kKey, R"({"deals":{"c1":""}})");
    SecureChatDealRegistry reg2(broken);
    EXPECT_FALSE(runTask(reg2.dealChatIdForConversation("c1")));
    broken->failAll();
    runTask(reg2.registerDeal(QStringLiteral("c2"), "d2", std::nullopt));  // the write fails; memory answers
    EXPECT_EQ(runTask(reg2.dealChatIdForConversation("c2")), QStringLiteral("d2"));
}

TEST(ChatDealRegistryTest, InMemoryRegistry) {
    // The first map leads from conversation to deal, the second from deal to its items.
    // Registering item-1 again adds no duplicate, the same rule as in the stored registry.
    InMemoryChatDealRegistry reg({{"conv-2", "deal-2"}}, {{"deal-2", {"item-1"}}});
    runTask(reg.registerDocumentedItem("deal-2", "item-1"));
    EXPECT_EQ(runTask(reg.documentedItemIdsFor("deal-2")), QStringList{"item-1"});
    EXPECT_EQ(runTask(reg.dealChatIdForConversation("conv-2")), QStringLiteral("deal-2"));
    runTask(reg.clear());
    EXPECT_TRUE(runTask(reg.documentedItemIdsFor("deal-2")).isEmpty());
}

}  // namespace
