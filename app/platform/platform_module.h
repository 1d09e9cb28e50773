#pragma once

#include <qcoro/qcorotask.h>

class FeatureModule;
namespace di {
class ProviderContainer;
}

namespace platform {

// Removes every private file (and drag-out copy) of the signed-out user; never throws.
QCoro::Task<void> removePrivateFilesAtSignOut(di::ProviderContainer& container);

// Empties the private folder and removes the drag-out copies; never throws. The
// application runs it at start (a run that crashed or was killed left its decrypted copies;
// the host has made sure no other instance runs) and when it quits.
void removeAllPrivateCopies();

// Adds the sign-out clean-up of private files.
const FeatureModule& platformModule();

}  // namespace platform
