/*
 * Prepares a picked photo or video for upload: it cleans the file name, settles the MIME type and
 * spells the two enums as wire text. The functions keep no state. The media type passed in picks
 * both the fallback name and the list of accepted MIME types.
 */
#include "app/features/trades/domain/trade_inspection_media.h"

// Every kind but packageOpening falls to the second text, so a new enumerator would need its own
// branch.
QString mediaKindWire(TradeInspectionMediaKind kind) {
    return kind == TradeInspectionMediaKind::packageOpening ? QStringLiteral("PACKAGE_OPENING")
                                                            : QStringLiteral("PRODUCT_INSPECTION");
}

QString mediaTypeWire(TradeInspectionMediaType type) {
    return type == TradeInspectionMediaType::video ? QStringLiteral("VIDEO") : QStringLiteral("PHOTO");
}

namespace inspection_media {

QString safeFilename(const QString& name, TradeInspectionMediaType type) {
    QString n = name.trimmed();
    // Backslashes become slashes first, so one search cuts both path styles: "C:\pics\a.png" gives
    // "a.png".
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    const QString fallback = type == TradeInspectionMediaType::video ? QStringLiteral("inspection-video.mp4")
                                                                     : QStringLiteral("inspection-photo.jpg");
    if (n.isEmpty() || n.contains(QStringLiteral("..")) || !n.contains(QLatin1Char('.'))) return fallback;
    if (n.size() <= 120) return n;
    // The extension is put back after the cut: 200 characters ending in ".jpeg" become 80 + 1 + 4
    // = 85.
    return n.left(80) + QLatin1Char('.') + n.mid(n.lastIndexOf(QLatin1Char('.')) + 1);
}

bool isAllowedMime(TradeInspectionMediaType type, const QString& mime) {
    if (type == TradeInspectionMediaType::video)
        return mime == u"video/mp4" || mime == u"video/webm" || mime == u"video/quicktime";
    return mime == u"image/jpeg" || mime == u"image/png" || mime == u"image/webp";
}

std::optional<QString> mimeFor(TradeInspectionMediaType type, const QString& reported, const QString& filename) {
    const QString r = reported.trimmed().toLower();
    // The extension is consulted only when the reported type fails: a video "clip.MOV" with no
    // reported type gives "video/quicktime", while a photo of that name gives nothing.
    if (isAllowedMime(type, r)) return r;
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : filename.mid(dot + 1).toLower();
    if (type == TradeInspectionMediaType::video) {
        if (ext == u"mp4") return QStringLiteral("video/mp4");
        if (ext == u"webm") return QStringLiteral("video/webm");
        if (ext == u"mov") return QStringLiteral("video/quicktime");
        return std::nullopt;
    }
    if (ext == u"jpg" || ext == u"jpeg") return QStringLiteral("image/jpeg");
    if (ext == u"png") return QStringLiteral("image/png");
    if (ext == u"webp") return QStringLiteral("image/webp");
    return std::nullopt;
}

}  // namespace inspection_media
