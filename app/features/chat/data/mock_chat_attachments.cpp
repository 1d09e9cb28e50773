/*
 * Plays the server's part for file transfer without a network. An upload intent hands out an
 * object key and a mock address, the upload parks the bytes in uploads_ under that key, and
 * sending the message moves them to attachmentBytes_ under a new attachment id. Download addresses
 * carry that id, which leads back to the bytes. The profile picture shares the upload step, but
 * its state lives in avatar_.
 */
#include "app/features/chat/data/mock_chat_repository.h"

#include <QDateTime>

#include "app/features/chat/domain/chat_attachment_policy.h"

// The sample chat's attachments and profile picture: bytes kept in memory for the run.

namespace {

// A type the attachment policy does not know gets the suffix "bin", so the key always has one.
QString mockSuffixForMime(const QString& mime) {
    return ChatAttachmentPolicy::extensionForMime(mime).value_or(QStringLiteral("bin"));
}

}  // namespace

QCoro::Task<ChatAttachmentUploadIntent> MockChatRepository::createUploadIntent(QString conversationId, qint64, QString,
                                                                               ChatMessageType, QString mime) {
    // nextId makes the key differ between two uploads to the same conversation. The upload address
    // is the key behind a fixed prefix, which lets the upload step recover the key from it.
    const QString key = QStringLiteral("chat/") + conversationId + QLatin1Char('/') + QString::fromLatin1(kMyUserId) +
                        QLatin1Char('/') + nextId("obj") + QLatin1Char('.') + mockSuffixForMime(mime);
    co_return ChatAttachmentUploadIntent{key, QStringLiteral("mock://upload/") + key};
}

QCoro::Task<> MockChatRepository::uploadAttachmentBytes(QString uploadUrl, QByteArray bytes, QString, TransferProgress progress) {
    const QString prefix = QStringLiteral("mock://upload/");
    QString key = uploadUrl;
    if (const qsizetype at = key.indexOf(prefix); at >= 0) key.remove(at, prefix.size());
    uploads_[key] = bytes;
    // The copy is immediate, so progress is reported once, as complete. The callback may be empty,
    // as it is for profile pictures.
    if (progress) progress(bytes.size(), bytes.size());
    co_return;
}

QCoro::Task<ChatMessage> MockChatRepository::sendAttachmentMessage(QString conversationId, qint64 byteSize,
                                                                   std::optional<qint64> durationMs, QString filename,
                                                                   ChatMessageType kind, QString mime, QString objectKey,
                                                                   std::optional<QString> replyToMessageId) {
    // kept ids first, so the new ones never meet them
    auto restore = restoreKept();
    // This must finish before the first nextId call below.
    co_await std::move(restore);
    ChatAttachment a;
    a.id = nextId("att");
    a.kind = kind;
    a.mime = mime;
    a.byteSize = byteSize;
    a.filename = filename;
    a.durationMs = durationMs;
    a.createdAt = QDateTime::currentDateTime();
    // take() removes the parked bytes, so an object key serves one message. A key that was never
    // uploaded yields an empty array, while byteSize above stays as the caller gave it.
    attachmentBytes_[a.id] = uploads_.take(objectKey);
    ChatMessage m;
    m.type = kind;
    m.attachments = {a};
    // The kept copy below is the message append returns, not the bare one built here.
    ChatMessage sent = append(conversationId, std::move(m), replyToMessageId);
    // Kept with the texts, in its place; its bytes too while they stay small (the store is one file).
    constexpr qint64 kKeptBytesCap = 4 * 1024 * 1024;
    // Exactly 4194304 bytes is still kept. For a larger file the message is kept, but its bytes
    // stay in attachmentBytes_ alone.
    if (attachmentBytes_.value(a.id).size() <= kKeptBytesCap) keptBytes_.insert(a.id, attachmentBytes_.value(a.id));
    keptMessages_.push_back(sent);
    saveKept();
    co_return sent;
}

QCoro::Task<ChatAttachmentDownloadUrl> MockChatRepository::createDownloadUrl(QString, QString attachmentId) {
    co_return ChatAttachmentDownloadUrl{QStringLiteral("mock://download/") + attachmentId};
}

// Accepts either a full mock address or a bare attachment id.
QCoro::Task<QByteArray> MockChatRepository::downloadAttachmentBytes(QString downloadUrl) {
    seed();
    const QString prefix = QStringLiteral("mock://download/");
    const QString id = downloadUrl.startsWith(prefix) ? downloadUrl.mid(prefix.size()) : downloadUrl;
    auto it = attachmentBytes_.constFind(id);
    // An unknown id yields a single zero byte rather than an empty array or an error.
    if (it == attachmentBytes_.cend()) co_return QByteArray(1, '\0');
    co_return QByteArray(*it);
}

QCoro::Task<ChatProfileAvatar> MockChatRepository::fetchProfileAvatar() { co_return ChatProfileAvatar(avatar_); }

QCoro::Task<ChatAvatarUploadIntent> MockChatRepository::createProfileAvatarUploadIntent(qint64, QString, QString contentType) {
    // Lower-cased first, so "IMAGE/PNG" also gets "png"; types other than the three below end in
    // "bin".
    const QString type = contentType.toLower();
    QString ext = QStringLiteral("bin");
    if (type == u"image/jpeg") ext = QStringLiteral("jpg");
    else if (type == u"image/png") ext = QStringLiteral("png");
    else if (type == u"image/webp") ext = QStringLiteral("webp");
    const QString key = QStringLiteral("chat/avatars/") + QString::fromLatin1(kMyUserId) + QLatin1Char('/') + nextId("avatar") +
                        QLatin1Char('.') + ext;
    co_return ChatAvatarUploadIntent{key, QStringLiteral("mock://upload/") + key};
}

// Parks the bytes in the same uploads_ map as attachments, with an empty progress callback.
QCoro::Task<> MockChatRepository::uploadProfileAvatarBytes(QString uploadUrl, QByteArray bytes, QString contentType) {
    co_await uploadAttachmentBytes(std::move(uploadUrl), std::move(bytes), std::move(contentType), {});
}

// Sets the shown address and the custom one together. It does not look in uploads_, so the key is
// taken as given.
QCoro::Task<ChatProfileAvatar> MockChatRepository::useCustomAvatar(QString objectKey) {
    avatar_.mode = ChatAvatarMode::customAvatar;
    avatar_.avatarUrl = avatar_.customAvatarUrl = QStringLiteral("mock://media/") + objectKey;
    co_return ChatProfileAvatar(avatar_);
}

// Switches the shown address back while customAvatarUrl keeps its value.
QCoro::Task<ChatProfileAvatar> MockChatRepository::useAccountAvatar() {
    avatar_.mode = ChatAvatarMode::accountAvatar;
    avatar_.avatarUrl = avatar_.accountAvatarUrl;
    co_return ChatProfileAvatar(avatar_);
}
