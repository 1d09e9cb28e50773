/*
 * Reads attachment JSON into typed values, writes it back, and turns a byte count into display
 * text. Parsing accepts several spellings per field and tolerates missing optional ones, but an
 * absent identifier, object key or address raises ChatFormatError. The list reader relies on that
 * exception to drop a bad entry and keep its neighbours. Name and duration come from the nested
 * meta object first, which is also where the writer puts them, so a round trip finds them again.
 */
#include "app/features/chat/domain/chat_attachment.h"

#include <cmath>

#include "app/features/chat/domain/chat_key_readers.h"


namespace {

// Both directions of the type conversion scan this table. `unknown` has no row on purpose: it is
// the result when nothing matches, so a new enum value without a row here is written as "UNKNOWN"
// and its wire name is read as `unknown`.
const std::pair<const char*, ChatMessageType> kMessageTypeWire[] = {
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

std::optional<QString> attachmentFilenameFromMeta(const json::Value& o) {
    const json::Value& meta = o["meta"];
    if (meta.isObject()) {
        // Only the meta is consulted when present; its blank names fall back below.
        if (auto n = ChatRead::textOrNull(meta, {"filename", "name", "file_name", "fileName"})) return n;
    }
    return ChatRead::textOrNull(o, {"filename", "name", "file_name"});
}

// A duration counts only when it is positive. With 0 in the meta and 1500 in the object's own
// duration_ms, the zero is passed over and the result is 1500; with no positive value in either
// place it is none.
std::optional<qint64> attachmentDurationFromMeta(const json::Value& o) {
    const json::Value& meta = o["meta"];
    if (meta.isObject()) {
        const auto d = ChatRead::wholeOrNull(meta, {"duration_ms", "durationMs", "duration"});
        if (d && *d > 0) return d;
    }
    const auto own = ChatRead::wholeOrNull(o, {"duration_ms", "durationMs"});
    if (own && *own >= 1) return own;
    return std::nullopt;
}

}  // namespace

// Trimming and upper-casing come before the lookup, so " image " is read as IMAGE. A value that is
// not a string gives `unknown` instead of an error, which keeps an attachment of a newer type
// readable.
ChatMessageType chatMessageTypeFromWire(const json::Value& v) {
    if (!v.isString()) return ChatMessageType::unknown;
    const QString w = v.toString().trimmed().toUpper();
    for (const auto& [wire, t] : kMessageTypeWire)
        if (w == QLatin1String(wire)) return t;
    return ChatMessageType::unknown;
}

QString chatMessageTypeWire(ChatMessageType t) {
    for (const auto& [wire, k] : kMessageTypeWire)
        if (k == t) return QString::fromLatin1(wire);
    return QStringLiteral("UNKNOWN");
}

ChatAttachment ChatAttachment::fromJson(const json::Value& o) {
    ChatAttachment a;
    a.id = ChatRead::text(o, {"id", "attachmentId", "attachment_id"});
    // The id is the one field checked here: an unrecognised kind becomes `unknown`, while an
    // attachment without an id cannot be referred to and is rejected.
    if (a.id.isEmpty()) throw ChatFormatError(QStringLiteral("ChatAttachment.id must be a non-empty string"));
    a.kind = chatMessageTypeFromWire(ContractRead::firstOf(o, {"kind", "type", "messageType", "message_type"}));
    a.mime = ChatRead::textOrNull(o, {"mime", "content_type", "contentType"});
    a.byteSize = ChatRead::wholeOrNull(o, {"byte_size", "byteSize", "size"});
    a.contentHash = ChatRead::textOrNull(o, {"content_hash", "contentHash"});
    a.filename = attachmentFilenameFromMeta(o);
    a.durationMs = attachmentDurationFromMeta(o);
    a.createdAt = ChatRead::instant(o, {"created_at", "createdAt"});
    return a;
}

std::vector<ChatAttachment> ChatAttachment::listFromJson(const json::Value& value) {
    std::vector<ChatAttachment> out;
    if (!value.isArray()) return out;
    for (const json::Value& e : value.toArray()) {
        // Entries that are not objects, or that fromJson rejects, are left out and the rest keep
        // their order. The result can therefore be shorter than the array, and its indexes need
        // not match.
        if (!e.isObject()) continue;
        try {
            out.push_back(fromJson(e));
        } catch (const std::exception&) {
        }
    }
    return out;
}

// An absent filename or duration leaves its key out of the meta, whereas an absent byte size is
// written as null. `localImageBytes` is not written, so a preview does not survive a round trip. A
// copy whose id is still empty can be written, but fromJson refuses to read it back.
json::Object ChatAttachment::toJson() const {
    json::Object meta;
    if (filename) meta.insert(QStringLiteral("filename"), *filename);
    if (durationMs) meta.insert(QStringLiteral("duration_ms"), *durationMs);
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("kind"), chatMessageTypeWire(kind)},
                        {QStringLiteral("mime"), chatWireText(mime)},
                        {QStringLiteral("byte_size"), byteSize ? json::Value(*byteSize) : json::Value()},
                        {QStringLiteral("content_hash"), chatWireText(contentHash)},
                        {QStringLiteral("meta"), meta},
                        {QStringLiteral("created_at"), chatWireInstant(createdAt)}};
}

ChatAttachmentUploadIntent ChatAttachmentUploadIntent::fromEnvelope(const json::Value& envelope) {
    const json::Value& body = ContractRead::objectDataOf(envelope);
    ChatAttachmentUploadIntent i{ChatRead::text(body, {"objectKey", "object_key", "s3_key"}),
                                 ChatRead::text(body, {"uploadUrl", "upload_url", "url"})};
    // Both values are needed to go on: one tells where to send the bytes, the other names the
    // stored object.
    if (i.objectKey.isEmpty() || i.uploadUrl.isEmpty())
        throw ChatFormatError(QStringLiteral("upload intent requires objectKey + uploadUrl"));
    return i;
}

ChatAttachmentDownloadUrl ChatAttachmentDownloadUrl::fromEnvelope(const json::Value& envelope) {
    ChatAttachmentDownloadUrl d{ChatRead::text(ContractRead::objectDataOf(envelope), {"url", "downloadUrl", "download_url"})};
    if (d.url.isEmpty()) throw ChatFormatError(QStringLiteral("download url required"));
    return d;
}

std::optional<QString> formatAttachmentSize(std::optional<qint64> bytes) {
    if (!bytes || *bytes < 1) return std::nullopt;
    static const char* units[] = {"B", "KB", "MB", "GB"};
    double value = double(*bytes);
    int unit = 0;
    // Stops at GB, the last entry of `units`, so larger sizes keep growing in that unit: 5 TB is
    // shown as "5120 GB".
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    QString number;
    // Whole bytes and values from 100 up get no decimal; the rest get one. 1536 bytes become 1.5
    // and give "1.5 KB", while 153600 become 150 and give "150 KB".
    if (unit == 0 || value >= 100) number = QString::number(qint64(std::round(value)));  // halves away from zero
    else number = QString::number(value, 'f', 1);
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}
