#pragma once

// The screenshot tool's scenes of acting on a reel: the page overlay with its calls to action,
// the deal card's forms, the request answer, the badge and the opened, translated caption.

#include <functional>
#include <vector>

#include "app/core/bootstrap/feature_module.h"

class QWidget;
namespace di {
class ProviderContainer;
}

using ReelSceneFactory = std::function<ScreenScene(const char*, std::function<QWidget*(di::ProviderContainer&)>)>;
void addReelActionScenes(std::vector<ScreenScene>& out, const ReelSceneFactory& scene);
