/*
 * Defines the contract of the local chat cache and a version of it that lives in memory only.
 * Messages, drafts and sequence numbers are kept per conversation, while the outbox is one
 * collection for all conversations. Every operation is a coroutine, so a version that reads from
 * disk fits behind the same interface. The static helpers decide what may be cached and in which
 * form, for all implementations alike.
 */
#pragma once

#include <QHash>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_message.h"
#include "app/features/chat/domain/chat_outbox_record.h"

// The device-side cache of chat: recent messages per conversation, unsent outbox
// records, drafts and the last synchronised sequence numbers. Operations never fail.
class ChatLocalStore {
public:
    // Counts per conversation, not in total: ten full conversations hold 3000 messages.
    static constexpr int kMaxMessagesPerConversation = 300;

    virtual ~ChatLocalStore() = default;
    virtual QCoro::Task<std::vector<ChatMessage>> readMessages(QString conversationId) = 0;
    virtual QCoro::Task<> upsertMessages(QString conversationId, std::vector<ChatMessage> messages) = 0;
    virtual QCoro::Task<> replaceMessages(QString conversationId, std::vector<ChatMessage> messages) = 0;
    virtual QCoro::Task<> removeMessage(QString conversationId, QString messageId) = 0;
    // Returns the records of all conversations together; each carries its conversationId, by which
    // the outbox service sorts them into queues.
    virtual QCoro::Task<std::vector<ChatOutboxRecord>> readOutbox() = 0;
    // The outbox pump starts this without awaiting it. The record comes by value, so it outlives
    // the scope of the caller.
    virtual QCoro::Task<> upsertOutbox(ChatOutboxRecord record) = 0;
    virtual QCoro::Task<> removeOutbox(QString clientId) = 0;
    virtual QCoro::Task<std::optional<ChatDraft>> readDraft(QString conversationId) = 0;
    virtual QCoro::Task<> writeDraft(QString conversationId, ChatDraft draft) = 0;
    virtual QCoro::Task<> clearDraft(QString conversationId) = 0;
    virtual QCoro::Task<> writeLastSyncedSeq(QString conversationId, qint64 seq) = 0;
    // An empty result means no number is known, which differs from a stored 0.
    virtual QCoro::Task<std::optional<qint64>> readLastSyncedSeq(QString conversationId) = 0;
    virtual QCoro::Task<> wipe() = 0;

    // Only messages the server confirmed are cached.
    static bool isCacheable(const ChatMessage& m);
    // The store's own copy: the JSON form with the meta added, read back.
    static ChatMessage cachedCopy(const ChatMessage& m);
    static json::Object cachedForm(const ChatMessage& m);
};

// Nothing here survives the object, so unsent texts and drafts are gone after a restart.
class InMemoryChatLocalStore : public ChatLocalStore {
public:
    QCoro::Task<std::vector<ChatMessage>> readMessages(QString conversationId) override;
    QCoro::Task<> upsertMessages(QString conversationId, std::vector<ChatMessage> messages) override;
    QCoro::Task<> replaceMessages(QString conversationId, std::vector<ChatMessage> messages) override;
    QCoro::Task<> removeMessage(QString conversationId, QString messageId) override;
    QCoro::Task<std::vector<ChatOutboxRecord>> readOutbox() override;
    QCoro::Task<> upsertOutbox(ChatOutboxRecord record) override;
    QCoro::Task<> removeOutbox(QString clientId) override;
    QCoro::Task<std::optional<ChatDraft>> readDraft(QString conversationId) override;
    QCoro::Task<> writeDraft(QString conversationId, ChatDraft draft) override;
    QCoro::Task<> clearDraft(QString conversationId) override;
    QCoro::Task<> writeLastSyncedSeq(QString conversationId, qint64 seq) override;
    QCoro::Task<std::optional<qint64>> readLastSyncedSeq(QString conversationId) override;
    QCoro::Task<> wipe() override;

private:
    void prune(const QString& conversationId);
    // Neither level of the hash has an order, so the order of messages must come from the messages
    // themselves.
    QHash<QString, QHash<QString, ChatMessage>> messages_;
    // Iterates in the order of its string keys, not by age; the outbox service sorts by createdAt
    // after reading.
    std::map<QString, ChatOutboxRecord> outbox_;
    QHash<QString, ChatDraft> drafts_;
    QHash<QString, qint64> lastSynced_;
};
