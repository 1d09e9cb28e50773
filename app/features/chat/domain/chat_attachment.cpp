#include "app/features/chat/domain/chat_attachment.h"

#include <cmath>

#include "app/features/chat/domain/chat_key_readers.h"

using namespace chatread;

namespace {

const std::pair<const char*, ChatMessageType> kWire[] = {
    {"TEXT", ChatMessageType::text},
    {"IMAGE", ChatMessageType::image},
    {"FILE", ChatMessageType::file},
    {"AUDIO", ChatMessageType::audio},
    {"VIDEO", ChatMessageType::video},
    {"LOCATION", ChatMessageType::location},
    {"PHONE_NUMBER", ChatMessageType::phoneNumber},
    {"CONTACT", ChatMessageType::contact},
    {"EXCERPT", ChatMessageType::excerpt},
};

std::optional<QString> filenameFromMeta(const json::Value& o) {
    const json::Value& meta = o["meta"];
    if (meta.isObject()) {
        // Only the meta is consulted when present; its blank names fall back below.
        if (auto n = stringOrNull(meta, {"filename", "name", "file_name", "fileName"})) return n;
    }
    return stringOrNull(o, {"filename", "name", "file_name"});
}

std::optional<qint64> durationFromMeta(const json::Value& o) {
    const json::Value& meta = o["meta"];
    if (meta.isObject()) {
        const auto d = intOrNull(meta, {"duration_ms", "durationMs", "duration"});
        if (d && *d > 0) return d;
    }
    const auto own = intOrNull(o, {"duration_ms", "durationMs"});
    if (own && *own >= 1) return own;
    return std::nullopt;
}

}  // namespace

ChatMessageType chatMessageTypeFromWire(const json::Value& v) {
    if (!v.isString()) return ChatMessageType::unknown;
    const QString w = v.toString().trimmed().toUpper();
    for (const auto& [wire, t] : kWire)
        if (w == QLatin1String(wire)) return t;
    return ChatMessageType::unknown;
}

QString chatMessageTypeWire(ChatMessageType t) {
    for (const auto& [wire, k] : kWire)
        if (k == t) return QString::fromLatin1(wire);
    return QStringLiteral("UNKNOWN");
}

ChatAttachment ChatAttachment::fromJson(const json::Value& o) {
    ChatAttachment a;
    a.id = string(o, {"id", "attachmentId", "attachment_id"});
    if (a.id.isEmpty()) throw ChatFormatError(QStringLiteral("ChatAttachment.id must be a non-empty string"));
    a.kind = chatMessageTypeFromWire(raw(o, {"kind", "type", "messageType", "message_type"}));
    a.mime = stringOrNull(o, {"mime", "content_type", "contentType"});
    a.byteSize = intOrNull(o, {"byte_size", "byteSize", "size"});
    a.contentHash = stringOrNull(o, {"content_hash", "contentHash"});
    a.filename = filenameFromMeta(o);
    a.durationMs = durationFromMeta(o);
    a.createdAt = dateTime(o, {"created_at", "createdAt"});
    return a;
}

std::vector<ChatAttachment> ChatAttachment::listFromJson(const json::Value& value) {
    std::vector<ChatAttachment> out;
    if (!value.isArray()) return out;
    for (const json::Value& e : value.toArray()) {
        if (!e.isObject()) continue;
        try {
            out.push_back(fromJson(e));
        } catch (const std::exception&) {
        }
    }
    return out;
}

json::Object ChatAttachment::toJson() const {
    json::Object meta;
    if (filename) meta.insert(QStringLiteral("filename"), *filename);
    if (durationMs) meta.insert(QStringLiteral("duration_ms"), *durationMs);
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("kind"), chatMessageTypeWire(kind)},
                        {QStringLiteral("mime"), textOrNull(mime)},
                        {QStringLiteral("byte_size"), byteSize ? json::Value(*byteSize) : json::Value()},
                        {QStringLiteral("content_hash"), textOrNull(contentHash)},
                        {QStringLiteral("meta"), meta},
                        {QStringLiteral("created_at"), isoOrNull(createdAt)}};
}

ChatAttachmentUploadIntent ChatAttachmentUploadIntent::fromEnvelope(const json::Value& envelope) {
    const json::Value& body = objectBodyOf(envelope);
    ChatAttachmentUploadIntent i{string(body, {"objectKey", "object_key", "s3_key"}),
                                 string(body, {"uploadUrl", "upload_url", "url"})};
    if (i.objectKey.isEmpty() || i.uploadUrl.isEmpty())
        throw ChatFormatError(QStringLiteral("upload intent requires objectKey + uploadUrl"));
    return i;
}

ChatAttachmentDownloadUrl ChatAttachmentDownloadUrl::fromEnvelope(const json::Value& envelope) {
    ChatAttachmentDownloadUrl d{string(objectBodyOf(envelope), {"url", "downloadUrl", "download_url"})};
    if (d.url.isEmpty()) throw ChatFormatError(QStringLiteral("download url required"));
    return d;
}

std::optional<QString> formatAttachmentSize(std::optional<qint64> bytes) {
    if (!bytes || *bytes < 1) return std::nullopt;
    static const char* units[] = {"B", "KB", "MB", "GB"};
    double value = double(*bytes);
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    QString number;
    if (unit == 0 || value >= 100) number = QString::number(qint64(std::round(value)));  // halves away from zero
    else number = QString::number(value, 'f', 1);
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}
