/*
 * Checks the section of the chat home that lists contacts' statuses: which rows a tray gives, and
 * how the page, the tab's dot and the ring on a conversation keep to that one tray. A fixture
 * builds the real screen in a window over scripted repositories and can replace the status viewer
 * with a recorder. A test changes the tray in the repository, runs a refresh through the status
 * controller, then reads the page's model, the tab bar or the recorder. The page must first be
 * opened from the tab bar, by click or by key, because the tests get it from the screen only after
 * that.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"
#include "app/features/chat/presentation/home/chat_statuses_page.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// The single status gets the same seen flag as the group's allSeen, so the two cannot disagree. A
// null name leaves displayName untouched, which gives an author known only by the account id.
ChatStatusGroup statusesPageGroup(const char* id, const char* name, bool seen) {
    ChatStatusGroup g;
    g.author.publicAccountId = QString::fromLatin1(id);
    if (name) g.author.displayName = QString::fromLatin1(name);
    // Two colours, so this ring can never equal the one-colour grey list that the row test
    // compares with.
    g.ring = StatusRing{QStringLiteral("x"), {0xFF111111, 0xFF222222}};
    g.statuses = {{QStringLiteral("%1-s").arg(QString::fromLatin1(id)), seen}};
    g.allSeen = seen;
    return g;
}

// The tray is the test's; each refresh answers what it holds then.
class StatusesPageRepository : public ChatStatusRepository {
public:
    ChatStatusTray tray;
    QCoro::Task<ChatStatusTray> fetchTray() override {
        // The tray is copied when the body runs, so a later change to it reaches the screen only
        // through another refresh.
        const ChatStatusTray answer = tray;
        co_return answer;
    }
};

// The seen flags in tray order are true, false, true, false. Unseen indexes 1 and 3 therefore come
// first, then 0 and 2, and each half keeps its tray order.
TEST(ChatStatusesRows, TheOwnRowThenUnseenGroupsThenSeenOnesInTrayOrder) {
    ChatStatusTray tray;
    tray.contacts = {statusesPageGroup("KX-AAAAAA", "Amal", true), statusesPageGroup("KX-BBBBBB", "Badr", false),
                     statusesPageGroup("KX-CCCCCC", nullptr, true), statusesPageGroup("KX-DDDDDD", "Dina", false)};
    const std::vector<ChatStatusesRow> rows = chat_statuses::rowsFor(QStringLiteral("Ahmed Mahmoud"), &tray);
    struct Expect {
        ChatStatusesRow::Kind kind;
        int trayIndex;
        bool fresh;
        bool grey;
    };
    // The own row belongs to no group, hence the tray index of -1. Its grey value is not compared,
    // since the loop looks at ring colours for group rows only.
    const Expect expected[] = {{ChatStatusesRow::Kind::mine, -1, false, false},
                               {ChatStatusesRow::Kind::group, 1, true, false},
                               {ChatStatusesRow::Kind::group, 3, true, false},
                               {ChatStatusesRow::Kind::group, 0, false, true},
                               {ChatStatusesRow::Kind::group, 2, false, true}};
    // This has to stop the test: the loop runs to the row count, and a longer result would index
    // past the end of expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, expected[i].kind) << i;
        EXPECT_EQ(rows[i].trayIndex, expected[i].trayIndex) << i;
        EXPECT_EQ(rows[i].fresh, expected[i].fresh) << i;
        if (rows[i].kind == ChatStatusesRow::Kind::group)
            EXPECT_EQ(rows[i].ring == std::vector<QRgb>{kChatStatusSeenGrey}, expected[i].grey) << "the tile's ring colours " << i;
        EXPECT_FALSE(rows[i].spoken.isEmpty()) << i;
    }
    EXPECT_TRUE(rows[0].spoken.contains(QStringLiteral("Ahmed Mahmoud")));
    // Row 4 is tray index 2, the group built with a null name.
    EXPECT_TRUE(rows[4].spoken.contains(QStringLiteral("KX-CCCCCC"))) << "an author without a name goes by the account id";
    EXPECT_EQ(chat_statuses::rowsFor(QString(), nullptr).size(), 1u) << "only the own row while the tray loads";
}

// The container and the window are owned here. The screen is a plain pointer to a widget created
// in the window, so it must not be used after the window is reset.
struct StatusesPageFixture {
    std::shared_ptr<ScriptedChatRepository> repo = std::make_shared<ScriptedChatRepository>();
    std::shared_ptr<StatusesPageRepository> statuses = std::make_shared<StatusesPageRepository>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    ChatConversationsScreen* screen = nullptr;
    std::vector<std::pair<std::size_t, int>> opened;  // the viewer's groups and index

    explicit StatusesPageFixture(bool withViewer) {
        ChatConversation mona = conversation("c1");
        mona.displayName = QStringLiteral("Mona");
        // The same account id as the second group in the tray, which ties this conversation to
        // that group. That is what makes the avatar's ring open Mona's statuses.
        mona.publicAccountId = QStringLiteral("KX-DDDDDD");
        repo->list = {mona};
        statuses->tray.contacts = {statusesPageGroup("KX-AAAAAA", "Amal", true), statusesPageGroup("KX-DDDDDD", "Mona", false)};
        auto overrides = devOverrides();
        overrides.push_back(chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo)));
        overrides.push_back(chatStatusRepositoryProvider.overrideWithValue(std::shared_ptr<ChatStatusRepository>(statuses)));
        overrides.push_back(signInStatusProvider.overrideWithValue(AuthStatus::authenticated));
        if (withViewer)
            overrides.push_back(chatStatusViewerProvider.overrideWith([this](di::Ref&) -> ChatStatusViewerOpener {
                // The call is recorded before the task is returned, so a test can read opened
                // straight after a click or key. Both lambdas capture this, so the fixture has to
                // stay at the address where it was built.
                return [this](QWidget*, std::vector<ChatStatusGroup> groups, int index) -> QCoro::Task<> {
                    // Only the number of groups is kept, next to the index; two entries are equal
                    // when both numbers match.
                    opened.emplace_back(groups.size(), index);
                    return statusesPageNoop();
                };
            }));
        container = std::make_unique<di::ProviderContainer>(overrides);
        window = std::make_unique<QWidget>();
        di::ProviderScope::attach(window.get(), container.get());
        screen = new ChatConversationsScreen(*container, window.get());
        // The tests aim clicks at rectangles asked from the widgets, so both get a real size
        // before anything is shown.
        window->resize(420, 760);
        screen->resize(420, 760);
        window->show();
        // The tray and the conversations arrive separately, and the tests need both. One row is
        // Mona's conversation.
        spinUntil([&] { return screen->statusTray().has_value() && screen->listView()->listModel()->rowCount() == 1; });
    }
    ~StatusesPageFixture() {
        // The window goes before the container, because the screen was built on a reference to the
        // container and must not outlive it.
        window.reset();
        container.reset();
    }
    static QCoro::Task<> statusesPageNoop() { co_return; }
    // Index 2 is the statuses tab. The page may not exist until the tab is chosen, so the wait
    // checks the pointer before it asks for visibility, and callers assert the result before using
    // it.
    ChatStatusesPage* showStatuses() {
        ChatSectionsBar* bar = screen->sectionsBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        spinUntil([&] { return screen->statusesPage() && screen->statusesPage()->isVisible(); });
        return screen->statusesPage();
    }
    // Callers compare results on the next line without waiting, so the refresh has to be finished
    // when this returns.
    void refresh() { runTask(container->read(chatStatusControllerProvider.notifier)->refresh()); }
    int freshRows(ChatStatusesPage* page) const {
        int n = 0;
        for (int i = 0; i < page->model()->rowCount(); ++i) n += page->model()->rowAt(i).fresh ? 1 : 0;
        return n;
    }
};

// The tab's dot and the section's rows agree on every tray, and follow it when it refreshes.
TEST(ChatStatusesPage, TheTabDotAndThePageShowTheSameTrayAsItRefreshes) {
    StatusesPageFixture f(true);
    ChatStatusesPage* page = f.showStatuses();
    ASSERT_TRUE(page);
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::statuses);
    EXPECT_EQ(f.screen->title(), QStringLiteral("الحالات"));

    // The dot is expected when at least one group is unseen. The row count is the number of groups
    // plus the own row, so two groups give 3 and an empty tray gives 1.
    struct Case {
        const char* what;
        std::vector<ChatStatusGroup> groups;
        bool dot;
        int rows;  // with the own row
    };
    // The cases run in order on one screen, starting from the tray the fixture already holds. The
    // dot is thus seen on, off, still off and on again, which would expose a value left from the
    // tray before.
    const Case cases[] = {
        {"one unseen group", {statusesPageGroup("KX-AAAAAA", "Amal", true), statusesPageGroup("KX-DDDDDD", "Mona", false)}, true, 3},
        {"all seen", {statusesPageGroup("KX-AAAAAA", "Amal", true), statusesPageGroup("KX-DDDDDD", "Mona", true)}, false, 3},
        {"no groups", {}, false, 1},
        {"a new unseen group", {statusesPageGroup("KX-EEEEEE", "Eman", false)}, true, 2},
    };
    for (const Case& c : cases) {
        f.statuses->tray.contacts = c.groups;
        f.refresh();
        EXPECT_EQ(f.screen->sectionsBar()->statusesDot(), c.dot) << c.what;
        EXPECT_EQ(f.freshRows(page) > 0, c.dot) << c.what;
        // Stops the test on a wrong count, since the next check reads row 0.
        ASSERT_EQ(page->model()->rowCount(), c.rows) << c.what;
        EXPECT_EQ(page->model()->rowAt(0).kind, ChatStatusesRow::Kind::mine) << c.what;
        // The empty text appears together with the own row: with no groups the model still has one
        // row.
        EXPECT_EQ(page->showingEmptyText(), c.groups.empty()) << c.what;
    }
}

// The click on the ring is the reference. Enter on the same contact's row must then ask the viewer
// for an equal pair of group count and index.
TEST(ChatStatusesPage, EnterOnAGroupOpensWhatItsRingOpensAndTheOwnRowAddsAStatus) {
    StatusesPageFixture f(true);
    // The ring on Mona's conversation.
    ChatConversationListView* chats = f.screen->listView();
    const QRect tile = chats->visualRect(chats->listModel()->index(0));
    // The avatar's side depends on the layout direction, so the point is asked from the delegate
    // and not written as a fixed position.
    QTest::mouseClick(chats->viewport(), Qt::LeftButton, {}, ChatConversationDelegate::avatarRect(tile, chats->layoutDirection()).center());
    ASSERT_EQ(f.opened.size(), 1u);

    ChatStatusesPage* page = f.showStatuses();
    ASSERT_TRUE(page);
    QListView* list = page->listView();
    list->setFocus(Qt::TabFocusReason);
    // The own row, then Mona (unseen, so before Amal).
    list->setCurrentIndex(page->model()->index(0));
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(list->currentIndex().data(Qt::AccessibleTextRole).toString(), QStringLiteral("Mona, تحديثات جديدة"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(f.opened.size(), 2u);
    EXPECT_EQ(f.opened[1], f.opened[0]) << "the same groups at the same index as the ring";
    // Two groups, and 1 is Mona's place in the tray, after Amal. Her row is also 1 here, so this
    // check alone cannot tell a row number from a tray index; the reordered tray below can.
    EXPECT_EQ(f.opened[1], (std::pair<std::size_t, int>{2u, 1}));

    // The current row stays on Mona when the tray answers again with her moved.
    f.statuses->tray.contacts = {statusesPageGroup("KX-DDDDDD", "Mona", false), statusesPageGroup("KX-BBBBBB", "Badr", false)};
    f.refresh();
    // Mona is now first in the tray, but the own row still stands above her, so she keeps row 1.
    ASSERT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(f.opened.size(), 3u);
    // Row 1 must now open index 0, which shows that the viewer gets the tray index and not the row
    // number.
    EXPECT_EQ(f.opened[2], (std::pair<std::size_t, int>{2u, 0}));

    // The own row does what "Add a status" does.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);
    AppSnackHost* host = AppSnackHost::of(f.window.get());
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("قريباً"));
    // The count is still 3, so the own row did not call the viewer.
    EXPECT_EQ(f.opened.size(), 3u);
}

// The tabs from the keyboard: the arrows go towards the reading end, Enter chooses.
TEST(ChatStatusesPage, TheSectionsAreReachedAndChosenByKeys) {
    StatusesPageFixture f(true);
    ChatSectionsBar* bar = f.screen->sectionsBar();
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(bar->accessibleName().startsWith(QStringLiteral("المحادثات"))) << bar->accessibleName().toStdString();
    EXPECT_TRUE(bar->accessibleName().endsWith(QStringLiteral("محدّد")));
    // In a right-to-left layout the tabs run leftwards, so the key that moves forward depends on
    // the bar's direction.
    const Qt::Key towardsEnd = bar->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    QTest::keyClick(bar, towardsEnd);
    QTest::keyClick(bar, towardsEnd);
    QTest::keyClick(bar, towardsEnd);  // past the last tab stays on it
    // The name describes the tab the arrows reached. It lacks the ending checked above because
    // that tab is not chosen yet; after Enter the ending is there.
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("الحالات، جديدة")) << "the dot is heard too";
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::chats) << "moving chooses nothing";
    QTest::keyClick(bar, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return f.screen->statusesPage() && f.screen->statusesPage()->isVisible(); }));
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::statuses);
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("الحالات، جديدة، محدّد"));
}

// The viewer provider is left without an override, and the test checks for the message and for a
// router path that did not move.
TEST(ChatStatusesPage, WithoutAViewerAGroupSaysComingSoonLikeTheRing) {
    StatusesPageFixture f(false);
    auto router = f.container->read(goRouterProvider);
    const QString before = router->currentPath();
    ChatStatusesPage* page = f.showStatuses();
    ASSERT_TRUE(page);
    QListView* list = page->listView();
    // Row 1 is the first group. Row 0 would prove nothing, since the own row shows this same
    // message even when a viewer is present.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(page->model()->index(1)).center());
    AppSnackHost* host = AppSnackHost::of(f.window.get());
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("قريباً"));
    EXPECT_EQ(router->currentPath(), before);
}

}  // namespace
