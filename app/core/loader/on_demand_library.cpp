#include "app/core/loader/on_demand_library.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <atomic>
#include <cstdint>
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

// The file of the loaded object that holds `address`. dladdr also finds the symbol nearest the
// address, a walk over this library's symbol table that cost the first request a millisecond;
// the loader's own list of objects and their segments is enough to name the file.
QByteArray objectFileOf(const void* address) {
    struct Search {
        std::uintptr_t address;
        QByteArray file;
    } search{reinterpret_cast<std::uintptr_t>(address), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type != PT_LOAD || s->address < start || s->address >= start + segment.p_memsz) continue;
                s->file = info->dlpi_name ? QByteArray(info->dlpi_name) : QByteArray();
                return 1;
            }
            return 0;
        },
        &search);
    if (!search.file.isEmpty()) return search.file;
    // The program itself, which the list names with an empty string.
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    return QByteArray(info.dli_fname);
}

// The folder this library was loaded from: the libraries sit beside it, wherever the host, a
// test or a tool loaded it from. It does not move while the program runs.
const QString& ownFolder() {
    static const QString folder = [] {
        const QByteArray file = objectFileOf(reinterpret_cast<const void*>(&onDemandLibraryPath));
        return file.isEmpty() ? QString() : QFileInfo(QString::fromLocal8Bit(file)).absolutePath();
    }();
    return folder;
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
