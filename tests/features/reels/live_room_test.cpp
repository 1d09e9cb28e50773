/*
 * Drives the live room state, the host and viewer screens and the setup panel against a loopback
 * HTTP backend, with scripted media rooms and a hand-moved clock in place of real ones. The
 * fixture puts these fakes into a provider container, so a test first sets a reply, a permission
 * or a connect flag and then builds the room or screen that meets it. Heartbeats travel over HTTP
 * while chat, pin and end messages come through the media room, and both paths change the same
 * room state. Tasks are run to their end with runTask, or left running and watched with spinUntil
 * when the test must act in between.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/calls/data/chat_call_permissions.h"
#include "app/features/reels/live/presentation/live_room.h"
#include "app/features/reels/live/presentation/live_screens.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The flags are read when the coroutine runs, so a test can flip them between two screens without
// building a new container.
class LiveTestPermissions : public ChatCallPermissions {
public:
    bool camera = true, microphone = true;
    QCoro::Task<bool> ensureMicrophone() override { co_return microphone; }
    QCoro::Task<bool> ensureCamera() override { co_return camera; }
};

// Members are destroyed in reverse order, so the container goes before the timers and the backend
// that its overrides work with.
class LiveRoomTest : public ::testing::Test {
protected:
    // The default replies describe a running live L1 with 12 viewers and p1 pinned. A test that
    // needs another answer calls on() again for the same method and path, and the later reply
    // replaces the earlier one.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        backend->on("POST", "/api/v1/reels/lives/L1/heartbeat",
                    FakeReply::json(200, R"({"data":{"status":"LIVE","viewerCount":12,"pinnedProductId":"p1"}})"));
        backend->on("POST", "/api/v1/reels/lives/L1/end", FakeReply::json(200, "{}"));
        backend->on("PUT", "/api/v1/reels/lives/L1/pin", FakeReply::json(200, "{}"));
        timers = std::make_shared<FakeReelTimers>();
        permissions = std::make_shared<LiveTestPermissions>();
        auto client = buildPlainClient(apiClientOptions(backend->baseUrl()));
        AuthUser me;
        me.userId = QStringLiteral("me");
        me.displayName = QStringLiteral("Ahmed Mahmoud");
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            reelLiveRepositoryProvider.overrideWithValue(std::make_shared<ReelLiveRepository>(client)),
            reelTimersProvider.overrideWithValue(std::shared_ptr<ReelTimers>(timers)),
            chatCallPermissionsProvider.overrideWithValue(std::shared_ptr<ChatCallPermissions>(permissions)),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)),
            reelLiveMediaFactoryProvider.overrideWithValue(ReelLiveMediaFactory([this]() -> std::shared_ptr<ReelLiveMedia> {
                // Runs when a room asks for its media, not during SetUp, so defer and failConnect
                // take effect if they are set before the room is opened. The test keeps its own
                // reference to each media object, which is why it can still look at disposed after
                // the screen is deleted.
                rooms.push_back(std::make_shared<ScriptedReelLiveMedia>());
                rooms.back()->deferConnect = defer;
                rooms.back()->failConnect = failConnect;
                return rooms.back();
            })),
        });
    }
    // Builds a room in the viewer role without connecting it. hostUserId decides whose pin and end
    // messages count, and productIds which products a pin may name, so both must be set before
    // onMessage is called. The callback counts the rebuilds the room asks for.
    std::shared_ptr<LiveRoomState> viewerRoom() {
        auto room = std::make_shared<LiveRoomState>(*container, false, [this] { ++rebuilds; });
        room->liveId = QStringLiteral("L1");
        room->hostUserId = QStringLiteral("host");
        room->productIds = {QStringLiteral("p1"), QStringLiteral("p2")};
        return room;
    }
    // Several passes are made because handling one event may post another. It suits checks that
    // something did not happen, where spinUntil has no condition to wait for.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<FakeReelTimers> timers;
    std::shared_ptr<LiveTestPermissions> permissions;
    std::unique_ptr<di::ProviderContainer> container;
    std::vector<std::shared_ptr<ScriptedReelLiveMedia>> rooms;
    bool defer = false;
    bool failConnect = false;
    int rebuilds = 0;
};

// The result of decoding is dereferenced unchecked, so json must hold a JSON object. The sender
// and the participant name come from the media room, apart from the payload, which lets a test set
// them against the name claimed in "n".
ReelLiveMessage liveMessage(const char* json, const char* sender = "host", const char* name = "") {
    return {*decodeReelLiveData(QByteArray(json)), QString::fromLatin1(sender), QString::fromLatin1(name)};
}

// The host id is "me", the same as the fixture's current user. Pass the product ids when the test
// pins, since a pin refers to the products of the live.
LivePass liveHostPass(QStringList products = {}) {
    LivePass p;
    p.live.id = QStringLiteral("L1");
    p.live.hostUserId = QStringLiteral("me");
    p.live.productIds = products;
    p.url = QStringLiteral("wss://media");
    p.token = QStringLiteral("t");
    return p;
}

}  // namespace

TEST(LiveDataMessages, PayloadsThatAreNotJsonObjectsAreDropped) {
    // The first two payloads do not parse; the last three are valid JSON but not objects. Both
    // kinds must give an empty result instead of an exception, since they can arrive from any
    // participant.
    for (const QByteArray& bad : {QByteArray("\xff\xfe"), QByteArray("not json"), QByteArray("[1]"), QByteArray("3"), QByteArray("\"x\"")})
        EXPECT_FALSE(decodeReelLiveData(bad)) << bad.toHex().constData();
    // An unknown key is kept, and encoding then decoding gives back an equal object, so a message
    // with extra fields passes through unchanged.
    const auto whole = decodeReelLiveData(R"({"t":"chat","x":"hi","extra":[1]})");
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->contains(u"extra"));
    EXPECT_EQ(decodeReelLiveData(encodeReelLiveData(*whole)), whole);
}

// Runs one message per row through a fresh viewer room and checks the three things a message can
// change: the chat, the pin and the ended flag.
TEST_F(LiveRoomTest, MessageTableBySenderAndShape) {
    struct Case {
        const char* json;
        const char* sender;
        const char* name;
        int chatLines;
        std::optional<QString> pinned;
        bool ended;
    };
    // Each room starts with p1 pinned, so an ignored pin shows as p1 staying and an accepted one
    // as p2 or nothing.
    const std::optional<QString> p1 = QStringLiteral("p1");
    // Chat is taken from anyone but needs a string "x"; "n" may be missing or null, while a number
    // there drops the line. Pin and end count only from the host. For a pin, null and a missing
    // "p" differ: {"p":null} clears the pin, while a message without "p", with a number or with a
    // product outside the live leaves p1.
    const Case cases[] = {
        {R"({"t":"chat","n":"Claimed","x":"hi"})", "v1", "Room Name", 1, p1, false},
        {R"({"t":"chat","x":"hi"})", "v1", "", 1, p1, false},
        {R"({"t":"chat","n":null,"x":"hi"})", "v1", "", 1, p1, false},
        {R"({"t":"chat","n":"A","x":5})", "v1", "", 0, p1, false},
        {R"({"t":"chat","n":7,"x":"hi"})", "v1", "", 0, p1, false},
        {R"({"t":"pin","p":"p2"})", "host", "", 0, QStringLiteral("p2"), false},
        {R"({"t":"pin","p":null})", "host", "", 0, std::nullopt, false},
        {R"({"t":"pin","p":"p2"})", "v1", "", 0, p1, false},
        {R"({"t":"pin","p":"elsewhere"})", "host", "", 0, p1, false},
        {R"({"t":"pin","p":3})", "host", "", 0, p1, false},
        {R"({"t":"pin"})", "host", "", 0, p1, false},
        {R"({"t":"end"})", "v1", "", 0, p1, false},
        {R"({"t":"end"})", "host", "", 0, p1, true},
        {R"({"t":"other"})", "host", "", 0, p1, false},
        {R"({"x":"no kind"})", "host", "", 0, p1, false},
    };
    for (const Case& c : cases) {
        // A new room for each row keeps chat lines and the ended flag of one case out of the next.
        auto room = viewerRoom();
        room->pinnedProductId = p1;
        room->onMessage(liveMessage(c.json, c.sender, c.name));
        EXPECT_EQ(int(room->chat.size()), c.chatLines) << c.json << " from " << c.sender;
        EXPECT_EQ(room->pinnedProductId, c.pinned) << c.json << " from " << c.sender;
        EXPECT_EQ(room->ended, c.ended) << c.json << " from " << c.sender;
    }
    auto room = viewerRoom();
    // Two lines that differ in the participant name: a name known to the room beats the "n" in the
    // payload, and "n" is used when the room has none.
    room->onMessage(liveMessage(R"({"t":"chat","n":"Claimed","x":"hi"})", "v1", "Room Name"));
    room->onMessage(liveMessage(R"({"t":"chat","n":"Fallback","x":"hi"})", "v1", ""));
    EXPECT_EQ(room->chat[0].name, QStringLiteral("Room Name")) << "the room's participant names the sender";
    EXPECT_EQ(room->chat[1].name, QStringLiteral("Fallback"));

    // The host's own room takes no pin or end from anyone.
    auto host = std::make_shared<LiveRoomState>(*container, true, [] {});
    // The sender below is "me", equal to hostUserId, so the messages would pass a viewer room's
    // sender check. What stops them is the host role given to the constructor.
    host->hostUserId = QStringLiteral("me");
    host->productIds = {QStringLiteral("p1")};
    host->onMessage(liveMessage(R"({"t":"end"})", "me"));
    host->onMessage(liveMessage(R"({"t":"pin","p":"p1"})", "me"));
    EXPECT_FALSE(host->ended);
    EXPECT_FALSE(host->pinnedProductId);
}

TEST_F(LiveRoomTest, ChatKeepsFortyAndSendsTrimmedCappedText) {
    auto room = viewerRoom();
    // Messages m0 to m40 make 41 lines, one more than is kept, so m0 falls off the front and m1
    // becomes the oldest.
    for (int i = 0; i < 41; ++i) room->onMessage(liveMessage(QStringLiteral(R"({"t":"chat","x":"m%1"})").arg(i).toUtf8().constData(), "v1"));
    ASSERT_EQ(room->chat.size(), 40u);
    EXPECT_EQ(room->chat.front().text, QStringLiteral("m1"));

    runTask(room->openRoom(QStringLiteral("wss://m"), QStringLiteral("t")));
    // Nothing is left after trimming, so sendChat reports false and no message reaches the media
    // room.
    EXPECT_FALSE(runTask(room->sendChat(QStringLiteral("   "))));
    EXPECT_TRUE(rooms[0]->sent.empty());
    // Trimming must come before the cut. Two spaces and 250 letters trim to 250 and are cut to
    // 200; cutting first would keep the two spaces within the 200 and leave 198 letters.
    EXPECT_TRUE(runTask(room->sendChat(QStringLiteral("  ") + QString(250, u'a'))));
    ASSERT_EQ(rooms[0]->sent.size(), 1u);
    EXPECT_EQ(rooms[0]->sent[0].value(u"x").toString().size(), 200);
    EXPECT_EQ(rooms[0]->sent[0].value(u"n").toString(), QStringLiteral("Ahmed Mahmoud"));
    EXPECT_EQ(room->chat.back().text.size(), 200) << "the sender's own line shows at once";
    // The keys come back in the order t, n, x, which is not alphabetical, so the check also fixes
    // the order in which the message is put together.
    EXPECT_EQ(rooms[0]->sent[0].keys(), (QStringList{QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("x")}));
    // Opening the room started its timers; closing stops them before the fixture is torn down.
    runTask(room->closeRoom());
}

TEST(LiveElapsed, Text) {
    const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
    struct Case {
        qint64 seconds;
        const char* text;
    };
    // Minutes are not turned into hours, so 3600 seconds read 60:00. A start in the future gives
    // 00:00, and the text stops at 5999:59, which is 5999 * 60 + 59 = 359999 seconds, so 400000
    // seconds show the same.
    for (const Case& c : {Case{0, "00:00"}, {75, "01:15"}, {3600, "60:00"}, {-30, "00:00"}, {359999, "5999:59"}, {400000, "5999:59"}})
        EXPECT_EQ(live_rules::elapsedText(start, start.addSecs(c.seconds)), QString::fromLatin1(c.text)) << c.seconds;
}

// Follows the heartbeat through four beats: a good one, another good one, a failed one and one
// that reports the end.
TEST_F(LiveRoomTest, BeatsOnTheClockUntilTheLiveEnds) {
    auto room = viewerRoom();
    runTask(room->openRoom(QStringLiteral("wss://m"), QStringLiteral("t")));
    // The first beat's answer may land after openRoom has returned, so the test waits for the
    // count of 12 that it carries.
    ASSERT_TRUE(spinUntil([&] { return room->viewerCount == 12; }));
    EXPECT_EQ(room->pinnedProductId, QStringLiteral("p1"));
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/lives/L1/heartbeat"), 1) << "one beat right after joining";
    // Moves the fake clock by one beat interval of 30 seconds. The request itself still goes over
    // the loopback connection, so its arrival has to be waited for.
    timers->advance(30000);
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", "/api/v1/reels/lives/L1/heartbeat") == 2; }));
    backend->on("POST", "/api/v1/reels/lives/L1/heartbeat", FakeReply::json(500, "{}"));
    timers->advance(30000);
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", "/api/v1/reels/lives/L1/heartbeat") == 3; }));
    // The backend counts a request when it gets it, before the room has seen the answer. Without
    // this pause the next check could pass just because the 500 had not arrived yet.
    settle();
    EXPECT_EQ(room->viewerCount, 12) << "a failed beat changes nothing";
    // The reply has no pinnedProductId, so besides ending the live it must clear the p1 set by
    // earlier beats.
    backend->on("POST", "/api/v1/reels/lives/L1/heartbeat", FakeReply::json(200, R"({"data":{"status":"ENDED","viewerCount":3}})"));
    timers->advance(30000);
    ASSERT_TRUE(spinUntil([&] { return room->ended; }));
    EXPECT_FALSE(room->pinnedProductId) << "the backend's pin, also none, wins";
    const int before = rebuilds;
    // 90 seconds would hold three more beats if they still ran, and the count must stay at 4. The
    // elapsed time is on a timer of its own, which goes on asking for rebuilds until the room is
    // closed.
    timers->advance(90000);
    settle();
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/lives/L1/heartbeat"), 4) << "no beat after the end";
    EXPECT_GT(rebuilds, before) << "the clock keeps counting";
    runTask(room->closeRoom());
    EXPECT_FALSE(room->timersRunning());
    EXPECT_TRUE(rooms[0]->disposed);
    runTask(room->closeRoom());  // twice does no harm
}

// Covers a screen that closes while the connection is still being made, when there is no joined
// room to leave yet.
TEST_F(LiveRoomTest, ClosingDuringADeferredConnectLeavesTheLateRoomAndStartsNoTimer) {
    // Must be set before openRoom, because the factory copies it into the media object when that
    // is made.
    defer = true;
    auto room = viewerRoom();
    // The task is kept and not awaited: it stays suspended in the connect until finishConnect is
    // called, which gives the test time to close the screen.
    auto opening = room->openRoom(QStringLiteral("wss://m"), QStringLiteral("t"));
    ASSERT_EQ(rooms.size(), 1u);
    room->screenGone();
    settle();
    // The connect succeeds after the screen is gone. openRoom resumes, has to notice this, and
    // must drop the new connection instead of starting the beat and the clock.
    rooms[0]->finishConnect(true);
    runTask(std::move(opening));
    EXPECT_TRUE(rooms[0]->disposed);
    EXPECT_FALSE(rooms[0]->connected);
    EXPECT_FALSE(room->timersRunning());
    // Counts what is left on the fake clock itself, so a timer that the room had lost track of
    // would show up here too.
    EXPECT_EQ(timers->pending(), 0u);
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/lives/L1/heartbeat"), 0);
}

// A host screen is handed a live that already has an id, so a start that fails must tell the
// backend to end it, exactly once.
TEST_F(LiveRoomTest, HostFailuresEndTheLive) {
    struct Case {
        bool camera, microphone, connectFails;
    };
    // Each row breaks one thing: the camera, the microphone, then the connection with both
    // permissions given.
    for (const Case& c : {Case{false, true, false}, {true, false, false}, {true, true, true}}) {
        permissions->camera = c.camera;
        permissions->microphone = c.microphone;
        failConnect = c.connectFails;
        // The request log and the rooms are shared by the loop, so they are emptied for the counts
        // below to belong to one case.
        backend->clearLog();
        rooms.clear();
        auto* host = new LiveHostScreen(*container, liveHostPass());
        // The screen starts by itself once built, so the permissions and failConnect had to be set
        // before this point.
        ASSERT_TRUE(spinUntil([&] { return !host->starting(); }));
        EXPECT_TRUE(host->failed());
        EXPECT_EQ(backend->count("POST", "/api/v1/reels/lives/L1/end"), 1);
        // For the two permission cases no media object is made at all; for the third one exists,
        // and its connect failed.
        EXPECT_EQ(rooms.empty(), !(c.camera && c.microphone)) << "the room is never joined without both";
        auto* text = host->findChild<QLabel*>(QStringLiteral("liveNoticeText"));
        EXPECT_EQ(text->text(), QStringLiteral("تعذّر بدء البثّ. تأكّد من السماح بالكاميرا والميكروفون وحاول مرّة أخرى."));
        delete host;
    }
}

TEST_F(LiveRoomTest, HostPinsAndUnpinsThroughRoomAndBackend) {
    // Replaces the default reply, which pins p1. A pin reported by a beat wins over the local one
    // and would upset the toggling below.
    backend->on("POST", "/api/v1/reels/lives/L1/heartbeat", FakeReply::json(200, R"({"data":{"status":"LIVE","viewerCount":1}})"));
    auto* host = new LiveHostScreen(*container, liveHostPass({QStringLiteral("p1"), QStringLiteral("p2")}));
    ASSERT_TRUE(spinUntil([&] { return !host->starting(); }));
    ASSERT_FALSE(host->failed());
    // The first beat must be answered before pinning. It carries no pin, so if it landed between
    // the two taps it would clear p2, and the second tap would pin again instead of unpinning.
    ASSERT_TRUE(spinUntil([&] { return host->room()->viewerCount == 1; }));
    // The same call twice: the first pins p2, the second finds p2 pinned and sends null to the
    // room and to the backend.
    runTask(host->pin(QStringLiteral("p2")));
    runTask(host->pin(QStringLiteral("p2")));
    ASSERT_GE(rooms[0]->sent.size(), 2u);
    EXPECT_EQ(rooms[0]->sent[0].value(u"p").toString(), QStringLiteral("p2"));
    EXPECT_TRUE(rooms[0]->sent[1].value(u"p").isNull()) << "a second tap unpins";
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"productId":null})"));
    delete host;
    // The room is closed by work that goes on after the screen's destructor, so events must run
    // before disposed is checked.
    settle();
    EXPECT_TRUE(rooms[0]->disposed) << "leaving the screen leaves the room";
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/lives/L1/end"), 0) << "and does not end the live";
}

// Checks which notice a refused join gives, then that a viewer who has joined learns of the end
// from the host's message.
TEST_F(LiveRoomTest, ViewerNotices) {
    struct Case {
        int status;
        const char* body;
        const char* notice;
    };
    // An ended live is known by the status 410 alone or by its error code under 409. Other
    // refusals share the general notice, also when the body is empty and holds no code.
    const Case cases[] = {
        {410, "{}", "This live has ended."},
        {409, R"({"error":{"code":"ZENVAR_LIVE_ENDED"}})", "This live has ended."},
        {429, R"({"error":{"code":"ZENVAR_LIVE_QUOTA_REACHED"}})", "This live can't be watched right now."},
        {500, "", "This live can't be watched right now."},
    };
    // The language is shared by the whole process. It is set here because the notices are compared
    // in English, and set back to Arabic at the end because other tests compare Arabic texts.
    RuntimeLocalizations::use(QStringLiteral("en"));
    for (const Case& c : cases) {
        backend->on("POST", "/api/v1/reels/lives/L1/join", FakeReply::json(c.status, c.body));
        auto* viewer = new LiveViewerScreen(*container, QStringLiteral("L1"));
        ASSERT_TRUE(spinUntil([&] { return viewer->refusal().has_value(); })) << c.body;
        EXPECT_EQ(viewer->findChild<QLabel*>(QStringLiteral("liveNoticeText"))->text(), QString::fromLatin1(c.notice)) << c.body;
        delete viewer;
    }
    // Joined, then the host's end arrives through the room before any beat says so.
    backend->on("POST", "/api/v1/reels/lives/L1/join",
                FakeReply::json(200, R"({"data":{"live":{"id":"L1","hostUserId":"host","productIds":["p1"]},"livekit":{"url":"wss://m","token":"t"}}})"));
    auto* viewer = new LiveViewerScreen(*container, QStringLiteral("L1"));
    // Wait for the connection before delivering, since a message can only reach the viewer through
    // a media room that has been made and joined.
    ASSERT_TRUE(spinUntil([&] { return !rooms.empty() && rooms.back()->connected; }));
    rooms.back()->deliver(R"({"t":"end"})", QStringLiteral("someone"), QString());
    // Gives the message time to be handled, so that a false ended means it was ignored and not
    // merely late.
    settle();
    EXPECT_FALSE(viewer->room()->ended) << "only the host ends a live";
    rooms.back()->deliver(R"({"t":"end"})", QStringLiteral("host"), QString());
    ASSERT_TRUE(spinUntil([&] { return viewer->room()->ended; }));
    EXPECT_EQ(viewer->findChild<QLabel*>(QStringLiteral("liveNoticeText"))->text(), QStringLiteral("This live has ended."));
    delete viewer;
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Goes through the setup panel in one run: loading, title check, product choice, a refused start
// and a successful one.
TEST_F(LiveRoomTest, SetupRules) {
    backend->on("GET", "/api/v1/reels/lives/quota", FakeReply::json(500, "{}"));
    // The showroom's active products, from the merchant store's own list.
    backend->on("GET", "/api/v1/business/templates",
                FakeReply::json(200, R"({"data":[{"id":"t1","title":"Lamp","priceMinor":125050},{"id":"t2","title":"Old","priceMinor":5,"isActive":false}]})"));
    auto client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    // A container of its own, because the fixture's one does not override the merchant store that
    // the product list is read from.
    di::ProviderContainer setup({reelLiveRepositoryProvider.overrideWithValue(std::make_shared<ReelLiveRepository>(client)),
                                 merchantStoreRepositoryProvider.overrideWithValue(
                                     std::shared_ptr<MerchantStoreRepository>(std::make_shared<HttpMerchantStoreRepository>(client, client)))});
    LivePass started;
    int starts = 0;
    auto* panel = new LiveSetupPanel(setup, [&](const LivePass& p) {
        started = p;
        ++starts;
    });
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", "/api/v1/reels/lives/quota") == 1; }));
    // Lets the failed quota answer be handled before the button is checked; the count above only
    // shows that the request went out.
    settle();
    ASSERT_TRUE(spinUntil([&] { return panel->findChild<QWidget*>(QStringLiteral("liveProduct_t1")) != nullptr; }));
    // t2 is marked inactive and left out, while t1, which has no isActive field, counts as active.
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("liveProduct_t2")));
    auto* go = panel->findChild<QPushButton*>(QStringLiteral("liveStartButton"));
    EXPECT_TRUE(go->isEnabled()) << "a failed availability check leaves the button as while loading";
    EXPECT_EQ(go->text(), QStringLiteral("ابدأ البثّ"));
    // Trimmed, this title is a single character and too short, so the panel shows its error and
    // posts nothing. The two letters "ab" used below are enough.
    panel->setTitle(QStringLiteral(" a  "));
    runTask(panel->start());
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/lives"), 0);
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("liveSetupError"))->isHidden());
    // Six ids for a limit of five: "f" is ignored and a to e stay selected.
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) panel->toggle(QString::fromLatin1(id));
    EXPECT_EQ(panel->selected().size(), 5);
    // Taking b out and putting it back moves it to the end, giving a, c, d, e, b: the selection
    // keeps the order of choosing.
    panel->toggle(QStringLiteral("b"));
    panel->toggle(QStringLiteral("b"));
    EXPECT_EQ(panel->selected().last(), QStringLiteral("b"));
    // A refused start must leave the panel usable, so that the next start succeeds with the same
    // title and products.
    backend->queue("POST", "/api/v1/reels/lives", FakeReply::json(429, R"({"error":{"code":"ZENVAR_LIVE_QUOTA_REACHED"}})"));
    panel->setTitle(QStringLiteral("ab"));
    runTask(panel->start());
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("liveSetupError"))->text(), QStringLiteral("البثّ متوقّف هذا الشهر"));
    EXPECT_EQ(go->text(), QStringLiteral("ابدأ البثّ")) << "the label follows the availability check";
    EXPECT_EQ(json::parse(backend->log().last().body).value["productIds"].toArray().size(), 5u);
    backend->on("POST", "/api/v1/reels/lives",
                FakeReply::json(200, R"({"data":{"live":{"id":"L9","hostUserId":"me"},"livekit":{"url":"wss://m","token":"t"}}})"));
    runTask(panel->start());
    // The callback ran for the successful start alone, not for the short title or the refusal.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(started.live.id, QStringLiteral("L9"));
    delete panel;
    settle();
}
