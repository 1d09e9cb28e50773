/*
 * Carries the ledger's replies as nested plain value structs: a ledger holds page summaries, a
 * page holds its lines, a request holds its changes. Each struct is built by its static fromJson,
 * and parents are composed of the child structs. Amounts stay integer texts in minor units until
 * ledgerMinor converts them, and the small predicates compare status and kind with the ledger_wire
 * texts. Absent optional fields carry meaning: a missing settledAt is what makes a page open.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// The conversation ledger's reply records. Keys are snake_case only; every key is read
// tolerantly (ContractRead), so a malformed value takes its default and never fails a
// reply. Status and kind fields stay texts: other values take the fallbacks of the
// helpers below.

namespace ledger_wire {
// The rules compare these texts exactly, so case and spelling matter: "owes_me" would read as
// I_OWE. The inline definitions give all including sources the same objects.
inline const QString owesMe = QStringLiteral("OWES_ME");
inline const QString iOwe = QStringLiteral("I_OWE");
inline const QString entry = QStringLiteral("ENTRY");
inline const QString strike = QStringLiteral("STRIKE");
inline const QString draft = QStringLiteral("DRAFT");
inline const QString pending = QStringLiteral("PENDING");
inline const QString approved = QStringLiteral("APPROVED");
inline const QString rejected = QStringLiteral("REJECTED");
inline const QString privatePage = QStringLiteral("PRIVATE");
inline const QString shared = QStringLiteral("SHARED");
inline const QString message = QStringLiteral("MESSAGE");
inline const QString assistant = QStringLiteral("ASSISTANT");
inline const QString match = QStringLiteral("MATCH");
inline const QString onlyTheirs = QStringLiteral("ONLY_THEIRS");
}  // namespace ledger_wire

struct ChatLedgerPersonDto {
    std::optional<QString> displayName;
    static ChatLedgerPersonDto fromJson(const json::Object& json);
};

struct ChatLedgerPendingRequestDto {
    QString id;
    bool requestedByMe = false;
    static ChatLedgerPendingRequestDto fromJson(const json::Object& json);
};

struct ChatLedgerIncomingRequestDto {
    QString id;
    QString pageTitle;
    qint64 lineCount = 0;
    static ChatLedgerIncomingRequestDto fromJson(const json::Object& json);
};

struct ChatLedgerPageSummaryDto {
    QString id;
    QString title;
    QString currency;
    QString status;
    // ledgerNotebookPage picks the default through the ledger's defaultPageId and does not read
    // this flag.
    bool isDefault = false;
    qint64 draftCount = 0;
    qint64 approvedCount = 0;
    std::optional<ChatLedgerPendingRequestDto> pendingRequest;
    // An integer in minor units kept as text: "1250" stands for 12.50 in a currency of two
    // decimals.
    QString openBalanceMinor;
    qint64 waitingMyApproval = 0;
    qint64 waitingTheirApproval = 0;
    std::optional<QDateTime> settledAt;

    // approved + draft + waiting for me + waiting for them.
    qint64 lineCount() const { return approvedCount + draftCount + waitingMyApproval + waitingTheirApproval; }
    static ChatLedgerPageSummaryDto fromJson(const json::Object& json);
};

struct ChatLedgerDto {
    bool ledgerEnabled = false;
    bool meVerified = false;
    bool peerVerified = false;
    std::optional<ChatLedgerPersonDto> peer;
    // Order matters: when no default applies, ledgerNotebookPage takes the first open page, or the
    // first open one of the wanted currency.
    std::vector<ChatLedgerPageSummaryDto> pages;
    // May name a page that is settled or absent from pages; the choice then falls back to the
    // first open page.
    std::optional<QString> defaultPageId;
    QStringList recordedMessageIds;
    std::vector<ChatLedgerIncomingRequestDto> incomingRequests;
    static ChatLedgerDto fromJson(const json::Object& json);
};

struct ChatLedgerMessageDto {
    std::optional<QString> body;
    std::optional<QDateTime> sentAt;
    json::Array attachments;  // untyped; the page reads each object as a chat attachment
    static ChatLedgerMessageDto fromJson(const json::Object& json);
};

struct ChatLedgerLineDto {
    QString id;
    // An unknown text is neither entry nor strike: isStrike() is false, and the strike action and
    // the similar-line search, which ask for ENTRY, pass it over.
    QString kind;
    // ledgerSimilarLine compares this text as it stands, with a missing one as empty, so a line
    // without direction does not match I_OWE there although owesMe() reads it that way.
    std::optional<QString> direction;
    std::optional<QString> amountMinor;
    std::optional<QString> note;
    QString source;
    std::optional<QString> sourceMessageId;
    // An unknown status shows the draft tag, yet ledgerLineActionsFor does not treat it as a draft
    // that can be taken back.
    QString status;
    bool authorIsMe = false;
    // Kept apart from status: an entry can be APPROVED and struck at once, so the rules test this
    // flag as well.
    bool struck = false;
    // On a strike line, the id of the entry it cancels; ledgerLineActionsFor matches it against
    // the lines of the same page.
    std::optional<QString> strikesLineId;
    std::optional<QString> rejectReason;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> approvedAt;
    std::optional<QString> dueOn;
    // Keeps a pending line from being taken back; drafts and rejected lines are not held by it.
    bool inRequest = false;
    bool needsMyApproval = false;
    std::optional<ChatLedgerMessageDto> sourceMessage;
    std::optional<ChatLedgerMessageDto> confirmMessage;

    bool isStrike() const { return kind == ledger_wire::strike; }
    // Any direction other than "OWES_ME" (none included) reads as "I_OWE".
    bool owesMe() const { return direction && *direction == ledger_wire::owesMe; }
    static ChatLedgerLineDto fromJson(const json::Object& json);
};

struct ChatLedgerPageDto {
    QString id;
    QString conversationId;
    QString title;
    QString currency;
    QString status;
    bool isMine = false;
    bool isDefault = false;
    QString balanceMinor;
    QString draftBalanceMinor;
    qint64 draftCount = 0;
    qint64 approvedCount = 0;
    std::optional<ChatLedgerPendingRequestDto> pendingRequest;
    QString openBalanceMinor;
    qint64 waitingMyApproval = 0;
    qint64 waitingTheirApproval = 0;
    bool settleRequestedByMe = false;
    bool settleRequestedByPeer = false;
    // Not enough by itself: ledgerMaySettleNow also wants both settle request flags to be false.
    bool canSettle = false;
    std::optional<QDateTime> settledAt;
    std::optional<ChatLedgerPersonDto> peer;
    // Entries and strike lines share this list, which lets ledgerLineActionsFor find a strike
    // aimed at an entry.
    std::vector<ChatLedgerLineDto> lines;

    bool isOpen() const { return !settledAt.has_value(); }
    static ChatLedgerPageDto fromJson(const json::Object& json);
};

struct ChatLedgerRequestPageDto {
    QString title;
    QString currency;
    static ChatLedgerRequestPageDto fromJson(const json::Object& json);
};

struct ChatLedgerChangeDto {
    ChatLedgerLineDto line;  // the change's line keys
    std::optional<QDateTime> struckAt;
    std::optional<QString> confirmMessageId;
    QString change;
    std::optional<QString> match;

    // Goes by the change text, not by line.kind, so line.isStrike() may answer differently.
    bool isStrike() const { return change == ledger_wire::strike; }
    static ChatLedgerChangeDto fromJson(const json::Object& json);
};

struct ChatLedgerComparisonDto {
    QString myPageTitle;
    std::vector<ChatLedgerLineDto> onlyMine;
    QString myBalanceMinor;
    static ChatLedgerComparisonDto fromJson(const json::Object& json);
};

struct ChatLedgerRequestDto {
    QString status;
    bool requestedByMe = false;
    std::optional<ChatLedgerPersonDto> requester;
    std::optional<ChatLedgerRequestPageDto> page;
    std::optional<QString> rejectReason;
    QString balanceBeforeMinor;
    QString balanceAfterMinor;
    std::vector<ChatLedgerLineDto> currentLines;
    std::vector<ChatLedgerChangeDto> changes;
    std::optional<ChatLedgerComparisonDto> comparison;
    static ChatLedgerRequestDto fromJson(const json::Object& json);
};

struct ChatLedgerProofFileDto {
    QString id;
    QString proofNumber;
    qint64 lineCount = 0;
    std::optional<QDateTime> createdAt;
    static ChatLedgerProofFileDto fromJson(const json::Object& json);
};

struct ChatLedgerProofFilesDto {
    std::vector<ChatLedgerProofFileDto> files;
    static ChatLedgerProofFilesDto fromJson(const json::Object& json);
};

struct ChatExcerptAttachmentDto {
    QString kind;
    static ChatExcerptAttachmentDto fromJson(const json::Object& json);
};

struct ChatExcerptItemDto {
    QString senderName;
    std::optional<QDateTime> sentAt;
    std::optional<QString> body;
    bool edited = false;
    bool deleted = false;
    std::vector<ChatExcerptAttachmentDto> attachments;
    static ChatExcerptItemDto fromJson(const json::Object& json);
};

struct ChatExcerptPreviewDealChatDto {
    QString id;
    std::optional<QString> title;
    std::optional<QDateTime> createdAt;
    static ChatExcerptPreviewDealChatDto fromJson(const json::Object& json);
};

struct ChatExcerptPreviewDto {
    qint64 count = 0;
    std::vector<ChatExcerptItemDto> items;
    std::vector<ChatExcerptPreviewDealChatDto> dealChats;
    static ChatExcerptPreviewDto fromJson(const json::Object& json);
};

// The excerpt object a chat message of type excerpt carries.
struct ChatExcerptDto {
    std::optional<QString> addedByName;
    std::optional<QDateTime> createdAt;
    std::vector<ChatExcerptItemDto> items;
    static ChatExcerptDto fromJson(const json::Object& json);
};
