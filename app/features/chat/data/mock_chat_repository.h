#pragma once

#include <functional>

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <functional>
#include <memory>

#include "app/core/storage/protected_store.h"
#include "app/features/chat/data/chat_repository.h"

// The in-memory chat API of the "dev" environment: sample conversations, and whatever the
// user sends during the run. Never fails. With a keep store the texts the user sent and the
// conversations he started outlast a restart, as a server's would.
class SampleWorld;

class MockChatRepository : public ChatRepository {
public:
    static constexpr const char* kMyUserId = "mock-user-1";
    static constexpr const char* kPeerOneId = "mock-peer-1";
    static constexpr const char* kPeerTwoId = "mock-peer-2";
    // How long a peer takes to answer a text (tests answer at once).
    void useReplyDelay(qint64 ms) { replyDelayMs_ = ms; }

    QCoro::Task<std::vector<ChatConversation>> fetchConversations() override;
    QCoro::Task<ChatConversation> fetchConversation(QString conversationId) override;
    QCoro::Task<ChatConversation> createConversationWithPublicAccountIds(QStringList publicAccountIds) override;
    QCoro::Task<ChatMessagesPage> fetchMessages(QString conversationId, std::optional<qint64> since) override;
    QCoro::Task<ChatMessagesPage> fetchOlderMessages(QString conversationId, qint64 beforeSeq) override;
    QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body, std::optional<QString> replyToMessageId,
                                             std::optional<QString> clientKey) override;
    QCoro::Task<ChatMessage> sendSpecialMessage(QString conversationId, QString body, json::Object meta,
                                                std::optional<QString> replyToMessageId, ChatMessageType type) override;
    QCoro::Task<ChatMarkReadResult> markConversationRead(QString conversationId, std::optional<qint64> throughSeq) override;
    QCoro::Task<std::vector<ChatParticipant>> searchParticipants(QString query, int limit) override;
    QCoro::Task<ChatAttachmentUploadIntent> createUploadIntent(QString conversationId, qint64 byteSize, QString filename,
                                                               ChatMessageType kind, QString mime) override;
    QCoro::Task<> uploadAttachmentBytes(QString uploadUrl, QByteArray bytes, QString contentType,
                                        TransferProgress progress) override;
    QCoro::Task<ChatMessage> sendAttachmentMessage(QString conversationId, qint64 byteSize, std::optional<qint64> durationMs,
                                                   QString filename, ChatMessageType kind, QString mime, QString objectKey,
                                                   std::optional<QString> replyToMessageId) override;
    QCoro::Task<ChatAttachmentDownloadUrl> createDownloadUrl(QString conversationId, QString attachmentId) override;
    QCoro::Task<QByteArray> downloadAttachmentBytes(QString downloadUrl) override;
    QCoro::Task<ChatProfileAvatar> fetchProfileAvatar() override;
    QCoro::Task<ChatAvatarUploadIntent> createProfileAvatarUploadIntent(qint64 sizeBytes, QString filename,
                                                                        QString contentType) override;
    QCoro::Task<> uploadProfileAvatarBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;
    QCoro::Task<ChatProfileAvatar> useCustomAvatar(QString objectKey) override;
    QCoro::Task<ChatProfileAvatar> useAccountAvatar() override;

    void keepIn(std::shared_ptr<ProtectedStore> store) { keepStore_ = std::move(store); }

    // The deal chat sample moves a deal conversation's state along.
    void setConversationState(const QString& conversationId, ChatConversationState state);
    // What the conversation options change (pin, archive, mute, unread, delete), as the
    // server's list would show it after (mock_chat_admin_marks.cpp).
    void changeConversation(const QString& conversationId, const std::function<void(ChatConversation&)>& change);
    void removeConversation(const QString& conversationId);
    // A new direct conversation reads by the name of the account it was started with.
    static void nameAfterFoundAccount(ChatConversation& c, const QStringList& publicAccountIds);
    // A deal conversation shows its deal's state as the deals sample has it (disputed, done).
    using DealStateOf = std::function<std::optional<ChatConversationState>(const QString& tradeId)>;
    void followDealStates(DealStateOf of) { dealStateOf_ = std::move(of); }
    void applyDealStates(std::vector<ChatConversation>& list) const;
    // The server's order: pinned first, then the most recent.
    static void sortAsTheServer(std::vector<ChatConversation>& list);

    // The dev message tools change a message here, so an edit or a reaction is kept with it
    // across a restart. Gives the changed message, or nothing when it is not known.
    std::optional<ChatMessage> changeMessage(const QString& conversationId, const QString& messageId,
                                             const std::function<void(ChatMessage&)>& change);

    // When a sample message was sent, as its thread shows it (redated after a restart too).
    QCoro::Task<std::optional<QDateTime>> sentAtOf(QString conversationId, QString messageId);

    // The accounts the user blocked, kept across a restart as the rest; a blocked person's
    // direct conversation gets no more answers from them.
    QCoro::Task<QStringList> blockedAccounts();
    QCoro::Task<> setBlocked(QString publicAccountId, bool blocked);

    // The run's sample world: a deal conversation shows its deal's stage as the deals' mock keeps it.
    void useWorld(std::shared_ptr<SampleWorld> world) { world_ = std::move(world); }

private:
    void followWorldDeals();
    std::shared_ptr<SampleWorld> world_;
    struct State;
    QCoro::Task<> restoreKept();
    void saveKept();
    void seed();
    // A conversation with a picture, a voice note and a video (mock_chat_media_samples.cpp).
    void seedMediaSamples();
    QString nextId(const char* prefix);
    ChatMessage append(const QString& conversationId, ChatMessage draft, const std::optional<QString>& replyTo);
    // The peer of a direct conversation answers each text a moment later; the answer shows
    // up in the first fetch after it is due.
    void deliverDueReplies(const QString& conversationId);
    // The list row follows the newest message: its last line and time, and one more unread
    // when it came from the other person.
    void noteLastMessage(const ChatMessage& m);
    struct PendingReply {
        QString conversationId;
        QDateTime due;
        QString text;
    };
    std::vector<PendingReply> pendingReplies_;
    qint64 replyDelayMs_ = 1500;

    std::vector<ChatConversation> conversations_;
    QHash<QString, std::vector<ChatMessage>> messages_;
    QHash<QString, QByteArray> uploads_;
    QHash<QString, QByteArray> attachmentBytes_;
    QHash<QString, qint64> readMarks_;
    // The unread count from the conversation's read mark (the peers' messages after it).
    void recountUnread(const QString& conversationId);
    ChatProfileAvatar avatar_;
    std::shared_ptr<ProtectedStore> keepStore_;
    bool keptRestored_ = false;
    std::vector<ChatConversation> keptConversations_;
    std::vector<ChatMessage> keptMessages_;
    // Sample messages the user edited or reacted to, kept whole and put back in place.
    std::vector<ChatMessage> keptChanged_;
    // The bytes of kept photos and files, by attachment id (small ones only).
    QHash<QString, QByteArray> keptBytes_;
    // What the conversation options set, by conversation id.
    struct ConversationMarks {
        bool pinned = false;
        bool archived = false;
        bool muted = false;
        bool markedUnread = false;
    };
    QHash<QString, ConversationMarks> keptMarks_;
    QStringList blocked_;
    void applyKeptMarks();
    int counter_ = 0;
    bool seeded_ = false;
    // When the samples were first dated; kept with what the user did, so a restart dates the
    // samples as before and they stay ahead of the kept messages.
    QDateTime samplesStart_;
    void redateSamples(const QDateTime& start);
    DealStateOf dealStateOf_;
};
