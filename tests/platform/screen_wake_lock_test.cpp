/*
 * Tests the screen wake lock over a real D-Bus daemon started for this test alone. PrivateBus runs
 * the daemon, FakeScreenSaver is registered on one connection, and the lock calls it through a
 * second one, so requests and cookies cross the bus. Replies arrive asynchronously, which is why
 * the checks spin the event loop first. Where no daemon can be started the test is skipped.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>

#include "app/platform/screen_wake_lock.h"
#include "support/run_task.h"

namespace {

// The desktop's screensaver as the inhibit callers see it.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibitors;  // "app: reason"
    QList<uint> released;
    // Raised before it is returned, so the first cookie is 42 and the second 43.
    uint next = 41;
public Q_SLOTS:
    uint Inhibit(const QString& app, const QString& reason) {
        inhibitors << app + QStringLiteral(": ") + reason;
        return ++next;
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

// A private session bus, so the test never touches the user's desktop.
class PrivateBus {
public:
    // Each early return leaves address empty, which the test reads as "no bus". The daemon prints
    // its address on standard output, so the first readable line also shows that it has come up.
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return;
        process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!process.waitForStarted(3000) || !process.waitForReadyRead(3000)) return;
        address = QString::fromUtf8(process.readLine()).trimmed();
    }
    // Closes both named connections before the daemon is killed. The names must match those the
    // test passes to connectToBus().
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("wake-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("wake-service"));
        process.kill();
        process.waitForFinished(3000);
    }
    QProcess process;
    QString address;
};

TEST(ScreenWakeLockTest, CountsHoldsAndLiftsTheInhibitOnce) {
    PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("wake-service"));
    ASSERT_TRUE(service.isConnected());
    FakeScreenSaver saver;
    // The object is registered before the service name, so a caller that finds the name also finds
    // the object.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QDBusConnection client = QDBusConnection::connectToBus(bus.address, QStringLiteral("wake-client"));

    {
        platform::DBusScreenWakeLock lock(client);
        lock.acquire(QStringLiteral("card view"));
        lock.acquire(QStringLiteral("second view"));
        ASSERT_TRUE(test_support::spinUntil([&] { return !saver.inhibitors.isEmpty(); }));
        // Waits a little longer after the first inhibit, to give a wrong second one time to arrive
        // before the count is checked.
        test_support::spinUntil([] { return false; }, 100);
        EXPECT_EQ(saver.inhibitors.size(), 1);  // one inhibit for both holds
        // The reason comes from the first hold. The application name in front of it is left open.
        EXPECT_TRUE(saver.inhibitors[0].endsWith(QStringLiteral(": card view")));
        lock.release();
        test_support::spinUntil([] { return false; }, 100);
        // One of the two holds remains, so nothing may be released yet.
        EXPECT_TRUE(saver.released.isEmpty());
        EXPECT_TRUE(lock.held());
        lock.release();
        ASSERT_TRUE(test_support::spinUntil([&] { return !saver.released.isEmpty(); }));
        EXPECT_EQ(saver.released, QList<uint>{42});
        EXPECT_FALSE(lock.held());
    }

    // Released before the service answered: the late cookie is handed back at once.
    {
        platform::DBusScreenWakeLock lock(client);
        lock.acquire(QStringLiteral("quick"));
        lock.release();
        // The list still holds 42 from the block above, so the late release of 43 makes it two.
        ASSERT_TRUE(test_support::spinUntil([&] { return saver.released.size() == 2; }));
        EXPECT_EQ(saver.released.last(), 43u);
    }

    // Without a screensaver service nothing fails.
    service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    platform::DBusScreenWakeLock orphan(client);
    orphan.acquire(QStringLiteral("none"));
    test_support::spinUntil([] { return false; }, 100);
    orphan.release();
    // The hold count returns to zero even though no cookie was ever received.
    EXPECT_FALSE(orphan.held());
}

}  // namespace

#include "screen_wake_lock_test.moc"
