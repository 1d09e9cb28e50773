#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/chat/domain/chat_message.h"

// The six quick reactions, in order.
const QStringList& chatQuickReactions();

struct ChatMessageSheetOptions {
    bool offerAddToLedger = false;
    bool offerCopy = false;
    bool offerDelete = false;
    bool offerDocument = false;
    bool offerEdit = false;
    bool offerExcerptEnd = false;
    bool offerExcerptStart = false;
    bool offerForward = false;
    bool offerSaveToVault = false;
    bool offerReactions = false;
    std::optional<QString> currentReaction;
};

// Exactly one of the two is set.
struct ChatMessageSheetResult {
    std::optional<ChatMessageMenuAction> action;
    std::optional<QString> reaction;
};

enum class ChatFailedMessageAction { retry, copy, delete_ };

// One row of the main sheet: its key, text and result, in the order shown.
struct ChatMessageSheetRow {
    QString key;
    QString icon;  // a name of the program's icon set
    QString title;
    ChatMessageMenuAction action;
    bool negative = false;
};
std::vector<ChatMessageSheetRow> chatMessageSheetRows(const ChatMessageSheetOptions& o);

// The panel the sheet shows; `done` receives the choice.
QWidget* buildChatMessageActionsPanel(const ChatMessageSheetOptions& options, std::function<void(ChatMessageSheetResult)> done);

QCoro::Task<std::optional<ChatMessageSheetResult>> showChatMessageActions(QWidget* context, ChatMessageSheetOptions options);
QCoro::Task<std::optional<ChatFailedMessageAction>> showChatFailedMessageActions(QWidget* context, bool offerCopy,
                                                                                 bool offerRetry);
