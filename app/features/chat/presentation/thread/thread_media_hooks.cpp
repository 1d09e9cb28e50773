/*
 * Turns a shared file's bytes, name and type into an attachment or refuses it, and provides the
 * default media hooks.
 */
#include "app/features/chat/presentation/thread/thread_media_hooks.h"

#include <QFileInfo>

#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/platform/system_opener.h"

QCoro::Task<PickedAttachment> ChatThreadMediaHooks::prepareSharedFile(QByteArray bytes, QString name, QString mime) {
    const QString safe = ChatAttachmentPolicy::safeFileName(name);
    const QString extension = QFileInfo(safe).suffix();
    // Checked before the type is looked at, so a harmless reported type cannot get a denied
    // extension through; the launcher check reads at most the first 512 bytes.
    if (ChatAttachmentPolicy::isDeniedExtension(extension) || platform::open_rules::isLauncher(safe, mime, bytes.left(512)))
        throw ChatAttachmentException(QStringLiteral("attachment_executable_refused"));
    QString type = mime.trimmed().toLower();
    // An empty or generic type says nothing, so the extension decides; if it is unknown too, the
    // reported type stays.
    if (type.isEmpty() || type == QLatin1String("application/octet-stream"))
        type = ChatAttachmentPolicy::mimeForExtension(extension).value_or(type);
    const std::optional<ChatMessageType> kind = ChatAttachmentPolicy::kindForMime(type);
    if (!kind) throw ChatAttachmentException(QStringLiteral("attachment_unsupported"));
    PickedAttachment picked;
    picked.kind = *kind;
    picked.mime = type;
    picked.byteSize = bytes.size();
    picked.filename = safe;
    // Moved last, because the size above is read from the same array.
    picked.bytes = std::move(bytes);
    co_return picked;
}

const di::Provider<std::shared_ptr<ChatThreadMediaHooks>> chatThreadMediaHooksProvider{
    "chatThreadMediaHooksProvider",
    [](di::Ref&) -> std::shared_ptr<ChatThreadMediaHooks> { return std::make_shared<ChatThreadMediaHooks>(); }};
