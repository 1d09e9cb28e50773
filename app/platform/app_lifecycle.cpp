/*
 * Turns Qt's application state and the state of one window into a single AppLifecycleState.
 * QtAppLifecycleSource hears of changes through a signal and an event filter; both lead to
 * update(), which reads the current values afresh and publishes the result. AppLifecycle drops
 * repeats, so several events for one change reach listeners as one signal.
 */
#include "app/platform/app_lifecycle.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "app/platform/platform_providers.h"

namespace platform {

AppLifecycleState lifecycleStateFor(Qt::ApplicationState appState, bool windowVisible, bool windowMinimized) {
    // The order of the checks matters: a window that is both minimised and not visible counts as
    // paused, not hidden, and a minimised one is hidden even while the application is active.
    if (!windowVisible) return AppLifecycleState::paused;  // hidden to the tray, or closed
    if (windowMinimized) return AppLifecycleState::hidden;
    switch (appState) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
    }
    // Reached only for a value outside the cases above.
    return AppLifecycleState::inactive;
}

const char* lifecycleStateName(AppLifecycleState s) {
    switch (s) {
    case AppLifecycleState::resumed: return "resumed";
    case AppLifecycleState::inactive: return "inactive";
    case AppLifecycleState::hidden: return "hidden";
    case AppLifecycleState::paused: return "paused";
    }
    return "?";
}

void AppLifecycle::publish(AppLifecycleState next) {
    if (next == state_) return;
    // Stored before the signal goes out, so a slot that calls state() or isAway() sees the new
    // value.
    state_ = next;
    Q_EMIT stateChanged(next);
}

QtAppLifecycleSource::QtAppLifecycleSource(AppLifecycle* target, QObject* parent) : QObject(parent), target_(target) {
    // The cast gives null when there is no GUI application; the source then gets no state signals.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] { update(); });
}

void QtAppLifecycleSource::watchWindow(QWidget* w) {
    QWidget* window = w ? w->window() : nullptr;
    if (window_ == window) return;
    if (window_) window_->removeEventFilter(this);
    // Set before update() runs, which would otherwise look for an active window again. A null `w`
    // ends the watching and returns to that search.
    window_ = window;
    if (window_) window_->installEventFilter(this);
    update();
}

void QtAppLifecycleSource::update() {
    if (!target_) return;
    // Until the main window is named, the first active window stands for it.
    if (!window_)
        if (QWidget* active = QApplication::activeWindow()) {
            watchWindow(active);
            return;
        }
    const Qt::ApplicationState appState = QGuiApplication::applicationState();
    if (!window_) {
        // With no window to ask, it is taken as visible and not minimised, so the application
        // state alone decides.
        target_->publish(lifecycleStateFor(appState, true, false));
        return;
    }
    target_->publish(lifecycleStateFor(appState, window_->isVisible(), window_->isMinimized()));
}

bool QtAppLifecycleSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            update();
            break;
        default:
            break;
        }
    }
    // Events are only observed; the base class returns false, so the window still receives them.
    return QObject::eventFilter(watched, event);
}

std::shared_ptr<AppLifecycle> createQtAppLifecycle() {
    auto lifecycle = std::make_shared<AppLifecycle>();
    // The lifecycle is the source's parent and so deletes it, while the shared pointer owns the
    // lifecycle.
    auto* source = new QtAppLifecycleSource(lifecycle.get(), lifecycle.get());
    // watchLifecycleWindow finds the source by this name, so the two strings must match.
    source->setObjectName(QStringLiteral("qtAppLifecycleSource"));
    source->update();
    return lifecycle;
}

void watchLifecycleWindow(AppLifecycle& lifecycle, QWidget* window) {
    auto* source = lifecycle.findChild<QtAppLifecycleSource*>(QStringLiteral("qtAppLifecycleSource"));
    if (!source) source = new QtAppLifecycleSource(&lifecycle, &lifecycle);
    source->watchWindow(window);
}

}  // namespace platform
