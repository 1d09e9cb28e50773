#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/async_completion.h"
#include "app/features/chat/data/chat_local_store.h"
#include "app/features/chat/data/chat_message_tools_repository.h"
#include "app/features/chat/data/chat_outbox_service.h"
#include "app/features/chat/data/chat_realtime_service.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/presentation/common/chat_clock.h"
#include "app/features/chat/presentation/thread/chat_thread_state.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"

namespace platform {
class SystemOpener;
}

// What one thread controller works with, read once when it is made.
struct ChatThreadDeps {
    std::shared_ptr<ChatRepository> repository;
    std::shared_ptr<ChatMessageToolsRepository> tools;
    std::shared_ptr<ChatRealtimeService> realtime;  // may be null
    std::shared_ptr<ChatOutboxService> outbox;
    std::shared_ptr<ChatLocalStore> store;
    std::shared_ptr<ChatThreadMediaHooks> media;
    std::shared_ptr<platform::SystemOpener> opener;  // may be null: opening then fails
    std::shared_ptr<ChatClock> clock;
    std::optional<QString> currentUserId;  // none when signed out
    bool realtimeEnabled = false;          // the environments with a realtime server
};

// The live state of one open conversation: it merges the cache, the API pages, the poll,
// the realtime events and the outbox into one list, and carries out every change the user
// makes to the conversation.
class ChatThreadController : public di::StateNotifier<ChatThreadState> {
public:
    static constexpr int kPollMs = 2000;
    static constexpr int kPeerTypingMs = 6000;
    static constexpr int kOwnTypingStopMs = 4000;
    static constexpr int kDraftSaveMs = 500;
    static constexpr qint64 kEditWindowSecs = 15 * 60;
    static constexpr qint64 kDeleteForEveryoneSecs = 48 * 3600;
    static constexpr int kPreviewChars = 120;

    ChatThreadController(QString conversationId, ChatThreadDeps deps);
    ~ChatThreadController() override;

    const QString& conversationId() const { return conversationId_; }

    // Loading, poll and realtime.
    QCoro::Task<> load();
    QCoro::Task<> refresh();
    QCoro::Task<> loadOlder();
    void primeConversation(const std::optional<ChatConversation>& conversation);
    QCoro::Task<> hydrateConversationIfNeeded();
    bool isOwn(const ChatMessage& message) const;
    QDateTime now() const { return deps_.clock->now(); }
    static bool isLocal(const ChatMessage& m) { return m.pending || m.failed; }
    void dispose();
    bool isDisposed() const { return disposed_; }

    // Sending, drafts and tools.
    QCoro::Task<> send(QString text);
    QCoro::Task<> sendAttachment(PickedAttachment picked);
    // Waits while another send of this thread is in flight, then sends: for dropped and
    // shared files, which must never be skipped.
    QCoro::Task<> sendAttachmentWhenFree(PickedAttachment picked);
    QCoro::Task<> pickAndSendAttachment(QWidget* context, ChatAttachmentSource source);
    QCoro::Task<> sendVoiceNote(ChatVoiceNote note);
    QCoro::Task<> sendSpecialMessage(QString body, json::Object meta, ChatMessageType type);
    bool canRetry(const ChatMessage& message) const;
    QCoro::Task<> retryFailedSend(ChatMessage message);
    QCoro::Task<> deleteFailedSend(ChatMessage message);
    void selectReply(const ChatMessage& message);
    void cancelReply();
    void notifyComposerActivity(const QString& text);
    bool canEditMessage(const ChatMessage& message) const;
    void startEdit(const ChatMessage& message);
    void cancelEdit();
    QCoro::Task<> submitEdit(QString text);
    bool canDeleteForEveryone(const ChatMessage& message) const;
    QCoro::Task<> deleteMessage(ChatMessage message, bool forEveryone);
    QCoro::Task<> toggleReaction(ChatMessage message, QString emoji);
    QCoro::Task<> forwardMessage(ChatMessage message, QString targetConversationId);
    QCoro::Task<QByteArray> attachmentBytes(ChatAttachment attachment);
    QCoro::Task<> openAttachment(ChatMessage message, ChatAttachment attachment);
    std::optional<QString> myReactionOf(const ChatMessage& message) const;

