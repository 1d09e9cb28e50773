#pragma once

// The shared cache of downloaded attachment pictures (bubbles and the full-screen viewer
// read the same entry) and the voice-note player's look.

#include <QByteArray>
#include <QString>

#include <utility>

#include "app/core/di/provider.h"
#include "app/features/chat/presentation/media/chat_audio_player.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"

// (attachmentId, conversationId).
using ChatAttachmentImageKey = std::pair<QString, QString>;

// One download per pair for the whole run; a failed entry stays failed.
extern const di::FutureProviderFamily<QByteArray, ChatAttachmentImageKey> chatAttachmentImageProvider;

// "01:05"; "75:00" for 75 minutes.
QString chatVoiceClock(qint64 ms);

ChatVoicePlayerLook chatVoicePlayerLook(const ChatAudioPlayback& playback, const ChatAttachment& attachment, bool enabled);
