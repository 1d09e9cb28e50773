#pragma once

// The application's lifecycle as features observe it: resumed (in front, focused),
// inactive (shown but without focus), hidden (minimised), paused (hidden to the tray or
// suspended). A source maps the application state and the main window onto it.

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

enum class AppLifecycleState { resumed, inactive, hidden, paused };

// The one mapping: the window's visibility wins over the application's focus state.
AppLifecycleState lifecycleStateFor(Qt::ApplicationState appState, bool windowVisible, bool windowMinimized);
const char* lifecycleStateName(AppLifecycleState s);

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    explicit AppLifecycle(QObject* parent = nullptr) : QObject(parent) {}
    AppLifecycleState state() const { return state_; }
    bool isAway() const { return state_ == AppLifecycleState::hidden || state_ == AppLifecycleState::paused; }
    // Sets the state; emits stateChanged only on a change. Sources and fakes call it.
    void publish(AppLifecycleState next);

Q_SIGNALS:
    void stateChanged(platform::AppLifecycleState state);

private:
    AppLifecycleState state_ = AppLifecycleState::resumed;
};

// Feeds an AppLifecycle from the application state and one window (the main window):
// minimising, hiding to the tray, showing and focus changes.
class QtAppLifecycleSource : public QObject {
    Q_OBJECT
public:
    explicit QtAppLifecycleSource(AppLifecycle* target, QObject* parent = nullptr);
    // The window whose visibility counts; the top-level window of `w` is watched.
    void watchWindow(QWidget* w);
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<AppLifecycle> target_;
    QPointer<QWidget> window_;
};

}  // namespace platform

Q_DECLARE_METATYPE(platform::AppLifecycleState)
