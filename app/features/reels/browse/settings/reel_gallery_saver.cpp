/*
 * Builds the function that puts a reel's clip into the device gallery, with the route picked once
 * from the config. With a backend, it passes the reel id to the download repository; otherwise it
 * writes a sample clip to a private file, hands that to the gallery and removes it again. Both
 * routes read their providers at each call, so the container must outlive the returned function.
 */
#include "app/features/reels/browse/settings/reel_gallery_saver.h"

#include "app/core/config/app_config.h"
#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

namespace {

QCoro::Task<ReelDownloadResult> saveThroughService(std::shared_ptr<ReelDownloadRepository> repo, QString reelId) {
    // The repository is held here: the download runs to its end even when the sheet is gone.
    auto task = repo->saveToGallery(std::move(reelId));
    co_return co_await std::move(task);
}

QCoro::Task<ReelDownloadResult> saveDevSample(std::shared_ptr<ReelGallery> gallery, std::shared_ptr<platform::PrivateFiles> files,
                                              QString reelId) {
    // Access is requested only when it isn't already held, and a refusal ends here before any file
    // is written.
    if (!gallery->hasAccess() && !gallery->requestAccess()) co_return ReelDownloadResult::noPermission;
    // Stays empty when the write itself throws, so the removal below runs only once a path was
    // returned, whether or not the gallery took the clip.
    QString copy;
    ReelDownloadResult result = ReelDownloadResult::saved;
    try {
        copy = files->write(QStringLiteral("reel-download"), QStringLiteral("corvelpay-") + reelId + QStringLiteral(".mkv"),
                            mockChatSampleVideoMkv(100));
        gallery->saveVideo(copy, kReelGalleryAlbum);
    } catch (const ReelGalleryError& e) {
        result = e.permissionDenied() ? ReelDownloadResult::noPermission : ReelDownloadResult::failed;
    } catch (...) {
        result = ReelDownloadResult::failed;
    }
    if (!copy.isEmpty()) files->remove(copy);
    co_return result;
}

}  // namespace

ReelGallerySaver reelGallerySaverFor(const AppConfig& config, di::ProviderContainer& container) {
    di::ProviderContainer* c = &container;
    if (reelsUseBackend(config))
        return [c](QString reelId) { return saveThroughService(c->read(reelDownloadRepositoryProvider), std::move(reelId)); };
    return [c](QString reelId) {
        return saveDevSample(c->read(reelGalleryProvider), c->read(platform::privateFilesProvider), std::move(reelId));
    };
}
