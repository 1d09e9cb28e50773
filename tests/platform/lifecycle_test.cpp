/*
 * Checks the app's lifecycle state at three levels: the pure mapping from window and application
 * state, the publishing of changes, and a real widget that is minimised, hidden and shown again.
 * The last test needs a platform that can expose and minimise a window.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "app/platform/app_lifecycle.h"
#include "app/platform/platform_providers.h"

using platform::AppLifecycle;
using platform::AppLifecycleState;

namespace {

// Visibility outranks minimising: a window that is both hidden and minimised is paused, not
// hidden. Active and inactive only make a difference while the window is visible and not
// minimised.
TEST(LifecycleTest, MappingTable) {
    struct Case {
        Qt::ApplicationState app;
        bool visible;
        bool minimized;
        AppLifecycleState state;
    };
    const std::vector<Case> cases{
        {Qt::ApplicationActive, true, false, AppLifecycleState::resumed},
        {Qt::ApplicationInactive, true, false, AppLifecycleState::inactive},
        {Qt::ApplicationActive, true, true, AppLifecycleState::hidden},
        {Qt::ApplicationInactive, true, true, AppLifecycleState::hidden},
        {Qt::ApplicationHidden, true, false, AppLifecycleState::hidden},
        {Qt::ApplicationActive, false, false, AppLifecycleState::paused},  // hidden to the tray
        {Qt::ApplicationInactive, false, true, AppLifecycleState::paused},
        {Qt::ApplicationSuspended, true, false, AppLifecycleState::paused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::lifecycleStateFor(c.app, c.visible, c.minimized), c.state)
            << c.app << " " << c.visible << " " << c.minimized;
}

TEST(LifecycleTest, PublishesOnlyChanges) {
    AppLifecycle lifecycle;
    QSignalSpy spy(&lifecycle, &AppLifecycle::stateChanged);
    lifecycle.publish(AppLifecycleState::resumed);
    lifecycle.publish(AppLifecycleState::hidden);
    lifecycle.publish(AppLifecycleState::hidden);
    lifecycle.publish(AppLifecycleState::paused);
    // Four calls give two signals: resumed is already the initial state, and the second hidden
    // repeats the first. That leaves hidden and then paused.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].value<AppLifecycleState>(), AppLifecycleState::hidden);
    EXPECT_TRUE(lifecycle.isAway());
}

TEST(LifecycleTest, FollowsTheWatchedWindow) {
    auto lifecycle = platform::createQtAppLifecycle();
    QWidget window;
    window.resize(200, 100);
    window.show();
    // Watching starts only once the window is on screen, so that the check below sees a shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    platform::watchLifecycleWindow(*lifecycle, &window);
    EXPECT_FALSE(lifecycle->isAway());

    window.showMinimized();
    // The window's state comes back from the platform in its own time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lifecycle->state() == AppLifecycleState::hidden; }, 5000));

    window.hide();  // to the tray
    // Checked without waiting, so the change has to be published during hide() itself.
    EXPECT_EQ(lifecycle->state(), AppLifecycleState::paused);

    // showNormal also clears the minimised state left from above; a plain show() would bring the
    // window back minimised.
    window.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lifecycle->isAway(); }, 5000));
}

}  // namespace
