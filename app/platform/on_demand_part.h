#pragma once

// The heavy Qt modules (Multimedia, PDF, Print Support, Positioning) live in small libraries
// of their own beside the application library, loaded the first time something needs them,
// so a start never maps and relocates them. Each library exports plain factory functions
// (`extern "C"`, named after what they make); the application reaches them through
// `onDemandFunction`. A library is loaded once and stays loaded.

#include <QString>

#include <stdexcept>

namespace platform {

enum class OnDemandPart { media, pdf, print, location };

// The file of a part ("app_media.so" …) in the folder of the application library.
QString onDemandPartPath(OnDemandPart part);

// A part whose file or function is missing: the installation is incomplete.
class OnDemandPartMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exported function `name` of `part`, loading the part on first use. Throws
// OnDemandPartMissing, whose text names the file and what the loader said.
void* onDemandSymbol(OnDemandPart part, const char* name);

template <class F>
F* onDemandFunction(OnDemandPart part, const char* name) {
    return reinterpret_cast<F*>(onDemandSymbol(part, name));
}

// Whether the part is loaded in this process (for tests of the start path).
bool onDemandPartLoaded(OnDemandPart part);

}  // namespace platform

// Marks a factory function of an on-demand library.
#define APP_ON_DEMAND_EXPORT extern "C" __attribute__((visibility("default")))
