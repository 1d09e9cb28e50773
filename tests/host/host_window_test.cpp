/*
 * These tests drive a real host window, with its engine and the test build's data folder, and
 * replace only the tray icon and, for drags, the mouse button state. The fixture writes any saved
 * placement first, then builds the window, and most tests go on only once the first frame has
 * shown it. From there they close, reopen, signal or call the window and read the result from its
 * state, the fake tray's counters and the settings file. A null engine() is the sign that the
 * window closed for good and did not merely hide.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <qcoro/qcorotask.h>

#include "app/core/desktop/ovalo_desktop_window.h"
#include "app/core/host/host_channel.h"
#include "host/host_plugins.h"
#include "host/host_window.h"
#include "host/quit_signals.h"
#include <QAction>
#include <QMenu>

#include "host/tray_icon.h"
#include "host/window_placement.h"

namespace {

// Stands in for the desktop's tray: `available` decides what every add() answers, and tests emit
// the inherited signals themselves in place of a user's click.
class FakeTray : public host::TrayIcon {
public:
    explicit FakeTray(bool available) : available_(available) {}
    bool add() override {
        // Counts attempts, so an add() that returns false is included.
        ++adds;
        return available_;
    }
    void remove() override { ++removes; }
    void setTexts(const QString& product, bool rtl) override {
        this->product = product;
        arabic = rtl;
    }
    int adds = 0;
    int removes = 0;
    QString product;
    bool arabic = true;

private:
    bool available_;
};

class ReleaseCounter : public QObject {
public:
    int releases = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) ++releases;
        // False lets the event travel on to the watched object, so counting does not change what
        // the view receives.
        return false;
    }
};

// Members are destroyed in reverse order, so the window goes before the folder that holds its
// settings file. `tray` only points at the icon handed over to the window and must not be used
// after the window is gone.
struct HostFixture {
    QTemporaryDir dir;
    FakeTray* tray = nullptr;
    std::unique_ptr<host::HostWindow> window;

    explicit HostFixture(bool trayAvailable, const QByteArray& savedPlacement = {}) {
        host::HostSettings settings(dir.filePath("host.ini"));
        // Has to be in the file before the window opens, since opening is when a saved placement
        // is applied.
        if (!savedPlacement.isEmpty()) settings.writeWindowPlacement(savedPlacement);
        auto t = std::make_unique<FakeTray>(trayAvailable);
        tray = t.get();
        const QString data = qEnvironmentVariable("TEST_BINARY_DIR") + "/data";
        window = std::make_unique<host::HostWindow>(engine::Project{data, {"window=chat", "brand=ovalo"}}, settings,
                                                    std::move(t));
    }
    bool openAndWaitForFirstFrame() {
        QSignalSpy shown(window.get(), &host::HostWindow::firstFrameShown);
        if (!window->open("Ovalo Brendix", QPoint(50, 15), QSize(1180, 690))) return false;
        // Hidden until the engine produced its first frame, never before.
        if (window->isVisible()) return false;
        // wait() counts only a signal emitted while it runs, so the first frame has to come from
        // the event loop and not from inside open().
        return shown.wait(3000) && window->isVisible();
    }
    host::HostSettings settings() const { return host::HostSettings(dir.filePath("host.ini")); }
};

template <class T>
T run(QCoro::Task<T> task) {
    // Runs a nested event loop until the task ends, so posted events and timers are also handled
    // during the call.
    return QCoro::waitFor(std::move(task));
}

}  // namespace

TEST(HostWindow, ShowsAfterTheFirstFrameWithPluginsAndChannel) {
    HostFixture f(true);
    ASSERT_TRUE(f.openAndWaitForFirstFrame());
    EXPECT_EQ(f.window->geometry(), QRect(50, 15, 1180, 690));
    EXPECT_FALSE(f.window->isMaximized());
    EXPECT_GE(f.window->minimumWidth(), 400);
    EXPECT_GE(f.window->minimumHeight(), 560);
    ASSERT_TRUE(f.window->engine()->firstFrameDone());
    EXPECT_FALSE(f.window->engine()->lastFrame().isNull());

    QStringList order;
    for (const auto& p : f.window->engine()->plugins()) order << p.name;
    EXPECT_EQ(order, host::pluginNames());
    // Pins the count as well as the order: a plugin added to or dropped from host::pluginNames()
    // needs this number changed too.
    EXPECT_EQ(order.size(), 14);
    // These names still have an entry in the engine; only their `available` flag is false.
    for (const char* unavailable : {"webrtc", "livekit_room", "device_auth"})
        EXPECT_FALSE(f.window->engine()->plugin(unavailable)->available) << unavailable;
    EXPECT_TRUE(f.window->engine()->plugin("file_drop")->available);
    // Served by the libraries loaded on first use, which the build puts beside the app's.
    for (const char* onDemand : {"geolocation", "audio_recording"})
        EXPECT_TRUE(f.window->engine()->plugin(onDemand)->available) << onDemand;
    EXPECT_TRUE(f.window->view()->acceptDrops());
}

// The tray names the product as the window does and follows the interface's language.
TEST(HostWindow, TheTrayFollowsTheTitleAndTheLanguage) {
    HostFixture f(true);
    // The direction belongs to the whole application, so it is put back below for the tests that
    // run later in this process.
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    f.window->setWindowTitle(QStringLiteral("Corvel Pay"));
    EXPECT_EQ(f.tray->product, QStringLiteral("Corvel Pay"));
    EXPECT_TRUE(f.tray->arabic);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The test itself never calls setTexts(), so this holds only if the change of direction alone
    // reaches the tray.
    EXPECT_FALSE(f.tray->arabic);
    QGuiApplication::setLayoutDirection(before);

    // From here on the real icon's menu is checked, without a window.
    host::QtTrayIcon tray;
    tray.setTexts(QStringLiteral("Corvel Pay"), false);
    QStringList texts;
    for (QAction* a : tray.menu()->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Open Corvel Pay"), QStringLiteral("Exit")}));
    EXPECT_EQ(tray.menu()->layoutDirection(), Qt::LeftToRight);
    tray.setTexts(QStringLiteral("Corvel Pay"), true);
    EXPECT_EQ(tray.menu()->actions().front()->text(), QStringLiteral("افتح Corvel Pay"));
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Corvel Pay"));
}

TEST(HostWindow, MissingApplicationLibraryFailsToOpen) {
    QTemporaryDir empty;
    // The data folder exists but is empty, so there is no application library to load and open()
    // has to report that by returning false.
    host::HostWindow w(engine::Project{empty.path(), {}}, host::HostSettings(empty.filePath("h.ini")),
                       std::make_unique<FakeTray>(true));
    EXPECT_FALSE(w.open("Ovalo Brendix", QPoint(0, 0), QSize(800, 600)));
}

TEST(HostWindow, SavedPlacementIsRestoredAndMaximizedAfterwards) {
    host::WindowPlacementRecord r;
    r.showCmd = host::WindowPlacementRecord::maximized;
    r.left = 30;
    r.top = 40;
    r.right = 30 + 700;  // inside the test screen's 800 by 600
    r.bottom = 40 + 560;
    HostFixture f(true, r.toBytes());
    ASSERT_TRUE(f.openAndWaitForFirstFrame());
    // Maximizing is a separate call, made once the window is up; it returns true for a record
    // whose showCmd is maximized.
    EXPECT_TRUE(f.window->reopenMaximized());
    EXPECT_TRUE(f.window->isMaximized());

    host::WindowPlacementRecord minimized = r;
    minimized.showCmd = host::WindowPlacementRecord::minimized;
    HostFixture g(true, minimized.toBytes());
    ASSERT_TRUE(g.openAndWaitForFirstFrame());
    EXPECT_FALSE(g.window->isMinimized()) << "a saved minimized window shows restored";
    // The record stores edges and the rectangle a size: right 730 less left 30 is 700 wide, bottom
    // 600 less top 40 is 560 high.
    EXPECT_EQ(g.window->geometry(), QRect(30, 40, 700, 560));

    host::WindowPlacementRecord nowhere = r;
    // Only the horizontal edges move off the screen; top and bottom stay at 40 and 600. That is
    // enough for the record to be dropped in favour of the position and size given to open().
    nowhere.left = 50000;
    nowhere.right = 51000;
    HostFixture h(true, nowhere.toBytes());
    ASSERT_TRUE(h.openAndWaitForFirstFrame());
    EXPECT_EQ(h.window->geometry(), QRect(50, 15, 1180, 690));
}

TEST(HostWindow, CloseHidesToTrayAndSavesPlacement) {
    HostFixture f(true);
    ASSERT_TRUE(f.openAndWaitForFirstFrame());
    f.window->setGeometry(QRect(70, 80, 1000, 650));
    EXPECT_FALSE(f.window->close()) << "closing only hides";
    EXPECT_FALSE(f.window->isVisible());
    ASSERT_NE(f.window->engine(), nullptr) << "the engine keeps running";
    auto saved = f.settings().readWindowPlacement();
    ASSERT_TRUE(saved);
    auto record = host::WindowPlacementRecord::fromBytes(*saved);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->length, 44);
    EXPECT_EQ(record->showCmd, host::WindowPlacementRecord::normal);
    EXPECT_EQ(record->normalRect(), QRect(70, 80, 1000, 650));

    // The slot runs during the emit, so the window can be checked on the next line without turning
    // the event loop.
    Q_EMIT f.tray->openRequested();
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.window->geometry(), QRect(70, 80, 1000, 650));

    // The exit item closes for good, even with the tray icon present.
    Q_EMIT f.tray->exitChosen();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.window->engine(), nullptr);
    EXPECT_EQ(f.tray->removes, 1);
    EXPECT_FALSE(f.window->close() && f.window->isVisible()) << "a later close does not bring anything back";
}

// A SIGTERM ends the run the way the tray's exit does, whether the window is shown or hidden
// in the tray (a window in the tray refuses a plain quit).
TEST(HostWindow, SigtermEndsTheRunWithTheTrayIconPresent) {
    for (const bool inTray : {false, true}) {
        SCOPED_TRACE(inTray ? "hidden in the tray" : "shown");
        HostFixture f(true);
        ASSERT_TRUE(f.openAndWaitForFirstFrame());
        ASSERT_TRUE(f.window->trayIconShown());
        // Lets the closing window end the application's loop, which is what makes exec() below
        // return.
        f.window->setQuitWhenClosed(true);
        if (inTray) {
            EXPECT_FALSE(f.window->close());
            ASSERT_FALSE(f.window->isVisible());
        }
        // Declared after the fixture, so it is destroyed before the window its handler points to.
        // Each pass of the loop gets a new one.
        host::QuitSignals quitSignals;
        host::HostWindow* window = f.window.get();
        quitSignals.setQuitHandler([window] { window->requestExit(); });
        bool stuck = false;
        // Only a safety net for a run that does not end; the signal ends it at once.
        QTimer net;
        net.setSingleShot(true);
        QObject::connect(&net, &QTimer::timeout, [&stuck] {
            stuck = true;
            // The different code makes the run fail on `code` as well as on `stuck`.
            QCoreApplication::exit(1);
        });
        net.start(10000);
        // Raised from inside the loop: a quit asked for before exec() starts would have no loop to
        // end.
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        // The application's own loop, as the program runs it.
        const int code = QCoreApplication::exec();
        EXPECT_FALSE(stuck) << "SIGTERM left the program running";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(quitSignals.received(), SIGTERM);
        EXPECT_EQ(f.window->engine(), nullptr) << "closed for good";
        EXPECT_EQ(f.tray->removes, 1);
    }
}

// add() returned false here, so there is no icon to reopen a hidden window from, and close()
// really closes it.
TEST(HostWindow, WithoutATrayClosingEndsTheWindow) {
    HostFixture f(false);
    ASSERT_TRUE(f.openAndWaitForFirstFrame());
    EXPECT_FALSE(f.window->trayIconShown());
    EXPECT_TRUE(f.window->close());
    EXPECT_EQ(f.window->engine(), nullptr) << "channel and view released";
    EXPECT_TRUE(f.settings().readWindowPlacement()) << "placement written while still visible";

    // The tray appears later (the shell restarted): the icon comes back and closing hides again.
    HostFixture g(false);
    ASSERT_TRUE(g.openAndWaitForFirstFrame());
    Q_EMIT g.tray->trayAppeared();
    // One attempt was made before the signal and answered false; trayAppeared() causes the second.
    EXPECT_EQ(g.tray->adds, 2);
}

TEST(HostWindow, DesktopChannelCalls) {
    HostFixture f(true);
    ASSERT_TRUE(f.openAndWaitForFirstFrame());
    // The application reached the host's messenger through its view.
    ASSERT_EQ(host_channel::channelMessenger(), f.window->engine()->messenger());
    OvaloDesktopWindow desktop;

    // Activation arrives through the event loop, hence the wait of up to a second. Its result is
    // dropped because the expectation after it reports a failure.
    f.window->activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == f.window.get(); }, 1000);
    EXPECT_TRUE(run(desktop.isForeground()));

    f.window->close();  // to the tray
    EXPECT_FALSE(run(desktop.isForeground())) << "hidden in the tray";
    // Another program comes to the front meanwhile.
    QWidget other;
    // With another window active, show() has to bring the host window to the front as well as make
    // it visible.
    other.show();
    other.activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 1000);
    run(desktop.show());
    EXPECT_TRUE(f.window->isVisible());
    const bool active = QTest::qWaitFor([&] { return QApplication::activeWindow() == f.window.get(); }, 1000);
    EXPECT_TRUE(active);
    EXPECT_TRUE(run(desktop.isForeground()));

    f.window->showMinimized();
    EXPECT_FALSE(run(desktop.isForeground())) << "minimized";
    run(desktop.show());
    EXPECT_FALSE(f.window->isMinimized());

    run(desktop.flash());  // answered; nothing to observe off screen beyond not failing

    // Counts over both drag attempts below: 1 after the first refusal, 2 after the second. The
    // release comes through the event loop, so each count is waited for.
    ReleaseCounter counter;
    f.window->view()->installEventFilter(&counter);
    QTemporaryDir dir;
    const QString real = dir.filePath("a.txt");
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    // The button is already up: nothing starts, the view still gets its release.
    f.window->setPrimaryButtonProbe([] { return false; });
    EXPECT_FALSE(run(desktop.startDrag({real})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.releases == 1; }, 1000));

    // Button down but no file exists: no drag, false, release posted again.
    f.window->setPrimaryButtonProbe([] { return true; });
    // One path to a missing file, one relative and one empty: none can be dragged, so the call
    // answers false although the button is down.
    EXPECT_FALSE(run(desktop.startDrag({dir.filePath("gone.txt"), "relative.txt", ""})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.releases == 2; }, 1000));
    EXPECT_FALSE(run(desktop.startDrag({})));

    // A method the host does not serve.
    auto resp = QCoro::waitFor(host_channel::invokeChannelMethod("ovalo/desktop", "maximize"));
    EXPECT_TRUE(resp.isNotImplemented());
}
