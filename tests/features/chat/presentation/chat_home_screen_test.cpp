/*
 * Drives the real conversations screen in a shown window over a repository whose list the test
 * sets. HomeFixture builds the container, window and screen and waits for the first rows; the
 * tests then click, press keys or change section through the container's controllers and read the
 * result from the list model, the router and the widgets. Loading is asynchronous, so a change
 * that depends on it is waited for with spinUntil before it is checked.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_controller.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_deals_filter_row.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// One signed-in home screen with a plain chat c1, an archived chat c2 and a deal chat d1. Each
// test makes its own, so section, filter and fetch count start afresh.
struct HomeFixture {
    std::shared_ptr<ScriptedChatRepository> repo = std::make_shared<ScriptedChatRepository>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    ChatConversationsScreen* screen = nullptr;

    HomeFixture() {
        ChatConversation mona = conversation("c1");
        mona.displayName = QStringLiteral("Mona");
        ChatConversation archived = conversation("c2");
        archived.isArchivedForMe = true;
        ChatConversation deal = conversation("d1", ChatConversationType::dealChat);
        // Set before the screen is made, because the repository copies its list at the start of
        // each fetch; a later change shows after the next fetch.
        repo->list = {mona, archived, deal};
        auto overrides = devOverrides();
        // The container shares ownership of the same repository object, so the test can still
        // change its list and read its fetch count through repo.
        overrides.push_back(chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo)));
        overrides.push_back(signInStatusProvider.overrideWithValue(AuthStatus::authenticated));
        container = std::make_unique<di::ProviderContainer>(overrides);
        window = std::make_unique<QWidget>();
        di::ProviderScope::attach(window.get(), container.get());
        screen = new ChatConversationsScreen(*container, window.get());
        window->resize(420, 760);
        screen->resize(420, 760);
        window->show();
        // The outcome is not checked here. If no rows arrive in time, the row checks of the tests
        // themselves fail.
        spinUntil([&] { return screen->listView()->listModel()->rowCount() > 0; });
    }
    ~HomeFixture() {
        // The window goes first and takes its screens with it; they were built on the container,
        // which therefore has to outlive them.
        window.reset();
        container.reset();
    }
    // Gives the tile's place in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list. An unknown id gives an empty rectangle, for which isValid is false.
    QRect rowRect(const QString& id) const {
        ChatConversationListModel* m = screen->listView()->listModel();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->rowAt(i).kind == ChatHomeRowKind::tile && m->rowAt(i).conversation.id == id)
                return screen->listView()->visualRect(m->index(i));
        return {};
    }
};

TEST(ChatHomeScreen, ChatsListShowsTheArchivedRowThenUnarchivedChats) {
    HomeFixture f;
    ChatConversationListModel* m = f.screen->listView()->listModel();
    // The unmerged chats section leaves out the deal chat, and c2 is present only through the
    // archived row, so two rows remain of three conversations.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->rowAt(0).kind, ChatHomeRowKind::archived);
    EXPECT_EQ(m->rowAt(1).conversation.id, QStringLiteral("c1"));
    EXPECT_EQ(f.screen->listView()->objectName(), QStringLiteral("chatChatsList"));
    // The same model is filled with the archived chats, without a header row, so c2 is now row 0.
    f.screen->openArchived();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->rowAt(0).conversation.id, QStringLiteral("c2"));
}

TEST(ChatHomeScreen, OpeningAThreadAndComingBackRefreshesOnce) {
    HomeFixture f;
    auto router = f.container->read(goRouterProvider);
    // The first load has already been counted, so the checks compare with this number and not with
    // zero.
    const int before = f.repo->fetches;
    const QRect r = f.rowRect(QStringLiteral("c1"));
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(router->currentPath(), QStringLiteral("/chat/c1"));
    ASSERT_TRUE(router->current().state.extra.has_value()) << "the conversation goes along";
    // Opening the thread fetches nothing; the one new fetch belongs to the way back.
    EXPECT_EQ(f.repo->fetches, before);
    router->pop();
    ASSERT_TRUE(spinUntil([&] { return f.repo->fetches == before + 1; }));
    // A condition that stays false makes this wait its full 50 ms, time in which a second fetch
    // would show up in the count.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(f.repo->fetches, before + 1);
}

TEST(ChatHomeScreen, ASecondaryClickOpensTheOptionsSheet) {
    HomeFixture f;
    const QRect r = f.rowRect(QStringLiteral("c1"));
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::RightButton, {}, r.center());
    ASSERT_TRUE(spinUntil([&] { return f.window->findChild<QWidget*>(QStringLiteral("chatConversationOptionsSheet")) != nullptr; }));
    EXPECT_TRUE(f.window->findChild<QWidget*>(QStringLiteral("chatOptionMarkUnread")));
    EXPECT_TRUE(f.window->findChild<QWidget*>(QStringLiteral("chatOptionDelete")));
}

// The button is hidden while the list loads and placed when it shows: at the reading end,
// above the tabs, as wide as its text.
TEST(ChatHomeScreen, TheNewConversationButtonIsPlacedWhenTheListHasLoaded) {
    HomeFixture f;
    auto* fab = f.screen->findChild<QPushButton*>(QStringLiteral("chatNewConversationFab"));
    ASSERT_TRUE(fab);
    ASSERT_TRUE(fab->isVisible());
    EXPECT_FALSE(fab->text().isEmpty());
    // The width is the text's hint plus 24, but at least 48: a hint of 100 gives 124, and a hint
    // of 20 would give 44 and is raised to 48.
    EXPECT_EQ(fab->size(), QSize(std::max(fab->sizeHint().width() + 24, 48), 48));
    // QRect::bottom() is the last row of pixels inside the rectangle, one less than the true edge,
    // hence the + 1; right() below is corrected in the same way.
    EXPECT_EQ(fab->geometry().bottom() + 1, f.screen->height() - ChatSectionsBar::kHeight - 16);
    // The reading end is the left side in a right-to-left layout and the right side otherwise, so
    // the margin of 16 is measured from whichever applies.
    const int edge = f.screen->layoutDirection() == Qt::RightToLeft ? fab->x() : f.screen->width() - fab->geometry().right() - 1;
    EXPECT_EQ(edge, 16);
}

// The list is made again when the language changes: the deals filter the user picked stays.
TEST(ChatHomeScreen, ThePickedDealsFilterOutlastsTheListBeingMadeAgain) {
    HomeFixture f;
    runTask(f.container->read(chatSectionProvider.notifier)->choose(ChatSection::deals));
    const DealsFilter byDefault = f.screen->dealsFilter();
    // Were All the default already, the click below would change nothing and the test would prove
    // nothing.
    ASSERT_NE(byDefault, DealsFilter::all);
    f.screen->dealsFilterRow()->button(DealsFilter::all)->click();
    ASSERT_EQ(f.screen->dealsFilter(), DealsFilter::all);
    // A second screen on the same container stands for the list made again. It is handed no
    // filter, so finding All there shows that the pick is kept outside the first screen.
    auto* again = new ChatConversationsScreen(*f.container, f.window.get());
    spinUntil([&] { return again->listView()->listModel()->rowCount() > 0; });
    EXPECT_EQ(again->dealsFilter(), DealsFilter::all);
}

TEST(ChatHomeScreen, MergedSectionsShowOneListWithDeals) {
    HomeFixture f;
    runTask(f.container->read(chatSectionProvider.notifier)->choose(ChatSection::deals));
    EXPECT_EQ(f.screen->listView()->objectName(), QStringLiteral("chatDealsList"));
    // Merging while the deals section is chosen must not leave the deals list standing: mode and
    // object name both change to the list of everything.
    runTask(f.container->read(chatSectionsMergedProvider.notifier)->merge());
    EXPECT_EQ(f.screen->listMode(), ChatListMode::all);
    EXPECT_EQ(f.screen->listView()->objectName(), QStringLiteral("chatAllList"));
    ChatConversationListModel* m = f.screen->listView()->listModel();
    ASSERT_EQ(m->rowCount(), 3) << "archived row, the chat and the deal chat";
    EXPECT_EQ(m->rowAt(2).conversation.id, QStringLiteral("d1"));
}

// The deals' filter is a row of the list, right after the archived row: its bar scrolls with
// the rows, its buttons stay one choice a reader hears by their labels, the arrows pass over
// its row, and Tab from the list comes to its choice, bringing it back into view.
TEST(ChatHomeScreen, TheDealsFilterIsARowOfTheListAfterTheArchivedRow) {
    HomeFixture f;
    // One archived deal gives the list its archived row; with the filter row and the twenty open
    // deals that makes the 22 rows awaited below, enough to scroll.
    ChatConversation old = conversation("d0", ChatConversationType::dealChat);
    old.isArchivedForMe = true;
    std::vector<ChatConversation> deals{old};
    for (int i = 1; i <= 20; ++i) deals.push_back(conversation(QByteArray("d" + QByteArray::number(i)).constData(), ChatConversationType::dealChat));
    f.repo->list = deals;
    // The fixture has already loaded its own three conversations, so the new list has to be
    // fetched before the section is looked at.
    runTask(f.container->read(chatConversationsControllerProvider.notifier)->refresh());
    runTask(f.container->read(chatSectionProvider.notifier)->choose(ChatSection::deals));
    ChatConversationListView* list = f.screen->listView();
    ChatConversationListModel* m = list->listModel();
    ASSERT_TRUE(spinUntil([&] { return m->rowCount() == 22; })) << m->rowCount();
    EXPECT_EQ(m->rowAt(0).kind, ChatHomeRowKind::archived);
    EXPECT_EQ(m->rowAt(1).kind, ChatHomeRowKind::dealsFilter);
    EXPECT_EQ(m->rowAt(2).conversation.id, QStringLiteral("d1"));
    ChatDealsFilterRow* bar = f.screen->dealsFilterRow();
    EXPECT_EQ(bar->objectName(), QStringLiteral("chatDealsFilterBar"));
    EXPECT_EQ(bar->parentWidget(), list->viewport());
    // The bar is a widget laid over the row, so the test waits until it is visible and fills
    // exactly the rectangle the list gives to row 1.
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible() && bar->geometry() == list->visualRect(m->index(1)); }));
    ASSERT_TRUE(spinUntil([&] { return list->viewport()->height() > 3 * ChatConversationDelegate::kTileHeight; })) << list->viewport()->height();

    list->verticalScrollBar()->setValue(40);
    EXPECT_EQ(bar->geometry(), list->visualRect(m->index(1))) << "the bar stayed where the row was";
    // The filter row starts right below the archived row, at kHeaderHeight, so scrolling down by
    // 40 pixels moves its top to kHeaderHeight - 40.
    EXPECT_EQ(bar->y(), ChatConversationDelegate::kHeaderHeight - 40);

    for (DealsFilter filter : {DealsFilter::needsYou, DealsFilter::active, DealsFilter::done, DealsFilter::all}) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(bar->button(filter));
        ASSERT_TRUE(heard);
        EXPECT_TRUE(bar->button(filter)->isCheckable());
        EXPECT_EQ(heard->text(QAccessible::Name), bar->button(filter)->text());
    }
    // The row beneath the bar has a text of its own for screen readers, which must agree with what
    // the bar shows.
    EXPECT_EQ(m->index(1).data(Qt::AccessibleTextRole).toString(), bar->shownWords());

    f.window->activateWindow();
    // Keyboard focus belongs to the active window; without this, focusWidget() below might not
    // report the button.
    QApplication::setActiveWindow(f.window.get());
    list->setFocus();
    list->setCurrentIndex(m->index(0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 2) << "the arrows stopped on the filter's row";
    // Scrolls to the end so that the filter row is out of view; the assertion after it makes sure
    // of that, or Tab would have nothing to bring back.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_FALSE(list->visualRect(m->index(1)).intersects(list->viewport()->rect()));
    QTest::keyClick(list, Qt::Key_Tab);
    // Focus goes to the button of the filter in force, not simply to the first button of the bar.
    EXPECT_EQ(QApplication::focusWidget(), bar->button(f.screen->dealsFilter()));
    const QRect shown = list->visualRect(m->index(1));
    // The top edge must not be cut off, and some of the row must lie inside the viewport.
    EXPECT_TRUE(shown.top() >= 0 && list->viewport()->rect().intersects(shown)) << "the filter stayed out of view at " << shown.top();
}

}  // namespace
