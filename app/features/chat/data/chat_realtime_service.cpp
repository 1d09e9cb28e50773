/*
 * Keeps one Socket.IO connection for the signed-in user while the app is in the foreground, and
 * turns the server's events into typed streams. Auth changes, lifecycle changes, the retry timer
 * and the start gate all lead to connectIfAppropriate, which decides whether to connect and
 * creates the socket when there is none. Losses and refusals come back through the socket's
 * callbacks and end in a timed retry, a token refresh or giving up. The `connection` value shows
 * the outcome of each step to the rest of the app. suspend keeps what a later reconnect needs,
 * while teardownSocket forgets everything tied to the user.
 */
#include "app/features/chat/data/chat_realtime_service.h"

#include "app/core/bootstrap/start_gate.h"

#include <QGuiApplication>

#include "app/core/network/async_completion.h"
#include "app/features/chat/domain/chat_key_readers.h"

namespace {

// The payload readers of realtime events: the chat record readers' rules.
QString payloadText(const json::Value& p, ChatRead::Keys keys) { return ChatRead::text(p, keys); }

// The match is exact, case included. Any other refusal text is handled as an ordinary failure with
// a growing delay.
bool isTokenRefusalMessage(const QString& message) {
    return message == u"ACCESS_TOKEN_INVALID" || message == u"ACCESS_TOKEN_REQUIRED";
}

}  // namespace

ChatRealtimeService::ChatRealtimeService(QString apiBaseUrl, bool enabled, std::shared_ptr<SessionStorage> sessionStorage,
                                         std::shared_ptr<TokenRefresher> tokenRefresher, SocketIoClient::Options clientOptions)
    : origin_(socketOriginFrom(apiBaseUrl)),
      enabled_(enabled),
      sessionStorage_(std::move(sessionStorage)),
      tokenRefresher_(std::move(tokenRefresher)),
      clientOptions_(std::move(clientOptions)) {
    // Single shot, so one scheduleRetry leads to one attempt, and an active timer means that a
    // retry is already pending.
    retryTimer_.setSingleShot(true);
    QObject::connect(&retryTimer_, &QTimer::timeout, this, [this] { connectIfAppropriate(); });
    clock_.start();
}

ChatRealtimeService::~ChatRealtimeService() { dispose(); }

// Cuts the API path off the base URL: "host//api/v1/" loses its last slash, then the 7 characters
// of "/api/v1", then the slashes left over, which gives "host". The suffix is compared in lower
// case but cut from the original text, so the case of the rest is kept. Empty input stays empty,
// and createSocket then makes no socket.
QString ChatRealtimeService::socketOriginFrom(const QString& apiBaseUrl) {
    QString s = apiBaseUrl.trimmed();
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    if (s.toLower().endsWith(QLatin1String("/api/v1"))) s.chop(7);
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
}

// Hooks up once. Without a QGuiApplication the flag stays false, so the next connection attempt
// looks again.
void ChatRealtimeService::registerLifecycleObserver() {
    if (lifecycleObserved_) return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    lifecycleObserved_ = true;
    lifecycleConnection_ = QObject::connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        switch (s) {
        case Qt::ApplicationActive: onLifecycle(AppLifecycleState::resumed); break;
        case Qt::ApplicationInactive: onLifecycle(AppLifecycleState::inactive); break;
        case Qt::ApplicationHidden: onLifecycle(AppLifecycleState::hidden); break;
        // Suspension is the one state mapped here that closes the connection; inactive and hidden
        // leave it as it is.
        case Qt::ApplicationSuspended: onLifecycle(AppLifecycleState::paused); break;
        }
    });
}

