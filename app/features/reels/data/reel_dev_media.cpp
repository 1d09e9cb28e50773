/*
 * Paints covers for the sample reels and writes a sample clip to disk, so that the sample feed has
 * local media. The cover address is the shared key: seedReelDevCovers stores each painted image
 * under the address reelDevCoverUrl builds for that id, so a change to the address has to go
 * through that one function.
 */
#include "app/features/reels/data/reel_dev_media.h"

#include "app/features/reels/data/feed_repository.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

#include "app/core/network/image_cache.h"
#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/platform/private_files.h"

QImage reelDevCover(const QString& reelId, int width, int height) {
    // The pixels start uninitialised, so the gradient must fill the whole rectangle before the
    // circles are blended on. Hues come from the hash: a seed of 725 gives 725 % 360 = 5 at the
    // top and 725 / 7 = 103 at the bottom.
    QImage image(width, height, QImage::Format_RGB32);
    const uint seed = qHash(reelId);
    const QColor top = QColor::fromHsv(int(seed % 360), 150, 120);
    const QColor bottom = QColor::fromHsv(int((seed / 7) % 360), 200, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(width * 0.7, height * 0.3), width * 0.35, width * 0.35);
    p.setBrush(QColor(255, 255, 255, 24));
    p.drawEllipse(QPointF(width * 0.25, height * 0.62), width * 0.25, width * 0.25);
    return image;
}

QString reelDevCoverUrl(const QString& reelId) {
    return QStringLiteral("https://media.corvelpay.invalid/reels/") + reelId + QStringLiteral(".png");
}

QString reelDevClipUrl(const std::shared_ptr<platform::PrivateFiles>& files) {
    static QString path;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        if (!files) return QStringLiteral("https://media.corvelpay.invalid/reels/sample.mkv");
        try {
            // A write that throws leaves `path` unassigned, so this call falls back to the web
            // address and the next one tries again.
            path = files->write(QStringLiteral("reels"), QStringLiteral("sample.mkv"), mockChatSampleVideoMkv(100));
        } catch (...) {
            return QStringLiteral("https://media.corvelpay.invalid/reels/sample.mkv");
        }
    }
    return QUrl::fromLocalFile(path).toString();
}

void seedReelDevCovers(ImageCache& cache) {
    QStringList ids{QStringLiteral("reel_eg_001"), QStringLiteral("reel_eg_002"), QStringLiteral("reel_eg_003"), QStringLiteral("reel_eg_004"),
                    QStringLiteral("reel_eg_005")};
    ids << MockFeedRepository::knightSampleClipIds();
    for (const QString& reel : ids)
        if (!cache.cached(reelDevCoverUrl(reel))) cache.insert(reelDevCoverUrl(reel), reelDevCover(reel));
}
