#pragma once

// The "dev" feed's media, made on this machine: a short clip and one cover per sample
// reel, put into the image cache under the sample cover addresses.

#include <QImage>
#include <QString>

#include <memory>

class ImageCache;
namespace platform {
class PrivateFiles;
}

// A portrait cover for a sample reel, its colours picked from the id.
QImage reelDevCover(const QString& reelId, int width = 360, int height = 640);
QString reelDevCoverUrl(const QString& reelId);
// The sample clip written once into the private folder; its file address.
QString reelDevClipUrl(const std::shared_ptr<platform::PrivateFiles>& files);
void seedReelDevCovers(ImageCache& cache);
