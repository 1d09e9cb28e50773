/*
 * Decides whether an attachment may be sent as a given kind, and maps between MIME types,
 * extensions and kinds. Images, video and audio are matched against fixed lists, while a plain
 * file may have any well-formed type that is not on the denied list. The MIME and size checks meet
 * in isAllowed, which knows nothing of the file name; the extension check is separate and must be
 * called on its own. The tables are function-local statics, built on first use and not changed
 * afterwards.
 */
#include "app/features/chat/domain/chat_attachment_policy.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace ChatAttachmentPolicy {

namespace {

// Entries are lower case and the lookup is case-sensitive, here and in the video and audio lists,
// so a type has to arrive in lower case to be recognised as media.
const QSet<QString>& imageMimes() {
    static const QSet<QString> s{"image/jpeg", "image/png", "image/webp", "image/gif", "image/heic", "image/heif"};
    return s;
}
const QSet<QString>& videoMimes() {
    static const QSet<QString> s{"video/mp4", "video/webm", "video/quicktime", "video/3gpp", "video/x-matroska"};
    return s;
}
const QSet<QString>& audioMimes() {
    static const QSet<QString> s{"audio/mpeg", "audio/mp4", "audio/aac", "audio/ogg", "audio/webm",
                                 "audio/amr",  "audio/wav", "audio/x-wav", "audio/opus"};
    return s;
}
const QSet<QString>& deniedMimes() {
    static const QSet<QString> s{"application/vnd.android.package-archive",
                                 "application/x-msdownload",
                                 "application/x-msdos-program",
                                 "application/x-ms-installer",
                                 "application/x-msi",
                                 "application/x-executable",
                                 "application/x-elf",
                                 "application/x-mach-binary",
                                 "application/x-sh",
                                 "application/x-bat",
                                 "application/x-csh",
                                 "application/javascript",
                                 "text/javascript",
                                 "application/java-archive",
                                 "text/html",
                                 "application/xhtml+xml",
                                 "application/hta"};
    return s;
}
// Written without a dot and in lower case, the form normalizedExtension produces; an entry in
// another form would never match.
const QSet<QString>& deniedExtensions() {
    static const QSet<QString> s{"apk", "aab", "exe", "msi", "msix", "bat", "cmd", "sh", "ps1", "js", "mjs",
                                 "jar", "com", "scr", "vbs", "vbe", "wsf", "hta", "html", "htm", "dll", "so"};
    return s;
}
// Each extension has one type, so "webm" stands for video/webm and audio/webm has no extension
// here. "svg" maps to a type outside imageMimes, which makes it a file and not an image.
const QHash<QString, QString>& extensionMimes() {
    static const QHash<QString, QString> m{
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"webp", "image/webp"},
        {"gif", "image/gif"},
        {"heic", "image/heic"},
        {"heif", "image/heif"},
        {"mp4", "video/mp4"},
        {"mov", "video/quicktime"},
        {"3gp", "video/3gpp"},
        {"mkv", "video/x-matroska"},
        {"webm", "video/webm"},
        {"m4a", "audio/mp4"},
        {"mp3", "audio/mpeg"},
        {"aac", "audio/aac"},
        {"ogg", "audio/ogg"},
        {"amr", "audio/amr"},
        {"wav", "audio/wav"},
        {"opus", "audio/opus"},
        {"pdf", "application/pdf"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"rtf", "application/rtf"},
        {"json", "application/json"},
        {"zip", "application/zip"},
        {"rar", "application/vnd.rar"},
        {"7z", "application/x-7z-compressed"},
        {"svg", "image/svg+xml"},
    };
    return m;
}

}  // namespace

// Limits are inclusive: an image of exactly 10485760 bytes passes and one byte more does not.
// Empty files are refused for each kind. Kinds without a limit of their own get the image limit,
// though isMimeAllowed refuses them anyway.
bool isSizeAllowed(ChatMessageType kind, qint64 bytes) {
    if (bytes <= 0) return false;
    switch (kind) {
    case ChatMessageType::image: return bytes <= kMaxImageBytes;
    case ChatMessageType::video: return bytes <= kMaxVideoBytes;
    case ChatMessageType::audio: return bytes <= kMaxAudioBytes;
    case ChatMessageType::file: return bytes <= kMaxFileBytes;
    default: return bytes <= kMaxImageBytes;
    }
}

