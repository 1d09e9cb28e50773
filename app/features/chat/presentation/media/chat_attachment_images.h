#pragma once

// The shared cache of downloaded attachment pictures (bubbles and the full-screen viewer
// read the same entry) and the voice-note player's look.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <utility>

#include "app/core/di/provider.h"
#include "app/core/di/provider_container.h"
#include "app/features/chat/presentation/media/chat_audio_player.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"

// (attachmentId, conversationId).
using ChatAttachmentImageKey = std::pair<QString, QString>;

// One download per pair for the whole run; a failed entry stays failed.
extern const di::FutureProviderFamily<QByteArray, ChatAttachmentImageKey> chatAttachmentImageProvider;

// The same entries as a painted list outside the thread reads them (the notebook's lines):
// the first ask starts the download, `changed` follows when it ends, and scaled pictures
// are kept per size. Bytes that do not decode count as failed.
class ChatAttachmentImages : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, failed, ready };
    explicit ChatAttachmentImages(di::ProviderContainer& container) : container_(container) {}

    Status status(const ChatAttachment& attachment, const QString& conversationId);
    // The picture within `box` (null unless ready).
    QPixmap picture(const QString& attachmentId, const QString& conversationId, const QSize& box) const;

Q_SIGNALS:
    void changed();

private:
    di::ProviderContainer& container_;
    std::map<ChatAttachmentImageKey, di::Subscription> watched_;
    mutable QHash<QString, QPixmap> scaled_;
    mutable QHash<QString, bool> decodes_;
};

// "01:05"; "75:00" for 75 minutes.
QString chatVoiceClock(qint64 ms);

ChatVoicePlayerLook chatVoicePlayerLook(const ChatAudioPlayback& playback, const ChatAttachment& attachment, bool enabled);
