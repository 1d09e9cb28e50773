#pragma once

// What the thread page needs of the conversation's debt notebook. The notebook feature fills
// this provider; by default a conversation has no notebook, so the page shows no notebook
// chip, hint or pockets and marks no debt phrases.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"

// One amount phrase in a message text (offsets in UTF-16 units, end exclusive). The notebook
// keeps its own richer record; this is what the thread reads of it.
enum class LedgerWordSide { senderIsOwed, senderOwes };
struct LedgerWord {
    int start = 0;
    int end = 0;
    LedgerWordSide side = LedgerWordSide::senderOwes;
    qint64 amountMinor = 0;
    std::optional<QString> currency;
    std::optional<QString> pageName;
};

struct ChatLedgerPageSummary {
    QString id;
    QString currency;
    qint64 approvedCount = 0;
    qint64 draftCount = 0;
    qint64 waitingMyApproval = 0;
    qint64 waitingTheirApproval = 0;
    qint64 openBalanceMinor = 0;
    bool open = true;
};

// The conversation's notebook overview, as far as the thread reads it.
struct ChatLedgerSummary {
    bool ledgerEnabled = false;
    QString peerDisplayName;
    std::vector<ChatLedgerPageSummary> pages;
    std::optional<QString> defaultPageId;
    std::vector<QString> recordedMessageIds;

    bool isRecorded(const QString& messageId) const {
        for (const auto& id : recordedMessageIds)
            if (id == messageId) return true;
        return false;
    }
};

class ChatThreadLedgerHooks {
public:
    virtual ~ChatThreadLedgerHooks() = default;
    // The notebook overview of the conversation; none when the conversation has no notebook.
    // May throw; the page treats a failure as "no notebook".
    virtual QCoro::Task<std::optional<ChatLedgerSummary>> overview(QString conversationId) {
        (void)conversationId;
        co_return std::nullopt;
    }
    // Debt phrases of a message text; empty when none (and for texts over 2000 characters).
    virtual std::vector<LedgerWord> findLedgerWords(const QString& text) const {
        (void)text;
        return {};
    }
    // Records one phrase of a message as a notebook line; true when a line was written.
    virtual QCoro::Task<bool> recordLedgerWord(QString conversationId, QString messageId, QString body, bool sentByMe,
                                               LedgerWord word) {
        (void)conversationId, (void)messageId, (void)body, (void)sentByMe, (void)word;
        co_return false;
    }
};

inline const di::Provider<std::shared_ptr<ChatThreadLedgerHooks>> chatThreadLedgerHooksProvider{
    "chatThreadLedgerHooksProvider",
    [](di::Ref&) -> std::shared_ptr<ChatThreadLedgerHooks> { return std::make_shared<ChatThreadLedgerHooks>(); }};
