/*
 * Turns the backend's call JSON into calls, media credentials and log entries, and writes a call
 * back as JSON. Fields are looked up under several spellings, and state, media and direction words
 * are matched regardless of case and outer spaces. An unrecognised word becomes unknown instead of
 * an error, whereas a call or log entry without an id throws ChatFormatError. The list reader
 * catches that per entry, so one bad entry does not lose the whole log.
 */
#include "app/features/chat/calls/domain/chat_call.h"

#include "app/features/chat/domain/chat_key_readers.h"


namespace {

// Anything but a string gives an empty word, which matches no name and so reads as unknown.
QString callWire(const json::Value& v) { return v.isString() ? v.toString().trimmed().toUpper() : QString(); }

// Non-negative: a negative reading gives 0 at once.
qint64 callNonNegative(const json::Value& o, ChatRead::Keys keys) {
    // The first key holding a whole number decides, even a negative one: duration_seconds -5
    // beside durationSeconds 40 gives 0, not 40.
    for (const char* k : keys)
        if (auto i = ChatRead::wholeOf(o[k])) return std::max<qint64>(0, *i);
    return 0;
}

// Falls back to status only when state is null. A state of the wrong type, such as a number, is
// still the one used and reads as unknown.
const json::Value& callStateValue(const json::Value& o) { return o["state"].isNull() ? o["status"] : o["state"]; }

}  // namespace

ChatCallState chatCallStateFromWire(const json::Value& v) {
    const QString w = callWire(v);
    if (w == u"RINGING") return ChatCallState::ringing;
    if (w == u"ONGOING") return ChatCallState::ongoing;
    if (w == u"ENDED") return ChatCallState::ended;
    if (w == u"MISSED") return ChatCallState::missed;
    if (w == u"REJECTED") return ChatCallState::rejected;
    if (w == u"CANCELLED") return ChatCallState::cancelled;
    return ChatCallState::unknown;
}

ChatCallMedia chatCallMediaFromWire(const json::Value& v) {
    const QString w = callWire(v);
    if (w == u"AUDIO") return ChatCallMedia::audio;
    if (w == u"VIDEO") return ChatCallMedia::video;
    return ChatCallMedia::unknown;
}

ChatCallLogDirection chatCallLogDirectionFromWire(const json::Value& v) {
    const QString w = callWire(v);
    if (w == u"INCOMING") return ChatCallLogDirection::incoming;
    if (w == u"OUTGOING") return ChatCallLogDirection::outgoing;
    return ChatCallLogDirection::unknown;
}

// Unknown is not terminal, so a state word this code does not recognise does not count as the end
// of a call.
bool isTerminalCallState(ChatCallState s) {
    return s == ChatCallState::ended || s == ChatCallState::missed || s == ChatCallState::rejected ||
           s == ChatCallState::cancelled;
}

// Unknown media is written as AUDIO, so it comes back as audio when the JSON is read again.
QString chatCallMediaWire(ChatCallMedia m) { return m == ChatCallMedia::video ? QStringLiteral("VIDEO") : QStringLiteral("AUDIO"); }

QString chatCallStateName(ChatCallState s) {
    // Indexed by the enum's numeric value, so the order must match the declaration of
    // ChatCallState; a value added there without a name here would read past the end.
    static const char* names[] = {"ringing", "ongoing", "ended", "missed", "rejected", "cancelled", "unknown"};
    return QString::fromLatin1(names[int(s)]);
}

ChatCall ChatCall::fromJson(const json::Value& o) {
    ChatCall c;
    c.id = ChatRead::text(o, {"id", "call_id", "callId"});
    if (c.id.isEmpty()) throw ChatFormatError(QStringLiteral("ChatCall.id must be a non-empty string"));
    c.conversationId = ChatRead::text(o, {"conversation_id", "conversationId"});
    c.callerId = ChatRead::text(o, {"caller_id", "callerId"});
    c.calleeId = ChatRead::text(o, {"callee_id", "calleeId"});
    c.media = chatCallMediaFromWire(o["media"]);
    c.state = chatCallStateFromWire(callStateValue(o));
    c.startedAt = ChatRead::instant(o, {"started_at", "startedAt"});
    c.answeredAt = ChatRead::instant(o, {"answered_at", "answeredAt"});
    c.endedAt = ChatRead::instant(o, {"ended_at", "endedAt"});
    c.endReason = ChatRead::textOrNull(o, {"end_reason", "endReason"});
    c.durationSeconds = callNonNegative(o, {"duration_seconds", "durationSeconds"});
    return c;
}

