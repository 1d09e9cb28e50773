/*
 * Drives the chat outbox service against a repository whose sends stay suspended until the test
 * settles them, so the queue can be examined between a request and its reply. The fixture builds
 * the service over an in-memory store, records the events it raises, and compares order, keys and
 * states with the recorded sends. Two tests work without the fixture: one swaps SQLite databases
 * under a running service to play a change of user, the other sends through the HTTP repository to
 * a local fake server that drops some posts. Work that depends on the event loop moves on while
 * runTask, spinUntil or processEvents runs.
 */
#include <gtest/gtest.h>

#include "app/core/network/async_completion.h"
#include "app/features/chat/data/chat_outbox_service.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/core/network/dio_client.h"
#include "app/features/chat/data/http_chat_repository.h"
#include "app/features/chat/data/presigned_transfer.h"
#include "app/features/chat/data/sqlite_chat_local_store.h"
#include "support/fake_backend.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using OutboxKind = ChatOutboxEvent::Kind;

namespace {

// Sends wait until the test settles them: with a message, or with a failure (none).
class ScriptedSendRepository : public MockChatRepository {
public:
    // One recorded send: the arguments the service passed in, plus the completion its coroutine
    // waits on.
    struct Call {
        QString conversationId, body;
        std::optional<QString> clientKey;
        // Copies of this handle share one completion, which is why settling a copy wakes the
        // coroutine that waits on another.
        net::SharedCompletion<std::optional<ChatMessage>> done;
    };
    // In the order the sends started; the index is what succeed and fail take. Settled sends stay
    // in the list, so its size counts the sends made so far, not those in flight.
    std::vector<Call> calls;

    // Records the call and then suspends, which holds the service at the point where a request is
    // on its way.
    QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body, std::optional<QString>,
                                             std::optional<QString> clientKey) override {
        calls.push_back({conversationId, body, clientKey, {}});
        // Copied out before the wait: another send may push into calls while this one is suspended
        // and move its elements, so a reference into the vector could dangle.
        auto done = calls.back().done;
        const std::optional<ChatMessage> result = co_await done.wait();
        // Thrown after the coroutine resumes, so the service meets the failure where it awaits the
        // send, as it would a network error.
        if (!result) throw std::runtime_error("send failed");
        co_return ChatMessage(*result);
    }
    // Settles send i with a message made from its recorded arguments. Without an id it gets one
    // from the index: send 0 is answered as srv_0 with seq 1. The index is not checked, so the
    // send must already have been made.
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
    // Sends a test left waiting are answered after the outbox is gone: they touch nothing of it
    // and their waits end.
    void TearDown() override {
        // The listener writes to events through this fixture, so it is detached before the service
        // goes.
        subscription.cancel();
        outbox.reset();
        // The size is read again on each pass, so a send added while another is being settled
        // would be settled too.
        for (std::size_t i = 0; i < repo->calls.size(); ++i)
            if (!repo->calls[i].done.isDone()) repo->fail(i);
        turn();
    }
    // Calling this a second time in a test acts as a restart: a new service replaces the old one
    // while the store, the repository and the recorded events stay. The new service is built
    // before the old one is destroyed, as the assignment releases the old one last.
    void make() {
        outbox = std::make_unique<ChatOutboxService>(&connection, repo, store);
        // Listening starts before hydration is awaited, so events raised during that wait are
        // recorded too.
        subscription = outbox->events.listen([this](const ChatOutboxEvent& e) { events.push_back(e); });
        runTask(outbox->hydrated());
    }
    // Returns when the text has been queued, not when it has been sent; its send can still be
    // waiting in repo->calls.
    ChatOutboxRecord enqueue(const QString& conv, const QString& body) {
        return runTask(outbox->enqueueText(conv, body, std::nullopt));
    }
    // The names are indexed by the numeric value of the event kind. A new or reordered kind must
    // be matched here, or the lookup gives a wrong name or runs past the array.
    QStringList trail(const QString& clientId) const {
        static const char* names[] = {"queued", "sending", "sent", "failed", "removed"};
        QStringList out;
        for (const auto& e : events)
            if (e.record.clientId == clientId) out << QString::fromLatin1(names[int(e.kind)]);
        return out;
    }
    // Gives body and state in queue order, such as b:failed then c:queued. A sent text has left
    // the entries and so has no line here.
    QStringList states(const QString& conv) const {
        QStringList out;
        for (const auto& r : outbox->entriesFor(conv)) out << r.body + ':' + r.state;
        return out;
    }
    void turn() { QCoreApplication::processEvents(); }

