/*
 * Turns downloaded attachment bytes into a load status and scaled pixmaps for painted lists, and
 * works out what a voice-note player shows. The bytes come from a provider keyed by attachment and
 * conversation, so status() and picture() share one download. Only status() subscribes to an
 * entry; picture() just reads it, so a caller that needs `changed` when the download ends must ask
 * for the status first.
 */
#include "app/features/chat/presentation/media/chat_attachment_images.h"

#include <QImage>
#include <QPointer>

#include <algorithm>

#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/thread/chat_attachment_fetch.h"

namespace {

QCoro::Task<QByteArray> imagesDownload(std::shared_ptr<ChatRepository> repository, QString attachmentId, QString conversationId) {
    // The key carries just the two ids, so the fetch gets an attachment with only its id filled
    // in.
    ChatAttachment attachment;
    attachment.id = std::move(attachmentId);
    auto t = chatFetchAttachmentBytes(std::move(repository), std::move(conversationId), std::move(attachment));
    co_return co_await std::move(t);
}

QString imagesKeyText(const QString& attachmentId, const QString& conversationId) {
    return attachmentId + QLatin1Char('@') + conversationId;
}

}  // namespace

const di::FutureProviderFamily<QByteArray, ChatAttachmentImageKey> chatAttachmentImageProvider{
    "chatAttachmentImageProvider",
    [](di::Ref& ref, const ChatAttachmentImageKey& key) {
        return imagesDownload(ref.watch(chatRepositoryProvider), key.first, key.second);
    },
    /*autoDispose=*/false};

ChatAttachmentImages::Status ChatAttachmentImages::status(const ChatAttachment& attachment, const QString& conversationId) {
    if (attachment.id.isEmpty()) return Status::failed;
    const ChatAttachmentImageKey key{attachment.id, conversationId};
    const auto member = chatAttachmentImageProvider(key);
    // One subscription per key, so repeated paints do not pile up listeners. The QPointer turns a
    // late callback into a no-op once this object is gone.
    if (!watched_.count(key)) {
        QPointer<ChatAttachmentImages> self(this);
        watched_.emplace(key, container_.listen<di::AsyncValue<QByteArray>, ChatAttachmentImageKey>(
                                  member, [self](const di::AsyncValue<QByteArray>*, const di::AsyncValue<QByteArray>&) {
                                      if (self) Q_EMIT self->changed();
                                  }));
    }
    const di::AsyncValue<QByteArray>& v = container_.read(member);
    if (v.hasError()) return Status::failed;
    if (v.isLoading() || !v.hasData()) return Status::loading;
    const QString text = imagesKeyText(attachment.id, conversationId);
    // Testing the bytes takes a full decode, so the verdict is kept per pair.
    auto known = decodes_.constFind(text);
    if (known == decodes_.cend()) known = decodes_.insert(text, !QImage::fromData(*v.data()).isNull());
    return *known ? Status::ready : Status::failed;
}

QPixmap ChatAttachmentImages::picture(const QString& attachmentId, const QString& conversationId, const QSize& box) const {
    if (attachmentId.isEmpty()) return {};
    // The box is part of the key, as in "a1@c7|320x240", so each size asked for has its own
    // pixmap.
    const QString sizeKey = imagesKeyText(attachmentId, conversationId) + QLatin1Char('|') + QString::number(box.width()) +
                            QLatin1Char('x') + QString::number(box.height());
    auto s = scaled_.constFind(sizeKey);
    if (s != scaled_.cend()) return *s;
    const di::AsyncValue<QByteArray>& v = container_.read(chatAttachmentImageProvider(ChatAttachmentImageKey{attachmentId, conversationId}));
    // Nothing is cached here, so a later call can still succeed. Bytes that do not decode are
    // cached below as a null pixmap.
    if (v.hasError() || v.isLoading() || !v.hasData()) return {};
    const QImage img = QImage::fromData(*v.data());
    const QPixmap px = img.isNull() ? QPixmap() : QPixmap::fromImage(img.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    scaled_.insert(sizeKey, px);
    return px;
}

// Negative input counts as zero and part seconds are dropped: 65999 ms is 65 s, "01:05".
QString chatVoiceClock(qint64 ms) {
    const qint64 secs = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(secs / 60, 2, 10, QLatin1Char('0')).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

ChatVoicePlayerLook chatVoicePlayerLook(const ChatAudioPlayback& playback, const ChatAttachment& attachment, bool enabled) {
    ChatVoicePlayerLook look;
    const bool active = !attachment.id.isEmpty() && playback.isActive(attachment.id);
    look.enabled = enabled && !attachment.id.isEmpty();
    look.playing = active && playback.playing;
    look.loading = active && playback.loading;
    std::optional<qint64> duration;
    // For the active note the player's own duration wins over the stored one.
    if (active && playback.duration) duration = playback.duration->count();
    else if (attachment.durationMs) duration = *attachment.durationMs;
    const qint64 position = active ? qint64(playback.position.count()) : 0;
    // Below 1 ms there is no usable ratio, so an active note gets no progress value; 15000 of
    // 60000 ms gives 0.25.
    if (!active) look.progress = 0.0;
    else if (duration && *duration >= 1) look.progress = std::clamp(double(position) / double(*duration), 0.0, 1.0);
    else look.progress = std::nullopt;
    if (active && position > 0) look.timeLabel = chatVoiceClock(position);
    else look.timeLabel = duration ? chatVoiceClock(*duration) : QStringLiteral("--:--");
    return look;
}
