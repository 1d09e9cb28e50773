/*
 * Runs the application's main window: it hosts the engine's view, keeps a tray icon, remembers its
 * placement and answers calls on the desktop channel. open builds the engine first, then the
 * plugins, the view's layout, the channel, the tray icon and the saved placement; the window stays
 * hidden until the first frame is ready. Closing hides it while a tray icon is shown, unless an
 * exit was requested. A final close and the destructor both end in onWindowDestroyed, which saves
 * the placement and takes the parts down once.
 */
#include "host/host_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "host/host_icon.h"
#include "host/host_plugins.h"
#include "host/tray_icon.h"
#include "host/window_placement.h"

namespace host {

HostWindow::HostWindow(engine::Project project, HostSettings settings, std::unique_ptr<TrayIcon> tray)
    : project_(std::move(project)), settings_(std::move(settings)), tray_(std::move(tray)) {
    if (!tray_) tray_ = std::make_unique<QtTrayIcon>();
    setObjectName(QStringLiteral("hostWindow"));
    setWindowIcon(programIcon());
    // Never smaller than 400 by 560 logical pixels.
    setMinimumSize(400, 560);
    primaryButtonDown_ = [] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); };
    connect(tray_.get(), &TrayIcon::openRequested, this, &HostWindow::showAndFocus);
    connect(tray_.get(), &TrayIcon::exitChosen, this, &HostWindow::requestExit);
    // The earlier icon no longer counts when a tray appears, so the flag is cleared and then set
    // from the result of adding it again.
    connect(tray_.get(), &TrayIcon::trayAppeared, this, [this]() {
        trayIconShown_ = false;
        addTrayIcon();
    });
    // The tray speaks as the window does: its title names the product, the application's
    // direction tells its language.
    const auto retext = [this] {
        tray_->setTexts(windowTitle(), QGuiApplication::layoutDirection() == Qt::RightToLeft);
    };
    connect(this, &QWidget::windowTitleChanged, this, retext);
    connect(qApp, &QGuiApplication::layoutDirectionChanged, this, retext);
}

HostWindow::~HostWindow() { onWindowDestroyed(); }

// Null before open, after a failed open and after onWindowDestroyed, so callers must check.
engine::Engine* HostWindow::engine() const { return viewController_ ? viewController_->engine() : nullptr; }
engine::EngineView* HostWindow::view() const { return viewController_ ? viewController_->view() : nullptr; }

bool HostWindow::open(const QString& title, QPoint origin, QSize size) {
    setWindowTitle(title);
    setGeometry(QRect(origin, size));
    applyTitleBarTheme();

    viewController_ = std::make_unique<engine::ViewController>(size.width(), size.height(), project_);
    // On failure the controller is dropped again, so engine() and view() return null and no
    // plugin, channel or tray icon has been set up.
    if (!viewController_->engine() || !viewController_->view()) {
        qWarning("cannot start the application: %s", qPrintable(viewController_->loadError()));
        viewController_.reset();
        return false;
    }
    engine::Engine* eng = viewController_->engine();
    registerPlugins(*eng);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewController_->view());
    viewController_->view()->setFocus();

    channel_ = std::make_unique<engine::MethodChannel>(eng->messenger(), QString::fromLatin1(kDesktopChannel));
    channel_->setMethodCallHandler(
        [this](const engine::MethodCall& call, engine::MethodResult result) { handleDesktopCall(call, result); });

    addTrayIcon();
    restorePlacement();

    // The callback may run after the window is gone; the guarded pointer turns it into a no-op
    // then.
    QPointer<HostWindow> self(this);
    eng->setNextFrameCallback([self]() {
        if (!self) return;
        // Shown at its normal size first, so that a maximized window has the saved rectangle to
        // return to.
        self->showNormal();
        if (self->reopenMaximized_) self->showMaximized();
        Q_EMIT self->firstFrameShown();
    });
    // Asked for after the callback is set, so the frame it brings finds the callback in place.
    eng->forceRedraw();
    return true;
}

void HostWindow::addTrayIcon() { trayIconShown_ = tray_->add(); }

