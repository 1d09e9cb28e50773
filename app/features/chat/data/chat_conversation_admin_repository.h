/*
 * Defines the asynchronous housekeeping interface for chats and contacts, with one implementation
 * that talks to the server and one that works on samples. Callers hold the interface and await
 * each task; an error surfaces from the await, not as a returned value. The HTTP version shares
 * its client and must itself be owned by a shared_ptr, while the mock optionally shares the dev
 * chat whose list it edits.
 */
#pragma once

#include <QSet>

#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/network/http_client.h"
#include "app/features/chat/domain/chat_participant.h"

// Housekeeping of conversations and contacts. Fails with ChatAdminException.
class ChatConversationAdminRepository {
public:
    virtual ~ChatConversationAdminRepository() = default;
    // Strings are passed by value throughout because a coroutine copies its parameters into its
    // frame. A reference could outlive the caller's string once the task is suspended.
    virtual QCoro::Task<std::vector<ChatParticipant>> fetchParticipants(QString conversationId) = 0;
    virtual QCoro::Task<std::vector<BlockedUser>> fetchBlockedUsers() = 0;
    // Takes the person's public account id, not a conversation id, so a block is not tied to one
    // chat.
    virtual QCoro::Task<> blockUser(QString publicAccountId) = 0;
    virtual QCoro::Task<> unblockUser(QString publicAccountId) = 0;
    // The reason may be unset; the HTTP version also drops one that is blank after trimming.
    virtual QCoro::Task<> reportConversation(QString conversationId, ConversationReportCategory category,
                                             std::optional<QString> reason) = 0;
    virtual QCoro::Task<> deleteConversationForMe(QString conversationId) = 0;
    virtual QCoro::Task<> setConversationPinned(QString conversationId, bool pinned) = 0;
    virtual QCoro::Task<> setConversationMarkedUnread(QString conversationId, bool unread) = 0;
    // Returns the muted state that holds afterwards. Callers should show this value and not their
    // argument, since the server can answer differently.
    virtual QCoro::Task<bool> setConversationMuted(QString conversationId, bool muted) = 0;
    virtual QCoro::Task<> archiveConversation(QString conversationId) = 0;
    virtual QCoro::Task<> unarchiveConversation(QString conversationId) = 0;
};

// Its coroutines call shared_from_this, so an instance must be created through a shared_ptr; on
// the stack or in a unique_ptr, each call would fail with std::bad_weak_ptr.
class HttpChatConversationAdminRepository : public ChatConversationAdminRepository,
                                            public std::enable_shared_from_this<HttpChatConversationAdminRepository> {
public:
    explicit HttpChatConversationAdminRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<ChatParticipant>> fetchParticipants(QString conversationId) override;
    QCoro::Task<std::vector<BlockedUser>> fetchBlockedUsers() override;
    QCoro::Task<> blockUser(QString publicAccountId) override;
    QCoro::Task<> unblockUser(QString publicAccountId) override;
    QCoro::Task<> reportConversation(QString conversationId, ConversationReportCategory category,
                                     std::optional<QString> reason) override;
    QCoro::Task<> deleteConversationForMe(QString conversationId) override;
    QCoro::Task<> setConversationPinned(QString conversationId, bool pinned) override;
    QCoro::Task<> setConversationMarkedUnread(QString conversationId, bool unread) override;
    QCoro::Task<bool> setConversationMuted(QString conversationId, bool muted) override;
    QCoro::Task<> archiveConversation(QString conversationId) override;
    QCoro::Task<> unarchiveConversation(QString conversationId) override;

private:
    // Copied into each send, so a request under way holds its own reference to the client.
    std::shared_ptr<HttpClient> client_;
};

class MockChatRepository;

// The "dev" housekeeping; given the dev chat, its changes show in that chat's list.
class MockChatConversationAdminRepository : public ChatConversationAdminRepository {
public:
    // Leaves list_ null, which selects the stand-alone mode: one demo participant and blocks held
    // in blocked_.
    MockChatConversationAdminRepository() = default;
    explicit MockChatConversationAdminRepository(std::shared_ptr<MockChatRepository> list) : list_(std::move(list)) {}
    QCoro::Task<std::vector<ChatParticipant>> fetchParticipants(QString conversationId) override;
    QCoro::Task<std::vector<BlockedUser>> fetchBlockedUsers() override;
    QCoro::Task<> blockUser(QString publicAccountId) override;
    QCoro::Task<> unblockUser(QString publicAccountId) override;
    // Accepts a report without recording it, so the calling flow always sees success in dev.
    QCoro::Task<> reportConversation(QString, ConversationReportCategory, std::optional<QString>) override { co_return; }
    QCoro::Task<> deleteConversationForMe(QString conversationId) override;
    QCoro::Task<> setConversationPinned(QString conversationId, bool pinned) override;
    QCoro::Task<> setConversationMarkedUnread(QString conversationId, bool unread) override;
    QCoro::Task<bool> setConversationMuted(QString conversationId, bool muted) override;
    QCoro::Task<> archiveConversation(QString conversationId) override;
    QCoro::Task<> unarchiveConversation(QString conversationId) override;

private:
    // Used only while list_ is null; with a dev chat, blocks are read from and written to that
    // chat.
    std::vector<BlockedUser> blocked_;
    QHash<QString, bool> muted_;
    QSet<QString> archived_, deleted_;
    // May be null, so each use is guarded. Shared ownership keeps the dev chat alive as long as
    // this object.
    std::shared_ptr<MockChatRepository> list_;
};
