#pragma once

// The texts of calls: every call code as the user reads it, durations, and the call log's
// direction labels.

#include <QString>

#include "app/features/chat/calls/domain/chat_call.h"

// Errors and end reasons; any code outside the table reads "Couldn't place the call, ...".
QString chatCallErrorLabel(const QString& code);
QString chatCallTryAgainText();

// 65 s "01:05", 3599 s "59:59", 3600 s "01:00:00"; negative counts as zero.
QString formatCallDuration(qint64 seconds);

// The call log's duration: "4:07", "1:04:07"; "" for 0 seconds.
QString chatCallLogDurationLabel(qint64 seconds);

enum class ChatCallLogArrow { missed, outgoing, incoming };
enum class ChatCallLogTone { negative, softAccent, positive };

struct ChatCallLogDirectionLook {
    ChatCallLogArrow arrow;
    ChatCallLogTone tone;
    QString label;
    bool subtitleNegative;  // only a missed incoming call
};
ChatCallLogDirectionLook chatCallLogDirection(ChatCallState state, ChatCallLogDirection direction);

// The row's title: the peer's name, else "Voice call" / "Video call".
QString chatCallLogTitle(const ChatCallLogEntry& entry);
