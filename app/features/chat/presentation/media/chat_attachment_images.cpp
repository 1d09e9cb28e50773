#include "app/features/chat/presentation/media/chat_attachment_images.h"

#include <algorithm>

#include "app/features/chat/data/chat_providers.h"

namespace {

// The address the server hands out may have expired by the time it is used: one fresh ask.
QCoro::Task<QByteArray> imagesDownload(std::shared_ptr<ChatRepository> repository, QString attachmentId, QString conversationId) {
    for (int attempt = 0;; ++attempt) {
        auto urlTask = repository->createDownloadUrl(conversationId, attachmentId);
        const ChatAttachmentDownloadUrl url = co_await std::move(urlTask);
        try {
            auto download = repository->downloadAttachmentBytes(url.url);
            QByteArray bytes = co_await std::move(download);
            co_return bytes;
        } catch (const AttachmentUrlExpired&) {
            if (attempt > 0) throw;
        }
    }
}

}  // namespace

const di::FutureProviderFamily<QByteArray, ChatAttachmentImageKey> chatAttachmentImageProvider{
    "chatAttachmentImageProvider",
    [](di::Ref& ref, const ChatAttachmentImageKey& key) {
        return imagesDownload(ref.watch(chatRepositoryProvider), key.first, key.second);
    },
    /*autoDispose=*/false};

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
    if (active && playback.duration) duration = playback.duration->count();
    else if (attachment.durationMs) duration = *attachment.durationMs;
    const qint64 position = active ? qint64(playback.position.count()) : 0;
    if (!active) look.progress = 0.0;
    else if (duration && *duration >= 1) look.progress = std::clamp(double(position) / double(*duration), 0.0, 1.0);
    else look.progress = std::nullopt;
    if (active && position > 0) look.timeLabel = chatVoiceClock(position);
    else look.timeLabel = duration ? chatVoiceClock(*duration) : QStringLiteral("--:--");
    return look;
}
