/*
 * Types for a chat tied to a deal: the deal chat, its action links, and the messages documented as
 * part of the agreement. Each enum read from the server has an `unknown` member, so unfamiliar
 * words survive parsing and callers must handle them. The readers build the values from JSON and
 * copyWith derives changed copies, leaving the source as it was.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

enum class DealChatStatus { open, awaitingDocumentation, paymentLinked, completed, closed, archived, unknown };
enum class DealLinkKind { payment, dispute, rating, unknown };
// documentedItemStatusName() uses these positions as an index, so a change of order or a new
// member needs the same change in its list of names.
enum class DocumentedItemStatus { candidate, awaitingReview, documented, rejected, cancelled, unknown };
// documentedItemApprovalName() depends on this order in the same way.
enum class DocumentedItemApproval { pending, approved, rejected, unknown };
enum class DocumentedItemReviewDecision { approve, reject };
enum class DealChatLoadStatus { initial, loading, loaded, error, unavailable };

DealChatStatus dealChatStatusFromWire(const json::Value& v);
DealLinkKind dealLinkKindFromWire(const json::Value& v);
DocumentedItemStatus documentedItemStatusFromWire(const json::Value& v);
DocumentedItemApproval documentedItemApprovalFromWire(const json::Value& v);
QString documentedItemStatusName(DocumentedItemStatus s);
QString documentedItemApprovalName(DocumentedItemApproval a);

struct DealChatLink {
    DealLinkKind kind = DealLinkKind::payment;  // never unknown
    std::optional<QString> label;
    // May be unset or blank, so check isOpenable() before using it.
    std::optional<QString> deeplink;

    bool isOpenable() const { return deeplink && !deeplink->trimmed().isEmpty(); }
    static std::optional<DealChatLink> fromJsonOrNull(const json::Value& v);
    static std::vector<DealChatLink> listFromJson(const json::Value& v);
};

struct DealChat {
    QString id;
    // Empty when the deal has no conversation yet, which is what hasThread() tests.
    QString conversationId;
    std::optional<QString> originConversationId;
    std::optional<QString> tradeId;
    std::optional<QString> title;
    DealChatStatus status = DealChatStatus::unknown;
    // Kinds can repeat; linkFor() returns the first.
    std::vector<DealChatLink> links;
    std::optional<QDateTime> sealedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    bool hasThread() const { return !conversationId.isEmpty(); }
    std::optional<DealChatLink> linkFor(DealLinkKind kind) const;

    // Throws ChatFormatError "DealChat.id must be a non-empty string".
    static DealChat fromJson(const json::Value& object);
    // None when the envelope holds no readable deal; unlike fromJson it does not throw for a
    // missing id.
    static std::optional<DealChat> fromEnvelopeOrNull(const json::Value& envelope);

    // Fields left unset mean "keep", not "clear".
    struct Changes {
        std::optional<QString> conversationId;
        std::optional<DealChatStatus> status;
        std::optional<QString> title;
        std::optional<QDateTime> updatedAt;
    };
    DealChat copyWith(const Changes& c) const;
};

struct DocumentedItem {
    QString id;
    std::optional<QString> dealChatId;
    std::optional<QString> sourceMessageId;
    std::optional<QString> originalConversationId;
    std::optional<QString> originalMessageType;
    std::optional<QString> title;
    // The frozen text where there is one, otherwise the text the item itself carries.
    std::optional<QString> snapshotText;
    std::optional<QDateTime> snapshotSentAt;
    std::optional<QString> contentHash;
    std::optional<QString> addedBy;
    std::optional<QString> reviewedBy;
    // At least 1 after fromJson, which replaces a missing, zero or negative number with 1.
    qint64 versionNo = 1;
    DocumentedItemStatus status = DocumentedItemStatus::unknown;
    DocumentedItemApproval approval = DocumentedItemApproval::unknown;
    // fromJson does not read this, so it stays false until a caller sets it through copyWith.
    bool createdByIsMe = false;
    std::optional<QString> rejectionReason;
    std::optional<QDateTime> addedAt;

    bool isAddedBy(const std::optional<QString>& userId) const {
        // The tests on userId come first because two unset optionals compare equal: without them
        // an item with no author would count as added by a user who is not known.
        return userId && !userId->isEmpty() && addedBy == userId;
    }
    std::optional<QString> shortFingerprint() const;

    // Throws ChatFormatError "DocumentedItem.id must be a non-empty string".
    static DocumentedItem fromJson(const json::Value& object);
    // Throws ChatFormatError "documented item object required".
    static DocumentedItem fromEnvelope(const json::Value& envelope);
    // For the app's own key and enum names; fromJson does not read all of it back.
    json::Object toJson() const;

    struct Changes {
        // An approval change does not touch `status`; set both when both should move.
        std::optional<DocumentedItemApproval> approval;
        std::optional<bool> createdByIsMe;
        std::optional<QString> rejectionReason;
        std::optional<QString> reviewedBy;
        std::optional<DocumentedItemStatus> status;
        std::optional<qint64> versionNo;
    };
    DocumentedItem copyWith(const Changes& c) const;
};
