#pragma once

// What the thread page needs of the conversation's debt notebook. The notebook feature fills
// this provider; by default a conversation has no notebook, so the page shows no notebook
// chip, hint or pockets and marks no debt phrases.

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/router/app_routes.h"
#include "app/features/chat/domain/chat_message.h"

class QWidget;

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
    QString balanceText;   // the open balance as the notebook writes it
    QColor balanceColor;   // and the colour it gives that balance
};

// The conversation's notebook overview, as far as the thread reads it.
struct ChatLedgerSummary {
    bool ledgerEnabled = false;
    QString peerDisplayName;
    std::vector<ChatLedgerPageSummary> pages;
    std::optional<QString> defaultPageId;
    std::optional<QString> currentPageId;  // the page the notebook opens on, when one is open
    std::vector<QString> recordedMessageIds;
    std::any native;  // the notebook's own record, handed back to it unchanged

    bool isRecorded(const QString& messageId) const {
        for (const auto& id : recordedMessageIds)
            if (id == messageId) return true;
        return false;
    }
    const ChatLedgerPageSummary* currentPage() const {
        if (!currentPageId) return nullptr;
        for (const auto& p : pages)
            if (p.id == *currentPageId) return &p;
        return nullptr;
    }
    int waitingMyApproval() const {
        qint64 n = 0;
        for (const auto& p : pages) n += p.waitingMyApproval;
        return int(n);
    }
};

// The two drop targets of a lifted message: "Mine" (the other person owes me) and
// "Theirs" (I owe them).
enum class ChatLedgerPocket { mine, theirs };

// The lifted message's answer: a pocket, or an action word ("reply", "copy", "forward",
// "notebook", "more").
struct ChatLedgerLiftAnswer {
    std::optional<ChatLedgerPocket> pocket;
    std::optional<QString> action;
};

struct ChatLedgerLiftRequest {
    std::optional<QRectF> anchor;  // the row's rectangle on screen
    ChatMessage message;
    bool own = false;
    bool force = false;
    std::optional<ChatLedgerPocket> suggested;
    std::optional<LedgerWord> word;
    bool messageTools = false;
};

// The open overlay over a lifted message: the page forwards the pointer to it and awaits
// one answer (none when it closed without a choice).
class ChatLedgerLift {
public:
    virtual ~ChatLedgerLift() = default;
    virtual bool isOpen() const = 0;
    virtual void move(const QPointF& global) = 0;
    virtual void release(const QPointF& global) = 0;
    virtual void dismiss() = 0;
    virtual QCoro::Task<std::optional<ChatLedgerLiftAnswer>> completion() = 0;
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
    // Whether a row lifts over the pockets on a long press (else it opens the actions).
    virtual bool pocketable(const ChatMessage& message, bool ledgerOn) const {
        (void)message, (void)ledgerOn;
        return false;
    }
    // The pocket a tapped phrase suggests.
    virtual ChatLedgerPocket pocketForWord(const LedgerWord& word, bool ownMessage) const {
        return (word.side == LedgerWordSide::senderIsOwed) == ownMessage ? ChatLedgerPocket::mine : ChatLedgerPocket::theirs;
    }
    // Opens the pockets overlay over `context`'s window; null when there is no overlay.
    virtual std::shared_ptr<ChatLedgerLift> lift(QWidget* context, const ChatLedgerSummary& ledger,
                                                 ChatLedgerLiftRequest request) {
        (void)context, (void)ledger, (void)request;
        return nullptr;
    }
    // Records a message dropped into a pocket; true unless nothing was recorded. `changed`
    // runs when a recorded line is later undone.
    virtual QCoro::Task<bool> recordDrop(QWidget* context, QString conversationId, ChatLedgerSummary ledger,
                                         ChatMessage message, ChatLedgerPocket pocket, std::optional<LedgerWord> word,
                                         std::function<void()> changed) {
        (void)context, (void)conversationId, (void)ledger, (void)message, (void)pocket, (void)word, (void)changed;
        co_return false;
    }
    // Records one phrase of a message as a notebook line; true when a line was written.
    virtual QCoro::Task<bool> recordLedgerWord(QWidget* context, QString conversationId, ChatLedgerSummary ledger,
                                               QString messageId, QString body, bool sentByMe, LedgerWord word,
                                               std::function<void()> changed) {
        (void)context, (void)conversationId, (void)ledger, (void)messageId, (void)body, (void)sentByMe, (void)word,
            (void)changed;
        co_return false;
    }
    // Whether found phrases are recorded without a tap.
    virtual bool autoRecordOn() const { return false; }
    // The automatic recorder takes this message (seen for the first time, sent within a
    // minute of `now`, not yet in the notebook).
    virtual bool shouldAutoRecord(const ChatMessage& message, bool seenBefore, const QDateTime& now,
                                  const ChatLedgerSummary& ledger) const {
        (void)message, (void)seenBefore, (void)now, (void)ledger;
        return false;
    }
    // The location the notebook opens at.
    virtual QString notebookLocation(const QString& conversationId, const std::optional<ChatLedgerSummary>& ledger) const {
        if (ledger && ledger->currentPageId) return AppRoutes::chatLedgerPagePath(*ledger->currentPageId);
        return AppRoutes::chatLedgerPath(conversationId);
    }
    // An excerpt of another conversation drawn as a picture at most `maxWidth` wide; a null
    // picture when the excerpt cannot be read (the message then shows as usual).
    virtual QPixmap excerptPicture(const json::Object& excerpt, const QString& key, Qt::LayoutDirection direction) const {
        (void)excerpt, (void)key, (void)direction;
        return {};
    }
};

extern const di::Provider<std::shared_ptr<ChatThreadLedgerHooks>> chatThreadLedgerHooksProvider;

// Text a notebook page hands to a conversation's composer.
struct LedgerComposerPrefill {
    QString conversationId;
    QString text;
    bool operator==(const LedgerComposerPrefill&) const = default;
};

class LedgerComposerPrefillController : public di::StateNotifier<std::optional<LedgerComposerPrefill>> {
public:
    LedgerComposerPrefillController() : StateNotifier(std::nullopt) {}
    void put(std::optional<LedgerComposerPrefill> value) { setState(std::move(value)); }
};

extern const di::StateNotifierProvider<LedgerComposerPrefillController> ledgerComposerPrefillProvider;