    // The service is given a pointer to this value, so it is declared before outbox and outlives
    // it.
    ObservableValue<ChatRealtimeConnection> connection{ChatRealtimeConnection::offline};
    std::shared_ptr<ScriptedSendRepository> repo = std::make_shared<ScriptedSendRepository>();
    std::shared_ptr<InMemoryChatLocalStore> store = std::make_shared<InMemoryChatLocalStore>();
    std::unique_ptr<ChatOutboxService> outbox;
    StreamSubscription subscription;
    std::vector<ChatOutboxEvent> events;
};

// Settling one send starts the next before succeed returns, so the loop finds one more call on
// each pass without turning the event loop.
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
    // A sent text leaves the stored queue and the server's message goes into the message cache:
    // three sends end as no stored records and three cached messages.
    EXPECT_TRUE(runTask(store->readOutbox()).empty());
    EXPECT_EQ(runTask(store->readMessages("c1")).size(), 3u);
    EXPECT_NE(a.clientId, b.clientId);
    EXPECT_TRUE(a.clientId.startsWith(QStringLiteral("out_")));
    // The id ends in a count of the texts, and a is the first one this service queued.
    EXPECT_TRUE(a.clientId.endsWith(QStringLiteral("_1")));
}

TEST_F(OutboxTest, AFailureStopsOnlyItsConversationUntilRetried) {
    enqueue("c1", "a");
    const auto b = enqueue("c1", "b");
    enqueue("c1", "c");
    // The reply to a starts b at once, which makes b the send with index 1.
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
    // Once b is through, the queue goes on to c without another retry.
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
    // Three sends were made and b has been removed, so the reconnect adds two: a as call 3 and c
    // as call 4.
    connection.set(ChatRealtimeConnection::connected);
    ASSERT_EQ(repo->calls.size(), 5u);  // every failed record of every conversation again
    EXPECT_EQ(repo->calls[3].clientKey, a.clientId);
    EXPECT_EQ(repo->calls[4].clientKey, c.clientId);
}

TEST_F(OutboxTest, ClearAllIgnoresLateRepliesAndANewTextStillGoes) {
    enqueue("c1", "old");
    // Clearing empties the queue but cannot call back the request already on its way, so call 0 is
    // still unsettled here.
    runTask(outbox->clearAll());
    const auto fresh = enqueue("c1", "new");
    EXPECT_EQ(repo->calls.size(), 1u);  // the old pump still holds the conversation
    // The events up to here include those of the old text, so the scan below begins after them.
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
    // Same conversation and body as the interrupted record but a second newer, so the two differ
    // by id, time and state.
    ChatOutboxRecord failed = interrupted;
    failed.clientId = QStringLiteral("out_2_2");
    failed.createdAt = QDateTime::fromMSecsSinceEpoch(2000);
    failed.state = QStringLiteral("failed");
    ChatOutboxRecord elsewhere = interrupted;
    elsewhere.clientId = QStringLiteral("out_3_3");
    elsewhere.conversationId = QStringLiteral("c2");
    elsewhere.state = QStringLiteral("queued");
    // Stored with the newer record first, so the order checked below cannot come from the order of
    // insertion.
    runTask(store->upsertOutbox(failed));
    runTask(store->upsertOutbox(interrupted));
    runTask(store->upsertOutbox(elsewhere));
    // The service from SetUp was hydrated from an empty store; this second one finds the three
    // records.
    make();
    // Every conversation with a queued text sends it at once, in the order written; a
    // failed one waits for a retry.
    ASSERT_TRUE(spinUntil([&] { return repo->calls.size() == 2u; }, 1000));
    QStringList keys;
    for (const auto& call : repo->calls) keys << *call.clientKey;
    // The test does not fix which conversation sends first, so the keys are sorted before they are
    // compared.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"out_1_1", "out_3_3"}));
    EXPECT_EQ(states("c1"), (QStringList{"x:sending", "x:failed"}));
    // With the interrupted text sent, the failed one is next in c1, yet it stays put until the
    // flush below asks for it.
    for (std::size_t i = 0; i < 2; ++i) repo->succeed(i);
    EXPECT_EQ(repo->calls.size(), 2u);
    outbox->flush("c1");
    ASSERT_EQ(repo->calls.size(), 3u);
    EXPECT_EQ(repo->calls[2].clientKey, QStringLiteral("out_2_2"));
}

