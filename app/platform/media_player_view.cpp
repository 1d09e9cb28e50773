#include "app/platform/media_player_view.h"

#include "app/platform/on_demand_part.h"

namespace platform {

MediaPlayerView* createMediaPlayerView(QWidget* parent) {
    return onDemandFunction<MediaPlayerView*(QWidget*)>(OnDemandPart::media, "appMediaPlayerView")(parent);
}

}  // namespace platform
