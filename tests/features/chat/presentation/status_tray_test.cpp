/*
 * Covers the statuses of contacts from the server's JSON to the screen: parsing the tray, choosing
 * ring colours, matching a group to a conversation tile, refreshing over HTTP, and the statuses
 * page with its tab. The tray held by the controller is the shared state, and tiles, tab dot and
 * page rows are all derived from it. A group is opened by its index in the tray, not by its row on
 * the page, since the page lists unseen groups first. The home fixture starts the real screen,
 * waits for tray and list, and records what the viewer is asked to open.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/network/dio_client.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"
#include "app/features/chat/presentation/home/chat_statuses_page.h"
#include "app/core/widgets/app_snack.h"
#include "chat_presentation_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// Takes the parsed value without looking at a parse error, so it is meant for literals known to be
// valid.
json::Value statusJson(const char* text) { return json::parse(QByteArray(text)).value; }

// Five groups go in and three come out, in their original order. The sample mixes snake case and
// camel case ids, several colour notations and a seen flag that contradicts its statuses, so one
// parse covers each of these rules.
TEST(ChatStatusTray, ReadsGroupsAndTheirRingColours) {
    const ChatStatusTray tray = ChatStatusTray::fromJson(statusJson(R"({"success":true,"data":{"contacts":[
        {"author":{"public_account_id":"KX-AAAAAA","display_name":"A"},"ring":{"code":"gold","colors":["#AF8B3A","#80FF0000","0xFF00FF00",4278190335,"junk"]},
         "statuses":[{"id":"s1","seen":true},{"id":"s2","seen":false}]},
        {"author":{"publicAccountId":"KX-BBBBBB"},"ring":{"colors":["nope"]},"statuses":[{"id":"s3","seen":true}]},
        {"author":{"public_account_id":"KX-CCCCCC"},"statuses":[{"id":"s4","seen":false}],"all_seen":true},
        {"author":{"display_name":"no id"},"statuses":[{"id":"s5"}]},
        {"author":{"public_account_id":"KX-7Q4M2B"},"statuses":[]}
    ]}})"));
    ASSERT_EQ(tray.contacts.size(), 3u) << "groups without an author id or without statuses are left out";
    const ChatStatusGroup& a = tray.contacts[0];
    EXPECT_EQ(a.ring.code, QStringLiteral("gold"));
    // Six digits get full alpha, so #AF8B3A becomes 0xFFAF8B3A; eight digits carry the alpha
    // first. The plain number 4278190335 is 0xFF0000FF. The unreadable entry is dropped without
    // losing the others.
    EXPECT_EQ(a.ring.colors, (std::vector<QRgb>{0xFFAF8B3A, 0x80FF0000, 0xFF00FF00, 0xFF0000FF}));
    EXPECT_FALSE(a.allSeen) << "one status is unseen";
    const ChatStatusGroup& b = tray.contacts[1];
    // A ring without a code, and without a single readable colour, falls back to green for both.
    EXPECT_EQ(b.ring.code, QStringLiteral("green"));
    EXPECT_EQ(b.ring.colors, std::vector<QRgb>{StatusRing::kGreen});
    EXPECT_TRUE(b.allSeen);
    EXPECT_TRUE(tray.contacts[2].allSeen) << "the server's flag wins over the statuses";
    // Positions count the kept groups only. An empty id must give -1 and not match by accident.
    EXPECT_EQ(tray.indexOf(QStringLiteral("KX-BBBBBB")), 1);
    EXPECT_EQ(tray.indexOf(QString()), -1);
    // Only the first group makes this true: the second has seen everything and the third is
    // flagged as seen by the server.
    EXPECT_TRUE(tray.anyUnseen());
}

TEST(ChatStatusTray, RingColoursAndSweepStops) {
    ChatStatusGroup g;
    g.statuses = {{QStringLiteral("s"), false}};
    g.ring = StatusRing{QStringLiteral("x"), {0xFF111111, 0xFF222222, 0xFF333333}};
    EXPECT_EQ(chatStatusRingColors(g).size(), 3u);
    // Three colours are spread evenly at 0, 1/3 and 2/3, and the first colour returns at 1 so that
    // the sweep has no visible seam.
    const QGradientStops stops = chatStatusRingStops(chatStatusRingColors(g));
    ASSERT_EQ(stops.size(), 4) << "three colours close the ring with the first repeated";
    EXPECT_DOUBLE_EQ(stops[1].first, 1.0 / 3.0);
    EXPECT_EQ(stops.last().first, 1.0);
    EXPECT_EQ(stops.last().second, QColor::fromRgba(0xFF111111));
    // A single colour needs no closing stop, as there is no seam to hide.
    EXPECT_EQ(chatStatusRingStops({0xFF111111}).size(), 1);

    // The three colours are still set here, so grey proves that the seen flag is looked at before
    // them.
    g.allSeen = true;
    EXPECT_EQ(chatStatusRingColors(g), std::vector<QRgb>{kChatStatusSeenGrey}) << "seen is grey whatever the colours";
    g.allSeen = false;
    // An unseen group without colours must still get a ring, so green stands in for the empty
    // list.
    g.ring.colors.clear();
    EXPECT_EQ(chatStatusRingColors(g), std::vector<QRgb>{StatusRing::kGreen});
}

// A ring needs both a direct chat and a peer who is an author in the tray. Each row after the
// first breaks one of these: another peer, no peer, a group chat, a deal chat.
TEST(ChatStatusTray, OnlyDirectChatsOfAnAuthorWearTheRing) {
    ChatStatusTray tray;
    ChatStatusGroup g;
    g.author.publicAccountId = QStringLiteral("KX-AAAAAA");
    g.statuses = {{QStringLiteral("s"), false}};
    tray.contacts = {g};
    struct Case {
        ChatConversationType type;
        std::optional<QString> peer;
        bool ring;
    };
    const Case cases[] = {
        {ChatConversationType::normalDirect, QStringLiteral("KX-AAAAAA"), true},
        {ChatConversationType::normalDirect, QStringLiteral("KX-OTHER1"), false},
        {ChatConversationType::normalDirect, std::nullopt, false},
        {ChatConversationType::normalGroup, QStringLiteral("KX-AAAAAA"), false},
        {ChatConversationType::dealChat, QStringLiteral("KX-AAAAAA"), false},
    };
    for (const Case& c : cases) {
        ChatConversation conv = conversation("c", c.type);
        conv.publicAccountId = c.peer;
        const ChatStatusGroup* group = chatTileStatusGroup(conv, &tray);
        EXPECT_EQ(group != nullptr, c.ring) << int(c.type) << " " << c.peer.value_or(QStringLiteral("-")).toStdString();
        // The tile's view has to agree with the lookup: colours when a group was found, none when
        // it was not.
        EXPECT_EQ(!chatTileView(conv, false, group).ring.empty(), c.ring);
    }
    EXPECT_EQ(chatTileStatusGroup(conversation("c"), nullptr), nullptr) << "no tray while it loads";
}

// The tray over HTTP against the loopback backend: a failed refresh keeps what was there.
TEST(ChatStatusController, RefreshReplacesTheTrayAndAFailureKeepsIt) {
    // Three replies are queued for the same path and used in order: a good tray, a server error,
    // and a 200 whose body says success is false. The last one shows that the HTTP status alone
    // doesn't decide whether a refresh worked.
    auto backend = test_support::startFakeBackend();
    backend->queue("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath),
                   FakeReply::json(200, R"({"success":true,"data":{"contacts":[
                       {"author":{"public_account_id":"KX-AAAAAA"},"statuses":[{"id":"s1","seen":false}]}]}})"));
    backend->queue("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath), FakeReply::json(500, "{}"));
    backend->queue("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath),
                   FakeReply::json(200, R"({"success":false,"error":{"code":"nope"}})"));
    HttpOptions o = apiClientOptions(backend->baseUrl());
    // The request timeout is shorter than the 10000 ms given to runTask, so a stuck reply ends as
    // a failed request before the test gives up waiting.
    o.receiveTimeoutMs = 3000;
    auto controller = std::make_shared<ChatStatusController>(std::make_shared<HttpChatStatusRepository>(buildPlainClient(o)));
    // No value means that no tray has been loaded yet, which differs from a loaded tray without
    // contacts.
    EXPECT_FALSE(controller->state().has_value());
    runTask(controller->refresh(), 10000);
    ASSERT_TRUE(controller->state().has_value());
    ASSERT_EQ(controller->state()->contacts.size(), 1u);
    runTask(controller->refresh(), 10000);
    runTask(controller->refresh(), 10000);
    ASSERT_TRUE(controller->state().has_value());
    EXPECT_EQ(controller->state()->contacts.size(), 1u) << "errors leave the old tray";
    // Three requests prove that both later refreshes really reached the backend, so the tray
    // survived their failures and was not just left alone.
    EXPECT_EQ(backend->count("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath)), 3);
}

// The tray is the test's; each refresh answers what it holds then.
class ScriptedStatusRepository : public ChatStatusRepository {
public:
    ChatStatusTray tray;
    QCoro::Task<ChatStatusTray> fetchTray() override {
        const ChatStatusTray answer = tray;
        co_return answer;
    }
};

// Builds a group by hand with a single status. allSeen is set along with that status because no
// parser runs here to derive it. A null name leaves the display name unset, for authors known only
// by their id.
ChatStatusGroup scriptedStatusGroup(const char* id, const char* name, bool seen) {
    ChatStatusGroup g;
    g.author.publicAccountId = QString::fromLatin1(id);
    if (name) g.author.displayName = QString::fromLatin1(name);
    g.ring = StatusRing{QStringLiteral("x"), {0xFF111111, 0xFF222222}};
    g.statuses = {{QStringLiteral("%1-s").arg(QString::fromLatin1(id)), seen}};
    g.allSeen = seen;
    return g;
}

// Mona, the peer of "c1", unseen after Amal, seen.
std::shared_ptr<ScriptedStatusRepository> scriptedTray() {
    auto r = std::make_shared<ScriptedStatusRepository>();
    // Amal has tray index 0 and Mona 1, but the page puts Mona first because she is unseen.
    r->tray.contacts = {scriptedStatusGroup("KX-AAAAAA", "Amal", true), scriptedStatusGroup("KX-7Q4M2B", "Mona", false)};
    return r;
}

// Counts the rows marked as new; tests compare the result with the dot on the tab.
int statusesFreshRows(const ChatStatusesPage* page) {
    int n = 0;
    for (int i = 0; i < page->model()->rowCount(); ++i) n += page->model()->rowAt(i).fresh ? 1 : 0;
    return n;
}

struct StatusHomeFixture {
    std::shared_ptr<ScriptedChatRepository> repo = std::make_shared<ScriptedChatRepository>();
    // Set: the tray comes from here instead of the dev sample.
    std::shared_ptr<ScriptedStatusRepository> statuses;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    ChatConversationsScreen* screen = nullptr;
    std::vector<int> opened;  // indexes the viewer was opened at
    std::vector<std::size_t> openedGroups;  // and how many groups it was given

    // Without a viewer the provider keeps its default, which is how the "coming soon" path is
    // reached. Without a scripted repository the tray comes from the dev overrides.
    explicit StatusHomeFixture(bool withViewer = true, std::shared_ptr<ScriptedStatusRepository> scripted = nullptr)
        : statuses(std::move(scripted)) {
        ChatConversation mona = conversation("c1");
        mona.displayName = QStringLiteral("Mona");
        mona.publicAccountId = QStringLiteral("KX-7Q4M2B");  // the dev tray's first author
        ChatConversation plain = conversation("c2");
        plain.displayName = QStringLiteral("Sara");
        repo->list = {mona, plain};
        auto overrides = devOverrides();
        overrides.push_back(chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo)));
        overrides.push_back(signInStatusProvider.overrideWithValue(AuthStatus::authenticated));
        if (statuses)
            overrides.push_back(chatStatusRepositoryProvider.overrideWithValue(std::shared_ptr<ChatStatusRepository>(statuses)));
        // The opener captures this, so the fixture must stay where it is and outlive the
        // container; the destructor resets the container while the members are still alive.
        if (withViewer)
            overrides.push_back(chatStatusViewerProvider.overrideWith([this](di::Ref&) -> ChatStatusViewerOpener {
                // This lambda is an ordinary function that returns an already finished task. The
                // index and the group count are therefore stored before the call returns, and
                // tests can check them right after a click.
                return [this](QWidget*, std::vector<ChatStatusGroup> groups, int index) -> QCoro::Task<> {
                    opened.push_back(index);
                    openedGroups.push_back(groups.size());
                    return statusNoop();
                };
            }));
        container = std::make_unique<di::ProviderContainer>(overrides);
        window = std::make_unique<QWidget>();
        di::ProviderScope::attach(window.get(), container.get());
        screen = new ChatConversationsScreen(*container, window.get());
        window->resize(420, 760);
        screen->resize(420, 760);
        window->show();
        // Tray and conversations load separately and in no fixed order. Rings need both, so the
        // fixture is ready only when the tray is there and both rows are listed.
        spinUntil([&] { return screen->statusTray().has_value() && screen->listView()->listModel()->rowCount() == 2; });
    }
    ~StatusHomeFixture() {
        window.reset();
        container.reset();
    }
    static QCoro::Task<> statusNoop() { co_return; }
    // Looks the row up by id so that tests don't depend on how the list sorts its conversations;
    // -1 means the id is not listed.
    int rowOf(const QString& id) const {
        ChatConversationListModel* m = screen->listView()->listModel();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->rowAt(i).conversation.id == id) return i;
        return -1;
    }
    // The rectangle is in viewport coordinates, so clicks based on it must go to the viewport and
    // not to the list itself.
    QRect rowRect(const QString& id) const {
        return screen->listView()->visualRect(screen->listView()->listModel()->index(rowOf(id)));
    }
    // Goes through a real click on the third tab. The page pointer can be null until the section
    // is first shown, hence the null check in the wait and the ASSERT in the callers.
    ChatStatusesPage* showStatuses() {
        ChatSectionsBar* bar = screen->sectionsBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        spinUntil([&] { return screen->statusesPage() && screen->statusesPage()->isVisible(); });
        return screen->statusesPage();
    }
    // Refreshes the controller the screen watches and returns when the task is done, so the caller
    // can check the screen directly.
    void refresh() { runTask(container->read(chatStatusControllerProvider.notifier)->refresh()); }
};

TEST(ChatHomeStatuses, TheTrayLoadsAtStartAndRingsThePeersTile) {
    StatusHomeFixture f;
    ChatConversationListModel* m = f.screen->listView()->listModel();
    // These two colours come from the dev sample, as this fixture has no scripted tray. The second
    // conversation is given no account id, so nothing links it to an author.
    EXPECT_EQ(m->rowAt(f.rowOf(QStringLiteral("c1"))).view.ring, (std::vector<QRgb>{0xFFAF8B3A, 0xFFE58A2B}));
    EXPECT_TRUE(m->rowAt(f.rowOf(QStringLiteral("c2"))).view.ring.empty());
}

TEST(ChatHomeStatuses, TappingTheRingedAvatarOpensTheStatusesAndTheRestOpensTheThread) {
    StatusHomeFixture f;
    auto router = f.container->read(goRouterProvider);
    const QRect r = f.rowRect(QStringLiteral("c1"));
    // The avatar's side depends on the reading direction, so the list's own direction is passed in
    // to hit it in both layouts.
    const QPoint avatar = ChatConversationDelegate::avatarRect(r, f.screen->listView()->layoutDirection()).center();
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {}, avatar);
    // Mona is the first author in the dev tray, so the viewer is opened at 0. The route must stay
    // as it was, since one tap may not do both.
    ASSERT_EQ(f.opened, std::vector<int>{0});
    EXPECT_NE(router->currentPath(), QStringLiteral("/chat/c1"));

    // An avatar without a ring is part of the tile.
    const QRect plain = f.rowRect(QStringLiteral("c2"));
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {},
                      ChatConversationDelegate::avatarRect(plain, f.screen->listView()->layoutDirection()).center());
    EXPECT_EQ(router->currentPath(), QStringLiteral("/chat/c2"));
    EXPECT_EQ(f.opened.size(), 1u);
}

TEST(ChatHomeStatuses, WithoutAViewerTheRingSaysComingSoon) {
    // Passing false leaves the viewer provider at its default, so the ring has nothing to open.
    StatusHomeFixture f(false);
    auto router = f.container->read(goRouterProvider);
    const QString before = router->currentPath();
    const QRect r = f.rowRect(QStringLiteral("c1"));
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {},
                      ChatConversationDelegate::avatarRect(r, f.screen->listView()->layoutDirection()).center());
    EXPECT_EQ(router->currentPath(), before) << "no thread opens either";
}

// The tray alternates seen, unseen, seen, unseen, at indexes 0 to 3. The page must show the unseen
// 1 and 3, then the seen 0 and 2, so each half keeps the tray's order.
TEST(ChatStatusesRows, TheOwnRowThenUnseenGroupsThenSeenOnesInTrayOrder) {
    ChatStatusTray tray;
    tray.contacts = {scriptedStatusGroup("KX-AAAAAA", "Amal", true), scriptedStatusGroup("KX-BBBBBB", "Badr", false),
                     scriptedStatusGroup("KX-CCCCCC", nullptr, true), scriptedStatusGroup("KX-7Q4M2B", "Dina", false)};
    const std::vector<ChatStatusesRow> rows = chat_statuses::rowsFor(QStringLiteral("Ahmed Mahmoud"), &tray);
    struct Expect {
        ChatStatusesRow::Kind kind;
        int trayIndex;
        bool fresh;
        bool grey;
    };
    // The own row belongs to no group, so its index is -1 and it never counts as fresh. Its ring
    // is left out of the colour check below.
    const Expect expected[] = {{ChatStatusesRow::Kind::mine, -1, false, false},
                               {ChatStatusesRow::Kind::group, 1, true, false},
                               {ChatStatusesRow::Kind::group, 3, true, false},
                               {ChatStatusesRow::Kind::group, 0, false, true},
                               {ChatStatusesRow::Kind::group, 2, false, true}};
    // The sizes must match before the loop, because it indexes both lists with the same counter.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, expected[i].kind) << i;
        EXPECT_EQ(rows[i].trayIndex, expected[i].trayIndex) << i;
        EXPECT_EQ(rows[i].fresh, expected[i].fresh) << i;
        if (rows[i].kind == ChatStatusesRow::Kind::group) {
            EXPECT_EQ(rows[i].ring == std::vector<QRgb>{kChatStatusSeenGrey}, expected[i].grey) << "the tile's ring colours " << i;
        }
        EXPECT_FALSE(rows[i].spoken.isEmpty()) << i;
    }
    EXPECT_TRUE(rows[0].spoken.contains(QStringLiteral("Ahmed Mahmoud")));
    // Row 4 is tray index 2, the group built with a null name.
    EXPECT_TRUE(rows[4].spoken.contains(QStringLiteral("KX-CCCCCC"))) << "an author without a name goes by the account id";
    EXPECT_EQ(chat_statuses::rowsFor(QString(), nullptr).size(), 1u) << "only the own row while the tray loads";
}

// The tab's dot and the section's rows agree on every tray, and follow it when it refreshes.
TEST(ChatStatusesPage, TheTabDotAndThePageShowTheSameTrayAsItRefreshes) {
    StatusHomeFixture f(true, scriptedTray());
    ChatStatusesPage* page = f.showStatuses();
    ASSERT_TRUE(page);
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::statuses);
    EXPECT_EQ(f.screen->title(), QStringLiteral("الحالات"));

    // The cases run in sequence on one page, so each also tests the change from the tray before
    // it: the dot goes on, off, stays off and comes on again.
    struct Case {
        const char* what;
        std::vector<ChatStatusGroup> groups;
        bool dot;
        // Always one more than the number of groups, for example 3 rows for two groups and 1 for
        // none.
        int rows;  // with the own row
    };
    const Case cases[] = {
        {"one unseen group", {scriptedStatusGroup("KX-AAAAAA", "Amal", true), scriptedStatusGroup("KX-7Q4M2B", "Mona", false)}, true, 3},
        {"all seen", {scriptedStatusGroup("KX-AAAAAA", "Amal", true), scriptedStatusGroup("KX-7Q4M2B", "Mona", true)}, false, 3},
        {"no groups", {}, false, 1},
        {"a new unseen group", {scriptedStatusGroup("KX-EEEEEE", "Eman", false)}, true, 2},
    };
    for (const Case& c : cases) {
        // The page is not touched directly: the repository gets new groups and a refresh carries
        // them through the controller to the tab and the page.
        f.statuses->tray.contacts = c.groups;
        f.refresh();
        EXPECT_EQ(f.screen->sectionsBar()->statusesDot(), c.dot) << c.what;
        // The dot means at least one fresh row, so both are compared with the same expected value.
        EXPECT_EQ(statusesFreshRows(page) > 0, c.dot) << c.what;
        ASSERT_EQ(page->model()->rowCount(), c.rows) << c.what;
        EXPECT_EQ(page->model()->rowAt(0).kind, ChatStatusesRow::Kind::mine) << c.what;
        // The empty text appears although the own row is still listed, so it depends on the groups
        // and not on the row count.
        EXPECT_EQ(page->showingEmptyText(), c.groups.empty()) << c.what;
    }
}

TEST(ChatStatusesPage, EnterOnAGroupOpensWhatItsRingOpensAndTheOwnRowAddsAStatus) {
    StatusHomeFixture f(true, scriptedTray());
    // The ring on Mona's conversation.
    ChatConversationListView* chats = f.screen->listView();
    // The ring is clicked first to record a reference: Mona's tray index 1 and a list of two
    // groups. Opening her from the page must then give the same pair.
    QTest::mouseClick(chats->viewport(), Qt::LeftButton, {},
                      ChatConversationDelegate::avatarRect(f.rowRect(QStringLiteral("c1")), chats->layoutDirection()).center());
    ASSERT_EQ(f.opened.size(), 1u);

    ChatStatusesPage* page = f.showStatuses();
    ASSERT_TRUE(page);
    QListView* list = page->listView();
    list->setFocus(Qt::TabFocusReason);
    // The own row, then Mona (unseen, so before Amal).
    list->setCurrentIndex(page->model()->index(0));
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(list->currentIndex().data(Qt::AccessibleTextRole).toString(), QStringLiteral("Mona، تحديثات جديدة"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(f.opened.size(), 2u);
    EXPECT_EQ(f.opened, (std::vector<int>{1, 1})) << "the same index as the ring";
    EXPECT_EQ(f.openedGroups, (std::vector<std::size_t>{2, 2})) << "of the same groups";

    // The current row stays on Mona when the tray answers again with her moved.
    f.statuses->tray.contacts = {scriptedStatusGroup("KX-7Q4M2B", "Mona", false), scriptedStatusGroup("KX-BBBBBB", "Badr", false)};
    f.refresh();
    ASSERT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(f.opened.size(), 3u);
    EXPECT_EQ(f.opened.back(), 0);

    // The own row does what "Add a status" does.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);
    AppSnackHost* host = AppSnackHost::of(f.window.get());
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("قريباً"));
    EXPECT_EQ(f.opened.size(), 3u);
}

// The tabs from the keyboard: the arrows go towards the reading end, Enter chooses.
TEST(ChatStatusesPage, TheSectionsAreReachedAndChosenByKeys) {
    StatusHomeFixture f(true, scriptedTray());
    ChatSectionsBar* bar = f.screen->sectionsBar();
    // The accessible name describes the tab under the keyboard cursor, which at first is also the
    // selected one; its ending says so.
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(bar->accessibleName().startsWith(QStringLiteral("المحادثات"))) << bar->accessibleName().toStdString();
    EXPECT_TRUE(bar->accessibleName().endsWith(QStringLiteral("محدّد")));
    // In a right-to-left layout the next tab lies to the left, so the key depends on the bar's
    // direction.
    const Qt::Key towardsEnd = bar->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    QTest::keyClick(bar, towardsEnd);
    // The first press reaches the middle tab and this one reaches the statuses; the third has
    // nowhere left to go and must not wrap round.
    QTest::keyClick(bar, towardsEnd);
    QTest::keyClick(bar, towardsEnd);  // past the last tab stays on it
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("الحالات، جديدة")) << "the dot is heard too";
    // The cursor is now on the statuses while the chats remain in force, which is why the name
    // above lacks the word for selected.
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::chats) << "moving chooses nothing";
    QTest::keyClick(bar, Qt::Key_Return);
    // The page may only exist once its section has been chosen, so the test waits for it and stops
    // here if it never shows, before the pointer is used below.
    ASSERT_TRUE(spinUntil([&] { return f.screen->statusesPage() && f.screen->statusesPage()->isVisible(); }));
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::statuses);
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("الحالات، جديدة، محدّد"));
    // The section's list comes before the tabs under it.
    QListView* list = f.screen->statusesPage()->listView();
    list->setFocus(Qt::TabFocusReason);
    // A single Tab has to leave the list altogether and not walk through its rows.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(bar->hasFocus());
}

TEST(ChatStatusesPage, WithoutAViewerAGroupSaysComingSoonLikeTheRing) {
    StatusHomeFixture f(false, scriptedTray());
    auto router = f.container->read(goRouterProvider);
    const QString before = router->currentPath();
    ChatStatusesPage* page = f.showStatuses();
    ASSERT_TRUE(page);
    QListView* list = page->listView();
    // Row 1 is Mona, since row 0 is the own row. The click goes to the viewport because visualRect
    // gives viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(page->model()->index(1)).center());
    AppSnackHost* host = AppSnackHost::of(f.window.get());
    // The message is checked for existence before it is read, as nothing is shown until the tap
    // has been handled.
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("قريباً"));
    EXPECT_EQ(router->currentPath(), before);
}

}  // namespace
