// The composer's side of the thread (reply, draft, typing) and the tools on a message:
// edit, delete, react, forward and open its attachment.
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

// ---- reply, draft, typing -------------------------------------------------------------

void ChatThreadController::selectReply(const ChatMessage& message) {
    // A local message is refused because a draft stores only the reply's id, and restoring looks
    // that id up among confirmed messages.
    if (disposed_ || threadIsLocal(message)) return;
    ChatThreadState next = state();
    next.replyTarget = message;
    next.sendFailed = false;
    // Replying and editing exclude each other: this clears the edit, and startEdit clears the
    // reply.
    next.editTarget.reset();
    publish(std::move(next));
    // The reply id is part of the saved draft, so choosing a reply has to schedule a save even
    // though the text hasn't changed.
    scheduleDraftSave();
}

void ChatThreadController::cancelReply() {
    if (disposed_) return;
    ChatThreadState next = state();
    next.replyTarget.reset();
    publish(std::move(next));
    scheduleDraftSave();
}

void ChatThreadController::scheduleDraftSave() {
    // Typing and reply changes share this one timer. The callback reads the text and reply when it
    // fires, so the newest values are written, not those from the moment of scheduling.
    draftTimer_->start(kDraftSaveMs, false, [this] {
        if (!disposed_) persistDraft();
    });
}

// Writes the text with the reply's id, or clears the stored draft when the text is blank. A reply
// chosen with no text is therefore not kept. The store call is detached, so nothing here waits for
// it.
void ChatThreadController::persistDraft() {
    if (!deps_.store) return;
    if (!lastComposerText_.trimmed().isEmpty()) {
        std::optional<QString> replyId;
        if (state().replyTarget) replyId = state().replyTarget->id;
        chatDetach(deps_.store->writeDraft(conversationId_, ChatDraft{lastComposerText_, replyId}));
    } else {
        chatDetach(deps_.store->clearDraft(conversationId_));
    }
}

void ChatThreadController::restoreDraftIfNeeded() {
    if (draftRestored_ || !deps_.store) return;
    // Set before the read starts, so a second call during the read can't start another restore.
    draftRestored_ = true;
    chatDetach(restoreDraft());
}

QCoro::Task<> ChatThreadController::restoreDraft() {
    auto token = aliveToken();
    auto t = deps_.store->readDraft(conversationId_);
    const std::optional<ChatDraft> draft = co_await std::move(t);
    if (token.expired() || disposed_ || !draft || draft->text.trimmed().isEmpty()) co_return;
    // The user may have typed while the store was being read; that text wins and the stored draft
    // is left unused.
    if (!lastComposerText_.trimmed().isEmpty()) co_return;
    // Recorded before publishing, so when the composer reports the restored text back,
    // notifyComposerActivity sees no change and neither saves it again nor signals typing.
    lastComposerText_ = draft->text;
    ChatThreadState next = state();
    next.restoredDraft = draft->text;
    // The reply returns only if its message is among the confirmed ones loaded now; otherwise the
    // text is restored alone.
    if (draft->replyToMessageId)
        if (auto i = threadConfirmedIndexOf(next.messages, *draft->replyToMessageId)) next.replyTarget = next.messages[*i];
    publish(std::move(next));
}

void ChatThreadController::notifyComposerActivity(const QString& text) {
    // Unchanged text is ignored, so repeated notifications don't extend the typing signal.
    if (disposed_ || text == lastComposerText_) return;
    lastComposerText_ = text;
    // Text typed during an edit belongs to an existing message, so it schedules no draft save and
    // sends no typing signal.
    if (state().editTarget) return;
    scheduleDraftSave();
    if (!text.trimmed().isEmpty()) {
        // The stop timer is started only if the signal was really sent. Further typing starts it
        // again, and when it fires the other side is told that typing ended.
        if (deps_.realtime && deps_.realtime->sendTyping(conversationId_, true))
            ownTypingTimer_->start(kOwnTypingStopMs, false, [this] {
                if (!disposed_) stopOwnTypingSignal();
            });
    } else {
        stopOwnTypingSignal();
    }
}

void ChatThreadController::stopOwnTypingSignal() {
    ownTypingTimer_->stop();
    if (deps_.realtime) deps_.realtime->sendTyping(conversationId_, false);
}

// ---- tools ----------------------------------------------------------------------------

bool ChatThreadController::canEditMessage(const ChatMessage& message) const {
    // Only the user's own confirmed text messages with a sent time qualify; without that time the
    // age couldn't be worked out.
    if (!isOwn(message) || threadIsLocal(message) || message.type != ChatMessageType::text || !message.sentAt) return false;
    if (state().conversation && state().conversation->type == ChatConversationType::dealChat) return false;
    // The age is in milliseconds, hence the factor of 1000. A message exactly as old as the window
    // still passes.
    return message.sentAt->msecsTo(deps_.clock->now()) <= kEditWindowSecs * 1000;
}

