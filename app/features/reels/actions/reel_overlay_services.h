#pragma once

// What a reel's overlay and its call to action reach: the repositories, the viewer's country
// and user, and the way to open a location. Filled from the container in reel_overlay.cpp.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/reels/domain/feed_reel.h"

class QWidget;
class ReelDealRepository;
class ReelTranslateRepository;
class ReelViewController;
class FxDisplayRates;
class UserReelRepository;
class ZenvarRepository;
namespace platform {
class Haptics;
}
namespace di {
class ProviderContainer;
}

struct ReelOverlayServices {
    std::shared_ptr<ReelTranslateRepository> translator;
    std::shared_ptr<ReelDealRepository> deals;
    std::shared_ptr<ZenvarRepository> zenvar;
    std::shared_ptr<UserReelRepository> userReels;
    std::shared_ptr<ReelViewController> views;
    std::shared_ptr<FxDisplayRates> fx;
    std::shared_ptr<platform::Haptics> haptics;
    QString country;
    std::function<std::optional<QString>()> currentUserId;
    // Opens an in-app location over the viewer.
    std::function<void(const QString&)> open;
    // The creator bar under a member's reel (optional).
    std::function<QWidget*(const FeedReel&, QWidget* parent)> creatorBar;
    bool complete() const { return translator && deals && zenvar && userReels && currentUserId && open; }
    static ReelOverlayServices from(di::ProviderContainer& container);
};
