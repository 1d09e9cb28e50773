#pragma once

// The heavy Qt modules (Multimedia, PDF, Print Support, Positioning, WebSockets, Network) and libqrencode live in small libraries
// of their own beside the application library, loaded the first time something needs them,
// so a start never maps and relocates them. Each library exports plain factory functions
// (`extern "C"`, named after what they make); the application reaches them through
// `onDemandFunction`. A library is loaded once and stays loaded.

#include <QString>

#include <stdexcept>

namespace loader {

enum class OnDemandLibrary { media, pdf, print, location, websocket, qr, network };

// The file of a library ("app_media.so" …) in the folder of the application library.
QString onDemandLibraryPath(OnDemandLibrary library);

// A library whose file or function is missing: the installation is incomplete.
class OnDemandLibraryMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exported function `name` of `library`, loading the library on first use. Throws
// OnDemandLibraryMissing, whose text names the file and what the loader said.
void* onDemandSymbol(OnDemandLibrary library, const char* name);

template <class F>
F* onDemandFunction(OnDemandLibrary library, const char* name) {
    return reinterpret_cast<F*>(onDemandSymbol(library, name));
}

// Whether the library is loaded in this process (cheap once this process loaded it).
bool onDemandLibraryLoaded(OnDemandLibrary library);

}  // namespace loader

// Marks a factory function of an on-demand library.
#define APP_ON_DEMAND_EXPORT extern "C" __attribute__((visibility("default")))
