#include "app/platform/media_player_view.h"

#include "app/platform/on_demand_library.h"

namespace platform {

MediaPlayerView* createMediaPlayerView(QWidget* parent) {
    return onDemandFunction<MediaPlayerView*(QWidget*)>(OnDemandLibrary::media, "appMediaPlayerView")(parent);
}

}  // namespace platform
