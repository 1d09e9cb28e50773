#pragma once

// What the browsing part of the reels adds to the reels module: its providers in place of
// the home's stand-ins, its router pages, its screenshot scenes and its entries in the
// feed's header.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class AppConfig;
class ImageCache;
class QWidget;
class ScreenRegistry;
namespace di {
class ProviderContainer;
struct Override;
}  // namespace di

void addReelBrowseOverrides(const AppConfig& config, std::vector<di::Override>& out);
void addReelBrowseScreens(ScreenRegistry& screens);
// `dev` are the overrides the reels scenes run with.
void addReelBrowseScenes(std::vector<ScreenScene>& out, const std::vector<di::Override>& dev);
// The drawn covers of the sample sections and collections.
void seedReelBrowseDevCovers(ImageCache& cache);
// Search and the reels account at the top end of the feed's header.
void addReelBrowseFeedEntries(QWidget* header, di::ProviderContainer& container);
// The feed's lane menu opened or closed: the upload shortcut shows only while it is open.
void setReelBrowseFeedLanesOpen(QWidget* header, bool open);
