#pragma once

#include <QStringList>

#include <memory>
#include <vector>

#include "tools/screens/component_gallery.h"

class DesktopFrames;
namespace di {
class ProviderContainer;
}

// Pages each built with one fault a look check must find, and a sound page none may flag.
std::vector<GalleryShot> plantedScenes(std::shared_ptr<di::ProviderContainer> container, std::shared_ptr<DesktopFrames> frames);
// What the planted run got wrong: a fault not found, a finding of another check, or a
// finding on the sound page. Empty when every check found exactly its fault.
QStringList plantedMismatches(const QStringList& findings);
// The Latin words an Arabic page may show.
QStringList allowedLatinWords();
