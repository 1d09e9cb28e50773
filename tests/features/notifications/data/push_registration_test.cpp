/*
 * Drives the push registration controller through sign-in, failure and sign-out against a fake
 * HTTP backend, then checks the stored chat history and the handling of incoming chat pushes. The
 * first group shares a rig that swaps messaging and the retry timer for fakes, so a token flows
 * from the fake messaging through the controller into a counted POST. A test sets the backend
 * reply before starting a run, waits for the run to end, and only then reads the counts. Retries
 * happen only when a test fires the timer by hand.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/notifications/data/chat_notif_history_store.h"
#include "app/features/notifications/data/chat_notifications.h"
#include "app/features/notifications/data/push_token_registration.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Stands in for the platform's messaging. Setting unavailable makes the permission and token calls
// throw, while deleteToken still succeeds and is counted.
class FakePushMessaging : public PushTokenMessaging {
public:
    std::optional<QString> token = QStringLiteral("tok-1");
    bool unavailable = false;
    int tokenCalls = 0;
    int deletes = 0;
    QCoro::Task<> requestPermission() override {
        if (unavailable) throw PushUnavailableException(QStringLiteral("core/no-app"));
        co_return;
    }
    QCoro::Task<std::optional<QString>> getToken() override {
        ++tokenCalls;
        if (unavailable) throw PushUnavailableException(QStringLiteral("core/no-app"));
        co_return std::optional<QString>(token);
    }
    // The callback is dropped, so no token refresh can start a run behind a test's back.
    std::shared_ptr<void> onTokenRefresh(std::function<void(QString)>) override { return {}; }
    QCoro::Task<> deleteToken() override {
        ++deletes;
        co_return;
    }
};

// Records the delays asked for; the test fires the pending one.
class FakeRetryTimer : public PushRetryTimer {
public:
    explicit FakeRetryTimer(std::vector<int>* delays) : delays_(delays) {}
    // A new start replaces the pending callback, so at most one retry is outstanding, while the
    // delays vector keeps the full sequence asked for.
    void start(int delayMs, std::function<void()> fire) override {
        delays_->push_back(delayMs);
        fire_ = std::move(fire);
    }
    void cancel() override { fire_ = nullptr; }
    bool pending() const override { return bool(fire_); }
    void fire() {
        // The callback is taken out before it runs because it may call start() again. Clearing
        // fire_ afterwards would wipe out the retry just scheduled.
        auto f = std::exchange(fire_, nullptr);
        if (f) f();
    }

private:
    // Borrowed from the rig, which has to outlive the timer.
    std::vector<int>* delays_;
    std::function<void()> fire_;
};

// The controller is declared last and so destroyed first, while the vector, string and counter
// that its timer and lambdas refer to still exist.
struct RegistrationRig {
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    std::shared_ptr<FakePushMessaging> messaging = std::make_shared<FakePushMessaging>();
    std::vector<int> delays;
    // Non-owning view of the timer that the controller's dependencies take over.
    FakeRetryTimer* timer = nullptr;
    int historyClears = 0;
    // The capitals and trailing blank are deliberate: the posted body must carry "en".
    QString lang = QStringLiteral("EN ");
    std::unique_ptr<PushTokenRegistrationController> controller;

    // The lambdas capture this and the timer holds the address of delays, so a rig must stay where
    // it was built and not be moved.
    RegistrationRig() {
        PushTokenRegistrationController::Deps d;
        d.client = buildPlainClient(apiClientOptions(backend->baseUrl()));
        d.messaging = messaging;
        d.versionLoader = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral(" 1.4.2 "); };
        d.languageReader = [this] { return lang; };
        // Throws instead of returning no value, which makes the test stricter: even a failing
        // lookup must not stop the registration.
        d.identityLoader = []() -> QCoro::Task<std::optional<AppIdentity>> { throw std::runtime_error("no host"); };
        auto t = std::make_unique<FakeRetryTimer>(&delays);
        // The raw pointer has to be read before the move, which leaves t null.
        timer = t.get();
        d.timer = std::move(t);
        d.clearChatHistory = [this] { ++historyClears; };
        d.platform = QStringLiteral("linux");
        controller = std::make_unique<PushTokenRegistrationController>(std::move(d));
    }
    int posts() const { return backend->count("POST", QStringLiteral("/api/v1/notifications/device")); }
    void signIn(const char* id) {
        controller->onAuthChanged(PushAuthPhase::other, PushAuthPhase::signedIn, QString::fromLatin1(id));
    }
    // Looks only at whether a run is active, so a retry waiting in the timer does not hold it up.
    void settle() {
        spinUntil([this] { return !controller->registering(); }, 3000);
    }
};

}  // namespace

TEST(PushTokenRegistrationTest, RegistersOnSignInWithTheBodyItKnows) {
    RegistrationRig rig;
    rig.backend->on("POST", "/api/v1/notifications/device", FakeReply::json(200, R"({"success":true})"));
    runTask(rig.controller->registerCurrentDevice());  // before any sign-in: nothing
    EXPECT_EQ(rig.posts(), 0);
    rig.signIn("u1");
    rig.settle();
    ASSERT_EQ(rig.posts(), 1);
    // No identity from the host: "app" and "deviceId" are left out.
    EXPECT_EQ(json::parse(rig.backend->log().last().body).value,
              json::parse(R"({"fcmToken":"tok-1","platform":"linux","appVersion":"1.4.2","lang":"en"})").value);
    rig.signIn("u1");  // the same user again sends nothing
    rig.settle();
    EXPECT_EQ(rig.posts(), 1);
}

// The sign-in and six fired retries make seven failed attempts. The delays climb through five
// steps and then stay at the last, 900000 ms, which therefore appears three times.
TEST(PushTokenRegistrationTest, FailuresBackOffAndASuccessResetsTheDelay) {
    RegistrationRig rig;
    rig.messaging->token = QString();  // an empty token is a failure
    rig.signIn("u1");
    rig.settle();
    for (int i = 0; i < 6; ++i) {
        rig.timer->fire();
        rig.settle();
    }
    EXPECT_EQ(rig.delays, (std::vector<int>{5000, 15000, 60000, 300000, 900000, 900000, 900000}));
    // An empty token ends the attempt before anything is sent.
    EXPECT_EQ(rig.posts(), 0);
    rig.messaging->token = QStringLiteral("tok-2");
    rig.backend->on("POST", "/api/v1/notifications/device", FakeReply::json(200, "{}"));
    // This fires the retry left pending by the seventh failure, so the recovery takes the same
    // path as the failures did.
    rig.timer->fire();
    rig.settle();
    EXPECT_EQ(rig.posts(), 1);
    EXPECT_EQ(rig.controller->attempt(), 0);
    rig.backend->on("POST", "/api/v1/notifications/device", FakeReply::json(500, "{}"));
    runTask(rig.controller->registerCurrentDevice());
    // The step starts again at 5000 because the success set attempt() back to 0. Without that
    // reset the next delay would be 900000.
    EXPECT_EQ(rig.delays.back(), 5000);
}

// Unlike an empty token, an unavailable push service is not treated as a failure worth retrying.
TEST(PushTokenRegistrationTest, NoPushApplicationSendsNothingAndSchedulesNothing) {
    RegistrationRig rig;
    rig.messaging->unavailable = true;
    rig.signIn("u1");
    rig.settle();
    EXPECT_TRUE(rig.delays.empty());
    EXPECT_FALSE(rig.timer->pending());
    EXPECT_EQ(rig.posts(), 0);
    runTask(rig.controller->deregisterCurrentDevice());  // removal sends nothing either
    // The whole log is checked, not just the POST count, so a request to another route would fail
    // the test too.
    EXPECT_TRUE(rig.backend->log().isEmpty());
}

TEST(PushTokenRegistrationTest, ACallDuringARunQueuesExactlyOneMore) {
    RegistrationRig rig;
    // The 150 ms reply delay keeps the first run open while the next two calls arrive.
    rig.backend->on("POST", "/api/v1/notifications/device", FakeReply::json(200, "{}").after(150));
    rig.signIn("u1");
    // QCoro tasks start eagerly, so both calls reach the controller without being awaited.
    // Awaiting the second here could let the first run finish before the third call.
    auto second = rig.controller->registerCurrentDevice();
    auto third = rig.controller->registerCurrentDevice();
    spinUntil([&] { return rig.posts() == 2 && !rig.controller->registering(); }, 4000);
    // The wait is twice the reply delay, which gives a wrongly queued third request time to show
    // up.
    QTest::qWait(300);
    EXPECT_EQ(rig.posts(), 2);
}

TEST(PushTokenRegistrationTest, SignOutAfterSignInForgetsTheTokenAndTheChatHistory) {
    RegistrationRig rig;
    rig.messaging->unavailable = false;
    // Signing out clears the history only when the previous phase was signedIn.
    rig.controller->onAuthChanged(PushAuthPhase::other, PushAuthPhase::signedOut, QString());  // leaving the code step
    EXPECT_EQ(rig.historyClears, 0);
    rig.backend->on("POST", "/api/v1/notifications/device", FakeReply::json(200, "{}"));
    rig.signIn("u1");
    rig.settle();
    rig.controller->onAuthChanged(PushAuthPhase::signedIn, PushAuthPhase::signedOut, QString());
    // The token is deleted asynchronously, so the count has to be waited for.
    spinUntil([&] { return rig.messaging->deletes == 1; }, 2000);
    EXPECT_EQ(rig.historyClears, 1);
    EXPECT_EQ(rig.messaging->deletes, 1);
    // The token must stay a single path segment, so "/" becomes %2F and "?" becomes %3F.
    EXPECT_EQ(PushTokenRegistrationController::devicePath(QStringLiteral("a/b?c")),
              QStringLiteral("/api/v1/notifications/device/a%2Fb%3Fc"));
}

TEST(ChatNotifHistoryTest, KeepsFiveLinesPerConversationAndTwentyConversations) {
    ChatNotifHistory h;
    // Seven lines with bodies 0 to 6 go in. The oldest two are dropped, which leaves 2 to 6.
    for (int i = 0; i < 7; ++i)
        h = chat_notif_history::appendLine(h, QStringLiteral("c0"), {QStringLiteral("in"), QString(), QString::number(i), 1000 + i});
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(h[0].second.size(), 5u);
    EXPECT_EQ(h[0].second.front().body, QStringLiteral("2"));
    EXPECT_EQ(h[0].second.back().body, QStringLiteral("6"));
    // These 19 conversations have times from 5001 to 5019, all later than c0's last line, and
    // bring the total to the limit of 20.
    for (int i = 1; i < 20; ++i)
        h = chat_notif_history::appendLine(h, QStringLiteral("c%1").arg(i), {QStringLiteral("in"), QString(), QString(), 5000 + i});
    ASSERT_EQ(h.size(), 20u);
    // The 21st evicts the conversation whose last line is oldest (c0 at 1006), never itself.
    h = chat_notif_history::appendLine(h, QStringLiteral("new"), {QStringLiteral("out"), QString(), QString(), 1});
    // The new line's time of 1 is the lowest of all, so eviction by time alone would remove the
    // conversation just written.
    ASSERT_EQ(h.size(), 20u);
    EXPECT_EQ(h[0].first, QStringLiteral("c1"));
    EXPECT_EQ(h.back().first, QStringLiteral("new"));
}

TEST(ChatNotifHistoryTest, ACorruptDocumentReadsEmptyAndIsReplacedOnAppend) {
    auto store = std::make_shared<MemoryProtectedStore>();
    store->seed(chat_notif_history::kHistoryKey, QStringLiteral("{not json"));
    ChatNotifHistoryStore history(store);
    EXPECT_TRUE(runTask(history.linesFor(QStringLiteral("c1"))).empty());
    const auto lines = runTask(history.append(QStringLiteral("c1"), {QStringLiteral("in"), QStringLiteral("A"), QStringLiteral("hi"), 5}));
    ASSERT_EQ(lines.size(), 1u);
    // Reads the store directly to prove that the append replaced the broken text with a document
    // that decodes.
    EXPECT_EQ(chat_notif_history::decodeHistory(runTask(store->read(chat_notif_history::kHistoryKey))).size(), 1u);
    // A "sys" line with a number as "t" decodes with an empty title; bad items go.
    const ChatNotifHistory decoded = chat_notif_history::decodeHistory(
        QStringLiteral(R"({"x":[{"w":"sys","t":3,"b":"b","s":7.9},{"w":"who","b":"b"}],"y":"no","z":[]})"));
    // Only "x" survives: "y" is not a list, and "z" has no lines to keep. The time 7.9 is cut to
    // 7.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].second[0], (ChatNotifLine{QStringLiteral("sys"), QString(), QStringLiteral("b"), 7}));
    runTask(history.clearConversation(QStringLiteral("c1")));
    EXPECT_FALSE(runTask(store->read(chat_notif_history::kHistoryKey)));  // the last one takes the key
}

// A foreground chat push is suppressed if its conversation is open, raises an alert if another
// page is open, and is ignored if the window is not in front.
TEST(ChatPushReceiverTest, ForegroundDecisionAndTaps) {
    QString current = QStringLiteral("/chat/c1");
    QStringList pushed;
    int alerts = 0;
    int suppressed = 0;
    bool inFront = true;
    // The location is read through a lambda at each decision, so the test moves the user just by
    // assigning current.
    ChatPushNavigator nav{[&](const QString& l) { pushed << l; }, [&] { return current; }};
    ChatPushReceiverController::Callbacks cb;
    cb.alert = [&](const PushMessage&) { ++alerts; };
    cb.suppressed = [&](const PushMessage&) { ++suppressed; };
    cb.windowInFront = [&] { return inFront; };
    ChatPushReceiverController receiver(nav, cb);
    const PushMessage chat{PushPayload{{QStringLiteral("templateKey"), QStringLiteral("chat.new_message")},
                                       {QStringLiteral("conversationId"), QStringLiteral("c1")}},
                           std::nullopt, std::nullopt};
    EXPECT_EQ(receiver.handleForeground(chat), ChatForegroundDecision::suppressedViewingNow);
    current = QStringLiteral("/home");
    EXPECT_EQ(receiver.handleForeground(chat), ChatForegroundDecision::alert);
    inFront = false;
    EXPECT_EQ(receiver.handleForeground(chat), ChatForegroundDecision::ignored);
    EXPECT_EQ(receiver.handleForeground(PushMessage{}), ChatForegroundDecision::ignored);
    // Four messages were handled, but the two ignored ones reached neither callback.
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(suppressed, 1);
    receiver.handleTap(chat);
    // The fake navigator only records pushes, so the test has to change the location itself.
    current = QStringLiteral("/chat/c1");
    receiver.handleTap(chat);  // already there: nothing pushed
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/chat/c1")});
}
