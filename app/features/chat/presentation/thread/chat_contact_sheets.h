#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/chat/domain/chat_conversation.h"

class ChatRepository;

enum class ChatContactSheetAction { copy, copyNameAndNumber, saveToContacts, openChat, transfer };

// The rows the contact actions sheet offers for a name (or none) and a number, in order.
std::vector<ChatContactSheetAction> chatContactSheetActions(const std::optional<QString>& name);

QCoro::Task<std::optional<ChatContactSheetAction>> showChatContactActionsSheet(QWidget* context, std::optional<QString> name,
                                                                               QString phone);
// True only when the user pressed Send.
QCoro::Task<bool> showChatContactSendConfirmSheet(QWidget* context, QString displayName, QString phone);

// A title for a conversation row: its title, the peer's name or phone, else a fixed word.
QString chatThreadConversationTitle(const ChatConversation& c);
