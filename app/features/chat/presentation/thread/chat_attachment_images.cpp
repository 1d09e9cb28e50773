/*
 * Fetches attachment bytes once per attachment and conversation and serves them as scaled
 * pictures. The first status() call creates the entry and starts the fetch, which settles it as
 * ready or failed and emits changed(); picture() then decodes from the kept bytes. A failed entry
 * is not fetched again.
 */
#include "app/features/chat/presentation/thread/chat_attachment_images.h"

#include <QImage>

#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/presentation/common/chat_detach.h"

QCoro::Task<QByteArray> chatFetchAttachmentBytes(std::shared_ptr<ChatRepository> repository, QString conversationId,
                                                 ChatAttachment attachment) {
    for (int attempt = 0;; ++attempt) {
        auto urlTask = repository->createDownloadUrl(conversationId, attachment.id);
        const ChatAttachmentDownloadUrl url = co_await std::move(urlTask);
        bool expired = false;
        QByteArray bytes;
        try {
            auto download = repository->downloadAttachmentBytes(url.url);
            bytes = co_await std::move(download);
        } catch (const AttachmentUrlExpired&) {
            if (attempt > 0) throw;
            expired = true;
        }
        if (!expired) co_return bytes;
    }
}

ChatAttachmentImages::Status ChatAttachmentImages::status(const ChatAttachment& attachment, const QString& conversationId) {
    // Without an id there is nothing to ask for, so no entry is made.
    if (attachment.id.isEmpty()) return Status::failed;
    const QString key = keyOf(attachment.id, conversationId);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->status;
    // Inserted before the fetch starts, because the coroutine runs at once up to its first wait
    // and later calls must find the entry.
    entries_.insert(key, Entry{});
    chatDetach(fetch(key, attachment, conversationId));
    return Status::loading;
}

QCoro::Task<> ChatAttachmentImages::fetch(QString key, ChatAttachment attachment, QString conversationId) {
    // Expires together with this object. After the wait it is tested before any member is touched.
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<ChatRepository> repository = repository_;
    std::optional<QByteArray> bytes;
    try {
        auto t = chatFetchAttachmentBytes(repository, conversationId, attachment);
        bytes = co_await std::move(t);
    } catch (...) {
        bytes.reset();
    }
    if (alive.expired()) co_return;
    Entry& e = entries_[key];
    // Bytes that arrive but do not decode as an image count as failed.
    e.status = bytes && !QImage::fromData(*bytes).isNull() ? Status::ready : Status::failed;
    if (bytes) e.bytes = *bytes;
    Q_EMIT changed();
}

QPixmap ChatAttachmentImages::picture(const QString& attachmentId, const QString& conversationId, const QSize& box) const {
    auto it = entries_.constFind(keyOf(attachmentId, conversationId));
    if (it == entries_.cend() || it->status != Status::ready) return {};
    // One scaled copy is kept per box, not per resulting size: a 200 by 100 image asked for in 50
    // by 50 is stored under "50x50" and measures 50 by 25.
    const QString sizeKey = QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
    auto s = it->scaled.constFind(sizeKey);
    if (s != it->scaled.cend()) return *s;
    const QImage img = QImage::fromData(it->bytes);
    const QPixmap px = img.isNull() ? QPixmap() : QPixmap::fromImage(img.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    it->scaled.insert(sizeKey, px);
    return px;
}

std::shared_ptr<ChatAttachmentImages> buildChatAttachmentImages(di::Ref& ref) {
    return std::make_shared<ChatAttachmentImages>(ref.watch(chatRepositoryProvider));
}
