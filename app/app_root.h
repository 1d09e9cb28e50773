#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/bootstrap/start_gate.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/window/app_window.h"

class AppRouter;
class QTimer;

// The start argument's link, for the root to open once (none by default).
extern const di::Provider<std::optional<QString>> startLinkProvider;

// What the start arguments say: the window is the first of "window=zenvar", "window=chat"
// and "window=dravel" (the main window when none), the brand ovalo when any argument is
// "brand=ovalo".
struct StartArguments {
    AppWindow window = AppWindow::main;
    AppBrand brand = AppBrand::corvel;
    // A link the program was started with (an https link or an in-app path), opened once the
    // session restore has decided; the router's redirect reads it like any outside link.
    std::optional<QString> link{};
    static StartArguments parse(const QStringList& arguments);
    // As `parse`, and in "dev" the first "dev-window=main", "dev-window=zenvar",
    // "dev-window=chat" or "dev-window=dravel" picks the window, over the "window=chat" the
    // host appends, so every window opens without a backend. Other environments ignore it.
    static StartArguments parse(const QStringList& arguments, AppEnv env);
};

// The root container's overrides, in order: the modules' own, then configuration, window,
// brand, the shared-link store on the protected store and, for the ovalo brand, an update
// repository that never reports an update. `extra` comes last (tests, start-up values).
std::vector<di::Override> rootOverrides(const AppConfig& config, const StartArguments& start,
                                        std::vector<di::Override> extra = {});

// The root: every routed page inside the forced-update gate, the terms gate, the
// notification-permission gate and the desktop shell; the long-lived services; the session
// restore once, after the first frame.
class CorvelPayApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstFrameLimitMs = 2000;

    explicit CorvelPayApp(std::unique_ptr<di::ProviderContainer> container, QWidget* parent = nullptr);
    ~CorvelPayApp() override;

    di::ProviderContainer& container() { return *container_; }
    AppRouter* router() const;
    bool bootstrapped() const { return bootstrapped_; }
    QString title() const;

Q_SIGNALS:
    // The first frame is drawn (or its time limit passed): what exists now is what the start
    // path built for it. The session restore starts next, and the long-lived services once the
    // page it opens is drawn.
    void firstFrameShown();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void firstFrameDrawn();
    void startBootstrap();
    void keepLongLivedServices();
    void keepServicesAfterNextFrame();
    void retitle();
    // After the next frame: the chat, when a share is pending and the user is signed in.
    void openChatForShare();

    // What no page shows (see start_gate) waits from the root's construction until the page
    // its start opens is drawn; declared first, so it lets go only after the container is gone.
    start_gate::Hold startHold_;
    std::unique_ptr<di::ProviderContainer> container_;
    std::vector<di::Subscription> kept_;
    bool bootstrapped_ = false;
    bool painted_ = false;
    bool servicesAfterFrame_ = false;
    bool servicesKept_ = false;
    bool startLinkOpened_ = false;
    QPointer<QWidget> watchedWindow_;
    QTimer* firstFrameLimit_;
};

// The start frame shown until the root is ready: a shield, the product name in both
// scripts, a gold ring and "Starting…".
class StartupFrame : public QWidget {
    Q_OBJECT
public:
    explicit StartupFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Shows the start frame until the initialisation step ends (at the latest after the time
// limit), then the child. A failing step counts as done.
class AppBootstrap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeLimitMs = 4000;
    AppBootstrap(std::function<QCoro::Task<>()> initialise, std::function<QWidget*()> child, QWidget* parent = nullptr);
    bool ready() const { return ready_; }
    QWidget* child() const { return child_; }

private:
    static QCoro::Task<> run(QPointer<AppBootstrap> self, std::function<QCoro::Task<>()> initialise);
    void becomeReady();

    std::function<QWidget*()> makeChild_;
    QWidget* frame_ = nullptr;
    QWidget* child_ = nullptr;
    bool ready_ = false;
};

// Builds the whole application into `view` (the engine's view or a plain widget); a
// configuration error stops it before any content exists and gives false.
bool startApplication(QWidget* view, const QStringList& arguments);
