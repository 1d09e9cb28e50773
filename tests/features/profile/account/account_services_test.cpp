/*
 * Runs the email verification and login device repositories over HTTP against a fake backend, then
 * drives the sessions screen and the avatar viewer as live widgets. An HTTP test registers a reply
 * for a method and path, runs one repository task to its end, and checks the parsed value, the
 * ProfileException code or the request in the backend's log. The widget tests click and drag for
 * real and wait with spinUntil, because their results arrive through coroutines and the event
 * loop. Registered replies and the log stay on the backend between calls within a test, so the
 * order of steps matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_link_button.h"
#include "app/features/auth/data/login_device_key_store.h"
#include "app/features/profile/account/data/email_verification_repository.h"
#include "app/features/profile/account/data/login_devices_repository.h"
#include "app/features/profile/account/presentation/account_sessions_screen.h"
#include "app/features/profile/account/presentation/avatar_viewer.h"
#include "app/core/widgets/modal_overlay.h"
#include "tests/features/profile/account/account_test_support.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The code is pasted between the quotes without escaping, so it has to be plain text with no quote
// or backslash in it.
QByteArray servicesRefusal(const char* code) { return QByteArray(R"({"success":false,"error":{"code":")") + code + "\"}}"; }

// Gives each test its own backend and a client bound to that backend's address, so replies and log
// entries do not carry over from one test to the next.
class AccountServicesHttp : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be running first, since the client's options are built from its base
        // URL.
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const ProfileException& e) {
            return e.code();
        }
        return QStringLiteral("<none>");
    }
    // Declared before the client, so the client is destroyed first and the server it talks to goes
    // last.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

TEST_F(AccountServicesHttp, EmailRequestShapesAndRefusals) {
    HttpEmailVerificationRepository repo(client);
    const QString path = QStringLiteral("/api/v1/account/email/request");
    // The address comes back padded and already_verified is the text "yes". The expectations below
    // want the address trimmed and the flag false, since text does not count as a true boolean.
    backend->on("POST", path, FakeReply::json(200, R"({"success":true,"data":{"email":" a@b.eg ","dev_code":"111222","already_verified":"yes"}})"));
    const EmailVerificationRequest r = runTask(repo.request(QStringLiteral("  a@b.eg ")));
    EXPECT_EQ(r.email, QStringLiteral("a@b.eg"));
    EXPECT_FALSE(r.alreadyVerified);
    EXPECT_EQ(r.devCode, QStringLiteral("111222"));
    // Checks the sending side as well: the padded address passed to request() goes out trimmed.
    EXPECT_EQ(json::parse(backend->log().back().body).value["email"].toString(), QStringLiteral("a@b.eg"));

    struct Case {
        int status;
        QByteArray body;
        const char* code;
    };
    // The three 200 rows show that the status alone is not enough: a blank or absent address, or
    // success set to false beside a usable address, still ends as the general failure. The two
    // rows with an empty object show the status deciding without an error code: 502 reads as a
    // network error, 422 as the general failure.
    const Case cases[] = {
        {200, R"({"success":true,"data":{"pending_email":" ","email":null}})", "email_verification_failed"},
        {200, R"({"success":true,"data":{}})", "email_verification_failed"},
        {200, R"({"success":false,"data":{"email":"a@b.eg"}})", "email_verification_failed"},
        {404, servicesRefusal("NOT_FOUND"), "email_verification_unavailable"},
        {409, servicesRefusal("EMAIL_ALREADY_IN_USE"), "email_in_use"},
        {429, servicesRefusal("EMAIL_VERIFICATION_COOLDOWN"), "email_verification_cooldown"},
        {400, servicesRefusal("VALIDATION_ERROR"), "email_invalid"},
        {502, "{}", "profile_network_error"},
        {422, "{}", "email_verification_failed"},
    };
    for (const Case& c : cases) {
        // The loop relies on a new registration for the same method and path taking the place of
        // the earlier one.
        backend->on("POST", path, FakeReply::json(c.status, c.body));
        EXPECT_EQ(codeOf(repo.request(QStringLiteral("a@b.eg"))), QString::fromLatin1(c.code)) << c.status << ' ' << c.body.constData();
    }
    // A dropped connection has no status at all, yet gives the same code as the 502 above.
    backend->on("POST", path, FakeReply::drop());
    EXPECT_EQ(codeOf(repo.request(QStringLiteral("a@b.eg"))), QStringLiteral("profile_network_error"));

    const QString verify = QStringLiteral("/api/v1/account/email/verify");
    // The text "true" is not accepted as proof of verification, even though success is true.
    backend->on("POST", verify, FakeReply::json(200, R"({"success":true,"data":{"verified":"true"}})"));
    EXPECT_EQ(codeOf(repo.verify(QStringLiteral("123456"))), QStringLiteral("email_verification_failed"));
    backend->on("POST", verify, FakeReply::json(400, servicesRefusal("EMAIL_VERIFICATION_EXPIRED")));
    EXPECT_EQ(codeOf(repo.verify(QStringLiteral("123456"))), QStringLiteral("email_verification_expired"));
    backend->on("POST", verify, FakeReply::json(200, R"({"success":true,"data":{"verified":true}})"));
    // verify() returns nothing, so success here means that no exception leaves runTask. The log
    // then shows the code was trimmed before it was sent.
    runTask(repo.verify(QStringLiteral(" 123456 ")));
    EXPECT_EQ(json::parse(backend->log().back().body).value["code"].toString(), QStringLiteral("123456"));
}

// Sixty-four lower-case characters, the shape the device list accepts. The widget names further
// down carry eight characters of the id.
const QString kDeviceA = QString(64, QLatin1Char('a'));
const QString kDeviceB = QString(64, QLatin1Char('b'));

TEST_F(AccountServicesHttp, DeviceListDropsInvalidIdsAndSignOutMapsGone) {
    HttpLoginDevicesRepository repo(client);
    // Six entries go in and two come out. The 63-character id, the upper-cased id, the numeric id
    // and the bare "x" are dropped, while the first and last entries stay in their order.
    const QByteArray body = QByteArray(R"({"data":{"devices":[)") + R"({"id":")" + kDeviceA.toLatin1() +
                            R"(","label":"  ","created_at":"2026-01-02T10:00:00Z","active_sessions":2},)" + R"({"id":")" +
                            kDeviceA.left(63).toLatin1() + R"("},{"id":")" + kDeviceB.toUpper().toLatin1() + R"("},{"id":12},"x",)" +
                            R"({"id":")" + kDeviceB.toLatin1() + R"(","label":" Pixel ","last_seen_at":"soon"}]}})";
    backend->on("GET", QStringLiteral("/api/v1/account/login-devices"), FakeReply::json(200, body));
    const std::vector<LoginDevice> devices = runTask(repo.list());
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, kDeviceA);
    // A bad optional field does not cost the device its place: the blank label and the unreadable
    // last_seen_at "soon" become empty values, and " Pixel " is trimmed.
    EXPECT_FALSE(devices[0].label);
    EXPECT_TRUE(devices[0].createdAt);
    EXPECT_EQ(devices[1].label, QStringLiteral("Pixel"));
    EXPECT_FALSE(devices[1].lastSeenAt);
    // A reply without a devices list is an empty list, while the 500 below is a failure. Callers
    // can tell the two apart.
    backend->on("GET", QStringLiteral("/api/v1/account/login-devices"), FakeReply::json(200, R"({"data":{}})"));
    EXPECT_TRUE(runTask(repo.list()).empty());
    backend->on("GET", QStringLiteral("/api/v1/account/login-devices"), FakeReply::json(500, "{}"));
    EXPECT_EQ(codeOf(repo.list()), QStringLiteral("profile_unavailable"));

    const QString del = QStringLiteral("/api/v1/account/login-devices/") + kDeviceB;
    backend->on("DELETE", del, FakeReply::json(404, servicesRefusal("SESSION_NOT_FOUND")));
    EXPECT_EQ(codeOf(repo.signOut(kDeviceB)), QStringLiteral("session_not_found"));
    backend->on("DELETE", del, FakeReply::json(500, servicesRefusal("OTHER")));
    EXPECT_EQ(codeOf(repo.signOut(kDeviceB)), QStringLiteral("profile_unavailable"));
    // An id that is not a device id never reaches the path.
    backend->clearLog();
    // The code is the same as for a server failure, so the empty log is what shows that no request
    // went out.
    EXPECT_EQ(codeOf(repo.signOut(QStringLiteral("../../account"))), QStringLiteral("profile_unavailable"));
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST(AccountSessionsTest, ThisDeviceFirstWithoutButtonAndCancelSendsNothing) {
    const std::vector<LoginDevice> devices{{kDeviceA, QStringLiteral("Other"), {}, {}}, {kDeviceB, std::nullopt, {}, {}}};
    // The device whose id matches moves to the front. Without a known id the given order stays, so
    // the first device is still the first.
    const auto ordered = orderLoginDevices(devices, kDeviceB);
    EXPECT_EQ(ordered[0].id, kDeviceB);
    EXPECT_EQ(orderLoginDevices(devices, std::nullopt)[0].id, kDeviceA);

    // Counts calls and leaves the behaviour to the mock. The two methods are plain functions that
    // return the mock's task, so a call counts as soon as it is made, not when its task is
    // awaited.
    class CountingDevices : public MockLoginDevicesRepository {
    public:
        using MockLoginDevicesRepository::MockLoginDevicesRepository;
        int lists = 0, signOuts = 0;
        QCoro::Task<std::vector<LoginDevice>> list() override {
            ++lists;
            return MockLoginDevicesRepository::list();
        }
        QCoro::Task<> signOut(QString id) override {
            ++signOuts;
            return MockLoginDevicesRepository::signOut(id);
        }
    };
    auto repo = std::make_shared<CountingDevices>(devices);
    auto o = accountTestOverrides(std::make_shared<ScriptedProfileRepository>());
    // The test keeps its own pointer to the same object, which is how it reads the counters while
    // the screen uses it.
    o.push_back(loginDevicesRepositoryProvider.overrideWithValue(std::shared_ptr<LoginDevicesRepository>(repo)));
    o.push_back(thisLoginDeviceIdProvider.overrideWithValue(di::AsyncValue<QString>::data(kDeviceB)));
    // Built before the window, so it is destroyed after it: the screen holds on to a container
    // that outlives it.
    di::ProviderContainer c(std::move(o));
    QWidget window;
    window.resize(420, 800);
    di::ProviderScope::attach(&window, &c);
    auto* screen = new AccountSessionsScreen(c, &window);
    screen->resize(420, 800);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.findChild<QWidget*>(QStringLiteral("loginDevice_bbbbbbbb")); }));
    EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("loginDeviceThis")));
    // The row for this device carries a marker instead of a sign-out button.
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("loginDeviceSignOut_bbbbbbbb")));
    auto* out = window.findChild<AppLinkButton*>(QStringLiteral("loginDeviceSignOut_aaaaaaaa"));
    ASSERT_TRUE(out);
    // Loading the screen has already called list(), so later checks compare with this count and
    // not with zero.
    const int listsBefore = repo->lists;

    out->click();
    auto* cancel = window.findChild<AppLinkButton*>(QStringLiteral("appConfirmCancel"));
    ASSERT_TRUE(cancel);
    cancel->click();
    // The condition cannot become true, so this runs the event loop for the whole wait. A request
    // wrongly sent after the cancel gets time to show up in the counters.
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(repo->signOuts, 0);
    EXPECT_EQ(repo->lists, listsBefore);

    // Found again by name, so this click does not depend on the earlier widget still being there.
    window.findChild<AppLinkButton*>(QStringLiteral("loginDeviceSignOut_aaaaaaaa"))->click();
    // The cancelled dialog may still be on its way out; the new one is the last.
    window.findChildren<AppLinkButton*>(QStringLiteral("appConfirmConfirm")).last()->click();
    // A confirmed sign-out loads the list again, and the signed-out device's row goes away with
    // the new list.
    ASSERT_TRUE(spinUntil([&] { return repo->lists > listsBefore; }));
    EXPECT_EQ(repo->signOuts, 1);
    ASSERT_TRUE(spinUntil([&] { return !window.findChild<QWidget*>(QStringLiteral("loginDevice_aaaaaaaa")); }));
}

// Wraps the wait in a task that a test can start and then poll. An empty optional means the viewer
// closed without an action being chosen.
QCoro::Task<std::optional<QVariant>> avatarViewerResult(AvatarViewer* viewer) { co_return co_await viewer->result(); }

// The viewer's zoom and drag rules, with synthetic pointer events and a hand-moved clock.
struct AvatarViewerFixture {
    QWidget window;
    AvatarViewer* viewer;
    qint64 now = 0;
    AvatarViewerFixture() {
        window.resize(400, 800);
        window.show();
        viewer = openAvatarViewer(&window, QStringLiteral("account-avatar"), QStringLiteral("https://cdn.example/a.png"),
                                  QStringLiteral("Mona"), {{QStringLiteral("edit"), QStringLiteral("Edit"), 1, false}});
        // The lambda holds this, so the fixture must stay where it was built. The viewer's time
        // moves only when drag() adds to now, which makes speeds exact whatever the machine's
        // pace.
        viewer->setClock([this] { return now; });
    }
    // Presses at (200, 300), moves straight down by dy in equal steps (up when dy is negative),
    // then releases. holdMs lets time pass without movement before the release, so a slow drag is
    // judged by its distance and not its speed.
    void drag(qreal dy, int steps, qint64 msPerStep, qint64 holdMs = 0) {
        QPointF at(200, 300);
        QTest::mousePress(viewer, Qt::LeftButton, {}, at.toPoint());
        for (int i = 0; i < steps; ++i) {
            now += msPerStep;
            at.ry() += dy / steps;
            // A move event reports no button of its own; the held left button goes in the buttons
            // argument.
            QMouseEvent move(QEvent::MouseMove, at, viewer->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewer, &move);
        }
        now += holdMs;
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, at.toPoint());
    }
};

TEST(AvatarViewerTest, DoubleClickZoomsAboutThePointAndBack) {
    AvatarViewerFixture f;
    f.viewer->toggleZoom(QPointF(100, 200));
    f.viewer->finishZoom();
    EXPECT_TRUE(f.viewer->isZoomed());
    // finishZoom() brings the zoom to its end, so the final transform can be read at once. Scaling
    // by 2.6 about (100, 200) needs a shift of 100 - 260 = -160 across and 200 - 520 = -320 down.
    const QTransform t = f.viewer->zoomTransform();
    EXPECT_NEAR(t.m11(), 2.6, 1e-9);
    EXPECT_EQ(t.map(QPointF(100, 200)), QPointF(100, 200));  // the tapped point stays put
    // Zooming out ignores the tapped point: a different one still leads back to the identity.
    f.viewer->toggleZoom(QPointF(5, 5));
    f.viewer->finishZoom();
    EXPECT_FALSE(f.viewer->isZoomed());
    EXPECT_TRUE(f.viewer->zoomTransform().isIdentity());
}

TEST(AvatarViewerTest, DragClosesOnlyPastDistanceOrSpeedAndNeverWhileZoomed) {
    {
        AvatarViewerFixture f;
        f.drag(100, 10, 50, 200);  // slow and short: snaps back
        EXPECT_EQ(f.viewer->dragOffset(), 0);
        EXPECT_TRUE(f.viewer->isVisible());
        f.drag(-50, 5, 50, 200);  // upward drags do not move the page
        EXPECT_EQ(f.viewer->dragOffset(), 0);
    }
    {
        AvatarViewerFixture f;
        auto result = test_support::startTask(avatarViewerResult(f.viewer));
        // Same pace and same hold as the 100 px drag that snapped back, so the extra distance
        // alone closes the viewer. The result task was started first, so something is already
        // waiting when that happens.
        f.drag(130, 13, 50, 200);
        ASSERT_TRUE(spinUntil([&] { return result->done; }));
        EXPECT_FALSE(result->value->has_value());
    }
    {
        AvatarViewerFixture f;
        auto result = test_support::startTask(avatarViewerResult(f.viewer));
        // At 60 px this is shorter than the drag that snapped back, but it runs at 2 px per ms
        // against 0.2 and has no hold, so speed closes the viewer.
        f.drag(60, 3, 10);  // a flick: 20 px in 10 ms
        ASSERT_TRUE(spinUntil([&] { return result->done; }));
        EXPECT_FALSE(result->value->has_value());
    }
    {
        AvatarViewerFixture f;
        f.viewer->toggleZoom(QPointF(200, 300));
        f.viewer->finishZoom();
        f.drag(200, 4, 10);
        EXPECT_TRUE(f.viewer->isVisible());  // a zoomed picture pans instead
        EXPECT_EQ(f.viewer->dragOffset(), 0);
        // Zooming about y = 300 shifts the picture by 300 - 2.6 * 300 = -480, and the 200 px drag
        // is added in full, giving -280.
        EXPECT_NEAR(f.viewer->zoomTransform().dy(), -1.6 * 300 + 200, 1e-6);
    }
}

TEST(AvatarViewerTest, ActionButtonReturnsItsValue) {
    AvatarViewerFixture f;
    auto result = test_support::startTask(avatarViewerResult(f.viewer));
    // Buttons are named by their place in the action list, and the expected 1 is the value the
    // fixture gave to its single action.
    auto* edit = f.window.findChild<QAbstractButton*>(QStringLiteral("avatarViewerAction_0"));
    ASSERT_TRUE(edit);
    edit->click();
    ASSERT_TRUE(spinUntil([&] { return result->done; }));
    // The inner value() throws on an empty optional, so a viewer that closed without an action
    // fails here and does not read as 0.
    EXPECT_EQ(result->value->value().toInt(), 1);
}

}  // namespace
