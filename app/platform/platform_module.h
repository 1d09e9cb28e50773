#pragma once

#include <qcoro/qcorotask.h>

class FeatureModule;
namespace di {
class ProviderContainer;
}

namespace platform {

// Removes every private file (and drag-out copy) of the signed-out user; never throws.
QCoro::Task<void> removePrivateFilesAtSignOut(di::ProviderContainer& container);

// Adds the sign-out clean-up of private files.
const FeatureModule& platformModule();

}  // namespace platform