// Whichever text sets off a send, the oldest unsent one of the conversation goes first. Here a is
// tried as calls 0, 1 and 2, and b gets call 3 after a has been removed.
TEST_F(OutboxTest, ALaterTextWaitsWhileAnOlderOneHasFailed) {
    const auto a = enqueue("c1", "a");
    repo->fail(0);
    // A new text sends the failed one first, then itself.
    const auto b = enqueue("c1", "b");
    ASSERT_EQ(repo->calls.size(), 2u);
    EXPECT_EQ(repo->calls[1].clientKey, a.clientId);
    repo->fail(1);
    EXPECT_EQ(repo->calls.size(), 2u);  // b waits behind a
    EXPECT_EQ(states("c1"), (QStringList{"a:failed", "b:queued"}));
    runTask(outbox->retry(b.clientId));  // retrying b sends a first
    ASSERT_EQ(repo->calls.size(), 3u);
    EXPECT_EQ(repo->calls[2].clientKey, a.clientId);
    repo->fail(2);
    runTask(outbox->remove(a.clientId));  // once a is given up, b goes
    ASSERT_EQ(repo->calls.size(), 4u);
    EXPECT_EQ(repo->calls[3].clientKey, b.clientId);
}

TEST_F(OutboxTest, AnUnreadableReplyIsSentButNeverCached) {
    enqueue("c1", "a");
    // This id plays a local placeholder, as the HTTP repository returns when it cannot read the
    // reply to a send. The record still counts as sent, but a placeholder must not enter the cache
    // as a server message.
    repo->succeed(0, QStringLiteral("local_abc_1"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, OutboxKind::sent);
    EXPECT_TRUE(runTask(store->readMessages("c1")).empty());
    EXPECT_TRUE(outbox->entriesFor("nobody").empty());
}

// A second user signed in within the same run: their stored texts are read from their own
// database, shown and sent, in every conversation.
TEST(OutboxUsers, ASecondUserInTheSameRunGetsTheirUnsentTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bDb = dir.filePath("b.sqlite");
    {
        // This store is closed at the end of the block, so the service can learn of the two
        // records from the database file alone.
        SqliteChatLocalStore earlierRun([bDb]() -> std::optional<QString> { return bDb; });
        for (const char* conv : {"c7", "c8"})
            runTask(earlierRun.upsertOutbox(ChatOutboxRecord{QStringLiteral("out_9_") + QLatin1String(conv), QLatin1String(conv),
                                                             QStringLiteral("TEXT"), QStringLiteral("from B"), std::nullopt,
                                                             QDateTime::fromMSecsSinceEpoch(5000), QStringLiteral("queued")}));
    }
    // The store's path callback holds this variable by reference, so changing it points the store
    // at another database. It is declared first so that it outlives the store.
    QString signedIn = dir.filePath("a.sqlite");
    auto store = std::make_shared<SqliteChatLocalStore>([&signedIn]() -> std::optional<QString> {
        if (signedIn.isEmpty()) return std::nullopt;
        return signedIn;
    });
    auto repo = std::make_shared<ScriptedSendRepository>();
    // There is no connection to watch, so the sends expected below have to start without a
    // reconnect.
    ChatOutboxService outbox(nullptr, repo, store);
    outbox.userChanged(QStringLiteral("A"));
    runTask(outbox.hydrated());
    EXPECT_TRUE(outbox.entriesFor("c7").empty());

    // The path changes before each userChanged call, so that a load started by that call already
    // meets the right database. In the other order, B's load could look into the wrong file.
    signedIn.clear();
    outbox.userChanged(std::nullopt);  // A signs out
    signedIn = bDb;
    outbox.userChanged(QStringLiteral("B"));
    runTask(outbox.hydrated());
    EXPECT_EQ(outbox.entriesFor("c7").size(), 1u);
    // The two texts belong to different conversations, so both are in flight together although
    // neither has been settled.
    ASSERT_TRUE(spinUntil([&] { return repo->calls.size() == 2u; }, 2000));
    QStringList convs;
    for (const auto& call : repo->calls) convs << call.conversationId;
    convs.sort();
    EXPECT_EQ(convs, (QStringList{"c7", "c8"}));
    for (std::size_t i = 0; i < 2; ++i) repo->succeed(i);
}

// One POST in ten is dropped on the way: every text of the conversation still reaches the
// server, and none before an older one.
TEST(OutboxOrder, TextsGoOutInTheOrderWrittenUnderDroppedPosts) {
    auto backend = test_support::startFakeBackend();
    int posts = 0;
    backend->on("POST", "/api/v1/chat/conversations/c1/messages", FakeBackend::Handler([&posts](const FakeRequest& r) {
                    // The count goes up before the test, so posts 3, 13, 23 and so on are dropped.
                    if (++posts % 10 == 3) return FakeReply::drop();
                    const QString body = json::parse(r.body).value["body"].toString();
                    // The text's number becomes the message id and the post count its seq, so seqs
                    // keep rising across dropped posts.
                    return FakeReply::json(200, R"({"success":true,"data":{"message":{"id":"m-)" + body.toUtf8() +
                                                    R"(","seq":)" + QByteArray::number(posts) + "}}}");
                }));
    HttpOptions o = apiClientOptions(backend->baseUrl());
    o.receiveTimeoutMs = 3000;
    auto repo = std::make_shared<HttpChatRepository>(buildPlainClient(o), std::make_shared<PresignedTransferClient>());
    auto store = std::make_shared<InMemoryChatLocalStore>();
    ChatOutboxService outbox(nullptr, repo, store);
    runTask(outbox.hydrated());
    constexpr int kTexts = 30;
    for (int i = 0; i < kTexts; ++i) {
        runTask(outbox.enqueueText(QStringLiteral("c1"), QString::number(i), std::nullopt));
        // The user types on while earlier texts are on their way (and some fail).
        const QDeadlineTimer typing(15);
        while (!typing.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const QDeadlineTimer deadline(30000);
    // If the queue does not empty in time the loop still ends, and the assertion after it reports
    // the failure.
    while (!outbox.entriesFor("c1").empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!outbox.isSending("c1")) outbox.flush("c1");  // what a reconnect or the user does
    }
    ASSERT_TRUE(outbox.entriesFor("c1").empty());
    int highest = -1;
    QSet<int> seen;
    for (const FakeRequest& r : backend->log()) {
        const int n = json::parse(r.body).value["body"].toString().toInt();
        // Equal neighbours are allowed because a dropped text goes out again: 2, 2, 3 passes,
        // while 3, 2 fails.
        EXPECT_GE(n, highest) << "text " << n << " went out after text " << highest;
        highest = std::max(highest, n);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), kTexts);
    // Thirty answered posts take 34 in all, as 3, 13, 23 and 33 are dropped; the bound is a little
    // looser than that.
    EXPECT_GE(posts, kTexts + 2);  // some were dropped and sent again
}

}  // namespace
