/*
 * Declares what a user can do with a message that was already sent, with an HTTP implementation
 * and a mock behind one interface. Editing and forwarding return the resulting message, which the
 * caller can show at once. Deleting and reacting return empty results, so the caller has to update
 * its own copy of the message. Failures of the HTTP version pass through mapMessageToolsFailure or
 * carry the same exception type.
 */
#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/core/network/http_client.h"
#include "app/features/chat/domain/chat_message.h"

// Acknowledgements; nothing in them is read.
struct ChatMessageDeleteResult {};
// Empty like the delete result but a distinct type, so the two can't be mixed up in an assignment.
struct ChatMessageReactionResult {};

// Edits, deletes, reacts to and forwards messages already sent. Fails with
// ChatMessageToolsException.
class ChatMessageToolsRepository {
public:
    virtual ~ChatMessageToolsRepository() = default;
    virtual QCoro::Task<ChatMessage> editMessage(QString conversationId, QString messageId, QString body) = 0;
    // The scope chooses between removing the message for the user alone and for everyone in the
    // conversation.
    virtual QCoro::Task<ChatMessageDeleteResult> deleteMessage(QString conversationId, QString messageId,
                                                               ChatMessageDeleteScope scope) = 0;
    virtual QCoro::Task<ChatMessageReactionResult> setReaction(QString conversationId, QString messageId, QString emoji) = 0;
    // Takes no emoji: a user has one reaction per message, so the message alone tells what to take
    // off.
    virtual QCoro::Task<ChatMessageReactionResult> clearReaction(QString conversationId, QString messageId) = 0;
    // The returned message belongs to the target conversation, not to the source.
    virtual QCoro::Task<ChatMessage> forwardMessage(QString sourceConversationId, QString messageId,
                                                    QString targetConversationId) = 0;
};

// Needs to be owned by a shared_ptr, since each operation calls shared_from_this to stay alive
// across its request.
class HttpChatMessageToolsRepository : public ChatMessageToolsRepository,
                                       public std::enable_shared_from_this<HttpChatMessageToolsRepository> {
public:
    explicit HttpChatMessageToolsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<ChatMessage> editMessage(QString conversationId, QString messageId, QString body) override;
    QCoro::Task<ChatMessageDeleteResult> deleteMessage(QString conversationId, QString messageId,
                                                       ChatMessageDeleteScope scope) override;
    QCoro::Task<ChatMessageReactionResult> setReaction(QString conversationId, QString messageId, QString emoji) override;
    QCoro::Task<ChatMessageReactionResult> clearReaction(QString conversationId, QString messageId) override;
    QCoro::Task<ChatMessage> forwardMessage(QString sourceConversationId, QString messageId,
                                            QString targetConversationId) override;

private:
    // Each request gets its own copy of this pointer.
    std::shared_ptr<HttpClient> client_;
};

class MockChatRepository;

class MockChatMessageToolsRepository : public ChatMessageToolsRepository {
public:
    // With the chat sample, edits and reactions change its messages and are kept with them.
    explicit MockChatMessageToolsRepository(std::shared_ptr<MockChatRepository> chat = nullptr) : chat_(std::move(chat)) {}
    // Returns a message even when the sample has none with this id, so a missing message doesn't
    // show up as a failure here.
    QCoro::Task<ChatMessage> editMessage(QString conversationId, QString messageId, QString body) override;
    QCoro::Task<ChatMessageDeleteResult> deleteMessage(QString, QString, ChatMessageDeleteScope) override;
    QCoro::Task<ChatMessageReactionResult> setReaction(QString conversationId, QString messageId, QString emoji) override;
    QCoro::Task<ChatMessageReactionResult> clearReaction(QString conversationId, QString messageId) override;
    QCoro::Task<ChatMessage> forwardMessage(QString sourceConversationId, QString messageId,
                                            QString targetConversationId) override;

private:
    // Moves my reaction on the sample message to `emoji` (none: takes it off).
    void react(const QString& conversationId, const QString& messageId, const std::optional<QString>& emoji);
    // May be null: reactions then do nothing, and an edit answers with a made-up message.
    std::shared_ptr<MockChatRepository> chat_;
    // Numbers the forwarded messages, so ids repeat neither within this object nor after a target
    // change.
    int counter_ = 0;
};

// The failure of a tools request as its code (and the server's reason for a refusal).
ChatMessageToolsException mapMessageToolsFailure(const HttpFailure& failure);
