#pragma once

// The per-conversation menu of the chat home and its archived page: pin, mute, read state,
// archive and delete for me, each in the form that fits the conversation's flags.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_conversation.h"

class QWidget;
class ChatConversationAdminRepository;
class ChatRepository;
namespace di {
class ProviderContainer;
}

struct ChatConversationOption {
    QString action;  // "pin", "unpin", "mute", "unmute", "unread", "read", "archive", "unarchive", "delete"
    QString label;
    QString key;
    bool destructive = false;
};

// The five rows the sheet offers for this conversation, in order.
std::vector<ChatConversationOption> chatConversationOptions(const ChatConversation& c);

// Deal-bound: a deal chat, or a conversation that has one.
bool chatConversationIsDealBound(const ChatConversation& c);

// Runs one non-delete action with the repositories. Gives the success text, or throws what
// the repositories threw; an unknown action gives none and does nothing.
QCoro::Task<std::optional<QString>> runChatConversationAction(std::shared_ptr<ChatConversationAdminRepository> admin,
                                                              std::shared_ptr<ChatRepository> chat,
                                                              ChatConversation conversation, QString action);

// The failure text: the server's refusal in the active language, else the fixed fallback.
QString chatConversationActionFailureText(std::exception_ptr error);

// Opens the sheet over `context`, then carries the choice out, snacks and refreshes the list.
QCoro::Task<> showChatConversationOptions(QWidget* context, di::ProviderContainer* container,
                                          ChatConversation conversation);

// Asks, deletes the conversation for the user, drops it from the list and snacks; true only
// when it was deleted.
QCoro::Task<bool> confirmDeleteChatForMe(QWidget* context, di::ProviderContainer* container, QString conversationId,
                                         bool dealBound);
