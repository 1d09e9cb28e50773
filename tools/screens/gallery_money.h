#pragma once

#include <vector>

#include "tools/screens/component_gallery.h"

// The money components' pictures.
std::vector<GalleryShot> moneyGallery();
