#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/network/token_refresher.h"
#include "app/core/storage/session_storage.h"
#include "app/features/auth/domain/auth_state.h"
#include "app/features/chat/calls/domain/chat_call.h"
#include "app/features/chat/data/chat_streams.h"
#include "app/features/chat/data/socket_io_client.h"
#include "app/features/chat/domain/chat_realtime_events.h"

// The one realtime connection of the application: a Socket.IO client to the chat server
// while a user is signed in and the application is in the foreground. Inbound events are
// typed onto nine streams; typing and presence watching go out.
//
// On top of the client's own reconnection it retries itself whenever the client will not:
// after a refused CONNECT (refreshing the token first when the refusal says it is
// invalid), after a server-side disconnect, and after any loss the client gave up on.
class ChatRealtimeService : public QObject {
public:
    static constexpr int kInitialBackoffMs = 3000;
    static constexpr int kMaxBackoffMs = 60000;
    static constexpr int kRefreshRetryMs = 2000;
    // A CONNECT refused although the refresh just gave new tokens: the wait after each
    // such round doubles from kRefreshRetryMs, and after this many the service stops.
    static constexpr int kMaxRefusedAfterRefresh = 3;
    static constexpr int kTokenReadLimitMs = 3000;
    static constexpr qint64 kTypingIntervalMs = 3000;

    ChatRealtimeService(QString apiBaseUrl, bool enabled, std::shared_ptr<SessionStorage> sessionStorage,
                        std::shared_ptr<TokenRefresher> tokenRefresher,
                        SocketIoClient::Options clientOptions = SocketIoClient::Options());
    ~ChatRealtimeService() override;

    static QString socketOriginFrom(const QString& apiBaseUrl);

    EventStream<ChatRealtimeMessage> messageNew;
    EventStream<ChatRealtimeMessage> messageEdited;
    EventStream<ChatRealtimeMessageDeleted> messageDeleted;
    EventStream<ChatRealtimeReaction> reactionEvents;
    EventStream<ChatRealtimeRead> readEvents;
    EventStream<ChatRealtimeTyping> typingEvents;
    EventStream<ChatRealtimePresence> presenceEvents;
    EventStream<ChatCall> callIncoming;
    EventStream<ChatCall> callUpdated;
    ObservableValue<ChatRealtimeConnection> connection{ChatRealtimeConnection::offline};

    void onAuthChanged(const AuthState* previous, const AuthState& next);
    void onLifecycle(AppLifecycleState state);
    bool sendTyping(const QString& conversationId, bool isTyping);
    void watchPresence(const QString& userId);
    void unwatchPresence(const QString& userId);
    void dispose();

    // For tests and diagnostics.
    bool hasSocket() const { return socket_ != nullptr; }
    int backoffMs() const { return backoffMs_; }
    bool retryPending() const { return retryTimer_.isActive(); }
    int retryRemainingMs() const { return retryTimer_.remainingTime(); }
    int refusedAfterRefresh() const { return refusedAfterRefresh_; }

private:
    void connectIfAppropriate();
    void createSocket();
    void registerLifecycleObserver();
    static QCoro::Task<json::Object> handshake(QPointer<ChatRealtimeService> self);
    static QCoro::Task<> refreshTokenThenRetry(QPointer<ChatRealtimeService> self);
    void onConnected();
    void onDisconnected(const QString& reason);
    void onConnectError(const json::Value& data);
    void scheduleRetry(std::optional<int> delayMs = std::nullopt);
    void suspend();
    void becomeUnavailable();
    void teardownSocket();
    void onEvent(const QString& event, const json::Value& payload);

    QString origin_;
    bool enabled_;
    std::shared_ptr<SessionStorage> sessionStorage_;
    std::shared_ptr<TokenRefresher> tokenRefresher_;
    SocketIoClient::Options clientOptions_;
    SocketIoClient* socket_ = nullptr;
    bool disposed_ = false;
    bool lifecycleObserved_ = false;
    bool waitingForStart_ = false;
    bool foreground_ = true;
    std::optional<QString> currentUserId_;
    std::optional<QString> lastToken_;
    bool refreshing_ = false;
    int refusedAfterRefresh_ = 0;
    bool unavailable_ = false;
    QTimer retryTimer_;
    int backoffMs_ = kInitialBackoffMs;
    QHash<QString, qint64> typingMarks_;  // conversation id -> ms on the monotonic clock
    std::vector<std::pair<QString, int>> presenceCounts_;  // insertion ordered
    QElapsedTimer clock_;
    QMetaObject::Connection lifecycleConnection_;
};
