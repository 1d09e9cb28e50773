// Sending from the thread: texts, attachments, voice notes and special messages, and the
// retry or removal of a failed send.
#include "app/features/chat/presentation/thread/chat_thread_controller.h"

#include <QTimer>

#include <algorithm>

#include "app/core/config/app_config.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/thread/chat_attachment_fetch.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/chat/presentation/thread/chat_thread_list_ops.h"

// ---- sending --------------------------------------------------------------------------

QCoro::Task<> ChatThreadController::send(QString text) {
    // Queues a text through the outbox and adds no bubble itself. Text that is only whitespace
    // returns before anything changes, so the reply target and the draft stay. Unlike the
    // attachment and special sends, it doesn't look at state().sending, so a text can be queued
    // while an upload runs.
    const QString body = text.trimmed();
    if (body.isEmpty() || disposed_) co_return;
    stopOwnTypingSignal();
    // Copied out before the state published below drops it: the enqueued text still needs the id
    // of the message it answers.
    const std::optional<ChatMessage> reply = state().replyTarget;
    {
        ChatThreadState next = state();
        next.replyTarget.reset();
        next.sendFailed = false;
        next.status = ChatThreadStatus::loaded;
        publish(std::move(next));
    }
    // The timer stops before the stored draft is cleared, so a tick already due can't follow the
    // clearing. The store is optional; without one, only the remembered composer text is emptied.
    draftTimer_->stop();
    lastComposerText_.clear();
    if (deps_.store) chatDetach(deps_.store->clearDraft(conversationId_));
    std::optional<QString> replyId;
    if (reply) replyId = reply->id;
    auto t = deps_.outbox->enqueueText(conversationId_, body, replyId);
    co_await std::move(t);
}

// Shows a pending bubble, asks for an upload intent, uploads the bytes, then sends the message
// that names the uploaded object. While another send runs it returns without an error, so a caller
// whose file must wait its turn uses sendAttachmentWhenFree. Policy refusals throw before any
// bubble or flag is set; later failures throw after the bubble has been marked failed.
QCoro::Task<> ChatThreadController::sendAttachment(PickedAttachment picked) {
    if (disposed_ || state().sending) co_return;
    if (!ChatAttachmentPolicy::isMimeAllowed(picked.kind, picked.mime))
        throw ChatAttachmentException(QStringLiteral("attachment_unsupported"));
    if (!ChatAttachmentPolicy::isSizeAllowed(picked.kind, picked.byteSize))
        throw ChatAttachmentException(QStringLiteral("attachment_too_large"));
    const std::optional<ChatMessage> reply = state().replyTarget;
    // The counter is shared with special messages, so temp_att_1 may be followed by
    // temp_special_2. settleDirectSend finds the bubble again by this id.
    const QString bubbleId = QStringLiteral("temp_att_") + QString::number(++localCounter_);

    ChatMessage bubble;
    bubble.id = bubbleId;
    bubble.conversationId = conversationId_;
    bubble.senderId = deps_.currentUserId.value_or(QString());
    bubble.type = picked.kind;
    if (reply) {
        bubble.replyToMessageId = reply->id;
        bubble.replyTo = replyPreviewOf(*reply);
    }
    bubble.seq = nextLocalSeq(state().messages);
    bubble.sentAt = deps_.clock->now();
    ChatAttachment a;
    a.kind = picked.kind;
    a.mime = picked.mime;
    a.byteSize = picked.byteSize;
    a.filename = picked.filename;
    a.durationMs = picked.durationMs;
    if (picked.kind == ChatMessageType::image) a.localImageBytes = picked.bytes;
    bubble.attachments = {a};
    bubble.pending = true;

    // This flag and the published sending state are set before the first suspension, so a second
    // call arriving during the upload finds state().sending true and returns.
    specialSendInFlight_ = true;
    {
        ChatThreadState next = state();
        next.messages.push_back(bubble);
        next.sending = true;
        next.sendFailed = false;
        next.status = ChatThreadStatus::loaded;
        next.uploadProgress = 0.0;
        publish(std::move(next));
    }

    // The controller may be destroyed while this coroutine is suspended, so the token is tested
    // after each await before a member is touched again.
    auto token = aliveToken();
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        auto intentTask = deps_.repository->createUploadIntent(conversationId_, picked.byteSize, picked.filename, picked.kind,
                                                              picked.mime);
        const ChatAttachmentUploadIntent intent = co_await std::move(intentTask);
        if (token.expired()) co_return;
        std::weak_ptr<void> progressToken = token;
        ChatThreadController* self = this;
        TransferProgress progress = [progressToken, self](qint64 done, qint64 total) {
            // The token is tested first because self may dangle once it has expired. A total of
            // zero or less is skipped, which also avoids a division by zero. Otherwise 512 of 2048
            // bytes publishes 0.25, and a count beyond the total is held at 1.0.
            if (progressToken.expired() || self->disposed_ || total <= 0) return;
            ChatThreadState next = self->state();
            next.uploadProgress = std::clamp(double(done) / double(total), 0.0, 1.0);
            self->publish(std::move(next));
        };
        auto upload = deps_.repository->uploadAttachmentBytes(intent.uploadUrl, picked.bytes, picked.mime, progress);
        co_await std::move(upload);
        if (token.expired()) co_return;
        std::optional<QString> replyId;
        if (reply) replyId = reply->id;
        auto sendTask = deps_.repository->sendAttachmentMessage(conversationId_, picked.byteSize, picked.durationMs,
                                                                picked.filename, picked.kind, picked.mime, intent.objectKey,
                                                                replyId);
        sent = co_await std::move(sendTask);
    } catch (...) {
        // Kept instead of rethrown at once, so that the bubble is settled first and the caller
        // hears of the failure afterwards.
        failure = std::current_exception();
    }
    if (token.expired()) co_return;
    settleDirectSend(bubbleId, sent, reply);
    if (!sent && !disposed_) std::rethrow_exception(failure);
}