// The single way to a connection; it can be called again at any time. Every condition must hold:
// enabled, not disposed, in the foreground, a known user, and not given up. A socket that is
// already connected just has its state published again.
void ChatRealtimeService::connectIfAppropriate() {
    if (!enabled_ || disposed_ || !foreground_ || !currentUserId_ || unavailable_) return;
    registerLifecycleObserver();
    if (!socket_ && !start_gate::isOpen()) {
        // Opening the socket loads the TLS layer: the first page is drawn before that.
        connection.set(ChatRealtimeConnection::connecting);
        // Repeated calls before the gate opens register one callback, not several. That callback
        // runs the whole check again, because the user may have signed out or the app gone to the
        // background meanwhile.
        if (!waitingForStart_) {
            waitingForStart_ = true;
            start_gate::whenOpen(this, [this] {
                waitingForStart_ = false;
                connectIfAppropriate();
            });
        }
        return;
    }
    if (!socket_) createSocket();
    // createSocket leaves the pointer null when the origin is empty, invalid or has no host.
    if (!socket_) return;
    if (socket_->isConnected()) {
        connection.set(ChatRealtimeConnection::connected);
        return;
    }
    connection.set(ChatRealtimeConnection::connecting);
    socket_->connectSocket();
}

void ChatRealtimeService::createSocket() {
    if (origin_.isEmpty()) return;
    const QUrl origin(origin_);
    if (!origin.isValid() || origin.host().isEmpty()) return;
    QPointer<ChatRealtimeService> self(this);
    // The handshake is a coroutine that can still be waiting when the service is destroyed, so it
    // gets a QPointer instead of `this`. The socket is a child of the service, and the callbacks
    // below capture `this` directly; teardownSocket clears them before it lets the socket go.
    socket_ = new SocketIoClient(origin, clientOptions_, [self]() { return handshake(self); }, this);
    socket_->onConnect = [this] { onConnected(); };
    socket_->onDisconnect = [this](const QString& reason) { onDisconnected(reason); };
    socket_->onConnectError = [this](SocketIoClient::ConnectErrorKind, const json::Value& data) { onConnectError(data); };
    socket_->onReconnectAttempt = [this](int) {
        if (!disposed_) connection.set(ChatRealtimeConnection::connecting);
    };
    socket_->onEvent = [this](const QString& event, const json::Value& payload) { onEvent(event, payload); };
}

// Supplies the auth data for a connection. It prefers the stored token and falls back to the last
// one that was read, so a slow or failing storage doesn't block the connection.
QCoro::Task<json::Object> ChatRealtimeService::handshake(QPointer<ChatRealtimeService> self) {
    if (!self) co_return json::Object{};
    std::optional<QString> token = self->lastToken_;
    try {
        // A copy of the shared pointer keeps the storage alive across the wait even if the service
        // goes away; `self` must be tested again after it.
        auto storage = self->sessionStorage_;
        auto read = co_await net::awaitWithin(storage->readToken(), kTokenReadLimitMs);
        if (!self) co_return json::Object{};
        // There are two optionals here: the outer one from the time-limited wait, the inner one
        // from the storage. Both must hold a value, and the text must not be empty, before the
        // remembered token is replaced.
        if (read && *read && !(*read)->isEmpty()) {
            token = **read;
            self->lastToken_ = token;
        }
    } catch (...) {
        // The last known token is used instead.
    }
    if (!self || self->disposed_) co_return json::Object{};
    // With no token known the field is still sent, as empty text.
    co_return json::Object{{QStringLiteral("token"), token.value_or(QString())}};
}

void ChatRealtimeService::onConnected() {
    if (disposed_) return;
    // A connection that came up ends the run of failures, so the next loss starts again from the
    // shortest delay and a zero refusal count.
    backoffMs_ = kInitialBackoffMs;
    refusedAfterRefresh_ = 0;
    retryTimer_.stop();
    connection.set(ChatRealtimeConnection::connected);
    // Watches asked for while offline sent nothing at the time, and earlier ones belonged to the
    // previous connection, so they are sent now. A user goes out once, however many watchers are
    // counted.
    for (const auto& [userId, count] : presenceCounts_)
        socket_->emitEvent(QStringLiteral("chat:presence:watch"), json::Object{{QStringLiteral("user_id"), userId}});
}

void ChatRealtimeService::onDisconnected(const QString& reason) {
    if (disposed_) return;
    // With the marks gone, the first keystroke after a reconnect is announced at once instead of
    // waiting out the old interval.
    typingMarks_.clear();
    connection.set(ChatRealtimeConnection::offline);
    if (reason == u"io client disconnect") return;  // our own
    // The client reconnects by itself only after a transport loss and only when allowed;
    // every other loss would leave realtime down for good.
    const bool clientRetries = clientOptions_.reconnection && reason != u"io server disconnect";
    if (!clientRetries && foreground_ && currentUserId_) scheduleRetry();
}

