/*
 * Tests when the permission gate widget announces a check, using a signal spy as the counter. The
 * gate shows its child immediately, checks once after its first frame, and checks again each time
 * the application returns to the foreground. The signal's boolean tells the two apart: true for
 * the first-frame check, false for a return.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/features/notifications/presentation/widgets/notification_permission_gate.h"

TEST(NotificationPermissionGateTest, ShowsTheChildAtOnceAndChecksOnceAfterTheFirstFrame) {
    auto* child = new QWidget;
    NotificationPermissionGate gate(child);
    QSignalSpy checks(&gate, &NotificationPermissionGate::checked);
    gate.resize(300, 200);
    gate.show();
    EXPECT_EQ(gate.child(), child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->geometry(), gate.rect());
    EXPECT_EQ(checks.count(), 0);  // not before the first frame
    // The check arrives through the event loop, so events must be processed before it can be
    // counted.
    QApplication::processEvents();
    ASSERT_EQ(checks.count(), 1);
    EXPECT_TRUE(checks[0][0].toBool());
    gate.hide();
    gate.show();
    QApplication::processEvents();
    EXPECT_EQ(checks.count(), 1);  // a second show is no first frame
}

// The first activation is the start, not a return; each later one is.
TEST(NotificationPermissionGateTest, OneCheckPerReturnToTheForegroundNothingElse) {
    auto* child = new QWidget;
    // The gate is never shown in this test, so no first-frame check can add to the count.
    NotificationPermissionGate gate(child);
    QSignalSpy checks(&gate, &NotificationPermissionGate::checked);
    // Each expected value is a running total. A repeated Active adds nothing, and passing through
    // both Hidden and Suspended before Active counts as one return.
    const struct {
        Qt::ApplicationState state;
        int expected;
    } steps[] = {{Qt::ApplicationActive, 0}, {Qt::ApplicationInactive, 0}, {Qt::ApplicationActive, 1}, {Qt::ApplicationActive, 1},
                 {Qt::ApplicationHidden, 1},   {Qt::ApplicationSuspended, 1}, {Qt::ApplicationActive, 2}};
    for (const auto& s : steps) {
        Q_EMIT qApp->applicationStateChanged(s.state);
        EXPECT_EQ(checks.count(), s.expected) << int(s.state);
    }
    for (const QList<QVariant>& c : checks) EXPECT_FALSE(c[0].toBool());
    EXPECT_EQ(gate.child(), child);
}
