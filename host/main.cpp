#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include "host/command_line.h"
#include "host/host_paths.h"
#include "host/host_window.h"
#include "host/process_settings.h"
#include "host/quit_signals.h"
#include "host/single_instance.h"
#include "host/window_placement.h"

int main(int argc, char** argv) {
    // Arguments are read before Qt takes its own (-platform and the like) out of argv.
    const QStringList commandLine = host::commandLineArgumentsUtf8(argc, argv);
    host::applyProcessSettings();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CorvelPay"));
    QApplication::setApplicationName(QStringLiteral("OvaloBrendix"));
    QApplication::setApplicationVersion(QStringLiteral("1.5.102+252"));
    // Closing hides to the tray; the process ends only through the window's own quit.
    QApplication::setQuitOnLastWindowClosed(false);

    host::SingleInstance instance;
    if (!instance.claim()) {
        instance.notifyRunning();
        return 0;
    }
    // From here a SIGTERM or Ctrl+C quits cleanly instead of killing the process.
    host::QuitSignals quitSignals;

    engine::Project project{host::dataFolder(), host::startArguments(commandLine)};

    QRect workArea(0, 0, 1366, 728);
    double scale = 1;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        scale = screen->devicePixelRatio();
        const QRect logical = screen->availableGeometry();
        workArea = QRect(int(logical.x() * scale), int(logical.y() * scale), int(logical.width() * scale),
                         int(logical.height() * scale));
    }
    const host::InitialPlacement p = host::initialPlacement(workArea, scale);

    host::HostWindow window(project, host::HostSettings());
    // Asked for by the start-up benchmark and the single-instance test.
    if (qEnvironmentVariableIsSet("OVALO_HOST_TRACE")) {
        QObject::connect(&window, &host::HostWindow::firstFrameShown, [] {
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("first-frame-epoch-ms=%lld first-frame-cpu-ms=%.1f\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                        double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
            std::fflush(stdout);
        });
        QObject::connect(&instance, &host::SingleInstance::showRequested, [] {
            std::printf("show-requested\n");
            std::fflush(stdout);
        });
    }
    QObject::connect(&instance, &host::SingleInstance::showRequested, &window, &host::HostWindow::showAndFocus);
    // Later starts are served once the window is drawn (they retry until then), at the latest
    // after a second, so a window that is not drawn does not leave them unanswered.
    QObject::connect(&window, &host::HostWindow::firstFrameShown, &instance, &host::SingleInstance::serve);
    QTimer::singleShot(1000, &instance, &host::SingleInstance::serve);
    if (!window.open(QStringLiteral("Ovalo Brendix"), QPoint(p.x, p.y), QSize(p.width, p.height))) return 1;
    window.setQuitWhenClosed(true);
    // The same exit as the tray's, which a window hidden in the tray does not refuse.
    quitSignals.setQuitHandler([&window] { window.requestExit(); });
    app.exec();
    return 0;
}
