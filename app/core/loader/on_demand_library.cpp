#include "app/core/loader/on_demand_library.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <mutex>

namespace loader {

namespace {

const char* fileName(OnDemandLibrary library) {
    switch (library) {
    case OnDemandLibrary::media: return "app_media.so";
    case OnDemandLibrary::pdf: return "app_pdf.so";
    case OnDemandLibrary::print: return "app_print.so";
    case OnDemandLibrary::location: return "app_geo.so";
    case OnDemandLibrary::websocket: return "app_websocket.so";
    case OnDemandLibrary::qr: return "app_qr.so";
    case OnDemandLibrary::network: return "app_network.so";
    }
    return "";
}

struct Loaded {
    std::once_flag once;
    void* handle = nullptr;
    QString error;
    std::atomic<bool> opened{false};  // handle is set: asking costs no look-up of the file
};

std::array<Loaded, 7>& loadedLibraries() {
    static std::array<Loaded, 7> libraries;
    return libraries;
}

// The folder this library was loaded from: the libraries sit beside it, wherever the host, a
// test or a tool loaded it from.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&onDemandLibraryPath), &info) == 0 || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

QString onDemandLibraryPath(OnDemandLibrary library) { return ownFolder() + QLatin1Char('/') + QLatin1String(fileName(library)); }

void* onDemandSymbol(OnDemandLibrary library, const char* name) {
    Loaded& loaded = loadedLibraries()[static_cast<size_t>(library)];
    const QString path = onDemandLibraryPath(library);
    std::call_once(loaded.once, [&] {
        // The network library binds each call when it is first made, as a library the program
        // starts with does: Qt Network and Kerberos name thousands of functions that a session
        // never calls, and binding them all took milliseconds of the first request.
        const int binding = library == OnDemandLibrary::network ? RTLD_LAZY : RTLD_NOW;
        loaded.handle = dlopen(QFile::encodeName(path).constData(), binding | RTLD_LOCAL);
        if (!loaded.handle) loaded.error = QString::fromLocal8Bit(dlerror());
        loaded.opened.store(loaded.handle != nullptr, std::memory_order_release);
    });
    if (!loaded.handle)
        throw OnDemandLibraryMissing(QStringLiteral("A library of the application could not be loaded (%1): %2")
                                      .arg(path, loaded.error)
                                      .toStdString());
    void* symbol = dlsym(loaded.handle, name);
    if (!symbol)
        throw OnDemandLibraryMissing(
            QStringLiteral("A library of the application is out of date (%1 has no %2)").arg(path, QLatin1String(name)).toStdString());
    return symbol;
}

bool onDemandLibraryLoaded(OnDemandLibrary library) {
    if (loadedLibraries()[static_cast<size_t>(library)].opened.load(std::memory_order_acquire)) return true;
    // Loaded some other way (a test that links it).
    void* handle = dlopen(QFile::encodeName(onDemandLibraryPath(library)).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace loader
