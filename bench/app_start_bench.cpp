// Cold start of the application root to the first frame of a page, in a fresh process:
//   app_start_bench signin    first frame of the sign-in entry (nothing stored)
//   app_start_bench restore   first frame of the window's home with a stored session,
//                             restored against the backend at APP_START_BACKEND (the
//                             loopback app_start_backend, which bench/app_start.sh starts)
// Prints "first-frame-epoch-ms=<ms>" like the host does; bench/app_start.sh compares it with
// the bare Qt window. APP_START_LANG=en starts in English (Arabic otherwise);
// APP_START_GRAB=<file.png> saves the first frame, after it is timed, to compare looks;
// APP_START_FONTS=all starts with every installed font instead of the shipped faces.
#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <QElapsedTimer>
#include <QFile>
#include <QStackedWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include "app/app_root.h"
#include "app/core/bootstrap/start_timeline.h"
#include "app/core/router/app_router.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/storage/secure_locale_preferences_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/program_fonts.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "host/process_settings.h"

namespace {
// Milliseconds since the process started (the kernel's start time), so the timeline includes
// loading the libraries before main.
double sinceProcessStart() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.size() > 19 ? fields[19].toDouble() : 0;  // field 22 of the line
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return (double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

// The start-up timeline on standard error: each step with the time since the process started,
// the CPU time and the page faults so far (a fault costs microseconds on a virtual machine).
struct Timeline {
    double base = sinceProcessStart();
    QElapsedTimer clock;
    Timeline() { clock.start(); }
    void mark(const char* step) const {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        std::fprintf(stderr, "timeline %-28s %7.1f ms (cpu %5.1f ms, %5ld page faults)\n", step,
                     base + double(clock.nsecsElapsed()) / 1e6, double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6,
                     use.ru_minflt + use.ru_majflt);
    }
};

const Timeline* benchTimeline = nullptr;

// Draws the window's frame itself when it comes while `due()` holds, then calls `drawn`: the
// frame Qt draws of the routed page is its first, and drawing another after it would time two.
class FrameWatch : public QObject {
public:
    FrameWatch(std::function<bool()> due, std::function<void()> drawn) : due_(std::move(due)), drawn_(std::move(drawn)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::UpdateRequest || !due_()) return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, e);  // the frame, drawn through every other filter
        drawn_();
        return true;
    }

private:
    std::function<bool()> due_;
    std::function<void()> drawn_;
};
}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    // As the application's entry does; APP_START_FONTS=all reads every installed font from the
    // start instead, to compare.
    if (qgetenv("APP_START_FONTS") != "all") program_fonts::startWithShippedFaces();
    const Timeline timeline;
    timeline.mark("main entered");
    // Steps inside the application's own start (the root's build) join the timeline.
    benchTimeline = &timeline;
    start_timeline::setHook([](const char* step) { benchTimeline->mark(step); });
    QApplication app(argc, argv);
    timeline.mark("application object");
    const bool restore = argc > 1 && QByteArray(argv[1]) == "restore";
    // The backend runs in a process of its own, as a real one does. Without one (a run by
    // hand), requests find nothing listening on the discard port and fail as a lost
    // connection does.
    QString backendUrl = qEnvironmentVariable("APP_START_BACKEND");
    if (backendUrl.isEmpty()) backendUrl = QStringLiteral("http://127.0.0.1:9");
    auto store = std::make_shared<MemoryProtectedStore>();
    if (const QString lang = qEnvironmentVariable("APP_START_LANG"); !lang.isEmpty())
        store->seed(SecureLocalePreferencesStore::kKey, lang);
    if (restore) {
        store->seed(QStringLiteral("corvelpay.auth.token"), QStringLiteral("a1"));
        store->seed(QStringLiteral("corvelpay.auth.refresh_token"), QStringLiteral("r1"));
        store->seed(QStringLiteral("corvelpay.auth.user"),
                    QStringLiteral(R"({"userId":"u-1","phoneNumber":"+201001234567","displayName":"Mona","userType":"individual",)"
                                   R"("countryCode":"EG","kycStatus":"notStarted","capabilities":["wallet"]})"));
    }
    const AppConfig config(backendUrl, AppEnv::staging, false, false, false);
    applyApplicationPalette(AppThemeMode::dark);  // as the application's entry does before the root
    timeline.mark("palette, style and font");
    auto container = std::make_unique<di::ProviderContainer>(rootOverrides(
        config, StartArguments{AppWindow::chat, AppBrand::ovalo},
        {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
         appUpdateRepositoryProvider.overrideWithValue(
             std::shared_ptr<AppUpdateRepository>(std::make_shared<NoopAppUpdateRepository>()))}));
    timeline.mark("modules composed");
    CorvelPayApp root(std::move(container));
    timeline.mark("root built");
    const QString target = restore ? QStringLiteral("/chat") : QStringLiteral("/auth-entry");
    bool printed = false;
    // The first frame of the page: the window's first paint once the router is on the page
    // (FrameWatch), or a paint asked for at once when the router settles before any came.
    auto firstFrame = [&] {
        timeline.mark("first frame");
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("first-frame-epoch-ms=%lld first-frame-cpu-ms=%.1f\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                    double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
        std::fflush(stdout);
        if (const QString grab = qEnvironmentVariable("APP_START_GRAB"); !grab.isEmpty()) root.grab().save(grab);
        // APP_START_QUIT=1 ends at once, so a profile of the run holds the start only.
        QTimer::singleShot(qEnvironmentVariableIntValue("APP_START_QUIT") ? 0 : 100, &app, &QCoreApplication::quit);
    };
    auto check = [&] {
        if (printed || root.router()->currentPath() != target) return;
        printed = true;
        timeline.mark("page routed");
        root.repaint();  // the frame of the page, drawn now
        firstFrame();
    };
    FrameWatch watch([&] { return !printed && root.router()->currentPath() == target; },
                     [&] {
                         printed = true;
                         firstFrame();
                     });
    root.installEventFilter(&watch);
    QObject::connect(&root, &CorvelPayApp::firstFrameShown, &root, [&] { timeline.mark("start frame drawn"); });
    // Within the page stretch: the sign-in state the router follows, and each page the router
    // view builds and shows (before its layout settles and it is drawn).
    auto status = root.container().listen<AuthStatus>(
        signInStatusProvider, [&](const AuthStatus*, const AuthStatus& s) {
            timeline.mark(s == AuthStatus::authenticated ? "status: signed in"
                          : authStatusPosition(s) <= authStatusPosition(AuthStatus::restoreFailed) ? "status: restoring"
                                                                                                      : "status: signed out");
        }, false);
    if (auto* view = root.findChild<QStackedWidget*>(QStringLiteral("routerView")))
        QObject::connect(view, &QStackedWidget::currentChanged, &root, [&, view] {
            const QByteArray name = "page shown: " + (view->currentWidget() ? view->currentWidget()->objectName().toUtf8() : QByteArray());
            timeline.mark(name.constData());
        });
    QObject::connect(root.router(), &AppRouter::changed, &root, [&] { QTimer::singleShot(0, &root, check); });
    root.resize(1180, 690);
    root.show();
    timeline.mark("shown");
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    return app.exec();
}
