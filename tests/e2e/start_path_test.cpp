// What the start paths build before their first frame: only what that frame shows (the
// start page, its gates and the sign-in state the router asks for). Feature providers and
// screens wait until they are used; the long-lived services start right after the frame.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>

#include "app/app_root.h"
#include "app/core/bootstrap/start_gate.h"
#include "app/core/router/app_router.h"
#include "app/core/router/desktop_shell.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_text.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/core/desktop/ovalo_desktop_notifier.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "app/core/loader/on_demand_library.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

struct StartFrame {
    QStringList providers;  // built when the first frame was drawn, sorted
    QStringList pages;      // the pages of the router view and of the shell's list pane
    QString path;
    QStringList providersAfterRestore;
    bool gateOpenAtFirstFrame = true;
    bool gateOpenAfterRestore = false;
};

std::shared_ptr<MemoryProtectedStore> storedSession() {
    auto store = std::make_shared<MemoryProtectedStore>();
    store->seed(QStringLiteral("corvelpay.auth.token"), QStringLiteral("a1"));
    store->seed(QStringLiteral("corvelpay.auth.refresh_token"), QStringLiteral("r1"));
    store->seed(QStringLiteral("corvelpay.auth.user"),
                QStringLiteral(R"({"userId":"u-1","phoneNumber":"+201001234567","displayName":"Mona","userType":"individual",)"
                               R"("countryCode":"EG","kycStatus":"notStarted","capabilities":["wallet"]})"));
    return store;
}

QStringList pagesOf(QWidget* holder) {
    QStringList out;
    if (auto* stack = qobject_cast<QStackedWidget*>(holder))
        for (int i = 0; i < stack->count(); ++i) out << stack->widget(i)->objectName();
    return out;
}

// The dev start of `scripts/run`, as the host hands it over.
StartFrame startDev(AppWindow window, std::shared_ptr<ProtectedStore> store, const QString& home) {
    const AppConfig config(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false);
    CorvelPayApp app(std::make_unique<di::ProviderContainer>(
        rootOverrides(config, StartArguments{window, AppBrand::ovalo}, {protectedStoreProvider.overrideWithValue(std::move(store))})));
    StartFrame f;
    bool drawn = false;
    QObject::connect(&app, &CorvelPayApp::firstFrameShown, &app, [&] {
        drawn = true;
        f.gateOpenAtFirstFrame = start_gate::isOpen();
        for (const QString& n : app.container().builtNames()) f.providers << n;
        f.providers.sort();
        f.path = app.router()->currentPath();
        if (auto* shell = app.findChild<OvaloDesktopShell*>()) f.pages = pagesOf(shell->listPane());
        for (QWidget* view : app.findChildren<QWidget*>(QStringLiteral("routerView"))) f.pages += pagesOf(view);
    });
    app.resize(1100, 780);
    app.show();
    EXPECT_TRUE(spinUntil([&] { return drawn; }, 5000));
    EXPECT_TRUE(spinUntil([&] { return app.router()->currentPath() == home; }, 5000)) << app.router()->currentPath().toStdString();
    // Well within the time limit that would start them without a frame.
    spinUntil([&] { return app.container().exists(ovaloDesktopNotifierProvider); }, CorvelPayApp::kFirstFrameLimitMs / 2);
    for (const QString& n : app.container().builtNames()) f.providersAfterRestore << n;
    f.gateOpenAfterRestore = start_gate::isOpen();
    return f;
}

