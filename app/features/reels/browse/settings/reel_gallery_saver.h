#pragma once

// What the settings sheet's "Download" row saves with: the download service, read when the row
// is tapped. "dev" has no server to prepare a marked copy, so there the sample clip goes into
// the gallery the same way.

#include "app/features/reels/browse/settings/reel_settings_sheet.h"

class AppConfig;

ReelGallerySaver reelGallerySaverFor(const AppConfig& config, di::ProviderContainer& container);