    // The highest seq among confirmed messages, 0 for none.
    static qint64 highestConfirmedSeq(const std::vector<ChatMessage>& list);

private:
    bool alive() const { return !disposed_; }
    void publish(ChatThreadState next);
    bool transportBusy() const;
    std::vector<ChatMessage> withLocalTail(const std::vector<ChatMessage>& base) const;
    ChatMessage bubbleFromEntry(const ChatOutboxRecord& record, const std::vector<ChatMessage>& messages, qint64 seq) const;
    static std::optional<QString> previewOf(const std::optional<QString>& body);
    static ChatMessage merge(const ChatMessage& local, const ChatMessage& server);
    static std::vector<ChatMessage> sorted(std::vector<ChatMessage> list);
    void replaceAt(std::size_t index, const ChatMessage& message, ChatThreadState next);
    void cacheMessages(const std::vector<ChatMessage>& list);
    QCoro::Task<> maybeMarkRead();
    void syncPeerFromConversation();
    std::optional<QString> peerUserIdOf(const ChatConversation& c) const;
    void restoreDraftIfNeeded();
    QCoro::Task<> restoreDraft();
    void scheduleDraftSave();
    void persistDraft();
    void stopOwnTypingSignal();
    void adoptServerMessage(const QString& bubbleId, const ChatMessage& server, ChatThreadState& next) const;
    // A send the server took whose reply held no readable message: the bubble stays pending
    // until the server's copy comes by a poll or realtime. False for a readable copy.
    bool awaitServerCopy(const QString& bubbleId, const ChatMessage& server, ChatThreadState& next);
    // The bubble waiting for `message` (an own message of its type and text, newer than
    // what was listed when the bubble was sent), if any.
    std::optional<std::size_t> bubbleAwaiting(const ChatMessage& message, const std::vector<ChatMessage>& list) const;
    // Replaces the bubbles whose server copies are now listed by those copies.
    void settleAwaitedCopies(std::vector<ChatMessage>& list);
    void applyEditedMessage(const ChatMessage& edited);
    void removeMessageLocally(const QString& messageId);
    MessageReplyPreview replyPreviewOf(const ChatMessage& m) const;
    qint64 nextLocalSeq(const std::vector<ChatMessage>& list) const;
    void rememberReaction(const QString& messageId, const QString& userId, const std::optional<QString>& emoji);
    QCoro::Task<> downloadAndOpen(ChatAttachment attachment);
    QCoro::Task<> refreshReactionsOf(QString messageId, qint64 seq, std::optional<QString> added);
    QCoro::Task<> waitForFreeTransport();
    void settleDirectSend(const QString& bubbleId, const std::optional<ChatMessage>& sent, const std::optional<ChatMessage>& reply);
    void wakeIdleWaiters();

    void onRealtimeMessage(const ChatRealtimeMessage& event);
    void onRealtimeEdited(const ChatRealtimeMessage& event);
    void onRealtimeDeleted(const ChatRealtimeMessageDeleted& event);
    void onRealtimeReaction(const ChatRealtimeReaction& event);
    void onRealtimeRead(const ChatRealtimeRead& event);
    void onRealtimeTyping(const ChatRealtimeTyping& event);
    void onRealtimePresence(const ChatRealtimePresence& event);
    void onConnection(ChatRealtimeConnection value);
    void onOutboxEvent(const ChatOutboxEvent& event);

    QString conversationId_;
    ChatThreadDeps deps_;
    std::map<QString, std::map<QString, QString>> reactionsByMessage_;  // message -> user -> emoji
    std::vector<StreamSubscription> realtimeSubs_;
    StreamSubscription connectionSub_;
    std::unique_ptr<ChatTimer> pollTimer_;
    std::unique_ptr<ChatTimer> peerTypingTimer_;
    std::unique_ptr<ChatTimer> ownTypingTimer_;
    std::unique_ptr<ChatTimer> draftTimer_;
    QString lastComposerText_;
    bool draftRestored_ = false;
    std::optional<QString> watchedPeer_;
    int localCounter_ = 0;
    // Bubbles waiting for their server copy, with the highest confirmed seq when each was sent.
    std::map<QString, qint64> awaitingCopy_;
    bool refreshInFlight_ = false;
    bool specialSendInFlight_ = false;
    qint64 requestedReadSeq_ = 0;
    bool disposed_ = false;
    std::vector<net::SharedCompletion<bool>> idleWaiters_;
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

// One controller per conversation id, disposed when no page holds it.
std::shared_ptr<ChatThreadController> buildChatThreadController(di::Ref& ref, const QString& conversationId);
extern const di::ProviderFamily<std::shared_ptr<ChatThreadController>, QString> chatThreadControllerProvider;