void HostWindow::restorePlacement() {
    auto bytes = settings_.readWindowPlacement();
    if (!bytes) return;
    QList<QRect> screens;
    for (QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
    auto record = usablePlacement(*bytes, screens);
    if (!record) return;
    reopenMaximized_ = record->showCmd == WindowPlacementRecord::maximized;
    // The saved restored rectangle, still hidden: the first frame shows it.
    setGeometry(record->normalRect());
}

// Writes nothing for a hidden window, so it must run before hide() and before destroyed_ is set.
void HostWindow::savePlacement() {
    if (destroyed_ || !isVisible()) return;
    WindowPlacementRecord r;
    r.showCmd = isMinimized() ? WindowPlacementRecord::minimized
                : isMaximized() ? WindowPlacementRecord::maximized
                                : WindowPlacementRecord::normal;
    // A maximized or minimized window records the rectangle it would return to, not the one it
    // fills now.
    QRect normal = (isMaximized() || isMinimized()) && normalGeometry().isValid() ? normalGeometry() : geometry();
    r.left = normal.left();
    r.top = normal.top();
    // Right and bottom are one past the last pixel: left 100 and width 800 give 900, where
    // QRect::right() would give 899.
    r.right = normal.left() + normal.width();
    r.bottom = normal.top() + normal.height();
    if (!settings_.writeWindowPlacement(r.toBytes())) qWarning("window placement not saved");
}

void HostWindow::applyTitleBarTheme() {
    // The window manager draws the title bar here; the choice is kept for the view's palette.
    if (auto light = settings_.readAppsUseLightTheme()) titleBarDark_ = (*light == 0);
    if (titleBarDark_) setProperty("titleBarDark", *titleBarDark_);
}

void HostWindow::showAndFocus() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool HostWindow::isForegroundWindow() const {
    return isVisible() && !isMinimized() && QApplication::activeWindow() == this;
}

// The flag makes closeEvent skip the tray branch, so this close is final.
void HostWindow::requestExit() {
    exitRequested_ = true;
    close();
    // Qt's quit() gives up when a window refuses to close (this one, while in the tray, did);
    // exit() cannot be refused, and "about to quit" still runs.
    if (quitWhenClosed_) QCoreApplication::exit(0);
}

void HostWindow::closeEvent(QCloseEvent* event) {
    if (!exitRequested_ && trayIconShown_) {
        // Saved while still visible. If the program later exits from the tray, the hidden window
        // writes nothing and this record stands.
        savePlacement();
        hide();
        event->ignore();
        return;
    }
    // Closing for good: what the destroyed window would write, while it is still visible.
    onWindowDestroyed();
    event->accept();
    if (quitWhenClosed_) QCoreApplication::quit();
}

void HostWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && engine()) engine()->reloadSystemFonts();
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::PaletteChange) applyTitleBarTheme();
    QWidget::changeEvent(event);
}

// Reached from closeEvent and again from the destructor; destroyed_ makes the second call do
// nothing. The channel was made on the engine's messenger, so it goes before the controller that
// holds the engine.
void HostWindow::onWindowDestroyed() {
    if (destroyed_) return;
    savePlacement();
    destroyed_ = true;
    if (trayIconShown_) {
        tray_->remove();
        trayIconShown_ = false;
    }
    channel_.reset();
    viewController_.reset();
}

void HostWindow::handleDesktopCall(const engine::MethodCall& call, const engine::MethodResult& result) {
    const QString& m = call.method;
    if (m == QLatin1String("show")) {
        showAndFocus();
        result.success(true);
    } else if (m == QLatin1String("flash")) {
        // Flashes until the window comes to the front.
        QApplication::alert(this, 0);
        result.success(true);
    } else if (m == QLatin1String("isForeground")) {
        result.success(isForegroundWindow());
    } else if (m == QLatin1String("startDrag")) {
        // Arguments that are not a list, and entries that are not strings, are passed over; with
        // no path left, no drag starts and the reply is false.
        QStringList paths;
        if (auto* list = call.arguments.get<engine::EncodableList>())
            for (const auto& v : *list)
                if (auto* s = v.get<QString>()) paths << *s;
        bool started = false;
        // A drag needs the left button still down: the call may arrive after the user has let go.
        // The reply is sent only once the drag has ended.
        if (primaryButtonDown_() && !paths.isEmpty()) started = startFileDrag(paths);
        // The view saw the press but not the release the drag swallowed: give it one, so no
        // widget stays in a pressed state.
        if (auto* v = view()) {
            const QPoint global = QCursor::pos();
            const QPointF local = v->mapFromGlobal(QPointF(global));
            QCoreApplication::postEvent(v, new QMouseEvent(QEvent::MouseButtonRelease, local, QPointF(global),
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
        result.success(started);
    } else {
        result.notImplemented();
    }
}

// Drops relative and missing paths: of three paths with one missing, two are dragged. Returns true
// only if a target accepted the drop.
bool HostWindow::startFileDrag(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& p : paths) {
        QFileInfo fi(p);
        if (p.isEmpty() || !fi.isAbsolute() || !fi.exists()) continue;
        urls << QUrl::fromLocalFile(fi.absoluteFilePath());
    }
    if (urls.isEmpty()) return false;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    auto* drag = new QDrag(this);
    // The drag takes ownership of the MIME data.
    drag->setMimeData(mime);
    // Runs the drag loop here; it returns when the drag has ended.
    const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
    return action != Qt::IgnoreAction;
}

}  // namespace host
