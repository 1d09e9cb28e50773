/*
 * Draws a PNG portrait in memory for whatever address it is given, behind the same fetcher
 * interface the real transfer uses, so caching and decoding run unchanged. The same address gives
 * the same tint within a run.
 */
#include "app/features/chat/presentation/media/chat_scene_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

namespace {

class MediaScenePictureFetcher : public ChatRemotePictureFetcher {
public:
    QCoro::Task<QByteArray> fetch(QString url) override {
        // A soft portrait: a head and shoulders on a coloured disc, tinted by the address.
        const QColor tint = QColor::fromHsv(int(qHash(url) % 360), 110, 210);
        QImage image(160, 160, QImage::Format_ARGB32);
        image.fill(tint);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(tint.darker(160));
        p.drawEllipse(QPointF(80, 64), 30, 34);
        // This ellipse spans y 104 to 200, past the image's lower edge at 160, so the cut leaves
        // shoulders.
        p.drawEllipse(QRectF(28, 104, 104, 96));
        p.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        co_return out;
    }
};

}  // namespace

std::shared_ptr<ChatRemotePictureFetcher> chatScenePictureFetcher() { return std::make_shared<MediaScenePictureFetcher>(); }
