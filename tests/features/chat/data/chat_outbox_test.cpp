#include <gtest/gtest.h>

#include "app/core/network/async_completion.h"
#include "app/features/chat/data/chat_outbox_service.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using Kind = ChatOutboxEvent::Kind;

namespace {

// Sends wait until the test settles them: with a message, or with a failure (none).
class ScriptedSendRepository : public MockChatRepository {
public:
    struct Call {
        QString conversationId, body;
        std::optional<QString> clientKey;
        net::SharedCompletion<std::optional<ChatMessage>> done;
    };
    std::vector<Call> calls;

    QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body, std::optional<QString>,
                                             std::optional<QString> clientKey) override {
        calls.push_back({conversationId, body, clientKey, {}});
        auto done = calls.back().done;
        const std::optional<ChatMessage> result = co_await done.wait();
        if (!result) throw std::runtime_error("send failed");
        co_return ChatMessage(*result);
    }
    void succeed(std::size_t i, QString id = {}) {
        ChatMessage m;
        m.id = id.isEmpty() ? QStringLiteral("srv_") + QString::number(i) : id;
        m.conversationId = calls[i].conversationId;
        m.body = calls[i].body;
        m.seq = qint64(i) + 1;
        auto done = calls[i].done;  // settling it may grow the list
        done.complete(m);
    }
    void fail(std::size_t i) {
        auto done = calls[i].done;
        done.complete(std::nullopt);
    }
};

class OutboxTest : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    void make() {
        outbox = std::make_unique<ChatOutboxService>(&connection, repo, store);
        subscription = outbox->events.listen([this](const ChatOutboxEvent& e) { events.push_back(e); });
        runTask(outbox->hydrated());
    }
    ChatOutboxRecord enqueue(const QString& conv, const QString& body) {
        return runTask(outbox->enqueueText(conv, body, std::nullopt));
    }
    QStringList trail(const QString& clientId) const {
        static const char* names[] = {"queued", "sending", "sent", "failed", "removed"};
        QStringList out;
        for (const auto& e : events)
            if (e.record.clientId == clientId) out << QString::fromLatin1(names[int(e.kind)]);
        return out;
    }
    QStringList states(const QString& conv) const {
        QStringList out;
        for (const auto& r : outbox->entriesFor(conv)) out << r.body + ':' + r.state;
        return out;
    }
    void turn() { QCoreApplication::processEvents(); }

    ObservableValue<ChatRealtimeConnection> connection{ChatRealtimeConnection::offline};
    std::shared_ptr<ScriptedSendRepository> repo = std::make_shared<ScriptedSendRepository>();
    std::shared_ptr<InMemoryChatLocalStore> store = std::make_shared<InMemoryChatLocalStore>();
    std::unique_ptr<ChatOutboxService> outbox;
    StreamSubscription subscription;
    std::vector<ChatOutboxEvent> events;
};

TEST_F(OutboxTest, SendsInQueueOrderWithOneKeyPerText) {
    const auto a = enqueue("c1", "a"), b = enqueue("c1", "b"), c = enqueue("c1", "c");
    ASSERT_EQ(repo->calls.size(), 1u);  // one request in flight per conversation
    EXPECT_TRUE(outbox->isSending("c1"));
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(repo->calls.size(), i + 1);
        repo->succeed(i);
    }
    QStringList bodies, keys;
    for (const auto& call : repo->calls) bodies << call.body, keys << call.clientKey.value_or(QString());
    EXPECT_EQ(bodies, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(keys, (QStringList{a.clientId, b.clientId, c.clientId}));
    for (const auto& r : {a, b, c}) EXPECT_EQ(trail(r.clientId), (QStringList{"queued", "sending", "sent"}));
    EXPECT_TRUE(outbox->entriesFor("c1").empty());
    EXPECT_FALSE(outbox->isSending("c1"));
    EXPECT_TRUE(runTask(store->readOutbox()).empty());
    EXPECT_EQ(runTask(store->readMessages("c1")).size(), 3u);
    EXPECT_NE(a.clientId, b.clientId);
    EXPECT_TRUE(a.clientId.startsWith(QStringLiteral("out_")));
    EXPECT_TRUE(a.clientId.endsWith(QStringLiteral("_1")));
}