// The state is written in lower case and the media in upper case. Both can be read back by
// fromJson, which upper-cases the word before matching it.
json::Object ChatCall::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("conversation_id"), conversationId},
                        {QStringLiteral("caller_id"), callerId},
                        {QStringLiteral("callee_id"), calleeId},
                        {QStringLiteral("media"), chatCallMediaWire(media)},
                        {QStringLiteral("state"), chatCallStateName(state)},
                        {QStringLiteral("started_at"), chatWireInstant(startedAt)},
                        {QStringLiteral("answered_at"), chatWireInstant(answeredAt)},
                        {QStringLiteral("ended_at"), chatWireInstant(endedAt)},
                        {QStringLiteral("end_reason"), chatWireText(endReason)},
                        {QStringLiteral("duration_seconds"), durationSeconds}};
}

std::optional<ChatCallLivekit> ChatCallLivekit::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    ChatCallLivekit l{ChatRead::text(v, {"url", "ws_url", "wsUrl"}), ChatRead::text(v, {"token", "access_token"})};
    // Neither half is of use alone: a url without a token counts as no credentials at all.
    if (l.url.isEmpty() || l.token.isEmpty()) return std::nullopt;
    return l;
}

ChatCallLogPeer ChatCallLogPeer::fromJson(const json::Value& v) {
    // A missing peer gives an empty one, so the log entry itself is kept.
    if (!v.isObject()) return {};
    return {ChatRead::text(v, {"user_id", "userId"}), ChatRead::text(v, {"safe_name", "safeName", "display_name", "displayName"}),
            ChatRead::textOrNull(v, {"avatar_url", "avatarUrl"})};
}

ChatCallLogEntry ChatCallLogEntry::fromJson(const json::Value& o) {
    ChatCallLogEntry e;
    e.id = ChatRead::text(o, {"id", "call_id", "callId"});
    if (e.id.isEmpty()) throw ChatFormatError(QStringLiteral("ChatCallLogEntry.id must be a non-empty string"));
    e.conversationId = ChatRead::text(o, {"conversation_id", "conversationId"});
    e.media = chatCallMediaFromWire(o["media"]);
    e.state = chatCallStateFromWire(callStateValue(o));
    e.direction = chatCallLogDirectionFromWire(o["direction"]);
    e.startedAt = ChatRead::instant(o, {"started_at", "startedAt"});
    e.durationSeconds = callNonNegative(o, {"duration_seconds", "durationSeconds"});
    e.peer = ChatCallLogPeer::fromJson(o["peer"]);
    return e;
}

std::vector<ChatCallLogEntry> ChatCallLogEntry::listFromJson(const json::Value& value) {
    json::Array list;
    if (value.isArray()) list = value.toArray();
    else if (value.isObject()) {
        // The first of these keys that holds an array wins, even an empty one: an empty calls
        // beside a filled items gives an empty log. A value that is neither an array nor an object
        // also gives an empty log, not an exception.
        for (const char* k : {"calls", "items", "results"})
            if (value[k].isArray()) {
                list = value[k].toArray();
                break;
            }
    }
    std::vector<ChatCallLogEntry> out;
    for (const json::Value& e : list) {
        if (!e.isObject()) continue;
        // An entry that cannot be read is skipped and the rest keep their order: of three entries
        // with no id on the second, the first and third are returned.
        try {
            out.push_back(fromJson(e));
        } catch (const std::exception&) {
        }
    }
    return out;
}
