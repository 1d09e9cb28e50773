/*
 * Carries out call operations in two ways: over HTTP against the chat backend, and in memory on
 * one current call. The HTTP methods build a request, await it through sendCall, which maps an
 * HttpFailure to a ChatCallException, then unwrap the body and parse it. The in-memory methods
 * move the stored call from ringing to ongoing or to a finished state, and their log is a fixed
 * sample that does not depend on that call.
 */
#include "app/features/chat/calls/data/chat_call_repository.h"

#include <QDateTime>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/mapped_send.h"
#include "app/features/chat/data/chat_http_support.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/domain/chat_key_readers.h"

namespace {

ChatCallException callError(const char* code) { return ChatCallException(QString::fromLatin1(code)); }

QString callPath(const QString& id) {
    return QStringLiteral("/api/v1/chat/calls/") + chatnet::segment<ChatCallException>(id, "call_unavailable");
}

HttpRequest callRequest(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// The HTTP methods all send through here, so a given failure gets the same code whichever
// operation ran into it.
QCoro::Task<HttpResponse> sendCall(std::shared_ptr<HttpClient> client, HttpRequest req) {
    return sendMapped(std::move(client), std::move(req), [](const HttpFailure& f) { return mapCallFailure(f); });
}

// The result may refer into body, so the caller must keep the response alive while it reads the
// node. A null body or a refusal is a failure here even though the request itself went through.
const json::Value& callDataNode(const json::Value& body) {
    if (body.isNull() || chatnet::isRefusal(body)) throw callError("call_failed");
    return ContractRead::objectDataOf(body);
}

// Takes the call either wrapped or bare: {"call": {"id": "7"}} and {"id": "7"} give the same call.
// A parse error, such as a missing id, is rethrown as call_failed so that callers have one
// exception type to handle.
ChatCall readCallNode(const json::Value& node) {
    const json::Value& call = node["call"].isObject() ? node["call"] : node;
    if (!call.isObject()) throw callError("call_failed");
    try {
        return ChatCall::fromJson(call);
    } catch (const std::exception&) {
        throw callError("call_failed");
    }
}

// Missing or incomplete credentials do not fail the read: the call is still returned, with no
// livekit part.
ChatCallSession readCallSession(const json::Value& body) {
    const json::Value& node = callDataNode(body);
    return ChatCallSession{readCallNode(node), ChatCallLivekit::fromJsonOrNull(node["livekit"])};
}

// The .invalid top-level domain is reserved and never resolves, so these credentials cannot reach
// a real server.
ChatCallLivekit mockCallCredentials(const QString& callId) {
    return {QStringLiteral("wss://livekit.invalid"), QStringLiteral("mock-livekit-token-") + callId};
}

}  // namespace

// A machine code listed here outranks the status: a 409 carrying CHAT_CALL_UNSUPPORTED gives
// call_unsupported, not call_busy. The single statuses must be tested before the general 4xx
// check, which would otherwise turn 403, 404 and 409 into call_rejected.
ChatCallException mapCallFailure(const HttpFailure& f) {
    const json::Value& body = f.body();
    if (body.isObject()) {
        // Looks in the error object, then in data, then at the top level, and the first non-empty
        // code settles the search. With an unlisted code under error and CHAT_CALL_BUSY under
        // data, the second is not read and a 404 gives call_unavailable.
        for (const json::Value* node : {&body["error"], &body["data"], &body}) {
            if (!node->isObject()) continue;
            const QString code = ChatRead::text(*node, {"code", "error_code", "errorCode"}).toUpper();
            if (code.isEmpty()) continue;
            if (code == u"CHAT_CALL_BUSY") return callError("call_busy");
            if (code == u"CHAT_CALL_UNSUPPORTED") return callError("call_unsupported");
            if (code == u"CHAT_USER_BLOCKED") return callError("call_blocked");
            if (code == u"CHAT_CALL_NOT_CONFIGURED") return callError("call_not_configured");
            break;  // another machine code: the status decides
        }
    }
    const int s = f.status();
    if (s == 403 || s == 404) return callError("call_unavailable");
    if (s == 409) return callError("call_busy");
    if (s == 503) return callError("call_not_configured");
    if (chatnet::is4xx(s)) return callError("call_rejected");
    if (chatnet::isNetworkKind(f)) return callError("call_network_error");
    return callError("call_failed");
}

QCoro::Task<ChatCallSession> HttpChatCallRepository::startCall(QString conversationId, ChatCallMedia media) {
    // Holds the repository alive across the co_await; the suspended coroutine would otherwise have
    // only a raw this pointer, which dangles if the last owner lets go meanwhile.
    auto self = shared_from_this();
    const QString path = QStringLiteral("/api/v1/chat/conversations/") +
                         chatnet::segment<ChatCallException>(conversationId, "call_unavailable") + QStringLiteral("/calls");
    HttpRequest req = callRequest("POST", path, json::Object{{QStringLiteral("media"), chatCallMediaWire(media)}});
    const HttpResponse r = co_await sendCall(client_, std::move(req));
    co_return readCallSession(r.body);
}

QCoro::Task<ChatCallSession> HttpChatCallRepository::answerCall(QString callId) {
    auto self = shared_from_this();
    HttpRequest req = callRequest("POST", callPath(callId) + QStringLiteral("/answer"));
    const HttpResponse r = co_await sendCall(client_, std::move(req));
    co_return readCallSession(r.body);
}

// The action goes into the path as it is, without passing through segment, so pass only fixed
// words. Id "7" with "decline" gives /api/v1/chat/calls/7/decline.
QCoro::Task<ChatCall> HttpChatCallRepository::callAction(QString callId, QString action) {
    auto self = shared_from_this();
    HttpRequest req = callRequest("POST", callPath(callId) + QLatin1Char('/') + action);
    const HttpResponse r = co_await sendCall(client_, std::move(req));
    co_return readCallNode(callDataNode(r.body));
}

QCoro::Task<ChatCall> HttpChatCallRepository::declineCall(QString callId) { return callAction(callId, QStringLiteral("decline")); }
QCoro::Task<ChatCall> HttpChatCallRepository::hangupCall(QString callId) { return callAction(callId, QStringLiteral("hangup")); }

QCoro::Task<ChatCall> HttpChatCallRepository::fetchCall(QString callId) {
    auto self = shared_from_this();
    HttpRequest req = callRequest("GET", callPath(callId));
    const HttpResponse r = co_await sendCall(client_, std::move(req));
    co_return readCallNode(callDataNode(r.body));
}

QCoro::Task<std::vector<ChatCallLogEntry>> HttpChatCallRepository::listLog() {
    auto self = shared_from_this();
    HttpRequest req = callRequest("GET", QStringLiteral("/api/v1/chat/calls"));
    const HttpResponse r = co_await sendCall(client_, std::move(req));
    // Makes the same check as callDataNode without going through it, because the log may arrive as
    // a bare array and not only as an object.
    if (r.body.isNull() || chatnet::isRefusal(r.body)) throw callError("call_failed");
    co_return ChatCallLogEntry::listFromJson(ContractRead::innermostOf(r.body, {"data"}));
}

// Returns the stored call itself, not a copy, so that answering, declining and hanging up change
// what fetchCall later sees. Throws before the first startCall and for the id of a call that a
// newer one has replaced.
ChatCall& MockChatCallRepository::currentWithId(const QString& callId) {
    if (!current_ || current_->id != callId) throw callError("call_unavailable");
    return *current_;
}

QCoro::Task<ChatCallSession> MockChatCallRepository::startCall(QString conversationId, ChatCallMedia media) {
    // Only an unfinished call blocks a new one; a finished call is simply overwritten below.
    if (current_ && !current_->isTerminal()) throw callError("call_busy");
    ChatCall c;
    // The counter is raised before use, so the first id is call_mock_1.
    c.id = QStringLiteral("call_mock_") + QString::number(++counter_);
    c.conversationId = conversationId;
    c.callerId = QString::fromLatin1(MockChatRepository::kMyUserId);
    c.calleeId = QString::fromLatin1(MockChatRepository::kPeerOneId);
    c.media = media;
    c.state = ChatCallState::ringing;
    c.startedAt = QDateTime::currentDateTime();
    current_ = c;
    co_return ChatCallSession{c, mockCallCredentials(c.id)};
}

QCoro::Task<ChatCallSession> MockChatCallRepository::answerCall(QString callId) {
    ChatCall& c = currentWithId(callId);
    // A call can be answered once: a second answer finds it ongoing and is rejected.
    if (c.state != ChatCallState::ringing) throw callError("call_rejected");
    c.state = ChatCallState::ongoing;
    c.answeredAt = QDateTime::currentDateTime();
    co_return ChatCallSession{c, mockCallCredentials(c.id)};
}

QCoro::Task<ChatCall> MockChatCallRepository::declineCall(QString callId) {
    ChatCall& c = currentWithId(callId);
    c.state = ChatCallState::rejected;
    c.endedAt = QDateTime::currentDateTime();
    c.endReason = QStringLiteral("declined");
    co_return ChatCall(c);
}

QCoro::Task<ChatCall> MockChatCallRepository::hangupCall(QString callId) {
    ChatCall& c = currentWithId(callId);
    // Read before the state is overwritten, since the end reason depends on it too. Hanging up a
    // ringing call gives cancelled with reason "cancelled"; an ongoing one gives ended with reason
    // "hangup".
    const bool ringing = c.state == ChatCallState::ringing;
    c.state = ringing ? ChatCallState::cancelled : ChatCallState::ended;
    c.endReason = ringing ? QStringLiteral("cancelled") : QStringLiteral("hangup");
    c.endedAt = QDateTime::currentDateTime();
    co_return ChatCall(c);
}

QCoro::Task<ChatCall> MockChatCallRepository::fetchCall(QString callId) { co_return ChatCall(currentWithId(callId)); }

QCoro::Task<std::vector<ChatCallLogEntry>> MockChatCallRepository::listLog() {
    // Asked once per listing, so the three entries are dated from the same moment.
    const QDateTime now = samplesStart_();
    const ChatCallLogPeer one{QString::fromLatin1(MockChatRepository::kPeerOneId),
                              tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), std::nullopt};
    const ChatCallLogPeer two{QString::fromLatin1(MockChatRepository::kPeerTwoId),
                              tr2(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil")), std::nullopt};
    // Both ago and duration are in seconds: the first entry starts 1500 s, or 25 minutes, before
    // the base time and lasts 192 s, or 3 min 12 s. The third lies 93600 s, or 26 hours, back.
    auto entry = [&](const char* id, const char* conv, ChatCallMedia media, ChatCallState state, ChatCallLogDirection dir,
                     qint64 ago, qint64 duration, const ChatCallLogPeer& peer) {
        ChatCallLogEntry e;
        e.id = QString::fromLatin1(id);
        e.conversationId = QString::fromLatin1(conv);
        e.media = media;
        e.state = state;
        e.direction = dir;
        e.startedAt = now.addSecs(-ago);
        e.durationSeconds = duration;
        e.peer = peer;
        return e;
    };
    using M = ChatCallMedia;
    using S = ChatCallState;
    using D = ChatCallLogDirection;
    co_return std::vector<ChatCallLogEntry>{entry("log_mock_1", "conv-1", M::audio, S::ended, D::outgoing, 1500, 192, one),
                                            entry("log_mock_2", "conv-1", M::video, S::missed, D::incoming, 10800, 0, one),
                                            entry("log_mock_3", "conv-4", M::audio, S::ended, D::incoming, 93600, 47, two)};
}
