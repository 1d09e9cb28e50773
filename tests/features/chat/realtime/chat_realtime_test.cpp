/*
 * Runs a real ChatRealtimeService against a socket.io server in a child process, with a fake HTTP
 * backend answering the token refreshes. Tests steer the server by text commands and compare two
 * accounts: what the service exposes (connection value, retry state, event streams) and the
 * records the server prints. The two come over separate channels, so a test waits for the one it
 * is about to read. Service and refresher share one session storage, so a token written there is
 * the one the next attempt reads. The last tests leave the fixture out and check ping timings,
 * retry delays and address building directly.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimeZone>

#include "app/core/bootstrap/start_gate.h"
#include "app/core/network/dio_client.h"
#include "app/features/chat/data/chat_realtime_service.h"
#include "support/fake_backend.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/features/chat/realtime/socketio_server.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/streaming_server.h"

using test_support::spinUntil;
using C = ChatRealtimeConnection;

namespace {

AuthState realtimeSignedIn(const QString& userId) {
    AuthState s;
    s.status = AuthStatus::authenticated;
    AuthUser u;
    u.userId = userId;
    s.user = u;
    return s;
}

AuthState signedOut() {
    AuthState s;
    s.status = AuthStatus::unauthenticated;
    return s;
}

// Shortens only the client's own reconnection after a lost transport, to between 100 and 300 ms.
// The retries the service schedules itself still take seconds, so tests that wait for those need
// far longer timeouts.
SocketIoClient::Options quickReconnect() {
    SocketIoClient::Options o;
    o.reconnectionDelayMs = 100;
    o.reconnectionDelayMaxMs = 300;
    return o;
}

// Members are destroyed in reverse order, so the service goes before the refresher, storage,
// backend and server it works with. Keep service declared after them.
class RealtimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(QStringLiteral("good"))) << "the socket.io server did not start (npm ci ran?)";
        backend = test_support::startFakeBackend();
        storage = std::make_shared<MemorySessionStorage>();
        // The seeded access token equals the one the server was started with, so by default the
        // first attempt succeeds without a refresh. A test that wants a refusal overwrites
        // storage->token before it signs in.
        storage->seed(QStringLiteral("good"), QStringLiteral("r1"));
        refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage);
    }
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but still runs TearDown, and service is
        // null then.
        if (service) service->dispose();
    }
    // Has to run after the server has started, because apiBase() contains the port. The listener
    // is attached before any sign-in, so seen holds the state changes from the first one on.
    void makeService(bool enabled = true) {
        service = std::make_unique<ChatRealtimeService>(server.apiBase(), enabled, storage, refresher, quickReconnect());
        states = service->connection.listen([this](const C& c) { seen.push_back(c); });
    }
    bool waitConnected(int ms = 8000) {
        return spinUntil([&] { return service->connection.value() == C::connected; }, ms);
    }
    // A failed ASSERT in here returns from this helper only; the calling test goes on with an
    // unconnected service, so the first reported failure is the one to look at.
    void connect() {
        makeService();
        service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
        ASSERT_TRUE(waitConnected());
    }

    SocketIoServer server;
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemorySessionStorage> storage;
    std::shared_ptr<TokenRefresher> refresher;
    std::unique_ptr<ChatRealtimeService> service;
    StreamSubscription states;
    std::vector<C> seen;
};

// Watches are counted per user: two calls before the sign-in give one message once connected, the
// message is sent again on the next connection without a new call, and only the second unwatch
// tells the server.
TEST_F(RealtimeTest, GoodTokenConnectsAndWatchesAgainAfterADrop) {
    makeService();
    service->watchPresence(QStringLiteral("u2"));
    service->watchPresence(QStringLiteral("u2"));  // counted, one watch
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    // No event loop turn lies between the sign-in and this check, so the state has to change
    // inside onAuthChanged itself.
    EXPECT_EQ(service->connection.value(), C::connecting);
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(spinUntil([&] { return server.received("chat:presence:watch").size() == 1; }, 3000));
    EXPECT_EQ(server.received("chat:presence:watch")[0]["user_id"].toString(), QStringLiteral("u2"));
    // The server's own account of the CONNECT may come after the client heard the answer.
    ASSERT_TRUE(server.waitForCount("connect", 1));
    EXPECT_EQ(server.ofKind("connect")[0]["token"].toString(), QStringLiteral("good"));
    EXPECT_TRUE(server.ofKind("token_in_address").empty());

    // The transport goes; the client comes back on its own, reading the token afresh.
    storage->token = QStringLiteral("rotated");
    // Commands are read in the order written, so the server takes the new token before it drops
    // the transport. The other way round, the client could return after 100 ms and meet a server
    // that still wants the old token.
    server.command(QStringLiteral("token rotated"));
    server.command(QStringLiteral("drop"));
    // The server's count comes first because the connection value may still read connected from
    // before the drop; only a second connect record proves a new connection.
    ASSERT_TRUE(server.waitForCount("connect", 2));
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(server.ofKind("connect")[1]["token"].toString(), QStringLiteral("rotated"));
    // The records are never cleared, so 2 means one watch from each connection.
    ASSERT_TRUE(spinUntil([&] { return server.received("chat:presence:watch").size() == 2; }, 3000));
    // The offline phase may last only about 100 ms and polling could miss it, so the recorded
    // history is searched instead of the current value.
    EXPECT_NE(std::find(seen.begin(), seen.end(), C::offline), seen.end());

    service->unwatchPresence(QStringLiteral("u2"));
    service->unwatchPresence(QStringLiteral("u2"));
    ASSERT_TRUE(spinUntil([&] { return server.received("chat:presence:unwatch").size() == 1; }, 3000));
}

// The service reports connecting while the start gate is held, but opens its socket only when the
// gate is released, and only if the user is still signed in by then.
TEST_F(RealtimeTest, NoSocketOpensUntilTheStartPageIsDrawn) {
    makeService();
    {
        // The gate is held for the life of this object and opens at the closing brace, which is
        // why the block exists. Inside it 300 ms pass with no connect record, although the sign-in
        // is already done.
        start_gate::Hold starting;
        service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
        EXPECT_EQ(service->connection.value(), C::connecting);
        QTest::qWait(300);
        EXPECT_TRUE(server.ofKind("connect").empty());
    }
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(server.waitForCount("connect", 1));

    // Signed out while it waited: the gate opening connects nobody.
    service->onAuthChanged(nullptr, signedOut());
    {
        start_gate::Hold starting;
        service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
        // The sign-out has to cancel the attempt that is waiting at the gate. If it did not,
        // leaving this block would open a second socket.
        service->onAuthChanged(nullptr, signedOut());
    }
    QTest::qWait(300);
    // The one connect record is the one from the first half of the test.
    EXPECT_EQ(server.ofKind("connect").size(), 1u);
    EXPECT_EQ(service->connection.value(), C::offline);
}

// The whole path of a refused token: stored "stale" against the server's "good", a refusal, one
// refresh that returns "good", a wait of 2 s, then a connection with the new token.
TEST_F(RealtimeTest, InvalidTokenRefreshesThenConnects) {
    storage->token = QStringLiteral("stale");
    backend->on("POST", "/api/v1/auth/refresh",
                FakeReply::json(200, R"({"success":true,"data":{"access_token":"good","refresh_token":"r2"}})"));
    makeService();
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    ASSERT_TRUE(server.waitForCount("refused", 1));
    EXPECT_EQ(server.ofKind("refused")[0]["code"].toString(), QStringLiteral("ACCESS_TOKEN_INVALID"));
    // The refusal record and the refresh request come over different channels, so each step is
    // waited for before the next is checked.
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", "/api/v1/auth/refresh") == 1; }, 5000));
    ASSERT_TRUE(spinUntil([&] { return service->retryPending(); }, 3000));
    EXPECT_GT(service->retryRemainingMs(), 1000);  // the fixed 2 s after a refresh
    // The wait after a refresh is a fixed one and leaves the growing delay for transport failures
    // at its start value.
    EXPECT_EQ(service->backoffMs(), ChatRealtimeService::kInitialBackoffMs);
    ASSERT_TRUE(waitConnected(6000));
    ASSERT_TRUE(server.waitForCount("connect", 1));
    EXPECT_EQ(server.ofKind("connect").back()["token"].toString(), QStringLiteral("good"));
}

// A refresh answered with 401 ends the attempts for this sign-in: unlike a refusal followed by a
// good refresh, it leaves no socket and no pending retry.
TEST_F(RealtimeTest, RejectedRefreshTearsDown) {
    storage->token = QStringLiteral("stale");
    backend->on("POST", "/api/v1/auth/refresh", FakeReply::json(401, R"({"success":false})"));
    makeService();
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    // The backend can count the request before the client has handled the 401, so the teardown
    // needs a wait of its own.
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", "/api/v1/auth/refresh") == 1; }, 5000));
    ASSERT_TRUE(spinUntil([&] { return !service->hasSocket(); }, 3000));
    EXPECT_EQ(service->connection.value(), C::offline);
    EXPECT_FALSE(service->retryPending());
}

// A socket.io client does not reconnect by itself after the server has disconnected it, in
// contrast to a lost transport. The service has to schedule the retry, which is why the wait for
// the second connect allows 8 s although the client's own delays are at most 300 ms.
TEST_F(RealtimeTest, AServerDisconnectIsRetriedByTheService) {
    connect();
    server.command(QStringLiteral("disconnect"));
    ASSERT_TRUE(spinUntil([&] { return service->connection.value() == C::offline; }, 3000));
    EXPECT_TRUE(service->retryPending());  // the client does not come back by itself here
    ASSERT_TRUE(server.waitForCount("connect", 2, 8000));
    ASSERT_TRUE(waitConnected());
}

TEST_F(RealtimeTest, StaysUpOverSeveralPingIntervals) {
    connect();
    // The fixture's server pings every 250 ms and waits 1000 ms for the answer, so a client that
    // never answered would be dropped after about 1250 ms, well inside these 2500 ms.
    const QDeadlineTimer deadline(2500);  // ten ping intervals
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(service->connection.value(), C::connected);
    // The connected state alone could hide a drop followed by a quick return; no disconnect record
    // and a single connect record rule that out.
    EXPECT_TRUE(server.ofKind("disconnect").empty());
    EXPECT_EQ(server.ofKind("connect").size(), 1u);
}

// Attaches a listener to the stream of every event kind the script sends, then checks exact
// counts, so an event that was wrongly accepted shows up as clearly as one that was lost.
TEST_F(RealtimeTest, InboundEventsInSnakeAndCamelKeys) {
    connect();
    std::vector<ChatRealtimeMessage> news, edits;
    std::vector<ChatRealtimeMessageDeleted> deletes;
    std::vector<ChatRealtimeReaction> reactions;
    std::vector<ChatRealtimeRead> reads;
    std::vector<ChatRealtimeTyping> typings;
    std::vector<ChatRealtimePresence> presences;
    std::vector<ChatCall> incoming, updated;
    // Declared after the vectors the callbacks write to, so the subscriptions are destroyed first.
    std::vector<StreamSubscription> subs;
    subs.push_back(service->messageNew.listen([&](const auto& e) { news.push_back(e); }));
    subs.push_back(service->messageEdited.listen([&](const auto& e) { edits.push_back(e); }));
    subs.push_back(service->messageDeleted.listen([&](const auto& e) { deletes.push_back(e); }));
    subs.push_back(service->reactionEvents.listen([&](const auto& e) { reactions.push_back(e); }));
    subs.push_back(service->readEvents.listen([&](const auto& e) { reads.push_back(e); }));
    subs.push_back(service->typingEvents.listen([&](const auto& e) { typings.push_back(e); }));
    subs.push_back(service->presenceEvents.listen([&](const auto& e) { presences.push_back(e); }));
    subs.push_back(service->callIncoming.listen([&](const auto& e) { incoming.push_back(e); }));
    subs.push_back(service->callUpdated.listen([&](const auto& e) { updated.push_back(e); }));

    // The first part pairs snake and camel keys with loose values: " c1 " is trimmed to c1, "42"
    // reads as 42, "yes" and 1 read as true. A call may come nested under "call" or as the bare
    // object.
    const char* script[] = {
        R"(emit chat:message:new {"conversation_id":" c1 ","message":{"id":"m1","body":"hi","seq":4}})",
        R"(emit chat:message:new {"conversationId":"c2","message":{"messageId":"m2"}})",
        R"(emit chat:message:edited {"conversationId":"c1","message":{"id":"m1","body":"edited"}})",
        R"(emit chat:message:deleted {"conversation_id":"c1","id":"m1"})",
        R"(emit chat:message:deleted {"conversationId":"c1","messageId":"m2"})",
        R"(emit chat:message:reaction {"conversation_id":"c1","message_id":"m1","user_id":"u2","emoji":"  "})",
        R"(emit chat:message:reaction {"conversationId":"c1","messageId":"m1","userId":"u2","emoji":" 👍 "})",
        R"(emit chat:read {"conversation_id":"c1","user_id":"u2","read_through_seq":"42"})",
        R"(emit chat:read {"conversationId":"c1","userId":"u2","readThroughSeq":"x"})",
        R"(emit chat:typing {"conversation_id":"c1","user_id":"u2","is_typing":"yes"})",
        R"(emit chat:typing {"conversationId":"c1","userId":"u2","isTyping":false})",
        R"(emit chat:presence {"user_id":"u2","online":1,"last_seen_at":1700000000})",
        R"(emit chat:presence {"userId":"u3","isOnline":true,"lastSeenAt":"2023-11-14T22:13:20Z"})",
        R"(emit chat:call:incoming {"call":{"id":"k1","state":"RINGING"}})",
        R"(emit chat:call:updated {"callId":"k1","status":"ENDED"})",
        // Malformed: each dropped, none ends the connection.
        R"(emitraw chat:message:new "just text")",
        R"(emitraw chat:message:new [1,2])",
        R"(emit chat:message:new {"conversation_id":"c1","message":"m1"})",
        R"(emit chat:message:new {"conversation_id":"","message":{"id":"m9"}})",
        R"(emit chat:message:new {"conversation_id":"c1","message":{"id":""}})",
        R"(emit chat:read {"conversation_id":"c1"})",
        R"(emit chat:call:incoming {"call":{"state":"RINGING"}})",
        R"(emitbinary chat:message:new)",
        R"(emit chat:unknown {"a":1})",
        R"(emit chat:presence {"user_id":"last"})",
    };
    for (const char* line : script) server.command(QString::fromUtf8(line));
    // Events keep their order on one connection, so the last line of the script serves as an end
    // mark: once the third presence is here, the malformed lines before it have been handled too.
    ASSERT_TRUE(spinUntil([&] { return presences.size() == 3; }, 5000));

    // Eight chat:message:new lines were sent, six of them malformed: two that are not objects, a
    // message that is a string, an empty conversation id, an empty message id and a binary one.
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].conversationId, QStringLiteral("c1"));
    EXPECT_EQ(news[0].message.seq, 4);
    EXPECT_EQ(news[1].message.id, QStringLiteral("m2"));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].message.body, QStringLiteral("edited"));
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[1].messageId, QStringLiteral("m2"));
    ASSERT_EQ(reactions.size(), 2u);
    // An emoji of blanks only is delivered as a reaction without an emoji, not dropped.
    EXPECT_FALSE(reactions[0].emoji);
    EXPECT_EQ(reactions[1].emoji, QStringLiteral("👍"));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].readThroughSeq, 42);
    // The unreadable mark "x" becomes 0 and the event is kept, while the third chat:read, which
    // has neither user nor mark, is dropped. Hence two reads, not three.
    EXPECT_EQ(reads[1].readThroughSeq, 0);
    ASSERT_EQ(typings.size(), 2u);
    EXPECT_TRUE(typings[0].isTyping);
    EXPECT_FALSE(typings[1].isTyping);
    // One presence gives the instant as epoch seconds, the other as ISO text; both have to come
    // out as this same UTC time.
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
    EXPECT_TRUE(presences[0].online);
    EXPECT_EQ(presences[0].lastSeenAt, instant);
    EXPECT_EQ(presences[1].lastSeenAt, instant);
    EXPECT_EQ(presences[2].userId, QStringLiteral("last"));
    // The incoming call without an id is left out.
    ASSERT_EQ(incoming.size(), 1u);
    EXPECT_EQ(incoming[0].state, ChatCallState::ringing);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].state, ChatCallState::ended);
    EXPECT_EQ(service->connection.value(), C::connected);
}

// The return value does not say whether a packet went out. Repeated true calls return true
// although only the first reaches the server, and the first false call returns false although the
// server does receive it.
TEST_F(RealtimeTest, TypingIsThrottledAndNothingGoesOutWhileDown) {
    makeService();
    EXPECT_FALSE(service->sendTyping("c1", true));  // no socket yet
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    ASSERT_TRUE(waitConnected());
    EXPECT_TRUE(service->sendTyping("c1", true));
    EXPECT_TRUE(service->sendTyping("c1", true));
    EXPECT_TRUE(service->sendTyping("c1", true));
    EXPECT_FALSE(service->sendTyping("c1", false));
    EXPECT_FALSE(service->sendTyping("c1", false));
    // An empty conversation id is refused even while connected.
    EXPECT_FALSE(service->sendTyping("", true));
    ASSERT_TRUE(spinUntil([&] { return server.received("chat:typing").size() >= 2; }, 5000));
    // The wait above ends as soon as two events are there, so a late third one needs this pause to
    // show itself before the exact count.
    QTest::qWait(300);  // and no more follow
    const auto typing = server.received("chat:typing");
    ASSERT_EQ(typing.size(), 2u);
    EXPECT_TRUE(typing[0]["is_typing"].toBool());
    EXPECT_FALSE(typing[1]["is_typing"].toBool());
    EXPECT_EQ(typing[1]["conversation_id"].toString(), QStringLiteral("c1"));
}

// Pausing closes the connection but keeps the socket object and the watches. Resuming connects
// again and sends the watch for u7 a second time without a new watchPresence call.
TEST_F(RealtimeTest, SuspendAndResumeKeepTheWatches) {
    connect();
    service->watchPresence(QStringLiteral("u7"));
    ASSERT_TRUE(spinUntil([&] { return server.received("chat:presence:watch").size() == 1; }, 3000));
    service->onLifecycle(AppLifecycleState::inactive);  // focus elsewhere: stays up
    EXPECT_EQ(service->connection.value(), C::connected);
    service->onLifecycle(AppLifecycleState::paused);
    EXPECT_EQ(service->connection.value(), C::offline);
    EXPECT_TRUE(service->hasSocket());
    EXPECT_FALSE(service->sendTyping("c1", true));
    ASSERT_TRUE(server.waitForCount("disconnect", 1));
    // Longer than the 300 ms upper limit of the client's reconnection delay, so an attempt made in
    // the background would have reached the server by now.
    QTest::qWait(400);
    EXPECT_EQ(server.ofKind("connect").size(), 1u);  // no reconnection in the background
    service->onLifecycle(AppLifecycleState::resumed);
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(spinUntil([&] { return server.received("chat:presence:watch").size() == 2; }, 3000));
}

TEST_F(RealtimeTest, SignOutAndUserChangeDropTheSocket) {
    connect();
    // Both users work with the same stored token, so it is the change of user id alone that forces
    // a new connection.
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u2")));  // another user: a new socket
    ASSERT_TRUE(server.waitForCount("connect", 2));
    ASSERT_TRUE(waitConnected());
    // Being asked for the login PIN is not a sign-out: the state carries no user, and still the
    // socket stays up.
    const AuthState pin = [] {
        AuthState s;
        s.status = AuthStatus::loginPinRequired;
        return s;
    }();
    service->onAuthChanged(nullptr, pin);
    EXPECT_EQ(service->connection.value(), C::connected);
    service->onAuthChanged(nullptr, signedOut());
    EXPECT_FALSE(service->hasSocket());
    EXPECT_EQ(service->connection.value(), C::offline);
    // One disconnect belongs to the change of user, the other to the sign-out.
    ASSERT_TRUE(server.waitForCount("disconnect", 2));
}

// With the service disabled, neither a sign-in nor a resume creates a socket. The 300 ms give a
// wrongly started attempt time to reach the server.
TEST_F(RealtimeTest, DisabledServiceNeverConnects) {
    makeService(false);
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    service->onLifecycle(AppLifecycleState::resumed);
    QTest::qWait(300);
    EXPECT_FALSE(service->hasSocket());
    EXPECT_EQ(service->connection.value(), C::offline);
    EXPECT_TRUE(server.ofKind("connect").empty());
}

// A chat server that keeps refusing the tokens a good refresh gave: the service waits
// longer after each round and then stops, showing realtime as unavailable until a resume.
TEST_F(RealtimeTest, RefusalsAfterAGoodRefreshBackOffThenStop) {
    // Traced: refusal, refresh, 2 s; refusal, refresh, 4 s; refusal, refresh, stop. That makes
    // three refusals and three refreshes, since the last round still refreshes before the service
    // gives up.
    storage->token = QStringLiteral("stale");
    // The refresh succeeds, but its token is again not the server's "good", so each new attempt is
    // refused.
    backend->on("POST", "/api/v1/auth/refresh",
                FakeReply::json(200, R"({"success":true,"data":{"access_token":"also-stale","refresh_token":"r2"}})"));
    makeService();
    service->onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    ASSERT_TRUE(spinUntil([&] { return service->retryPending(); }, 5000));
    EXPECT_GT(service->retryRemainingMs(), 1000);  // 2 s after the first good refresh
    ASSERT_TRUE(server.waitForCount("refused", 2, 6000));
    // Both conditions are needed: the second refusal can be on record before the service has
    // counted it and started the next timer, and the remaining time read then would not be that of
    // the 4 s wait.
    ASSERT_TRUE(spinUntil([&] { return service->refusedAfterRefresh() == 2 && service->retryPending(); }, 5000));
    EXPECT_GT(service->retryRemainingMs(), 3000);  // then 4 s
    ASSERT_TRUE(spinUntil([&] { return service->connection.value() == C::unavailable; }, 9000));
    EXPECT_EQ(server.ofKind("refused").size(), 3u);
    EXPECT_EQ(backend->count("POST", "/api/v1/auth/refresh"), 3);
    EXPECT_FALSE(service->retryPending());
    QTest::qWait(2500);  // it stays stopped
    EXPECT_EQ(server.ofKind("refused").size(), 3u);
    EXPECT_EQ(service->connection.value(), C::unavailable);

    // Back in the foreground, with tokens the server takes: connected again.
    storage->token = QStringLiteral("good");
    service->onLifecycle(AppLifecycleState::resumed);
    ASSERT_TRUE(waitConnected());
    // A successful connection sets the count of refused rounds back to 0.
    EXPECT_EQ(service->refusedAfterRefresh(), 0);
}

// The service's goodbye reaches the server as a disconnect, not as a lost transport.
TEST_F(RealtimeTest, TheServerHearsAGoodbyeWhenTheServiceIsDisposed) {
    connect();
    // TearDown calls dispose() once more, so a second call has to do no harm.
    service->dispose();
    ASSERT_TRUE(server.waitForCount("disconnect", 1, 5000));
    // socket.io gives this reason when the client sent a disconnect packet; a connection that was
    // merely cut is reported as a transport reason. The packet therefore has to leave before the
    // socket closes.
    EXPECT_EQ(server.ofKind("disconnect")[0]["reason"].toString(), QStringLiteral("client namespace disconnect"));
}

// A message far beyond any chat event closes the transport before it is held in memory;
// the service comes back and nothing of it is delivered.
TEST_F(RealtimeTest, AnOversizedMessageClosesTheTransportWithoutFillingTheMemory) {
    connect();
    std::vector<ChatRealtimeMessage> news;
    auto sub = service->messageNew.listen([&](const ChatRealtimeMessage& m) { news.push_back(m); });
    // Created before the command, so that growth() covers the arrival of the big message.
    test_support::PeakResidentMemory memory;
    server.command(QStringLiteral("emitbig chat:message:new 100000000"));
    ASSERT_TRUE(server.waitForCount("connect", 2, 20000));  // the client reconnected
    ASSERT_TRUE(waitConnected());
    // The limit is 64 * 1024 * 1024 = 67108864 bytes, less than the 100000000 the command asks
    // for, so holding the whole message would exceed it. AddressSanitizer adds memory of its own,
    // which makes the figure meaningless in such a build.
    if (!test_support::kAddressSanitizer) { EXPECT_LT(memory.growth(), 64LL * 1024 * 1024); }
    EXPECT_TRUE(news.empty());
}

// The server's ping timings stay between the protocol's defaults and the cap: a value that
// overflows an int does not stop the dead-peer timer, a tiny one does not end every connection.
TEST(RealtimePing, TimingsAreClampedBothWays) {
    struct Case {
        const char* name;
        int interval, timeout;
        qint64 deadPeerMs;
    };
    // The expected time is the clamped interval plus the clamped timeout. In the first case the
    // interval falls to the maximum and the timeout of 1000 rises to its minimum; in the second
    // the interval of 100 rises to its minimum; in the third 30000 + 25000 = 55000 passes
    // unchanged.
    const std::vector<Case> cases = {
        {"overflowing", 2147483647, 1000, SocketIoClient::kMaxPingTimingMs + SocketIoClient::kMinPingTimeoutMs},
        // (A server that itself waits 1 ms for the answer drops every client; 5 s it keeps.)
        {"below the defaults", 100, 5000, SocketIoClient::kMinPingIntervalMs + SocketIoClient::kMinPingTimeoutMs},
        {"in range", 30000, 25000, 55000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketIoServer server;
        ASSERT_TRUE(server.start(QStringLiteral("good"), c.interval, c.timeout));
        SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())), SocketIoClient::Options(),
                              []() -> QCoro::Task<json::Object> { co_return json::Object{{QStringLiteral("token"), QStringLiteral("good")}}; });
        int connects = 0;
        client.onConnect = [&] { ++connects; };
        client.connectSocket();
        ASSERT_TRUE(spinUntil([&] { return connects > 0; }, 8000));
        // Read only after the connection is up, because the server announces its ping timings in
        // the opening handshake.
        EXPECT_EQ(client.deadPeerTimeoutMs(), int(c.deadPeerMs));
        client.disconnectSocket();
    }
}

// A port where nobody answers is a transport failure, not a refused token, so no refresh is
// involved and the refresher can be null here.
TEST(RealtimeRetry, TransportFailuresBackOff) {
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->seed(QStringLiteral("t"), QStringLiteral("r"));
    // Nothing listens on this port.
    ChatRealtimeService service(QStringLiteral("http://127.0.0.1:9/api/v1"), true, storage, nullptr, quickReconnect());
    service.onAuthChanged(nullptr, realtimeSignedIn(QStringLiteral("u1")));
    ASSERT_TRUE(spinUntil([&] { return service.retryPending(); }, 5000));
    EXPECT_EQ(service.connection.value(), C::offline);
    EXPECT_GT(service.retryRemainingMs(), 2000);
    EXPECT_EQ(service.backoffMs(), 6000);
    // There is no fixture to tidy up in this test; dispose() also has to cancel the retry that is
    // still pending.
    service.dispose();
    EXPECT_FALSE(service.retryPending());
}

TEST(RealtimeOrigin, FromTheApiBase) {
    struct Case {
        const char* base;
        const char* origin;
    } cases[] = {{"https://chat.example/api/v1/", "https://chat.example"}, {"https://chat.example/", "https://chat.example"},
                 {" https://x/API/V1// ", "https://x"},                    {"", ""},
                 {"https://x/base", "https://x/base"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChatRealtimeService::socketOriginFrom(QString::fromLatin1(c.base)), QString::fromLatin1(c.origin)) << c.base;
    // For the transport https turns into wss, the path gets a closing slash, and the query names
    // Engine.IO protocol 4 with websocket as transport, so there is no polling phase first.
    const QUrl url = SocketIoClient::transportUrl(QUrl(QStringLiteral("https://x")), QStringLiteral("/socket.io"));
    EXPECT_EQ(url.toString(), QStringLiteral("wss://x/socket.io/?EIO=4&transport=websocket"));
}

}  // namespace