// Everything the start frame needs. A provider that joins this list is built before the user
// sees anything: it belongs here only when the first frame shows it.
const QStringList kFirstFrameProviders = [] {
    QStringList l{
        "activeLocaleProvider", "localeControllerProvider", "localeControllerProvider.notifier",
        "localePreferencesStoreProvider", "protectedStoreProvider", "appConfigProvider", "appWindowProvider",
        "appBrandProvider", "appLifecycleProvider",
        // the router and the sign-in state its redirect reads
        "goRouterProvider", "screenRegistryProvider", "pushDestinationResolverProvider", "sharedLinkStoreProvider",
        "sharedReelMarkerProvider", "devSampleOfferIdsProvider",
        "authRefreshProvider", "signInStatusProvider", "currentAuthStateProvider", "authControllerProvider",
        "authControllerProvider.notifier", "authRepositoryProvider", "sessionStorageProvider",
        "tokenRefresherProvider", "sessionRefreshGateProvider", "crossWindowRefreshLockProvider", "refreshDioProvider",
        "forcedLogoutSignalProvider", "forcedLogoutSignalProvider.notifier", "sessionFeatureCacheCleanerProvider",
        "signOutStepsProvider", "pendingChatLinkProvider", "pendingReelLinkProvider",
        // the gates around every page
        "appUpdateControllerProvider", "appUpdateControllerProvider.notifier", "updateDismissalStoreProvider",
        "appUpdateRepositoryProvider", "appVersionSourceProvider", "pendingTermsProvider", "termsRepositoryProvider",
        "dioProvider", "moneyExitRoutesProvider",
        // a pending share the root listens for
        "incomingShareProvider", "incomingShareProvider.notifier", "privateFilesProvider",
    };
    l.sort();
    return l;
}();

QStringList missingFrom(const QStringList& built, const QStringList& wanted) {
    QStringList out;
    for (const QString& w : wanted)
        if (!built.contains(w)) out << w;
    return out;
}

TEST(StartPath, FirstFrameBuildsOnlyWhatItShows) {
    struct Case {
        const char* name;
        AppWindow window;
        bool stored;
        QString home;
    };
    const Case cases[] = {
        {"chat window, signed out", AppWindow::chat, false, QStringLiteral("/auth-entry")},
        {"main window, signed out", AppWindow::main, false, QStringLiteral("/auth-entry")},
        {"chat window, stored session", AppWindow::chat, true, QStringLiteral("/chat")},
        {"main window, stored session", AppWindow::main, true, QStringLiteral("/home")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartFrame f = startDev(c.window, c.stored ? storedSession() : std::make_shared<MemoryProtectedStore>(), c.home);
        EXPECT_EQ(f.path, QStringLiteral("/splash"));
        EXPECT_EQ(f.providers, kFirstFrameProviders) << "built before the first frame: "
                                                     << f.providers.join(' ').toStdString();
        // One page: the start frame's own. The conversation list waits for a signed-in user.
        EXPECT_EQ(f.pages, QStringList{QStringLiteral("splashScreen")}) << f.pages.join(' ').toStdString();
        // The long-lived services start once the page the restore opened is drawn.
        EXPECT_EQ(missingFrom(f.providersAfterRestore, {"chatRealtimeServiceProvider", "chatPushReceiverProvider",
                                                        "pushTokenRegistrationControllerProvider", "ovaloDesktopNotifierProvider"}),
                  QStringList());
        // What no page shows (the realtime socket) waited for the restored page's frame.
        EXPECT_FALSE(f.gateOpenAtFirstFrame);
        EXPECT_TRUE(f.gateOpenAfterRestore);
    }
    EXPECT_TRUE(start_gate::isOpen()) << "a root that is gone holds nothing back";
}

// The libraries of the heavy Qt modules (and the application libraries that hold their code)
// mapped into this process, from its memory map.
QStringList heavyLibrariesMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no memory map)")};
    const QByteArray text = maps.readAll();
    QStringList out;
    for (const char* name : {"libQt6Multimedia", "libQt6Pdf", "libQt6PrintSupport", "libQt6Positioning", "libQt6WebSockets", "libpulse",
                             "libqrencode", "/app_media.so", "/app_pdf.so", "/app_print.so", "/app_geo.so", "/app_websocket.so",
                             "/app_qr.so"})
        if (text.contains(name)) out << QString::fromLatin1(name);
    return out;
}

// Run in a fresh process by the test below: the other tests of this binary load those libraries.
TEST(StartPath, DISABLED_StartsInAFreshProcess) {
    ASSERT_EQ(heavyLibrariesMapped(), QStringList()) << "mapped before the start";
    startDev(AppWindow::main, std::make_shared<MemoryProtectedStore>(), QStringLiteral("/auth-entry"));
    // The sign-in page sends nothing: the network library waits for the first request.
    EXPECT_FALSE(loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network)) << "loaded by the sign-in start";
    startDev(AppWindow::chat, storedSession(), QStringLiteral("/chat"));
    startDev(AppWindow::main, storedSession(), QStringLiteral("/home"));
    EXPECT_EQ(heavyLibrariesMapped(), QStringList()) << "loaded by the start";
}