// The server's text may come as an object with a "message" or as a plain string; anything else
// counts as an unnamed failure. A token refusal goes through a refresh first, since waiting alone
// would not renew the token.
void ChatRealtimeService::onConnectError(const json::Value& data) {
    if (disposed_) return;
    connection.set(ChatRealtimeConnection::offline);
    if (!foreground_ || !currentUserId_) return;
    QString message;
    if (data.isObject() && data["message"].isString()) message = data["message"].toString().trimmed();
    else if (data.isString()) message = data.toString().trimmed();
    if (isTokenRefusalMessage(message)) {
        refreshTokenThenRetry(QPointer<ChatRealtimeService>(this));
        return;
    }
    scheduleRetry();
}

// A retry that is already pending wins, and the call then changes nothing. Without a given delay
// the waits double from the initial backoff B: B, 2B, 4B and so on up to kMaxBackoffMs. A given
// delay leaves that progression untouched.
void ChatRealtimeService::scheduleRetry(std::optional<int> delayMs) {
    if (disposed_ || retryTimer_.isActive()) return;
    if (delayMs) {
        retryTimer_.start(*delayMs);
        return;
    }
    retryTimer_.start(backoffMs_);
    backoffMs_ = std::min(backoffMs_ * 2, kMaxBackoffMs);
}

QCoro::Task<> ChatRealtimeService::refreshTokenThenRetry(QPointer<ChatRealtimeService> self) {
    // Refusals that arrive while a refresh is running are dropped, as its result will schedule
    // what comes next.
    if (!self || self->refreshing_) co_return;
    self->refreshing_ = true;
    auto refresher = self->tokenRefresher_;
    // Stays empty when there is no refresher or the refresh throws; both are then retried like an
    // ordinary failure.
    std::optional<RefreshOutcome> outcome;
    try {
        if (refresher) outcome = co_await refresher->refresh();
    } catch (...) {
    }
    if (!self) co_return;
    self->refreshing_ = false;
    if (self->disposed_) co_return;
    if (!outcome) {
        self->scheduleRetry();
        co_return;
    }
    switch (*outcome) {
    case RefreshOutcome::success:
        // The refresh worked, yet the server refused: its tokens and the chat server's
        // disagree. Waiting longer each round, then giving up, keeps this from looping.
        if (++self->refusedAfterRefresh_ >= kMaxRefusedAfterRefresh) {
            self->becomeUnavailable();
            break;
        }
        // The shift doubles the wait per refusal: a count of 1 gives kRefreshRetryMs, 2 gives
        // twice that, 3 four times, as long as the count is below the limit. onConnected sets the
        // count back to zero.
        self->scheduleRetry(kRefreshRetryMs << (self->refusedAfterRefresh_ - 1));
        break;
    case RefreshOutcome::transient: self->scheduleRetry(); break;
    case RefreshOutcome::rejected:
    // No retry is scheduled here. The user id is kept, so a return to the foreground or a new
    // authenticated state can connect again.
    case RefreshOutcome::cancelled: self->teardownSocket(); break;
    }
}

// The state is published last, because the disconnect may report an offline state on its way. The
// flag blocks connectIfAppropriate until a sign-in, a resume or a teardown clears it.
void ChatRealtimeService::becomeUnavailable() {
    unavailable_ = true;
    retryTimer_.stop();
    if (socket_) socket_->disconnectSocket();
    connection.set(ChatRealtimeConnection::unavailable);
}

// Keeps the socket, the token and the presence watches, so that a resume can reconnect and
// onConnected can restore the watches.
void ChatRealtimeService::suspend() {
    retryTimer_.stop();
    typingMarks_.clear();
    if (socket_) socket_->disconnectSocket();
    connection.set(ChatRealtimeConnection::offline);
}

