#include "app/features/chat/presentation/media/chat_remote_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "app/features/chat/data/presigned_transfer.h"
#include "app/features/chat/domain/chat_attachment.h"

namespace {

QCoro::Task<QByteArray> remotePictureLoad(std::shared_ptr<ChatRemotePictureFetcher> fetcher, QString url) {
    if (!chatRemotePictureAllowed(url) || !fetcher) throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    auto t = fetcher->fetch(url);
    QByteArray bytes = co_await std::move(t);
    co_return bytes;
}

}  // namespace

TransferChatRemotePictureFetcher::TransferChatRemotePictureFetcher() : transfer_(std::make_shared<PresignedTransferClient>()) {}

QCoro::Task<QByteArray> TransferChatRemotePictureFetcher::fetch(QString url) {
    auto transfer = transfer_;
    auto t = transfer->get(std::move(url));
    QByteArray bytes = co_await std::move(t);
    co_return bytes;
}

bool chatRemotePictureAllowed(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

const di::Provider<std::shared_ptr<ChatRemotePictureFetcher>> chatRemotePictureFetcherProvider{
    "chatRemotePictureFetcherProvider",
    [](di::Ref&) -> std::shared_ptr<ChatRemotePictureFetcher> { return std::make_shared<TransferChatRemotePictureFetcher>(); }};

const di::FutureProviderFamily<QByteArray, QString> chatRemotePictureProvider{
    "chatRemotePictureProvider",
    [](di::Ref& ref, const QString& url) { return remotePictureLoad(ref.read(chatRemotePictureFetcherProvider), url.trimmed()); },
    /*autoDispose=*/false};

QPixmap chatRoundPicture(const QByteArray& bytes, int diameter, qreal devicePixelRatio) {
    if (bytes.isEmpty() || diameter <= 0) return {};
    QImage source;
    if (!source.loadFromData(bytes) || source.isNull()) return {};
    const int side = qRound(diameter * devicePixelRatio);
    const QImage cover = source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    p.setClipPath(circle);
    p.drawImage(QPoint((side - cover.width()) / 2, (side - cover.height()) / 2), cover);
    p.end();
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

QByteArray ChatRemotePictureWatch::bytes(const QString& url) {
    const QString key = url.trimmed();
    if (!chatRemotePictureAllowed(key)) return {};
    const auto member = chatRemotePictureProvider(key);
    if (!watched_.count(key)) {
        std::function<void()> changed = changed_;
        watched_.emplace(key, container_.listen<di::AsyncValue<QByteArray>, QString>(
                                  member, [changed](const di::AsyncValue<QByteArray>*, const di::AsyncValue<QByteArray>&) {
                                      if (changed) changed();
                                  }));
    }
    const di::AsyncValue<QByteArray>& v = container_.read(member);
    if (v.hasError() || v.isLoading() || !v.hasData()) return {};
    return *v.data();
}