// The child runs the one test it is named, whichever shard of the journeys started it.
static QProcessEnvironment startPathChildEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    return env;
}

// Sound, video, PDF, printing, positioning, websockets and QR codes are loaded when first used, never by a start:
// the sign-in page and both restored homes open without them.
TEST(StartPath, LoadsNoHeavyModule) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProcessEnvironment(startPathChildEnvironment());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=StartPath.DISABLED_StartsInAFreshProcess")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
}

// Paints of a window's widgets while its router is at `path`: the first one is that page's frame.
class FirstPaintAt : public QObject {
public:
    FirstPaintAt(CorvelPayApp* app, QString path, std::function<void()> onFirst)
        : app_(app), path_(std::move(path)), onFirst_(std::move(onFirst)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaintAt() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (onFirst_ && e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == app_ &&
            app_->router()->currentPath() == path_)
            std::exchange(onFirst_, nullptr)();
        return false;
    }

private:
    CorvelPayApp* app_;
    QString path_;
    std::function<void()> onFirst_;
};

// Run in a fresh process by the test below. A restored home's first requests load the network
// library only once the home is drawn, and then go out.
TEST(StartPath, DISABLED_RestoredHomeIsDrawnBeforeTheNetworkLibraryLoads) {
    ASSERT_FALSE(loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network)) << "loaded before the start";
    auto backend = test_support::startFakeBackend();
    backend->on("POST", QStringLiteral("/api/v1/auth/refresh"),
                FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})"));
    backend->on("GET", QStringLiteral("/api/v1/auth/me"),
                FakeReply::json(200, R"({"success":true,"data":{"id":"u-1","phone":"+201001234567","role":"user","kyc_level":0}})"));
    const AppConfig config(backend->baseUrl(), AppEnv::staging, false, false, false);
    CorvelPayApp app(std::make_unique<di::ProviderContainer>(rootOverrides(
        config, StartArguments{AppWindow::chat, AppBrand::ovalo},
        {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(storedSession())),
         appUpdateRepositoryProvider.overrideWithValue(std::shared_ptr<AppUpdateRepository>(std::make_shared<NoopAppUpdateRepository>()))})));
    bool drawn = false;
    bool loadedWhenDrawn = true;
    FirstPaintAt watch(&app, QStringLiteral("/chat"), [&] {
        drawn = true;
        loadedWhenDrawn = loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network);
    });
    app.resize(1100, 780);
    app.show();
    ASSERT_TRUE(spinUntil([&] { return drawn; }, 5000));
    EXPECT_FALSE(loadedWhenDrawn);
    EXPECT_TRUE(spinUntil([&] { return backend->count("POST", QStringLiteral("/api/v1/auth/refresh")) == 1; }, 5000));
    EXPECT_TRUE(loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network));
}

TEST(StartPath, RestoredHomeLoadsTheNetworkLibraryAfterItsFrame) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProcessEnvironment(startPathChildEnvironment());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=StartPath.DISABLED_RestoredHomeIsDrawnBeforeTheNetworkLibraryLoads")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
}

// The library binds Qt's meta-type records of its own types inside itself (a look-up fewer each
// at every start), so this binary holds a second record of the same type: both are one
// meta-type, found by the same name. (Values crossing over: tests/platform/lifecycle_test.cpp.)
TEST(StartPath, MetaTypeRecordsOfTheLibraryMatchThisBinarys) {
    const QMetaType library = AppText::staticMetaObject.metaType();
    const QMetaType here = QMetaType::fromType<AppText>();
    ASSERT_TRUE(library.isValid());
    EXPECT_EQ(library, here);
    EXPECT_EQ(library.id(), here.id());
    EXPECT_EQ(QMetaType::fromName("AppText"), here);
}

