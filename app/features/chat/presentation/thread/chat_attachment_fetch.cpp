/*
 * Fetches an attachment's bytes through a fresh download URL, in two rounds at most. Only an
 * expired URL leads to the second round; other errors go straight to the caller.
 */
#include "app/features/chat/presentation/thread/chat_attachment_fetch.h"

#include "app/features/chat/data/chat_repository.h"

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
            // Round 0 absorbs the expiry, round 1 passes it on, which ends the loop.
            if (attempt > 0) throw;
            expired = true;
        }
        if (!expired) co_return bytes;
    }
}
