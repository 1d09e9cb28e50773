/*
 * Finds the libraries beside the application library, opens them and looks up their functions. A
 * request for a symbol builds the path from the folder this very code was loaded from, opens the
 * part's file once, then looks the name up at each call. The handle or the loader's message is
 * kept until the process ends, so a failed load is remembered and not tried again.
 */
#include "app/platform/on_demand_part.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <array>
#include <mutex>

namespace platform {

namespace {

const char* fileName(OnDemandPart part) {
    switch (part) {
    case OnDemandPart::media: return "app_media.so";
    case OnDemandPart::pdf: return "app_pdf.so";
    case OnDemandPart::print: return "app_print.so";
    case OnDemandPart::location: return "app_geo.so";
    }
    return "";
}

struct Loaded {
    std::once_flag once;
    void* handle = nullptr;
    QString error;
};

// The enum's value is the index, so a fifth part needs a size of 5 here as well as its own case in
// fileName.
std::array<Loaded, 4>& loadedParts() {
    static std::array<Loaded, 4> parts;
    return parts;
}

// The folder this library was loaded from: the parts sit beside it, wherever the host, a
// test or a tool loaded it from.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&onDemandPartPath), &info) == 0 || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

QString onDemandPartPath(OnDemandPart part) { return ownFolder() + QLatin1Char('/') + QLatin1String(fileName(part)); }

void* onDemandSymbol(OnDemandPart part, const char* name) {
    Loaded& loaded = loadedParts()[static_cast<size_t>(part)];
    const QString path = onDemandPartPath(part);
    // Threads asking for the same part wait here until one has tried the load. dlerror is read at
    // once, since a later dl call could replace its text.
    std::call_once(loaded.once, [&] {
        loaded.handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!loaded.handle) loaded.error = QString::fromLocal8Bit(dlerror());
    });
    if (!loaded.handle)
        throw OnDemandPartMissing(QStringLiteral("A part of the application could not be loaded (%1): %2")
                                      .arg(path, loaded.error)
                                      .toStdString());
    void* symbol = dlsym(loaded.handle, name);
    if (!symbol)
        throw OnDemandPartMissing(
            QStringLiteral("A part of the application is out of date (%1 has no %2)").arg(path, QLatin1String(name)).toStdString());
    return symbol;
}

bool onDemandPartLoaded(OnDemandPart part) {
    // RTLD_NOLOAD only finds a library that is already in the process, so asking loads nothing.
    // The handle counts as one more reference, which dlclose gives back.
    void* handle = dlopen(QFile::encodeName(onDemandPartPath(part)).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace platform