TEST_F(OutboxTest, AFailureStopsOnlyItsConversationUntilRetried) {
    enqueue("c1", "a");
    const auto b = enqueue("c1", "b");
    enqueue("c1", "c");
    repo->succeed(0);
    repo->fail(1);
    EXPECT_EQ(repo->calls.size(), 2u);  // c waits
    EXPECT_EQ(states("c1"), (QStringList{"b:failed", "c:queued"}));
    EXPECT_EQ(trail(b.clientId).last(), QStringLiteral("failed"));

    enqueue("c2", "other");  // another conversation is not held up
    ASSERT_EQ(repo->calls.size(), 3u);
    EXPECT_EQ(repo->calls[2].conversationId, QStringLiteral("c2"));

    runTask(outbox->retry(b.clientId));
    ASSERT_EQ(repo->calls.size(), 4u);
    EXPECT_EQ(repo->calls[3].body, QStringLiteral("b"));
    EXPECT_EQ(repo->calls[3].clientKey, b.clientId);  // the retry keeps the key
    repo->succeed(3);
    ASSERT_EQ(repo->calls.size(), 5u);
    EXPECT_EQ(repo->calls[4].body, QStringLiteral("c"));
}

TEST_F(OutboxTest, RemoveAndReconnect) {
    const auto a = enqueue("c1", "a");
    runTask(outbox->remove(a.clientId));  // being sent: nothing happens
    EXPECT_EQ(trail(a.clientId), (QStringList{"queued", "sending"}));
    repo->fail(0);
    const auto b = enqueue("c2", "b");
    repo->fail(1);
    runTask(outbox->remove(b.clientId));
    EXPECT_EQ(trail(b.clientId).last(), QStringLiteral("removed"));
    EXPECT_TRUE(outbox->entriesFor("c2").empty());

    const auto c = enqueue("c3", "c");
    repo->fail(2);
    connection.set(ChatRealtimeConnection::connected);
    ASSERT_EQ(repo->calls.size(), 5u);  // every failed record of every conversation again
    EXPECT_EQ(repo->calls[3].clientKey, a.clientId);
    EXPECT_EQ(repo->calls[4].clientKey, c.clientId);
}

TEST_F(OutboxTest, ClearAllIgnoresLateRepliesAndANewTextStillGoes) {
    enqueue("c1", "old");
    runTask(outbox->clearAll());
    const auto fresh = enqueue("c1", "new");
    EXPECT_EQ(repo->calls.size(), 1u);  // the old pump still holds the conversation
    const std::size_t before = events.size();
    repo->succeed(0);
    // The late reply changes nothing and says nothing...
    for (std::size_t i = before; i < events.size(); ++i) EXPECT_NE(events[i].record.body, QStringLiteral("old"));
    // ...and the text queued meanwhile goes as soon as that pump ends.
    ASSERT_TRUE(spinUntil([&] { return repo->calls.size() == 2u; }, 1000));
    EXPECT_EQ(repo->calls[1].clientKey, fresh.clientId);
    repo->succeed(1);
    EXPECT_TRUE(outbox->entriesFor("c1").empty());
}

TEST_F(OutboxTest, HydrationResendsInterruptedRecordsWithTheirKeys) {
    ChatOutboxRecord interrupted{QStringLiteral("out_1_1"), QStringLiteral("c1"), QStringLiteral("TEXT"), QStringLiteral("x"),
                                 std::nullopt, QDateTime::fromMSecsSinceEpoch(1000), QStringLiteral("sending")};
    ChatOutboxRecord failed = interrupted;
    failed.clientId = QStringLiteral("out_2_2");
    failed.createdAt = QDateTime::fromMSecsSinceEpoch(2000);
    failed.state = QStringLiteral("failed");
    runTask(store->upsertOutbox(interrupted));
    runTask(store->upsertOutbox(failed));
    make();
    EXPECT_EQ(states("c1"), (QStringList{"x:queued", "x:failed"}));
    outbox->flush("c1");
    ASSERT_EQ(repo->calls.size(), 1u);
    EXPECT_EQ(repo->calls[0].clientKey, QStringLiteral("out_1_1"));
    repo->succeed(0);
    ASSERT_EQ(repo->calls.size(), 2u);
    EXPECT_EQ(repo->calls[1].clientKey, QStringLiteral("out_2_2"));
}

TEST_F(OutboxTest, AnUnreadableReplyIsSentButNeverCached) {
    enqueue("c1", "a");
    repo->succeed(0, QStringLiteral("local_abc_1"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::sent);
    EXPECT_TRUE(runTask(store->readMessages("c1")).empty());
    EXPECT_TRUE(outbox->entriesFor("nobody").empty());
}

}  // namespace