void ChatThreadController::startEdit(const ChatMessage& message) {
    // Checked again here because the window may have closed between building the menu and choosing
    // edit.
    if (disposed_ || !canEditMessage(message)) return;
    ChatThreadState next = state();
    next.editTarget = message;
    next.replyTarget.reset();
    publish(std::move(next));
}

void ChatThreadController::cancelEdit() {
    if (disposed_ || !state().editTarget) return;
    ChatThreadState next = state();
    next.editTarget.reset();
    publish(std::move(next));
}

// Sends the trimmed text, then leaves edit mode. If the request throws, the lines that clear the
// target are skipped, so edit mode stays on and the user can try again.
QCoro::Task<> ChatThreadController::submitEdit(QString text) {
    const QString body = text.trimmed();
    if (disposed_ || !state().editTarget || body.isEmpty()) co_return;
    // Copied, because the state may be replaced while the request is running.
    const ChatMessage target = *state().editTarget;
    auto token = aliveToken();
    // Text equal to the original makes no request and simply ends the edit.
    if (body != threadTrimmedBody(target)) {
        auto t = deps_.tools->editMessage(conversationId_, target.id, body);
        const ChatMessage edited = co_await std::move(t);
        if (token.expired() || disposed_) co_return;
        applyEditedMessage(edited);
    }
    if (token.expired() || disposed_) co_return;
    ChatThreadState next = state();
    next.editTarget.reset();
    publish(std::move(next));
}

bool ChatThreadController::canDeleteForEveryone(const ChatMessage& message) const {
    // Unlike editing, this allows any message type, and it has its own time window. Deal chats are
    // excluded in both.
    if (!isOwn(message) || threadIsLocal(message) || !message.sentAt) return false;
    if (state().conversation && state().conversation->type == ChatConversationType::dealChat) return false;
    return message.sentAt->msecsTo(deps_.clock->now()) <= kDeleteForEveryoneSecs * 1000;
}

// The message leaves the list only after the request succeeds. A failure throws first, so the
// message stays visible.
QCoro::Task<> ChatThreadController::deleteMessage(ChatMessage message, bool forEveryone) {
    if (disposed_ || threadIsLocal(message)) co_return;
    auto token = aliveToken();
    auto t = deps_.tools->deleteMessage(conversationId_, message.id,
                                        forEveryone ? ChatMessageDeleteScope::everyone : ChatMessageDeleteScope::me);
    co_await std::move(t);
    if (token.expired() || disposed_) co_return;
    removeMessageLocally(message.id);
}