// The pattern admits a bare type/subtype only. "text/plain; charset=utf-8" fails because neither
// the semicolon nor the space is in the character set, so parameters must be stripped beforehand.
// Case is ignored both in the pattern and, through toLower, in the denied lookup.
bool isAllowedFileMime(const QString& mime) {
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9][a-z0-9!#$&^_.+-]{0,80}/[a-z0-9][a-z0-9!#$&^_.+*-]{0,120}$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return shape.match(mime).hasMatch() && !deniedMimes().contains(mime.toLower());
}

bool isMimeAllowed(ChatMessageType kind, const QString& mime) {
    switch (kind) {
    case ChatMessageType::image: return imageMimes().contains(mime);
    case ChatMessageType::video: return videoMimes().contains(mime);
    case ChatMessageType::audio: return audioMimes().contains(mime);
    // Media types pass as files too, and then the file limit applies: a 30 MiB image/png is
    // refused as an image but allowed as a file.
    case ChatMessageType::file: return isAllowedFileMime(mime);
    default: return false;
    }
}

bool isAllowed(ChatMessageType kind, const QString& mime, qint64 bytes) {
    return isMimeAllowed(kind, mime) && isSizeAllowed(kind, bytes);
}

// The file test must stay last. It also accepts image/png or video/mp4, so running it earlier
// would turn media into plain files.
std::optional<ChatMessageType> kindForMime(const QString& mime) {
    if (imageMimes().contains(mime)) return ChatMessageType::image;
    if (videoMimes().contains(mime)) return ChatMessageType::video;
    if (audioMimes().contains(mime)) return ChatMessageType::audio;
    if (isAllowedFileMime(mime)) return ChatMessageType::file;
    return std::nullopt;
}

// Expects an extension, not a whole name, since it removes just the first dot: ".JPG" gives "jpg",
// but "photo.exe" gives "photoexe", which matches no table. Trimming comes last, so " .pdf" gives
// "pdf". None gives an empty string.
QString normalizedExtension(const std::optional<QString>& extension) {
    QString e = extension.value_or(QString()).toLower();
    const qsizetype dot = e.indexOf(QLatin1Char('.'));
    if (dot >= 0) e.remove(dot, 1);
    return e.trimmed();
}

std::optional<QString> mimeForExtension(const std::optional<QString>& extension) {
    auto it = extensionMimes().constFind(normalizedExtension(extension));
    if (it == extensionMimes().cend()) return std::nullopt;
    return *it;
}

// QHash has no dependable iteration order, so this list fixes which extension wins. "jpeg" is left
// out because "jpg" answers for image/jpeg. An extension added to the table must be added here as
// well, or its type may find no extension.
std::optional<QString> extensionForMime(const QString& mime) {
    static const char* order[] = {"jpg", "png", "webp", "gif", "heic", "heif", "mp4", "mov", "3gp", "mkv", "webm", "m4a",
                                  "mp3", "aac", "ogg", "amr", "wav", "opus", "pdf", "doc", "docx", "xls", "xlsx", "ppt",
                                  "pptx", "txt", "csv", "rtf", "json", "zip", "rar", "7z", "svg"};
    for (const char* e : order)
        if (extensionMimes().value(QString::fromLatin1(e)) == mime) return QString::fromLatin1(e);
    return std::nullopt;
}

bool isDeniedExtension(const std::optional<QString>& extension) {
    return deniedExtensions().contains(normalizedExtension(extension));
}

QString safeFileName(const QString& name) {
    QString out;
    const QString trimmed = name.trimmed();
    out.reserve(trimmed.size());
    for (QChar c : trimmed) {
        // Each unwanted character is replaced by one underscore, so the length stays the same and
        // "a/b:c.pdf" becomes "a_b_c.pdf". Dots are kept.
        const bool bad = c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c);
        out.append(bad ? QLatin1Char('_') : c);
    }
    // Trimming has already happened, so a name of blanks ends up here, while "/" has become "_"
    // and is kept.
    if (out.isEmpty()) return QStringLiteral("attachment");
    // The end survives, so the extension does.
    if (out.size() > 120) out = out.right(120);
    return out;
}

}  // namespace ChatAttachmentPolicy
