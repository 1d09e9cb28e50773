/*
 * Creates the video view by resolving its factory in the media library and passing the parent on.
 */
#include "app/platform/media_player_view.h"

#include "app/core/loader/on_demand_library.h"

namespace platform {

MediaPlayerView* createMediaPlayerView(QWidget* parent) {
    return loader::onDemandFunction<MediaPlayerView*(QWidget*)>(loader::OnDemandLibrary::media, "appMediaPlayerView")(parent);
}

}  // namespace platform