// A send that went straight to the server (attachments, special messages): adopt the
// server's copy, or mark the bubble failed and keep the reply for a retry.
void ChatThreadController::settleDirectSend(const QString& bubbleId, const std::optional<ChatMessage>& sent,
                                            const std::optional<ChatMessage>& reply) {
    specialSendInFlight_ = false;
    if (disposed_) return;
    ChatThreadState next = state();
    next.uploadProgress.reset();
    next.sending = false;
    // When awaitServerCopy answers true, the message is neither adopted nor cached here; the reply
    // target and the progress are still cleared as for any success.
    const bool awaiting = sent && awaitServerCopy(bubbleId, *sent, next);
    if (sent) {
        if (!awaiting) adoptServerMessage(bubbleId, *sent, next);
        next.replyTarget.reset();
    } else {
        if (auto i = threadIndexOf(next.messages, bubbleId)) {
            next.messages[*i].pending = false;
            next.messages[*i].failed = true;
        }
        next.sendFailed = true;
        // sendSpecialMessage clears the reply target as it starts, so a failure has to put it
        // back; sendAttachment leaves it in the state until the send succeeds.
        next.replyTarget = reply;
    }
    // Asked again once the bubble is settled, since the end of this send alone doesn't prove the
    // transport idle; the flag stays true while transportBusy() says so.
    next.sending = transportBusy();
    publish(std::move(next));
    if (sent && !awaiting) cacheMessages({*sent});
}

// Parks the caller until its entry in idleWaiters_ is completed. Returning reserves nothing, so
// the caller must look at state().sending again.
QCoro::Task<> ChatThreadController::waitForFreeTransport() {
    net::SharedCompletion<bool> done;
    idleWaiters_.push_back(done);
    co_await done.wait();
}

QCoro::Task<> ChatThreadController::sendAttachmentWhenFree(PickedAttachment picked) {
    auto token = aliveToken();
    // A loop, not a single wait: when several waiters wake together, the first to reach
    // sendAttachment sets sending again and the others have to go back to waiting.
    while (!token.expired() && !disposed_ && state().sending) {
        auto wait = waitForFreeTransport();
        co_await std::move(wait);
    }
    if (token.expired() || disposed_) co_return;
    auto t = sendAttachment(std::move(picked));
    co_await std::move(t);
}

// The checks come before the picker opens, so it isn't shown when nothing could be sent. An empty
// pick ends quietly, and sendAttachment checks the sending state again because the picker may have
// been open for long.
QCoro::Task<> ChatThreadController::pickAndSendAttachment(QWidget* context, ChatAttachmentSource source) {
    if (disposed_ || state().sending || !deps_.media) co_return;
    auto token = aliveToken();
    auto pick = deps_.media->pick(context, source);
    std::optional<PickedAttachment> picked = co_await std::move(pick);
    if (token.expired() || disposed_ || !picked) co_return;
    auto t = sendAttachment(std::move(*picked));
    co_await std::move(t);
}

