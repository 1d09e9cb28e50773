/*
 * Covers notifications from the HTTP repositories up to the controllers and the unread badge. The
 * backend tests script raw replies and check what is parsed, what is sent and which error code
 * comes out. The controller tests use scripted repositories instead, so that a test can make a
 * fetch or a save fail and then compare the local state with what the server still holds. The mock
 * repository has a test of its own for keeping read marks across restarts.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/notifications/data/notifications_repository.h"
#include "app/features/notifications/presentation/controllers/notification_prefs_controller.h"
#include "app/features/notifications/presentation/controllers/notifications_controller.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Each test gets a new backend and client, so scripted replies and the request log do not carry
// over. The backend has to start first, because the client is built with its address.
class NotificationsBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// Runs the task and gives the code of the expected exception, or "(none)" if nothing was thrown.
// An exception of another type passes through and fails the test. E must be named by the caller,
// while T follows from the argument.
template <class E, class T>
QString codeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// A repository whose page and failures the test sets.
class ScriptedNotificationsRepository : public NotificationsRepository {
public:
    NotificationsPage page;
    bool failFetch = false;
    bool failMarks = false;
    QStringList marked;
    int markAllCalls = 0;
    QCoro::Task<NotificationsPage> fetch() override {
        if (failFetch) throw NotificationsException(QStringLiteral("notifications_network_error"));
        // Hands out a copy, so marks the controller makes on its own page leave the scripted one
        // untouched and a later refresh can bring the old values back.
        co_return NotificationsPage(page);
    }
    QCoro::Task<> markRead(QString id) override {
        // Noted before the failure, so a refused mark still shows that the request was made.
        marked.push_back(id);
        if (failMarks) throw NotificationsException(QStringLiteral("notifications_failed"));
        co_return;
    }
    QCoro::Task<> markAllRead() override {
        ++markAllCalls;
        if (failMarks) throw NotificationsException(QStringLiteral("notifications_failed"));
        co_return;
    }
};

// Despite its name it also builds read notifications, when the second argument is true.
AppNotification unread(const char* id, bool read = false) {
    AppNotification n;
    n.id = QString::fromLatin1(id);
    n.isRead = read;
    return n;
}

}  // namespace

TEST_F(NotificationsBackendTest, ListReadsThePageAndMapsFailures) {
    // The list holds a bare 5 between two objects: it is skipped, and the page still loads with
    // two items. The count 3.9 is cut to 3, not rounded to 4.
    backend->queue("GET", "/api/v1/notifications",
                   FakeReply::json(200, R"({"success":true,"data":{"notifications":[{"id":"1"},5,{"id":"2"}],"unread_count":3.9}})"));
    HttpNotificationsRepository repo(client);
    const NotificationsPage page = runTask(repo.fetch());
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.unreadCount, 3);
    EXPECT_EQ(backend->log().last().query, QByteArray("limit=30"));

    // Three groups of failure: a refusal by the server (403, 404 or success false) is unavailable,
    // a 400 or data of the wrong shape is failed, and a 502 or a dropped connection is a network
    // error.
    const struct {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(200, R"({"success":false,"data":{}})"), "notifications_unavailable"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "notifications_failed"},
        {FakeReply::json(403, "{}"), "notifications_unavailable"},
        {FakeReply::json(404, "{}"), "notifications_unavailable"},
        {FakeReply::json(400, "{}"), "notifications_failed"},
        {FakeReply::json(502, "{}"), "notifications_network_error"},
        {FakeReply::drop(), "notifications_network_error"},
    };
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/notifications", c.reply);
        EXPECT_EQ(codeOf<NotificationsException>(repo.fetch()), QString::fromLatin1(c.code)) << c.code;
    }
}

TEST_F(NotificationsBackendTest, MarkReadEncodesTheIdAsOneSegment) {
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true})"); });
    HttpNotificationsRepository repo(client);
    runTask(repo.markRead(QStringLiteral("../read-all")));
    // Looks at the raw target, as the slash inside the id must arrive as %2F. Left as it is, the
    // id would add a path segment and could lead to another route.
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/notifications/..%2Fread-all/read"));
    EXPECT_TRUE(backend->log().last().body.isEmpty());
}

TEST_F(NotificationsBackendTest, PreferencesReadLeniently) {
    // The entries are flawed on purpose: blanks round a name, a string and a null in place of
    // booleans, an empty name and a bare number. None of them may make the whole answer fail.
    backend->on("GET", "/api/v1/notifications/preferences",
                FakeReply::json(200, R"({"success":true,"data":{"preferences":[
                    {"event_type":" TRADE_CREATED ","push_enabled":false,"sms_enabled":"false","inapp_enabled":null},
                    {"event_type":""},3,
                    {"event_type":"RATING_RECEIVED","sms_enabled":false},
                    {"event_type":"RATING_RECEIVED","push_enabled":false}],
                  "mandatoryEvents":[" FUNDS_IN ","",7]}})"));
    HttpNotificationPrefsRepository repo(client);
    const NotificationPrefsSnapshot s = runTask(repo.fetch());
    // Just a real false switches a channel off: the text "false" and the null both leave theirs
    // on.
    EXPECT_EQ(s.of(QStringLiteral("TRADE_CREATED")), (NotificationChannelPrefs{false, true, true}));
    // The later entry replaces the earlier one as a whole and is not merged with it, so the
    // sms_enabled false of the first is gone.
    EXPECT_EQ(s.of(QStringLiteral("RATING_RECEIVED")), (NotificationChannelPrefs{false, true, true}));  // the later entry wins
    EXPECT_EQ(s.of(QStringLiteral("UNLISTED")), (NotificationChannelPrefs{true, true, true}));
    // Names are trimmed, the empty one is dropped and the number 7 is taken as text.
    EXPECT_EQ(s.mandatoryEvents, (QSet<QString>{QStringLiteral("FUNDS_IN"), QStringLiteral("7")}));

    // Forgets the fetch above, so an empty log proves that a save with no event types sends
    // nothing.
    backend->clearLog();
    runTask(repo.updateMany({}, std::nullopt, true, std::nullopt));
    EXPECT_TRUE(backend->log().isEmpty());
    backend->on("PATCH", "/api/v1/notifications/preferences", FakeReply::json(500, "{}"));
    EXPECT_EQ(codeOf<NotificationPrefsException>(repo.updateMany({QStringLiteral("A")}, std::nullopt, std::nullopt, false)),
              QStringLiteral("prefs_save_failed"));
    // Channels passed as nullopt are missing from the body, so the server is not told to change
    // them. Both sides are parsed first, which keeps spacing and key order out of the comparison.
    EXPECT_EQ(json::parse(backend->log().last().body).value, json::parse(R"({"eventTypes":["A"],"smsEnabled":false})").value);
}

// The dev centre keeps what was read across a restart; without a store nothing is kept.
TEST(MockNotificationsRepositoryTest, ReadMarksOutlastARestart) {
    // Gathers the unread ids in page order, so two lists can be compared directly.
    const auto unreadIds = [](MockNotificationsRepository& repo) {
        QStringList ids;
        for (const AppNotification& n : runTask(repo.fetch()).items)
            if (!n.isRead) ids.push_back(n.id);
        return ids;
    };
    auto store = std::make_shared<MemoryProtectedStore>();
    QStringList before;
    {
        // The inner scope plays the restart: this repository is gone before the next one is made,
        // and the store alone survives.
        MockNotificationsRepository first;
        first.keepIn(store);
        before = unreadIds(first);
        // At least two are needed, or nothing would be left unread after the first is marked and
        // the next check would compare empty lists.
        ASSERT_GE(before.size(), 2);
        runTask(first.markRead(before.front()));
    }
    MockNotificationsRepository second;
    second.keepIn(store);
    EXPECT_EQ(unreadIds(second), before.mid(1));
    runTask(second.markAllRead());
    MockNotificationsRepository third;
    third.keepIn(store);
    EXPECT_TRUE(unreadIds(third).isEmpty());
    EXPECT_EQ(runTask(third.fetch()).unreadCount, 0);

    // Has no store, so it starts with the full unread list although the marks of the others are
    // still kept elsewhere.
    MockNotificationsRepository unkept;
    EXPECT_EQ(unreadIds(unkept), before);
}

TEST(NotificationsControllerTest, ReadMarksShowAtOnceAndStayWhenTheServerRefuses) {
    auto repo = std::make_shared<ScriptedNotificationsRepository>();
    repo->page.items = {unread("a"), unread("b", true), unread("c")};
    // One more than the two unread items on the page: the count is the server's own figure, not a
    // tally of the items shown.
    repo->page.unreadCount = 3;
    repo->failMarks = true;
    NotificationsController controller(repo);
    runTask(controller.build());
    runTask(controller.markReadMany({QStringLiteral("a"), QStringLiteral("b")}));
    // Only "a" was still unread locally; both requests still go out.
    EXPECT_EQ(controller.state().valueOrNull()->unreadCount, 2);
    EXPECT_TRUE(controller.state().valueOrNull()->items[0].isRead);
    EXPECT_EQ(repo->marked.size(), 2);
    // Refused as well, yet the count goes to 0 locally, whatever it was before.
    runTask(controller.markAllRead());
    EXPECT_EQ(controller.state().valueOrNull()->unreadCount, 0);
    EXPECT_EQ(repo->markAllCalls, 1);
    // The next refresh brings the server's truth back.
    runTask(controller.refresh());
    // The scripted page was never changed, so the refresh undoes the local marks.
    EXPECT_EQ(controller.state().valueOrNull()->unreadCount, 3);
}

TEST(NotificationsControllerTest, AFailedRefreshKeepsTheShownPageBesideTheError) {
    auto repo = std::make_shared<ScriptedNotificationsRepository>();
    repo->page.items = {unread("a")};
    repo->page.unreadCount = 1;
    di::ProviderContainer c({notificationsRepositoryProvider.overrideWithValue(std::shared_ptr<NotificationsRepository>(repo))});
    // Read before the failure is switched on, so there is a loaded page for the refresh to keep.
    EXPECT_EQ(c.read(notificationsUnreadCountProvider), 1);
    repo->failFetch = true;
    runTask(c.read(notificationsControllerProvider.notifier)->refresh());
    const NotificationsPageValue& v = c.read(notificationsControllerProvider);
    EXPECT_TRUE(v.hasError());
    // The error and the earlier page are held together, so the list and the badge can go on
    // showing the last known state.
    ASSERT_TRUE(v.valueOrNull());
    EXPECT_EQ(c.read(notificationsUnreadCountProvider), 1);

    // Never loaded: the badge reads 0.
    auto failing = std::make_shared<ScriptedNotificationsRepository>();
    failing->failFetch = true;
    di::ProviderContainer empty({notificationsRepositoryProvider.overrideWithValue(std::shared_ptr<NotificationsRepository>(failing))});
    EXPECT_EQ(empty.read(notificationsUnreadCountProvider), 0);
}

namespace {
// Saves are recorded but never applied to server, so a fetch keeps giving what the test put there.
// That makes a reload after a refused save easy to tell from the local state.
class ScriptedPrefsRepository : public NotificationPrefsRepository {
public:
    NotificationPrefsSnapshot server;
    bool failSave = false;
    std::vector<std::tuple<QStringList, std::optional<bool>, std::optional<bool>, std::optional<bool>>> saves;
    QCoro::Task<NotificationPrefsSnapshot> fetch() override { co_return NotificationPrefsSnapshot(server); }
    QCoro::Task<> updateMany(QStringList types, std::optional<bool> inApp, std::optional<bool> push,
                             std::optional<bool> sms) override {
        // Kept in the order types, inApp, push, sms. The call is recorded before it may fail, so
        // refused saves are listed too.
        saves.emplace_back(types, inApp, push, sms);
        if (failSave) throw NotificationPrefsException(QStringLiteral("prefs_save_failed"));
        co_return;
    }
};
}  // namespace

TEST(NotificationPrefsControllerTest, GroupSwitchesFollowAnyOnAndARefusedSaveRestoresTheServer) {
    auto repo = std::make_shared<ScriptedPrefsRepository>();
    const NotificationPrefGroup& deals = notificationPrefGroups()[0];
    // Push is the first of the three flags. It is switched off for the whole group, then the next
    // insert replaces one entry to turn a single event back on.
    for (const QString& t : deals.eventTypes) repo->server.prefs.insert(t, NotificationChannelPrefs{false, true, true});
    repo->server.prefs.insert(QStringLiteral("TRADE_CREATED"), NotificationChannelPrefs{true, true, true});
    NotificationPrefsController controller(repo);
    runTask(controller.build());
    // One event with push on is enough for the group switch to read as on.
    EXPECT_TRUE(controller.groupEnabled(deals, NotificationPrefChannel::push));
    // Nothing was stored for this group, so its events count as on by default.
    EXPECT_TRUE(controller.groupEnabled(notificationPrefGroups()[1], NotificationPrefChannel::sms));  // none listed

    // Turning the group off has to reach the one event that was still on, or the switch would go
    // on reading as on.
    runTask(controller.toggleGroup(deals, NotificationPrefChannel::push, false));
    EXPECT_FALSE(controller.groupEnabled(deals, NotificationPrefChannel::push));
    EXPECT_TRUE(controller.groupEnabled(deals, NotificationPrefChannel::sms));
    ASSERT_EQ(repo->saves.size(), 1u);
    const auto& [types, inApp, push, sms] = repo->saves[0];
    // The whole group goes out in one save with its names sorted, so the request does not depend
    // on the order in which they are held.
    EXPECT_EQ(types.size(), 26);
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    // This optional holds false, an order to switch off. The two checks below want empty ones,
    // which leave those channels alone.
    EXPECT_EQ(push, false);
    EXPECT_FALSE(inApp);
    EXPECT_FALSE(sms);

    repo->failSave = true;
    // The error must still reach the caller after the state has been put back, so that the refusal
    // can be shown.
    EXPECT_THROW(runTask(controller.toggleGroup(deals, NotificationPrefChannel::push, true)), NotificationPrefsException);
    EXPECT_TRUE(controller.groupEnabled(deals, NotificationPrefChannel::push));  // the server still has TRADE_CREATED on
}