void ChatRealtimeService::teardownSocket() {
    retryTimer_.stop();
    backoffMs_ = kInitialBackoffMs;
    refusedAfterRefresh_ = 0;
    unavailable_ = false;
    typingMarks_.clear();
    presenceCounts_.clear();
    lastToken_.reset();
    // The member is null before the old socket is disconnected, so code that runs during the
    // goodbye finds no socket. Deletion waits for the event loop because a callback of this socket
    // may still be on the stack.
    if (SocketIoClient* s = std::exchange(socket_, nullptr)) {
        // Callbacks first, so its goodbye does not reach us; it may be inside one of them.
        s->onConnect = nullptr;
        s->onDisconnect = nullptr;
        s->onConnectError = nullptr;
        s->onReconnectAttempt = nullptr;
        s->onEvent = nullptr;
        s->disconnectSocket();
        s->deleteLater();
    }
    connection.set(ChatRealtimeConnection::offline);
}

void ChatRealtimeService::onAuthChanged(const AuthState* previous, const AuthState& next) {
    if (disposed_) return;
    switch (next.status) {
    case AuthStatus::authenticated: {
        if (!next.user || next.user->userId.isEmpty()) return;
        // The old user's socket, token and watches must be gone before the new id is stored, or
        // the new session would start with them.
        if (currentUserId_ && *currentUserId_ != next.user->userId) teardownSocket();
        // A sign-in (not a change within the same session) tries again after giving up.
        if (!previous || previous->status != AuthStatus::authenticated || !currentUserId_ ||
            *currentUserId_ != next.user->userId) {
            // Signed in to signed in with the same user does not get here, so a mere update of the
            // session doesn't revive a service that gave up.
            unavailable_ = false;
            refusedAfterRefresh_ = 0;
        }
        currentUserId_ = next.user->userId;
        connectIfAppropriate();
        break;
    }
    case AuthStatus::unauthenticated:
        currentUserId_.reset();
        teardownSocket();
        break;
    default: break;  // an open connection stays open
    }
}

void ChatRealtimeService::onLifecycle(AppLifecycleState state) {
    if (disposed_) return;
    switch (state) {
    case AppLifecycleState::resumed:
        foreground_ = true;
        // Coming back to the foreground grants a fresh round of attempts even after giving up.
        unavailable_ = false;
        refusedAfterRefresh_ = 0;
        connectIfAppropriate();
        break;
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
        foreground_ = false;
        suspend();
        break;
    case AppLifecycleState::inactive:
    case AppLifecycleState::hidden: break;
    }
}

// The result says whether typing is currently being shown to the others, not whether an event was
// sent. With an interval T, calls at 0, T/2 and T all return true, but events go out at 0 and T.
bool ChatRealtimeService::sendTyping(const QString& conversationId, bool isTyping) {
    if (conversationId.isEmpty() || disposed_ || !socket_ || !socket_->isConnected()) {
        typingMarks_.remove(conversationId);
        return false;
    }
    if (isTyping) {
        const qint64 now = clock_.elapsed();
        auto it = typingMarks_.constFind(conversationId);
        if (it == typingMarks_.cend() || now - *it >= kTypingIntervalMs) {
            typingMarks_[conversationId] = now;
            socket_->emitEvent(QStringLiteral("chat:typing"), json::Object{{QStringLiteral("conversation_id"), conversationId},
                                                                          {QStringLiteral("is_typing"), true}});
        }
        return true;
    }
    // The stop event is sent just when a start was marked, so a stop without a start stays silent.
    if (typingMarks_.remove(conversationId) > 0)
        socket_->emitEvent(QStringLiteral("chat:typing"), json::Object{{QStringLiteral("conversation_id"), conversationId},
                                                                      {QStringLiteral("is_typing"), false}});
    return false;
}

// Counts watchers per user: two watches send one request, the first unwatch lowers the count from
// 2 to 1 silently, and the second removes the entry and tells the server.
void ChatRealtimeService::watchPresence(const QString& userId) {
    if (userId.isEmpty() || disposed_) return;
    for (auto& [id, count] : presenceCounts_)
        if (id == userId) {
            ++count;
            return;
        }
    presenceCounts_.emplace_back(userId, 1);
    if (socket_ && socket_->isConnected())
        socket_->emitEvent(QStringLiteral("chat:presence:watch"), json::Object{{QStringLiteral("user_id"), userId}});
}

