#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/desktop_shell.h"
#include "app/core/router/router_view.h"
#include "app/core/router/screen_registry.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"

namespace {

struct ShellFixture {
    std::shared_ptr<const RouteTable> table = std::make_shared<RouteTable>(appRouteList(RouteGroups{}));
    AppRouter router{table, {}, QStringLiteral("/chat")};
    std::shared_ptr<ScreenRegistry> screens = std::make_shared<ScreenRegistry>();
    OvaloDesktopShell* shell = nullptr;
    QWidget window;

    explicit ShellFixture(int width, bool signedIn, Qt::LayoutDirection dir = Qt::LeftToRight) {
        window.setLayoutDirection(dir);
        auto* view = new RouterView(&router, screens);
        OvaloDesktopShell::Parts parts;
        parts.listPage = [] {
            auto* list = new QLabel(QStringLiteral("conversations"));
            list->setObjectName(QStringLiteral("conversationList"));
            return list;
        };
        shell = new OvaloDesktopShell(&router, view, parts, &window);
        shell->setSignedIn(signedIn);
        resize(width);
        window.show();
        QApplication::processEvents();
    }
    void resize(int width) {
        window.resize(width, 700);
        shell->resize(width, 700);
        QApplication::processEvents();
    }
    // A whole click, as a mouse makes it: a press left without its release keeps the button
    // held for every test after this one (Qt's button state is the process's).
    void press(Qt::MouseButton b) { QTest::mouseClick(shell->child(), b, Qt::NoModifier, QPoint(5, 5)); }
};

TEST(DesktopShell, PlaceholderWearsTheChatLookBesideTheList) {
    const AppThemeMode before = ChatAppColors::mode();
    ChatAppColors::setMode(AppThemeMode::light);
    ShellFixture f(1180, true);
    QWidget* pick = f.shell->pickAConversation();
    const auto ground = [pick] { return QColor(pick->grab().toImage().pixel(4, 4)); };
    EXPECT_EQ(ground(), AppTheme::forMode(AppThemeMode::light).toQPalette().color(QPalette::Base));
    ChatAppColors::setMode(AppThemeMode::dark);
    QApplication::processEvents();
    EXPECT_EQ(ground(), AppTheme::forMode(AppThemeMode::dark).toQPalette().color(QPalette::Base));
    EXPECT_NE(AppTheme::forMode(AppThemeMode::light).toQPalette().color(QPalette::Base),
              AppTheme::forMode(AppThemeMode::dark).toQPalette().color(QPalette::Base));
    ChatAppColors::setMode(before);
}

TEST(DesktopShell, BreakpointAt820) {
    ShellFixture f(819, true);
    EXPECT_EQ(f.shell->mode(), OvaloDesktopShell::Mode::single);
    EXPECT_FALSE(f.shell->listPane()->isVisible());
    f.resize(820);
    EXPECT_EQ(f.shell->mode(), OvaloDesktopShell::Mode::twoPane);
    EXPECT_TRUE(f.shell->listPane()->isVisible());
    EXPECT_EQ(f.shell->listPane()->width(), 380);
}

TEST(DesktopShell, PlaceholderStandsInForTheChatListPage) {
    ShellFixture f(1180, true);
    EXPECT_TRUE(f.shell->pickAConversation()->isVisible());
    auto* words = f.shell->pickAConversation()->findChild<QLabel*>(QStringLiteral("pickAConversationText"));
    EXPECT_EQ(words->text(), QStringLiteral("اختر محادثة لتبدأ"));
    // The same words in English.
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(words->text(), QStringLiteral("اختر محادثة لتبدأ"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    f.router.push(QStringLiteral("/chat/c1"));
    EXPECT_FALSE(f.shell->pickAConversation()->isVisible());
    EXPECT_TRUE(f.shell->child()->isVisible());
    f.press(Qt::BackButton);  // the mouse's back button pops the detail page
    EXPECT_EQ(f.router.currentLocation(), QStringLiteral("/chat"));
    EXPECT_TRUE(f.shell->pickAConversation()->isVisible());
}

// The conversation list's own route, reached while the placeholder covers it, is built only
// when it is seen: a thread opened over it does not build it, narrowing the window does.
TEST(DesktopShell, RoutedPageBehindThePlaceholderWaitsUntilUncovered) {
    ShellFixture f(1180, true);
    auto* view = static_cast<RouterView*>(f.shell->child());
    f.router.go(QStringLiteral("/wallet"));
    f.router.go(QStringLiteral("/chat"));
    EXPECT_EQ(view->count(), 0);
    EXPECT_TRUE(f.shell->pickAConversation()->isVisible());
    f.router.push(QStringLiteral("/chat/c1"));
    EXPECT_EQ(view->count(), 1);  // the thread only
    EXPECT_TRUE(view->currentPage()->isVisible());
    f.router.pop();
    EXPECT_EQ(f.router.currentLocation(), QStringLiteral("/chat"));
    QApplication::processEvents();  // the thread page goes
    EXPECT_EQ(view->count(), 0);
    EXPECT_TRUE(f.shell->pickAConversation()->isVisible());
    f.resize(700);
    ASSERT_EQ(view->count(), 1);
    EXPECT_TRUE(view->currentPage()->isVisible());
}

TEST(DesktopShell, ListPaneStandsOnTheStartSide) {
    ShellFixture ltr(1180, true, Qt::LeftToRight);
    ShellFixture rtl(1180, true, Qt::RightToLeft);
    EXPECT_EQ(ltr.shell->listPane()->x(), 0);
    EXPECT_EQ(rtl.shell->listPane()->x(), 1180 - 380);
}

TEST(DesktopShell, SignedOutPagesAreCentredAtMost520Wide) {
    ShellFixture f(1180, false);
    f.router.go(QStringLiteral("/auth-entry"));
    QApplication::processEvents();
    EXPECT_EQ(f.shell->mode(), OvaloDesktopShell::Mode::centred);
    EXPECT_FALSE(f.shell->listPane()->isVisible());
    const QRect r = f.shell->child()->geometry();
    EXPECT_EQ(r.width(), 520);
    EXPECT_NEAR(r.center().x(), 1180 / 2, 1);
}

// A sheet, a dialog or a message bar opened from one pane stays within that pane, so the
// other stays readable; in one pane they use the whole window. Arabic puts the list at the right.
TEST(DesktopShell, SurfacesStayWithinThePaneTheyWereOpenedFrom) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        ShellFixture f(1180, true, dir);
        f.router.push(QStringLiteral("/chat/c1"));
        QApplication::processEvents();
        QWidget* page = f.shell->child();
        QWidget* list = f.shell->listPane()->findChild<QLabel*>(QStringLiteral("conversationList"));
        ASSERT_TRUE(page && list);
        const QRect pageArea(page->mapTo(&f.window, QPoint(0, 0)), page->size());
        const QRect listArea(f.shell->listPane()->mapTo(&f.window, QPoint(0, 0)), f.shell->listPane()->size());
        ASSERT_FALSE(pageArea.intersects(listArea));
        // Asked from the window as a whole or from what holds the panes (the money-exit prompt
        // asks from the application's root), a surface shows over the page's pane, not across
        // the list.
        QWidget* pagePane = f.shell->findChild<QWidget*>(QStringLiteral("shellDetailPane"));
        ASSERT_TRUE(pagePane);
        const QRect pagePaneArea(pagePane->mapTo(&f.window, QPoint(0, 0)), pagePane->size());
        for (auto placement : {ModalOverlay::Placement::bottom, ModalOverlay::Placement::center}) {
            for (QWidget* from : {page, list, &f.window, static_cast<QWidget*>(f.shell)}) {
                const QRect area = from == page ? pageArea : from == list ? listArea : pagePaneArea;
                auto* overlay = new ModalOverlay(from, placement, Qt::transparent);
                auto* panel = new QLabel(QStringLiteral("sheet"));
                panel->setMinimumSize(300, 120);
                overlay->setPanel(panel);
                overlay->open();
                QApplication::processEvents();
                EXPECT_EQ(overlay->geometry(), f.window.rect());  // the barrier still covers all
                EXPECT_TRUE(area.contains(panel->geometry())) << int(dir) << int(placement) << (from == page);
                // A sheet opened from that sheet shows in the same pane.
                auto* inner = new ModalOverlay(panel, ModalOverlay::Placement::center, Qt::transparent);
                auto* innerPanel = new QLabel(QStringLiteral("inner"));
                inner->setPanel(innerPanel);
                inner->open();
                EXPECT_TRUE(area.contains(innerPanel->geometry())) << int(dir) << (from == page);
                inner->dismiss();
                overlay->dismiss();
                QApplication::processEvents();
            }
        }
        showAppSnack(page, QStringLiteral("Saved"));
        AppSnackBar* bar = AppSnackHost::of(page)->current();
        ASSERT_TRUE(bar);
        EXPECT_TRUE(pageArea.contains(bar->geometry())) << int(dir);
        EXPECT_EQ(bar->geometry().bottom(), pageArea.bottom() - 16);
        showAppSnack(&f.window, QStringLiteral("You are now in"));
        bar = AppSnackHost::of(&f.window)->current();
        ASSERT_TRUE(bar);
        EXPECT_TRUE(pagePaneArea.contains(bar->geometry())) << int(dir);
        EXPECT_FALSE(bar->geometry().intersects(listArea)) << int(dir);

        f.resize(700);  // one pane: the whole window
        auto* overlay = new ModalOverlay(page, ModalOverlay::Placement::bottom, Qt::transparent);
        auto* panel = new QLabel(QStringLiteral("sheet"));
        overlay->setPanel(panel);
        overlay->open();
        EXPECT_EQ(panel->width(), 640);
        overlay->dismiss();
        QApplication::processEvents();
    }
}

TEST(DesktopShell, BackPopsTheRouterThenTheListPane) {
    ShellFixture f(1180, true);
    auto* opened = new QLabel(QStringLiteral("club"));
    f.shell->pushListPage(opened);
    f.router.push(QStringLiteral("/wallet"));
    QTest::keyClick(f.shell->child(), Qt::Key_Escape);
    EXPECT_EQ(f.router.currentLocation(), QStringLiteral("/chat"));
    f.press(Qt::BackButton);  // router cannot pop: the list pane's page goes
    EXPECT_EQ(static_cast<QStackedWidget*>(f.shell->listPane())->count(), 1);
    EXPECT_FALSE(f.shell->back());
}

// Signed out, the keys press the back arrow the page shows, and do nothing on a page without one.
TEST(DesktopShell, EscapeWhileSignedOutPressesOnlyAShownArrow) {
    ShellFixture f(1180, false);
    f.router.push(QStringLiteral("/login"));
    QTest::keyClick(f.shell->child(), Qt::Key_Escape);
    EXPECT_EQ(f.router.currentLocation(), QStringLiteral("/chat"));
    QTest::keyClick(f.shell->child(), Qt::Key_Escape);
    EXPECT_EQ(f.router.currentLocation(), QStringLiteral("/chat"));
    f.router.push(QStringLiteral("/login"));
    f.press(Qt::BackButton);  // the mouse button works signed out too
    EXPECT_EQ(f.router.currentLocation(), QStringLiteral("/chat"));
}

TEST(DesktopShell, FollowsSignInAndShowsTheRegisteredList) {
    bool signedIn = false;
    di::ProviderContainer c({signInStatusProvider.overrideWith(
        [&signedIn](di::Ref&) { return signedIn ? AuthStatus::authenticated : AuthStatus::unauthenticated; })});
    auto table = std::make_shared<const RouteTable>(appRouteList(RouteGroups{}));
    AppRouter router(table, {}, QStringLiteral("/chat"));
    auto screens = std::make_shared<ScreenRegistry>();
    OvaloDesktopShell shell(&router, new QWidget, OvaloDesktopShell::partsFrom(screens));
    shell.followSignIn(c);
    EXPECT_FALSE(shell.signedIn());
    signedIn = true;
    c.invalidate(signInStatusProvider);
    EXPECT_TRUE(shell.signedIn());
    EXPECT_TRUE(shell.listPane()->findChild<QWidget*>(QStringLiteral("placeholder_ChatConversationsScreen")));
}

}  // namespace
