#pragma once

#include <QString>

#include <optional>

#include "app/features/chat/domain/chat_attachment.h"

// Which MIME types and extensions may be sent as which kind, and how large each may be.
namespace ChatAttachmentPolicy {

constexpr qint64 kMaxImageBytes = 10LL * 1024 * 1024;
constexpr qint64 kMaxAudioBytes = 20LL * 1024 * 1024;
constexpr qint64 kMaxVideoBytes = 64LL * 1024 * 1024;
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

bool isSizeAllowed(ChatMessageType kind, qint64 bytes);
bool isMimeAllowed(ChatMessageType kind, const QString& mime);
bool isAllowedFileMime(const QString& mime);
bool isAllowed(ChatMessageType kind, const QString& mime, qint64 bytes);
std::optional<ChatMessageType> kindForMime(const QString& mime);
QString normalizedExtension(const std::optional<QString>& extension);
std::optional<QString> mimeForExtension(const std::optional<QString>& extension);
// The first extension of the table that maps to this MIME type.
std::optional<QString> extensionForMime(const QString& mime);
bool isDeniedExtension(const std::optional<QString>& extension);

// A name safe to send and to write: trimmed; separators, ":*?"<>|" and control characters
// replaced by "_"; "attachment" when empty; the last 120 characters of a longer one.
QString safeFileName(const QString& name);

}  // namespace ChatAttachmentPolicy
