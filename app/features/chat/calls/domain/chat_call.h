/*
 * Carries chat calls as plain values between the wire and the rest of the call code. Static
 * factories build the structs from JSON, and a ChatCallSession pairs a call with the optional
 * details for joining its media. The controller matches server events to its current call by id,
 * then reads state and isTerminal() to decide whether that call goes on. Failures travel as a
 * ChatCallException, whose short code becomes a label at the edge of the UI.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

enum class ChatCallState { ringing, ongoing, ended, missed, rejected, cancelled, unknown };
enum class ChatCallMedia { audio, video, unknown };
enum class ChatCallLogDirection { incoming, outgoing, unknown };

ChatCallState chatCallStateFromWire(const json::Value& v);
ChatCallMedia chatCallMediaFromWire(const json::Value& v);
ChatCallLogDirection chatCallLogDirectionFromWire(const json::Value& v);
bool isTerminalCallState(ChatCallState s);
QString chatCallMediaWire(ChatCallMedia m);  // "VIDEO", else "AUDIO"
QString chatCallStateName(ChatCallState s);   // "ringing", ..., "unknown"

struct ChatCall {
    QString id;
    QString conversationId;
    QString callerId;
    QString calleeId;
    ChatCallMedia media = ChatCallMedia::unknown;
    ChatCallState state = ChatCallState::unknown;
    std::optional<QDateTime> startedAt, answeredAt, endedAt;
    std::optional<QString> endReason;
    qint64 durationSeconds = 0;

    bool isTerminal() const { return isTerminalCallState(state); }
    // Throws ChatFormatError "ChatCall.id must be a non-empty string".
    static ChatCall fromJson(const json::Value& object);
    json::Object toJson() const;
};

struct ChatCallLivekit {
    QString url;
    QString token;
    static std::optional<ChatCallLivekit> fromJsonOrNull(const json::Value& v);
};

struct ChatCallSession {
    ChatCall call;
    // When empty, the controller ends the call with call_not_configured instead of connecting.
    std::optional<ChatCallLivekit> livekit;
};

struct ChatCallLogPeer {
    QString userId;
    QString displayName;
    std::optional<QString> avatarUrl;
    static ChatCallLogPeer fromJson(const json::Value& v);
};

struct ChatCallLogEntry {
    QString id;
    QString conversationId;
    ChatCallMedia media = ChatCallMedia::unknown;
    ChatCallState state = ChatCallState::unknown;
    ChatCallLogDirection direction = ChatCallLogDirection::unknown;
    std::optional<QDateTime> startedAt;
    qint64 durationSeconds = 0;
    ChatCallLogPeer peer;

    // Throws ChatFormatError "ChatCallLogEntry.id must be a non-empty string".
    static ChatCallLogEntry fromJson(const json::Value& object);
    // A list, or an object holding it under "calls", "items" or "results"; bad rows skipped.
    static std::vector<ChatCallLogEntry> listFromJson(const json::Value& value);
};

// As a std::runtime_error it also matches std::exception handlers, so it must be caught ahead of
// them wherever the code matters.
class ChatCallException : public std::runtime_error, public CodedError {
public:
    // The base is initialized before code_, so the message is built before code is moved away:
    // call_busy gives "ChatCallException(call_busy)".
    explicit ChatCallException(QString code)
        : std::runtime_error(("ChatCallException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};
