#pragma once

// The user-interface engine as the host embeds it: a view widget that the application fills,
// a messenger, plugin registrars by name and a once-only first-frame callback. The
// application itself lives in a library of the project's data folder and is started through
// its exported entry point.

#include <QImage>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "engine/binary_messenger.h"

namespace engine {

class Engine;

// Where the engine finds the application, and what it starts it with.
struct Project {
    QString dataFolder;            // absolute
    QStringList entrypointArguments;
    QString libraryPath() const;   // dataFolder/app.so
};

// One platform service registered by a plugin; the application asks the registry for it.
struct PluginService {
    QString name;
    bool available = false;
    QString backend;          // what serves it here, or why it is unavailable
    QObject* object = nullptr;  // optional service object owned by the engine
};

class PluginRegistrar {
public:
    PluginRegistrar(Engine* engine, QString name) : engine_(engine), name_(std::move(name)) {}
    const QString& name() const { return name_; }
    Engine* engine() const { return engine_; }
    BinaryMessenger* messenger() const;
    QWidget* view() const;
    void publish(bool available, const QString& backend, QObject* object = nullptr);

private:
    Engine* engine_;
    QString name_;
};

// The widget the application fills; its first frame is rendered before the window shows.
class EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(Engine* engine, QWidget* parent = nullptr);
    Engine* engine() const { return engine_; }

private:
    QPointer<Engine> engine_;
};

class Engine : public QObject {
    Q_OBJECT
public:
    explicit Engine(QObject* parent = nullptr);
    ~Engine() override;

    BinaryMessenger* messenger() { return &messenger_; }
    EngineView* view() const { return view_; }
    void setView(EngineView* v) { view_ = v; }

    std::unique_ptr<PluginRegistrar> registrarForPlugin(const QString& name);
    const std::vector<PluginService>& plugins() const { return plugins_; }
    const PluginService* plugin(const QString& name) const;

    // Called once, on the main thread, after the first frame was produced.
    void setNextFrameCallback(std::function<void()> fn) { nextFrame_ = std::move(fn); }
    // Schedules a frame on a later turn of the event loop.
    void forceRedraw();
    bool firstFrameDone() const { return firstFrameDone_; }
    const QImage& lastFrame() const { return lastFrame_; }
    void reloadSystemFonts();

    // The engine an application's view belongs to; null for a plain widget.
    static Engine* of(QWidget* view);

private:
    friend class PluginRegistrar;
    void produceFrame();

    BinaryMessenger messenger_;
    QPointer<EngineView> view_;
    std::vector<PluginService> plugins_;
    std::function<void()> nextFrame_;
    bool frameScheduled_ = false;
    bool firstFrameDone_ = false;
    QImage lastFrame_;
};

// Creates the engine and its view for a project, loads the application library and runs its
// entry point on the next turn of the event loop (after the host registered its plugins and
// opened its channels). engine() or view() is null when the application could not be loaded.
class ViewController {
public:
    ViewController(int width, int height, const Project& project);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const { return engine_.get(); }
    EngineView* view() const { return view_; }
    const QString& loadError() const { return loadError_; }

private:
    std::unique_ptr<Engine> engine_;
    QPointer<EngineView> view_;
    QLibrary library_;
    QString loadError_;
};

}  // namespace engine
