#pragma once

#include <QString>

#include <exception>
#include <optional>

class ChatMessageToolsException;

enum class ChatToolAction { edit, delete_, react, forward };

// The text for an attachment failure code; `sending` picks the send or the open fallback.
QString chatAttachmentMessage(const QString& code, bool sending);
// The text for a message-tools refusal, by code and reason, else by action.
QString chatMessageToolsError(const QString& code, const std::optional<QString>& reason, ChatToolAction action);
QString chatToolFallback(ChatToolAction action);

// The text of any failure of a thread action: the feature's own tables first, then the
// server's refusal texts, then `fallback`.
QString chatFailureText(std::exception_ptr error, const QString& fallback, std::optional<ChatToolAction> tool = std::nullopt,
                        bool attachmentSending = true);
