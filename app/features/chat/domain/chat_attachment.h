#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

// The kind of a message and of an attachment.
enum class ChatMessageType { text, image, file, audio, video, location, phoneNumber, contact, excerpt, unknown };

ChatMessageType chatMessageTypeFromWire(const json::Value& v);
// "TEXT", "IMAGE", ..., "UNKNOWN".
QString chatMessageTypeWire(ChatMessageType t);

// One file of a message. `localImageBytes` exists only on the sender's device.
struct ChatAttachment {
    QString id;  // empty only on the optimistic copy before the upload finished
    ChatMessageType kind = ChatMessageType::unknown;
    std::optional<QString> mime;
    std::optional<qint64> byteSize;
    std::optional<QString> contentHash;
    std::optional<QString> filename;
    std::optional<qint64> durationMs;
    std::optional<QDateTime> createdAt;
    std::optional<QByteArray> localImageBytes;

    bool isReady() const { return !id.isEmpty(); }
    bool hasLocalImagePreview() const {
        return kind == ChatMessageType::image && localImageBytes && !localImageBytes->isEmpty();
    }

    // Throws ChatFormatError "ChatAttachment.id must be a non-empty string".
    static ChatAttachment fromJson(const json::Value& object);
    static std::vector<ChatAttachment> listFromJson(const json::Value& value);
    json::Object toJson() const;
};

struct ChatAttachmentUploadIntent {
    QString objectKey;
    QString uploadUrl;
    // Throws ChatFormatError "upload intent requires objectKey + uploadUrl".
    static ChatAttachmentUploadIntent fromEnvelope(const json::Value& envelope);
};

struct ChatAttachmentDownloadUrl {
    QString url;
    // Throws ChatFormatError "download url required".
    static ChatAttachmentDownloadUrl fromEnvelope(const json::Value& envelope);
};

class ChatAttachmentException : public std::runtime_error, public CodedError {
public:
    explicit ChatAttachmentException(QString code)
        : std::runtime_error(("ChatAttachmentException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

// The presigned download address was refused: ask for a fresh one.
class AttachmentUrlExpired : public std::runtime_error {
public:
    AttachmentUrlExpired() : std::runtime_error("AttachmentUrlExpired()") {}
};

enum class ChatAttachmentSource { image, camera, videoCamera, document };

// "512 B", "1.5 KB", "150 KB"; none below 1 byte.
std::optional<QString> formatAttachmentSize(std::optional<qint64> bytes);
