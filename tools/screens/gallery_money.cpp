#include "tools/screens/gallery_money.h"

std::vector<GalleryShot> moneyGallery() { return {}; }
