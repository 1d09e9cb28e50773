#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

enum class TradeInspectionMediaKind { packageOpening, productInspection };
enum class TradeInspectionMediaType { photo, video };

QString mediaKindWire(TradeInspectionMediaKind kind);  // "PACKAGE_OPENING", "PRODUCT_INSPECTION"
QString mediaTypeWire(TradeInspectionMediaType type);  // "PHOTO", "VIDEO"

struct TradeInspectionUploadIntent {
    QString uploadUrl;
    QString objectKey;
};

struct PickedTradeInspectionMedia {
    QString filename;
    QString contentType;
    qint64 sizeBytes = 0;
    QByteArray bytes;
};

namespace inspection_media {

// The base name after the last "/" or "\", or a fallback when it is empty, climbs with
// "..", or has no extension; names over 120 characters keep 80 and their extension.
QString safeFilename(const QString& name, TradeInspectionMediaType type);
// The reported type when it is allowed for the media type, else one from the name's
// extension; nothing when neither gives an allowed type.
std::optional<QString> mimeFor(TradeInspectionMediaType type, const QString& reported, const QString& filename);
bool isAllowedMime(TradeInspectionMediaType type, const QString& mime);

}  // namespace inspection_media