// Turns the recording into an audio attachment, so it passes the same policy checks and fails with
// the same codes as a picked file. The size is taken from the bytes themselves.
QCoro::Task<> ChatThreadController::sendVoiceNote(ChatVoiceNote note) {
    PickedAttachment picked;
    picked.kind = ChatMessageType::audio;
    picked.filename = note.filename;
    // The recorder names the format it could record in.
    picked.mime = note.mime.isEmpty() ? QStringLiteral("audio/mp4") : note.mime;
    picked.byteSize = note.bytes.size();
    picked.bytes = note.bytes;
    picked.durationMs = note.durationMs;
    auto t = sendAttachment(std::move(picked));
    co_await std::move(t);
}

// Follows sendAttachment's pattern with one repository call and no upload, so no progress is
// published. The reply target leaves the state at once, while the local copy serves the request
// and a possible restore on failure.
QCoro::Task<> ChatThreadController::sendSpecialMessage(QString body, json::Object meta, ChatMessageType type) {
    if (disposed_ || state().sending) co_return;
    const std::optional<ChatMessage> reply = state().replyTarget;
    const QString bubbleId = QStringLiteral("temp_special_") + QString::number(++localCounter_);
    ChatMessage bubble;
    bubble.id = bubbleId;
    bubble.conversationId = conversationId_;
    bubble.senderId = deps_.currentUserId.value_or(QString());
    bubble.type = type;
    bubble.body = body;
    bubble.meta = meta;
    if (reply) {
        bubble.replyToMessageId = reply->id;
        bubble.replyTo = replyPreviewOf(*reply);
    }
    bubble.seq = nextLocalSeq(state().messages);
    bubble.sentAt = deps_.clock->now();
    bubble.pending = true;
    specialSendInFlight_ = true;
    {
        ChatThreadState next = state();
        next.messages.push_back(bubble);
        next.sending = true;
        next.sendFailed = false;
        next.status = ChatThreadStatus::loaded;
        next.replyTarget.reset();
        publish(std::move(next));
    }
    auto token = aliveToken();
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        std::optional<QString> replyId;
        if (reply) replyId = reply->id;
        auto t = deps_.repository->sendSpecialMessage(conversationId_, body, meta, replyId, type);
        sent = co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.expired()) co_return;
    settleDirectSend(bubbleId, sent, reply);
    // An empty result here means the call threw, so failure is set. A disposed controller swallows
    // it, as no page is left to report it.
    if (!sent && !disposed_) std::rethrow_exception(failure);
}

// A retry needs a queued entry whose clientId equals the bubble's id. sendAttachment and
// sendSpecialMessage go straight to the repository and queue nothing, so being marked failed isn't
// enough by itself.
bool ChatThreadController::canRetry(const ChatMessage& message) const {
    if (!message.failed || !deps_.outbox) return false;
    for (const auto& e : deps_.outbox->entriesFor(conversationId_))
        if (e.clientId == message.id) return true;
    return false;
}

// Asks canRetry again because the entry may have left the outbox since the action was offered;
// then nothing happens.
QCoro::Task<> ChatThreadController::retryFailedSend(ChatMessage message) {
    if (!canRetry(message)) co_return;
    auto t = deps_.outbox->retry(message.id);
    co_await std::move(t);
}

// Removes the queued entry first and the bubble second, so an exception from the outbox leaves the
// bubble in view. It also serves failed bubbles that can't be retried.
QCoro::Task<> ChatThreadController::deleteFailedSend(ChatMessage message) {
    if (!message.failed) co_return;
    auto token = aliveToken();
    if (deps_.outbox) {
        auto t = deps_.outbox->remove(message.id);
        co_await std::move(t);
    }
    if (token.expired() || disposed_) co_return;
    // Read after the await so that changes published meanwhile are kept. If the bubble has already
    // gone from the list, nothing is published.
    ChatThreadState next = state();
    if (auto i = threadIndexOf(next.messages, message.id)) {
        next.messages.erase(next.messages.begin() + std::ptrdiff_t(*i));
        publish(std::move(next));
    }
}
