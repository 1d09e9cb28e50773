/*
 * Value types for the people side of chat: search results, blocked users, profile avatars, and the
 * query that typed search text resolves to. The static readers build them from JSON; single
 * entries throw when their id is missing, while pages leave such entries out. The query is a
 * variant, so a caller has to handle the id, phone and invalid cases apart.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/chat/domain/chat_coded_exception.h"

struct ChatParticipant {
    QString publicAccountId;
    // Unset means the server gave no usable text. The country and account type are upper-cased on
    // reading.
    std::optional<QString> displayName, safeName, avatarUrl, country, accountType, phoneMasked;

    QString bestName() const;
    // A blank address counts as no avatar.
    bool hasAvatar() const { return avatarUrl && !avatarUrl->trimmed().isEmpty(); }
    QString toString() const;

    // Throws ChatFormatError "ChatParticipant.public_account_id must be a non-empty string".
    static ChatParticipant fromJson(const json::Value& object);
};

struct ChatParticipantSearchPage {
    // In the server's order, without the entries that could not be read.
    std::vector<ChatParticipant> participants;
    static ChatParticipantSearchPage fromJson(const json::Value& envelope);
};

struct BlockedUser {
    QString publicAccountId;
    std::optional<QString> displayName, safeName, avatarUrl;
    // Unset when no usable time was given; the entry is still kept.
    std::optional<QDateTime> blockedAt;

    QString bestName() const;
    bool hasAvatar() const { return avatarUrl && !avatarUrl->trimmed().isEmpty(); }
    QString toString() const;

    // Throws ChatFormatError "BlockedUser.public_account_id must be a non-empty string".
    static BlockedUser fromJson(const json::Value& object);
};

struct BlockedUsersPage {
    std::vector<BlockedUser> users;
    static BlockedUsersPage fromJson(const json::Value& envelope);
};

// `unknown` stands for a mode name that was sent but not recognised; a mode that was not sent
// reads as accountAvatar.
enum class ChatAvatarMode { accountAvatar, customAvatar, unknown };
ChatAvatarMode chatAvatarModeFromWire(const json::Value& v);

struct ChatProfileAvatar {
    ChatAvatarMode mode = ChatAvatarMode::accountAvatar;
    std::optional<QString> avatarUrl, accountAvatarUrl, customAvatarUrl;
    static ChatProfileAvatar fromEnvelope(const json::Value& envelope);
};

enum class ChatProfileAvatarStatus { initial, loading, loaded, error, unavailable };

// What the user typed to find someone: a public account id, a phone number, or neither.
struct ChatKxIdQuery {
    QString publicAccountId;
};
struct ChatPhoneQuery {
    QString phone;
};
// Also the answer for blank text, so an empty search box needs no case of its own.
struct ChatInvalidQuery {};
using ChatParticipantQuery = std::variant<ChatKxIdQuery, ChatPhoneQuery, ChatInvalidQuery>;

namespace chat_participant_query {
ChatParticipantQuery resolve(const QString& text);
// "+" and 8 to 15 digits, or none.
std::optional<QString> normalizeFullPhone(const QString& text);
}  // namespace chat_participant_query

// "KX-" and six symbols, trimmed and upper-cased; none otherwise.
std::optional<QString> normalizeValidPublicAccountId(const QString& text);

// On the wire, `other` is also the value for anything that is neither fraud nor abuse.
enum class ConversationReportCategory { fraud, abuse, other };
QString conversationReportCategoryWire(ConversationReportCategory c);

CHAT_CODED_EXCEPTION(ChatParticipantSearchException)
CHAT_CODED_EXCEPTION(ChatProfileAvatarException)