void ChatRealtimeService::unwatchPresence(const QString& userId) {
    if (userId.isEmpty()) return;
    for (auto it = presenceCounts_.begin(); it != presenceCounts_.end(); ++it) {
        if (it->first != userId) continue;
        if (it->second < 2) {
            // Erasing invalidates the iterator, so the loop must be left right after, as the
            // return below does.
            presenceCounts_.erase(it);
            if (socket_ && socket_->isConnected())
                socket_->emitEvent(QStringLiteral("chat:presence:unwatch"), json::Object{{QStringLiteral("user_id"), userId}});
        } else {
            --it->second;
        }
        return;
    }
}

void ChatRealtimeService::dispose() {
    if (disposed_) return;
    // Set first, so that the destructor's second call does nothing and callbacks that arrive
    // during the teardown return early.
    disposed_ = true;
    if (lifecycleObserved_) QObject::disconnect(lifecycleConnection_);
    // Must come before the closing below, because it still publishes a last offline state on
    // `connection`.
    teardownSocket();
    messageNew.close();
    messageEdited.close();
    messageDeleted.close();
    reactionEvents.close();
    readEvents.close();
    typingEvents.close();
    presenceEvents.close();
    callIncoming.close();
    callUpdated.close();
    connection.dispose();
}

void ChatRealtimeService::onEvent(const QString& event, const json::Value& p) {
    if (disposed_ || !p.isObject()) return;
    // Keys are accepted in snake case and camel case. An event whose required ids are empty is
    // dropped, and an unknown event name is ignored.
    const QString conv = payloadText(p, {"conversation_id", "conversationId"});
    try {
        if (event == u"chat:message:new" || event == u"chat:message:edited") {
            if (conv.isEmpty() || !p["message"].isObject()) return;
            ChatRealtimeMessage m{conv, ChatMessage::fromJson(p["message"])};
            (event == u"chat:message:new" ? messageNew : messageEdited).add(m);
        } else if (event == u"chat:message:deleted") {
            const QString id = payloadText(p, {"message_id", "messageId", "id"});
            if (conv.isEmpty() || id.isEmpty()) return;
            messageDeleted.add({conv, id});
        } else if (event == u"chat:message:reaction") {
            const QString id = payloadText(p, {"message_id", "messageId"});
            const QString user = payloadText(p, {"user_id", "userId"});
            if (conv.isEmpty() || id.isEmpty() || user.isEmpty()) return;
            // The emoji is not among the required fields, so a reaction event is passed on even
            // when it is empty.
            reactionEvents.add({conv, id, user, ContractRead::trimmedOf(p["emoji"])});
        } else if (event == u"chat:read") {
            const QString user = payloadText(p, {"user_id", "userId"});
            if (conv.isEmpty() || user.isEmpty()) return;
            readEvents.add({conv, user, ChatRead::whole(p, {"read_through_seq", "readThroughSeq"})});
        } else if (event == u"chat:typing") {
            const QString user = payloadText(p, {"user_id", "userId"});
            if (conv.isEmpty() || user.isEmpty()) return;
            typingEvents.add({conv, user, ChatRead::flag(p, {"is_typing", "isTyping"})});
        } else if (event == u"chat:presence") {
            const QString user = payloadText(p, {"user_id", "userId"});
            if (user.isEmpty()) return;
            presenceEvents.add({user, ChatRead::flag(p, {"online", "is_online", "isOnline"}),
                                ChatRead::instant(p, {"last_seen_at", "lastSeenAt"})});
        } else if (event == u"chat:call:incoming" || event == u"chat:call:updated") {
            // The call may be wrapped in a "call" object or be the payload itself. No conversation
            // id is required of the payload here.
            const ChatCall call = ChatCall::fromJson(p["call"].isObject() ? p["call"] : p);
            (event == u"chat:call:incoming" ? callIncoming : callUpdated).add(call);
        }
    } catch (const std::exception&) {
        // A malformed payload drops that one event.
    }
}
