#include "app/platform/network_video_player.h"

#include "app/core/loader/on_demand_library.h"

namespace platform {

namespace {

// Loads the media library at the first clip, not when a screen takes the factory.
class OnDemandVideoPlayerFactory : public NetworkVideoPlayerFactory {
public:
    std::unique_ptr<NetworkVideoPlayer> create(const QUrl& url, VideoFormatHint hint) override {
        if (!loaded_)
            loaded_.reset(loader::onDemandFunction<NetworkVideoPlayerFactory*()>(loader::OnDemandLibrary::media, "appMediaVideoPlayerFactory")());
        return loaded_->create(url, hint);
    }

private:
    std::unique_ptr<NetworkVideoPlayerFactory> loaded_;
};

}  // namespace

std::shared_ptr<NetworkVideoPlayerFactory> createQtVideoPlayerFactory() { return std::make_shared<OnDemandVideoPlayerFactory>(); }

}  // namespace platform

namespace platform {

const di::Provider<std::shared_ptr<NetworkVideoPlayerFactory>> networkVideoPlayerFactoryProvider{
    "networkVideoPlayerFactoryProvider", [](di::Ref&) { return createQtVideoPlayerFactory(); }};

}  // namespace platform
