#include "engine/engine.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>

namespace engine {

QString Project::libraryPath() const { return QDir(dataFolder).filePath(QStringLiteral("app.so")); }

BinaryMessenger* PluginRegistrar::messenger() const { return engine_->messenger(); }
QWidget* PluginRegistrar::view() const { return engine_->view(); }

void PluginRegistrar::publish(bool available, const QString& backend, QObject* object) {
    if (object) object->setParent(engine_);
    for (auto& p : engine_->plugins_) {
        if (p.name == name_) {
            p = {name_, available, backend, object};
            return;
        }
    }
    engine_->plugins_.push_back({name_, available, backend, object});
}

EngineView::EngineView(Engine* engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("engineView"));
    setFocusPolicy(Qt::StrongFocus);
}

Engine::Engine(QObject* parent) : QObject(parent) {}
Engine::~Engine() = default;

std::unique_ptr<PluginRegistrar> Engine::registrarForPlugin(const QString& name) {
    return std::make_unique<PluginRegistrar>(this, name);
}

const PluginService* Engine::plugin(const QString& name) const {
    for (const auto& p : plugins_)
        if (p.name == name) return &p;
    return nullptr;
}

void Engine::forceRedraw() {
    if (frameScheduled_) return;
    frameScheduled_ = true;
    QTimer::singleShot(0, this, [this]() { produceFrame(); });
}

void Engine::produceFrame() {
    frameScheduled_ = false;
    if (!view_) return;
    // Rendering off screen lays out and paints the whole tree even while the window is hidden,
    // which is what lets the host show the window only once there is something to show.
    if (view_->size().isEmpty()) view_->resize(view_->sizeHint().expandedTo(QSize(1, 1)));
    lastFrame_ = view_->grab().toImage();
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    if (auto fn = std::move(nextFrame_)) {
        nextFrame_ = nullptr;
        fn();
    }
}

void Engine::reloadSystemFonts() {
    // Qt reads fonts through fontconfig; new ones appear after a fresh font database scan.
    QFontDatabase::families();
    if (view_) view_->update();
}

Engine* Engine::of(QWidget* view) {
    auto* ev = qobject_cast<EngineView*>(view);
    return ev ? ev->engine() : nullptr;
}

namespace {
using StartFn = void (*)(QWidget*, const QStringList*);
}

ViewController::ViewController(int width, int height, const Project& project) {
    library_.setFileName(project.libraryPath());
    auto start = reinterpret_cast<StartFn>(library_.resolve("ovalo_app_start"));
    if (!start) {
        loadError_ = library_.errorString();
        return;
    }
    engine_ = std::make_unique<Engine>();
    auto* view = new EngineView(engine_.get());
    view->resize(width, height);
    view_ = view;
    engine_->setView(view);
    QPointer<EngineView> guard(view);
    QStringList args = project.entrypointArguments;
    QTimer::singleShot(0, engine_.get(), [guard, start, args]() {
        if (!guard) return;
        start(guard, &args);
        if (auto* e = guard->engine()) e->forceRedraw();
    });
}

ViewController::~ViewController() {
    // The host reparents the view into its window; the window may already have deleted it.
    delete view_.data();
    engine_.reset();
    // The application library stays loaded: code of it may still sit in pending events.
}

}  // namespace engine
