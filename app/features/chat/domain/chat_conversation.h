/*
 * Defines the value types for the conversation list and their conversion from and to JSON. A page
 * is built from a server envelope and holds conversations, each of which owns its last message and
 * participants by value, so copies are independent. Optional fields separate "not given" from an
 * empty text, and each enum has an unknown value where server text may not be recognised.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

enum class ChatConversationType { normalDirect, normalGroup, dealChat, unknown };
enum class ChatConversationState {
    normal,
    hasDealChat,
    awaitingPayment,
    fundsHeld,
    awaitingShipment,
    awaitingReceiptConfirmation,
    disputeOpen,
    dealCompleted,
    unknown
};
// The user's own side of a deal. The value unknown covers a missing role as well as an
// unrecognised one.
enum class ChatDealRole { buyer, seller, unknown };
enum class ChatDealAction { pay, ship, confirmReceipt };

// Neither conversion fails: text that is not recognised, or a value that is no string, becomes
// unknown.
ChatConversationType chatConversationTypeFromWire(const json::Value& v);
ChatConversationState chatConversationStateFromWire(const json::Value& v);
QString chatConversationTypeName(ChatConversationType t);
QString chatConversationStateName(ChatConversationState s);

struct ChatLastMessage {
    qint64 seq = 0;
    QString messageId;
    std::optional<QString> senderPublicAccountId;
    std::optional<QString> senderDisplayName;
    std::optional<QString> senderAvatarUrl;
    bool senderIsMe = false;
    std::optional<QString> previewText;
    bool hasAttachments = false;
    qint64 attachmentCount = 0;
    std::optional<QDateTime> createdAt;

    static std::optional<ChatLastMessage> fromJsonOrNull(const json::Value& v);
    json::Object toJson() const;
};

// How far one member has read. listFromJson keeps only entries with a user id, so userId is not
// empty in what it returns.
struct ChatConversationParticipant {
    QString userId;
    qint64 readThroughSeq = 0;

    static std::vector<ChatConversationParticipant> listFromJson(const json::Value& v);
    json::Object toJson() const;
};

// One conversation as the chat API returns it. Matched by id; never changed in place.
struct ChatConversation {
    QString id;
    bool isPinned = false;
    bool isMuted = false;
    // Read from its own key and not derived from unreadCount, so it can be true while the count is
    // 0.
    bool isMarkedUnread = false;
    // Separate from isArchived, which is read from other keys; setting one does not change the
    // other.
    bool isArchivedForMe = false;
    ChatConversationType type = ChatConversationType::unknown;
    ChatDealRole dealRole = ChatDealRole::unknown;
    ChatConversationState state = ChatConversationState::unknown;
    std::optional<QString> title;
    std::optional<QString> tradeId;
    std::optional<QString> parentConversationId;
    bool isArchived = false;
    std::optional<ChatLastMessage> lastMessage;
    qint64 unreadCount = 0;
    // These four describe the other person. fromJson lifts them out of the nested peer object, and
    // toJson puts them back there.
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<QString> publicAccountId;
    std::optional<QString> phone;
    std::vector<ChatConversationParticipant> participants;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws ChatFormatError "ChatConversation.id must be a non-empty string".
    static ChatConversation fromJson(const json::Value& object);
    json::Object toJson() const;

    struct PeerChanges {
        std::optional<QString> title, displayName, avatarUrl, publicAccountId, phone;
    };
    // Given fields replace; absent ones keep the current value.
    ChatConversation copyWith(const PeerChanges& c) const;

    // Empty when the user has nothing to do in this deal, or when the conversation is not a deal
    // chat.
    std::optional<ChatDealAction> actionForMe() const;
};

struct ChatConversationsPage {
    std::vector<ChatConversation> conversations;
    // Never fails: unreadable entries are left out.
    static ChatConversationsPage fromJson(const json::Value& envelope);
};