// Shows the new reaction at once, sends it, and undoes it if the request fails. With A as the
// current reaction, tapping A gives no next emoji and clears it, while tapping B replaces A. With
// none set, previous is empty and can't equal the emoji, so it's added.
QCoro::Task<> ChatThreadController::toggleReaction(ChatMessage message, QString emoji) {
    if (disposed_ || threadIsLocal(message) || emoji.isEmpty() || !deps_.currentUserId || deps_.currentUserId->isEmpty())
        co_return;
    auto i = threadConfirmedIndexOf(state().messages, message.id);
    if (!i) co_return;
    // Works from the message in the state, since the copy passed in may have aged while the sheet
    // was open.
    const ChatMessage current = state().messages[*i];
    const std::optional<QString> previous = myReactionOf(current);
    const bool removing = previous == emoji;
    const std::optional<QString> nextEmoji = removing ? std::nullopt : std::optional<QString>(emoji);
    ChatMessage optimistic = current;
    optimistic.reactions = applyReactionChange(current.reactions, nextEmoji, true, previous);
    replaceAt(*i, optimistic, state());
    rememberReaction(message.id, *deps_.currentUserId, nextEmoji);

    auto token = aliveToken();
    std::exception_ptr failure;
    try {
        if (removing) {
            auto t = deps_.tools->clearReaction(conversationId_, message.id);
            co_await std::move(t);
        } else {
            auto t = deps_.tools->setReaction(conversationId_, message.id, emoji);
            co_await std::move(t);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the thread is gone its state must not be touched, but a failure is still passed on to
    // the caller.
    if (token.expired() || disposed_) {
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    if (!failure) {
        // Cached only after success, so a choice that gets undone isn't written here.
        if (auto k = threadConfirmedIndexOf(state().messages, message.id)) cacheMessages({state().messages[*k]});
        co_return;
    }
    // The index is looked up again because the list may have changed during the request. The
    // reverse change is applied to the reactions as they are now, so other people's reactions that
    // arrived meanwhile are kept.
    if (auto k = threadConfirmedIndexOf(state().messages, message.id)) {
        ChatMessage rolledBack = state().messages[*k];
        rolledBack.reactions = applyReactionChange(rolledBack.reactions, previous, true, nextEmoji);
        replaceAt(*k, rolledBack, state());
    }
    // Restored even when the message is no longer in the list, so the remembered reaction doesn't
    // keep the failed choice.
    rememberReaction(message.id, *deps_.currentUserId, previous);
    std::rethrow_exception(failure);
}

QCoro::Task<> ChatThreadController::forwardMessage(ChatMessage message, QString targetConversationId) {
    if (disposed_ || threadIsLocal(message) || targetConversationId.isEmpty()) co_return;
    auto token = aliveToken();
    auto t = deps_.tools->forwardMessage(conversationId_, message.id, targetConversationId);
    const ChatMessage copy = co_await std::move(t);
    if (token.expired() || disposed_) co_return;
    // The copy is added here only when the target is this same conversation, the list is loaded
    // and the copy isn't already in it, which avoids a duplicate.
    if (copy.conversationId != conversationId_ || state().status != ChatThreadStatus::loaded ||
        threadIndexOf(state().messages, copy.id))
        co_return;
    ChatThreadState next = state();
    // The list is rebuilt with confirmed messages first, then the copy, then local ones, before
    // being sorted.
    std::vector<ChatMessage> list = threadConfirmedOf(next.messages);
    list.push_back(copy);
    for (auto& b : threadLocalsOf(next.messages)) list.push_back(std::move(b));
    next.messages = sorted(std::move(list));
    publish(std::move(next));
    cacheMessages({copy});
}

QCoro::Task<QByteArray> ChatThreadController::attachmentBytes(ChatAttachment attachment) {
    // An attachment that still carries its own image bytes needs no request.
    if (attachment.localImageBytes && !attachment.localImageBytes->isEmpty()) co_return QByteArray(*attachment.localImageBytes);
    auto t = chatFetchAttachmentBytes(deps_.repository, conversationId_, std::move(attachment));
    co_return co_await std::move(t);
}

// The user may leave the conversation during the download: a thread that is gone opens nothing.
QCoro::Task<> ChatThreadController::downloadAndOpen(ChatAttachment attachment) {
    // The attachment id stands in for a missing or empty filename.
    const QString name = attachment.filename && !attachment.filename->isEmpty() ? *attachment.filename : attachment.id;
    auto token = aliveToken();
    auto bytesTask = attachmentBytes(attachment);
    const QByteArray bytes = co_await std::move(bytesTask);
    if (token.expired() || disposed_) co_return;
    if (auto media = deps_.media) {
        auto viaMedia = media->openDownloaded(nullptr, bytes, name, attachment.mime.value_or(QString()));
        const bool opened = co_await std::move(viaMedia);
        // False from the media side means it didn't open the file, so the system opener below is
        // tried next.
        if (opened || token.expired() || disposed_) co_return;
    }
    if (!deps_.opener) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    auto opener = deps_.opener;
    auto open = opener->openBytes(nullptr, bytes, name, attachment.mime.value_or(QString()),
                                  QStringLiteral("corvel_chat_att_"));
    const platform::OpenOutcome outcome = co_await std::move(open);
    // Only these two outcomes count as errors; any other ends normally.
    if (outcome == platform::OpenOutcome::failed || outcome == platform::OpenOutcome::refused)
        throw ChatAttachmentException(QStringLiteral("attachment_open_failed"));
}

QCoro::Task<> ChatThreadController::openAttachment(ChatMessage message, ChatAttachment attachment) {
    // An id already in openingAttachmentIds means a download is under way, so a second tap does
    // nothing.
    if (disposed_ || attachment.id.isEmpty() || threadIsLocal(message) || state().openingAttachmentIds.contains(attachment.id))
        co_return;
    {
        ChatThreadState next = state();
        next.openingAttachmentIds.insert(attachment.id);
        publish(std::move(next));
    }
    auto token = aliveToken();
    std::exception_ptr failure;
    try {
        auto t = downloadAndOpen(attachment);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    // The id is removed after success and failure alike; otherwise the guard above would block
    // this attachment from then on. The failure is rethrown only after that.
    if (!token.expired() && !disposed_) {
        ChatThreadState next = state();
        next.openingAttachmentIds.remove(attachment.id);
        publish(std::move(next));
    }
    if (failure) std::rethrow_exception(failure);
}
