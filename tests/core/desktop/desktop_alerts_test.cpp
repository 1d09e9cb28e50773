/*
 * Sends chat messages and toast clicks through the desktop notifier and checks when it flashes the
 * window, shows a toast or opens a conversation. A recording service stands in for the system's
 * notifications, and a fake host answers the method channel. The outcome depends on who is signed
 * in, which page is open and whether the window is in front, and the tests change these between
 * messages. The channel messenger is shared by the whole process, so the fake host installs it and
 * takes it away again.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/desktop/ovalo_desktop_notifier.h"
#include "app/core/host/host_channel.h"
#include "engine/method_channel.h"

namespace {

class RecordingNotifications : public LocalNotificationService {
public:
    struct Shown {
        int id;
        QString title, body, payload;
    };
    // What initialize reports. Set it to false before start() to play a system without
    // notifications.
    bool initOk = true;
    std::vector<Shown> shown;
    // The click handler the notifier passed in, kept so that a test can play a click itself.
    std::function<void(QString)> tap;
    bool initialize(const LocalNotificationSettings& s, std::function<void(QString)> onTap) override {
        settings = s;
        tap = std::move(onTap);
        return initOk;
    }
    bool show(int id, const QString& t, const QString& b, const QString& p) override {
        shown.push_back({id, t, b, p});
        return true;
    }
    void cancel(int) override {}
    LocalNotificationSettings settings;
};

// Plays the host's end of "ovalo/desktop".
struct FakeHost {
    engine::BinaryMessenger messenger;
    // Takes the address of the messenger, which therefore has to be declared before it.
    engine::MethodChannel channel{&messenger, kDesktopChannel};
    bool foreground = true;
    int flashes = 0, shows = 0;
    FakeHost() {
        channel.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult r) {
            if (call.method == "isForeground") r.success(foreground);
            else if (call.method == "flash") { ++flashes; r.success(true); }
            else if (call.method == "show") { ++shows; r.success(true); }
            else r.notImplemented();
        });
        host_channel::setChannelMessenger(&messenger);
    }
    // The shared messenger pointer refers to a member of this object, so leaving it set would let
    // a later test call into a destroyed host.
    ~FakeHost() { host_channel::setChannelMessenger(nullptr); }
};

struct NotifierFixture {
    std::shared_ptr<RecordingNotifications> notes = std::make_shared<RecordingNotifications>();
    OvaloDesktopNotifier notifier{notes};
    std::optional<QString> me = QString("u1");
    QString location = "/chat";
    QStringList pushed;
    QString title = "  Mona  ";
    NotifierFixture() {
        // The lambdas read the fixture's fields at each call, so a test can change the user, page
        // or title between messages. They hold this, so the fixture must not be copied or moved.
        notifier.setContext({[this] { return me; }, [this] { return location; },
                             [this](const QString& p) { pushed << p; }, [this](const QString&) { return title; }});
        notifier.start();
    }
    void message(QString conv, QString sender, std::optional<QString> body) {
        // Waits until the message is fully handled, so the expectations after it see the final
        // counts.
        QCoro::waitFor(notifier.onMessage({std::move(conv), std::move(sender), std::move(body)}));
    }
};

}  // namespace

TEST(DesktopAlerts, NotificationSettingsAndReadiness) {
    NotifierFixture f;
    EXPECT_TRUE(f.notifier.ready());
    EXPECT_EQ(f.notes->settings.appName, "Ovalo Brendix");
    EXPECT_EQ(f.notes->settings.appUserModelId, "CorvelPay.OvaloBrendix.Desktop");
    EXPECT_TRUE(f.notes->settings.iconPath.endsWith("data/ovalo_icon.png"));

    auto failing = std::make_shared<RecordingNotifications>();
    failing->initOk = false;
    OvaloDesktopNotifier n(failing);
    n.start();
    EXPECT_FALSE(n.ready());
}

TEST(DesktopAlerts, WhoGetsAFlashAndAToast) {
    FakeHost host;
    NotifierFixture f;

    f.message("c1", "u1", "hi");  // my own message
    EXPECT_EQ(host.flashes, 0);

    host.foreground = true;
    f.location = "/chat/c1";
    f.message("c1", "u2", "hi");  // looking at it
    EXPECT_EQ(host.flashes, 0);
    EXPECT_TRUE(f.notes->shown.empty());

    f.location = "/home";
    f.message("c1", "u2", "hi");  // in front, another page
    EXPECT_EQ(host.flashes, 1);
    EXPECT_TRUE(f.notes->shown.empty());

    // With the window behind others, an open conversation page no longer holds back the alert:
    // both the flash and the toast come. Title and body arrive trimmed.
    host.foreground = false;
    f.location = "/chat/c1";
    f.message("c1", "u2", "  hello  ");
    EXPECT_EQ(host.flashes, 2);
    ASSERT_EQ(f.notes->shown.size(), 1u);
    EXPECT_EQ(f.notes->shown[0].title, "Mona");
    EXPECT_EQ(f.notes->shown[0].body, "hello");
    EXPECT_EQ(f.notes->shown[0].payload, "c1");
    EXPECT_EQ(f.notes->shown[0].id, desktopNotificationId("c1"));
    EXPECT_GE(f.notes->shown[0].id, 0);

    f.title = "   ";
    f.me.reset();  // nobody signed in: every message is someone else's
    // The sender u1 was skipped as the user's own at the start, but now counts as someone else.
    // The blank title falls back to the app's name and the missing body to a fixed text.
    f.message("c2", "u1", std::nullopt);
    ASSERT_EQ(f.notes->shown.size(), 2u);
    EXPECT_EQ(f.notes->shown[1].title, "Ovalo Brendix");
    EXPECT_EQ(f.notes->shown[1].body, QString::fromUtf8("رسالة جديدة"));
}

TEST(DesktopAlerts, WithoutAHostTheWindowCountsAsInFront) {
    host_channel::setChannelMessenger(nullptr);
    NotifierFixture f;
    f.location = "/home";
    f.message("c1", "u2", "hi");
    EXPECT_TRUE(f.notes->shown.empty());
}

TEST(DesktopAlerts, ClickingAToastShowsAndOpensTheConversation) {
    FakeHost host;
    NotifierFixture f;
    f.location = "/home";
    QCoro::waitFor(f.notifier.open("c/9"));
    EXPECT_EQ(host.shows, 1);
    // Without the encoding, the slash in "c/9" would split the id into two path segments.
    EXPECT_EQ(f.pushed, QStringList{"/chat/c%2F9"}) << "the id is one path segment";

    f.location = "/chat/c1";
    QCoro::waitFor(f.notifier.open("c1"));
    EXPECT_EQ(host.shows, 2);
    EXPECT_EQ(f.pushed.size(), 1) << "already open: only shown";

    // The tap handler given to the notification service does the same.
    f.location = "/home";
    f.notes->tap("c3");
    // The handler returns nothing to wait on, so the test polls for up to two seconds for the
    // second push.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.pushed.size() == 2; }, 2000));
}

TEST(DesktopAlerts, NotificationIdsAreStable) {
    // The second key is put together at run time, so equal ids must come from the characters and
    // not from the string's address.
    EXPECT_EQ(desktopNotificationId("conv-1"), desktopNotificationId(QString("conv-") + "1"));
    EXPECT_NE(desktopNotificationId("conv-1"), desktopNotificationId("conv-2"));
    for (const char* k : {"", "a", "محادثة", "x-very-long-conversation-id-0123456789"}) EXPECT_GE(desktopNotificationId(k), 0);
}