// Against the loopback backend: the restored home is on screen before the refresh answers,
// and a refused refresh then signs out as a forced sign-out does.
class RestoredHome : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        backend->on("GET", QStringLiteral("/api/v1/auth/me"),
                    FakeReply::json(200, R"({"success":true,"data":{"id":"u-1","phone":"+201001234567","role":"user","kyc_level":0}})"));
        backend->on("GET", QStringLiteral("/api/v1/account/terms"), FakeReply::json(200, R"({"success":true,"data":{"required":false}})"));
        store = storedSession();
        const AppConfig config(backend->baseUrl(), AppEnv::staging, false, false, false);
        app = std::make_unique<CorvelPayApp>(std::make_unique<di::ProviderContainer>(rootOverrides(
            config, StartArguments{AppWindow::chat, AppBrand::ovalo},
            {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
             appUpdateRepositoryProvider.overrideWithValue(
                 std::shared_ptr<AppUpdateRepository>(std::make_shared<NoopAppUpdateRepository>()))})));
    }
    void show() {
        app->resize(1000, 720);
        app->show();
    }
    bool at(const QString& path, int ms = 5000) {
        const bool ok = spinUntil([&] { return app->router()->currentPath() == path; }, ms);
        if (!ok) ADD_FAILURE() << "stuck at " << app->router()->currentPath().toStdString();
        return ok;
    }
    int refreshes() const { return backend->count("POST", QStringLiteral("/api/v1/auth/refresh")); }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemoryProtectedStore> store;
    std::unique_ptr<CorvelPayApp> app;
};

TEST_F(RestoredHome, ShowsBeforeTheRefreshAnswers) {
    backend->on("POST", QStringLiteral("/api/v1/auth/refresh"),
                FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})")
                    .after(400));
    show();
    ASSERT_TRUE(at(QStringLiteral("/chat"), 300));
    EXPECT_EQ(backend->count("GET", QStringLiteral("/api/v1/auth/me")), 0);  // not confirmed yet
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", QStringLiteral("/api/v1/auth/me")) == 1; }, 5000));
    ASSERT_TRUE(spinUntil([&] { return !app->container().read(authControllerProvider.notifier)->isRestoring(); }));
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/chat"));
    EXPECT_EQ(test_support::runTask(store->read(QStringLiteral("corvelpay.auth.refresh_token"))), QStringLiteral("r2"));
    EXPECT_EQ(refreshes(), 1);
}

TEST_F(RestoredHome, RefusedRefreshSignsOut) {
    backend->on("POST", QStringLiteral("/api/v1/auth/refresh"),
                FakeReply::json(401, R"({"success":false,"error":{"code":"SESSION_EXPIRED"}})").after(200));
    show();
    ASSERT_TRUE(at(QStringLiteral("/chat"), 300));
    ASSERT_TRUE(at(QStringLiteral("/auth-entry")));
    EXPECT_FALSE(test_support::runTask(store->read(QStringLiteral("corvelpay.auth.refresh_token"))));
    EXPECT_FALSE(test_support::runTask(store->read(QStringLiteral("corvelpay.auth.user"))));
    EXPECT_FALSE(app->container().read(currentUserProvider));
}

// A wide restored home shows the conversation list beside its placeholder: the list's own
// route is not built a second time behind the placeholder, only once something uncovers it.
TEST_F(RestoredHome, WideHomeBuildsTheRoutedListOnlyWhenUncovered) {
    backend->on("POST", QStringLiteral("/api/v1/auth/refresh"),
                FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})"));
    show();
    ASSERT_TRUE(at(QStringLiteral("/chat")));
    auto* shell = app->findChild<OvaloDesktopShell*>();
    auto* view = app->findChild<QStackedWidget*>(QStringLiteral("routerView"));
    ASSERT_TRUE(shell && view);
    EXPECT_EQ(pagesOf(shell->listPane()), QStringList{QStringLiteral("chatLook")});
    EXPECT_EQ(pagesOf(view), QStringList());
    ASSERT_TRUE(shell->pickAConversation()->isVisible());
    // Narrow, the routed page is the one shown.
    app->resize(700, 720);
    ASSERT_TRUE(spinUntil([&] { return view->currentWidget() && view->currentWidget()->isVisible(); }));
    EXPECT_EQ(pagesOf(view), QStringList{QStringLiteral("chatLook")});
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/chat"));
}

}  // namespace
