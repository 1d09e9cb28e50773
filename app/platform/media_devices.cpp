/*
 * Stands between the application and the on-demand media library: camera and microphone questions
 * resolve an exported function by name and call it. The camera object is made once and reused,
 * while the microphone question resolves its function on each call.
 */
#include "app/platform/media_devices.h"

#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_providers.h"

namespace platform {

namespace {

// Loads the media library at the first question or capture, not when a screen takes the
// camera from its provider.
class OnDemandCameraCapture : public CameraCapture {
public:
    explicit OnDemandCameraCapture(std::shared_ptr<PrivateFiles> files) : files_(std::move(files)) {}
    bool hasCamera() const override { return loaded().hasCamera(); }
    QCoro::Task<std::optional<CapturedMedia>> capturePhoto(QWidget* context, PhotoOptions options) override {
        return loaded().capturePhoto(context, options);
    }
    QCoro::Task<std::optional<CapturedMedia>> captureVideo(QWidget* context, VideoOptions options) override {
        return loaded().captureVideo(context, options);
    }

private:
    CameraCapture& loaded() const {
        // The factory runs before the pointer is stored, so a throw leaves loaded_ empty and the
        // next call tries again.
        if (!loaded_)
            loaded_.reset(loader::onDemandFunction<CameraCapture*(std::shared_ptr<PrivateFiles>)>(loader::OnDemandLibrary::media, "appMediaCameraCapture")(files_));
        return *loaded_;
    }
    std::shared_ptr<PrivateFiles> files_;
    // Owns the object the library returned; mutable because the const hasCamera may be the call
    // that loads it.
    mutable std::unique_ptr<CameraCapture> loaded_;
};

}  // namespace

std::shared_ptr<CameraCapture> createQtCameraCapture(std::shared_ptr<PrivateFiles> files) {
    return std::make_shared<OnDemandCameraCapture>(std::move(files));
}

bool hasAudioInput() { return loader::onDemandFunction<bool()>(loader::OnDemandLibrary::media, "appMediaHasAudioInput")(); }

}  // namespace platform
