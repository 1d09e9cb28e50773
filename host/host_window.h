#pragma once

// The host's one window: it embeds the engine's view, serves the desktop channel, keeps the
// tray icon, hides on close while the tray icon exists, remembers its placement and shows
// itself only after the engine's first frame.

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>

#include "engine/engine.h"
#include "engine/method_channel.h"
#include "host/host_settings.h"
#include "host/tray_icon.h"

namespace host {


class HostWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDesktopChannel = "ovalo/desktop";

    // tray: null picks the system tray icon.
    HostWindow(engine::Project project, HostSettings settings, std::unique_ptr<TrayIcon> tray = {});
    ~HostWindow() override;

    // Creates the engine view, plugins, channel, tray icon and placement; the window stays
    // hidden until the first frame. False when the application could not be loaded.
    bool open(const QString& title, QPoint origin, QSize size);

    void setQuitWhenClosed(bool quit) { quitWhenClosed_ = quit; }
    // Closes for good, hidden in the tray or not, and (with quit-when-closed) ends the run: the
    // tray's exit item and a SIGTERM or Ctrl+C both come here.
    void requestExit();
    void showAndFocus();
    void savePlacement();
    // Tests replace the primary-button probe ("is the left button down right now").
    void setPrimaryButtonProbe(std::function<bool()> probe) { primaryButtonDown_ = std::move(probe); }

    engine::Engine* engine() const;
    engine::EngineView* view() const;
    bool trayIconShown() const { return trayIconShown_; }
    bool reopenMaximized() const { return reopenMaximized_; }
    bool isForegroundWindow() const;

    // The desktop channel's handler.
    void handleDesktopCall(const engine::MethodCall& call, const engine::MethodResult& result);
    bool startFileDrag(const QStringList& paths);

Q_SIGNALS:
    void firstFrameShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addTrayIcon();
    void restorePlacement();
    void applyTitleBarTheme();
    void onWindowDestroyed();

    bool reopenMaximized_ = false;
    engine::Project project_;
    HostSettings settings_;
    std::unique_ptr<engine::ViewController> viewController_;
    std::unique_ptr<engine::MethodChannel> channel_;
    std::unique_ptr<TrayIcon> tray_;
    bool trayIconShown_ = false;
    bool exitRequested_ = false;
    bool quitWhenClosed_ = false;
    bool destroyed_ = false;
    std::optional<bool> titleBarDark_;
    std::function<bool()> primaryButtonDown_;
};

}  // namespace host
