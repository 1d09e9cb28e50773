/*
 * Defines messages, their reactions and reply previews, and the page that carries them from the
 * server to the app. A page parses and sorts its messages, after which changes are made by
 * copying: copyWith for a message, applyReactionChange for its reactions. Nested records are held
 * by value, so a copy shares no changeable state with its source. The menu and delete enums and
 * the exception with a code serve the actions on a message.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"
#include "app/features/chat/domain/chat_attachment.h"

struct MessageReplyPreview {
    QString id;
    QString senderId;
    std::optional<QString> bodyPreview;
    ChatMessageType messageType = ChatMessageType::unknown;

    static std::optional<MessageReplyPreview> fromJsonOrNull(const json::Value& v);
    json::Object toJson() const;
};

// One emoji with the number of users behind it; mine tells whether the current user is among them.
struct ChatMessageReaction {
    QString emoji;
    qint64 count = 0;
    bool mine = false;

    static std::vector<ChatMessageReaction> listFromJson(const json::Value& v);
    json::Object toJson() const;
    // The emoji is the entry's identity and therefore cannot be changed here.
    ChatMessageReaction copyWith(qint64 newCount, bool newMine) const { return {emoji, newCount, newMine}; }
};

// One message of a conversation. `pending` and `failed` exist only on the device.
struct ChatMessage {
    QString id;
    QString conversationId;
    QString senderId;
    // A message built by hand starts as text; fromJson overwrites this with whatever type the
    // server's value maps to.
    ChatMessageType type = ChatMessageType::text;
    std::optional<QString> body;
    std::optional<QString> replyToMessageId;
    std::optional<MessageReplyPreview> replyTo;
    qint64 seq = 0;
    std::optional<QDateTime> sentAt;
    std::optional<QDateTime> editedAt;
    std::vector<ChatAttachment> attachments;
    // Free-form details behind the contact, phone and location getters. toJson does not write it,
    // so those getters lose this source after a trip through toJson.
    std::optional<json::Object> meta;
    bool forwarded = false;
    std::vector<ChatMessageReaction> reactions;
    std::optional<json::Object> excerpt;
    bool pending = false;
    bool failed = false;

    // Throws ChatFormatError "ChatMessage.id must be a non-empty string".
    static ChatMessage fromJson(const json::Value& object);
    // The server fields (no meta, no local marks).
    json::Object toJson() const;

    // Each field is optional so that "leave as it is" differs from a real value: failed set to
    // false clears the mark, while an empty failed keeps it. Identity fields such as id and
    // senderId are not offered.
    struct Changes {
        std::optional<std::vector<ChatAttachment>> attachments;
        std::optional<QString> body;
        std::optional<QDateTime> editedAt;
        std::optional<bool> failed;
        std::optional<bool> pending;
        std::optional<std::vector<ChatMessageReaction>> reactions;
        std::optional<MessageReplyPreview> replyTo;
        std::optional<QString> replyToMessageId;
        std::optional<QDateTime> sentAt;
        std::optional<qint64> seq;
    };
    ChatMessage copyWith(const Changes& c) const;

    bool hasAttachments() const { return !attachments.empty(); }
    // Empty when meta is absent or has no usable name. The getters work for any message type, so
    // callers check type themselves where it matters.
    std::optional<QString> contactName() const;
    std::optional<QString> contactPhone() const;
    std::optional<QString> phoneNumber() const;
    std::optional<double> locationLat() const;
    std::optional<double> locationLng() const;
    std::optional<QString> locationLabel() const;
};

struct ChatMessagesPage {
    std::vector<ChatMessage> messages;  // ascending seq
    bool mayHaveOlder = false;          // 200 or more readable messages came back
    bool hasMoreOlder = false;          // the server's own flag

    static ChatMessagesPage fromJson(const json::Value& envelope);
    // Empty for a page without messages, so that no seq has to stand for "none".
    std::optional<qint64> maxSeq() const;
};

// The reaction list after one user moved from `removed` to `added`.
std::vector<ChatMessageReaction> applyReactionChange(const std::vector<ChatMessageReaction>& reactions,
                                                     const std::optional<QString>& added, bool byMe,
                                                     const std::optional<QString>& removed);

enum class ChatMessageDeleteScope { me, everyone };
enum class ChatMessageMenuAction {
    reply, copy, edit, delete_, forward, document, addToLedger, saveToVault, excerptStart, excerptEnd
};

// A failed message action, with a code for the program and an optional reason for more detail. The
// text holds both, as in "ChatMessageToolsException(CODE, reason: text)", and without a reason it
// ends after the code.
class ChatMessageToolsException : public std::runtime_error, public CodedError {
public:
    // The base class is initialised before the members, so describe reads code and reason before
    // they are moved into the fields.
    explicit ChatMessageToolsException(QString code, std::optional<QString> reason = std::nullopt)
        : std::runtime_error(describe(code, reason).toStdString()), code_(std::move(code)), reason_(std::move(reason)) {}
    QString code() const override { return code_; }
    const std::optional<QString>& reason() const { return reason_; }

private:
    // Static because it runs while the base is being built, before the object's own fields exist.
    static QString describe(const QString& code, const std::optional<QString>& reason) {
        return QStringLiteral("ChatMessageToolsException(") + code + (reason ? QStringLiteral(", reason: ") + *reason : QString()) +
               QLatin1Char(')');
    }
    QString code_;
    std::optional<QString> reason_;
};
