#include "host/single_instance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <dlfcn.h>

#include <functional>

#include "host/host_paths.h"

namespace host {

namespace {

// A function of data/host_network.so, which is loaded on first use and stays; null (and a
// warning) when the library or the function is missing.
void* hostNetworkFunction(const char* name) {
    static void* const library = [] {
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("host_network.so"));
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) qWarning("single instance: %s", dlerror());
        return handle;
    }();
    void* function = library ? dlsym(library, name) : nullptr;
    if (library && !function) qWarning("single instance: host_network.so has no %s", name);
    return function;
}

}  // namespace

SingleInstance::SingleInstance(QString runtimeDir, QObject* parent) : QObject(parent), dir_(std::move(runtimeDir)) {
    if (dir_.isEmpty()) dir_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir_.isEmpty()) dir_ = QDir::tempPath();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const { return QDir(dir_).filePath(QString::fromLatin1(kName)); }

bool SingleInstance::claim() {
    QDir().mkpath(dir_);
    lock_ = std::make_unique<QLockFile>(socketPath() + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);  // stale only when its process is gone
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    return true;
}

void SingleInstance::serve() {
    if (!lock_ || server_) return;
    using Serve = QObject*(const QString&, std::function<void()>, QObject*);
    if (auto* serve = reinterpret_cast<Serve*>(hostNetworkFunction("hostServeShowRequests")))
        server_ = serve(socketPath(), [this] { Q_EMIT showRequested(); }, this);
}

bool SingleInstance::notifyRunning(int timeoutMs) {
    using Notify = bool(const QString&, int);
    auto* notify = reinterpret_cast<Notify*>(hostNetworkFunction("hostNotifyRunning"));
    return notify && notify(socketPath(), timeoutMs);
}

}  // namespace host
