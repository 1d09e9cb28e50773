#pragma once

// The one call the application can have at a time, from the moment it is placed or rings
// until three seconds after it ends: placing, ringing, answering, declining and hanging up
// through the call API, the server's call events, the media leg and its switches.
//
// Every asynchronous step remembers the generation at its start; after each wait it is
// stale when the generation moved or the controller went, and a stale step changes nothing.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/chat/calls/data/chat_call_media_session.h"
#include "app/features/chat/calls/data/chat_call_permissions.h"
#include "app/features/chat/calls/data/chat_call_repository.h"
#include "app/features/chat/calls/domain/active_call_state.h"
#include "app/features/chat/calls/domain/call_push_slots.h"
#include "app/features/chat/data/chat_streams.h"
#include "app/features/chat/presentation/common/chat_clock.h"

class ChatRepository;
class ChatRealtimeService;

// Where the call page is opened.
class ChatCallNavigator {
public:
    virtual ~ChatCallNavigator() = default;
    virtual QString currentLocation() const = 0;  // "" when it cannot be read
    virtual void push(const QString& location) = 0;  // errors swallowed
};

// Over the application's router.
class RefChatCallNavigator : public ChatCallNavigator {
public:
    explicit RefChatCallNavigator(di::ProviderContainer* container) : container_(container) {}
    QString currentLocation() const override;
    void push(const QString& location) override;

private:
    di::ProviderContainer* container_;
};

extern const di::Provider<std::shared_ptr<ChatCallNavigator>> chatCallNavigatorProvider;

struct ChatCallControllerDeps {
    bool enabled = false;
    std::shared_ptr<ChatCallRepository> calls;
    std::shared_ptr<ChatRepository> chats;
    std::shared_ptr<ChatCallMediaSessionFactory> mediaFactory;
    std::shared_ptr<ChatCallPermissions> permissions;
    std::shared_ptr<ChatCallNavigator> navigator;
    std::shared_ptr<ChatClock> clock;
    std::shared_ptr<ChatRealtimeService> realtime;  // none while calls are disabled
    ChatCallNotificationCanceler cancelNotification;
};

class ChatCallController : public di::StateNotifier<ActiveCallState> {
public:
    static constexpr int kRingLimitMs = 45000;
    static constexpr int kEndDisplayMs = 3000;
    static inline const QString kCallLocation = QStringLiteral("/chat/call");

    explicit ChatCallController(ChatCallControllerDeps deps);
    ~ChatCallController() override;

    // Completes when the call rings or has ended; fails with ChatCallException
    // ("call_unavailable", "call_busy", a refused permission) leaving the state alone.
    QCoro::Task<> start(QString conversationId, ChatCallMedia media, QString peerName,
                        std::optional<QString> peerAvatarUrl = std::nullopt);
    // Fails only when a permission is refused; the call keeps ringing then.
    QCoro::Task<> answer();
    QCoro::Task<> decline();
    QCoro::Task<> hangup();
    QCoro::Task<> toggleMute();
    QCoro::Task<> toggleSpeaker();
    QCoro::Task<> toggleCamera();
    QCoro::Task<> switchCamera();

    void onIncomingCall(const ChatCall& call);
    void onCallUpdated(const ChatCall& call);

    std::shared_ptr<ChatCallMediaSession> mediaSession() const { return media_; }
    bool isEnabled() const { return enabled_; }
    void dispose();

    // For tests.
    int generation() const { return generation_; }
    bool ringTimerActive() const { return ringTimer_->isActive(); }
    std::optional<ChatCall> pendingIncoming() const { return pendingIncoming_; }

private:
    bool stale(const std::weak_ptr<void>& alive, int generation) const;
    QCoro::Task<> checkPermissions(ChatCallMedia media);
    QCoro::Task<> connectMedia(ChatCallSession session, int generation);
    QCoro::Task<> loadPeer(QString conversationId, QString callId, int generation);
    QCoro::Task<> fetchAfterRingLimit(QString callId);
    void armRingTimer();
    void onRingLimit(int generation);
    void finish(const QString& code);
    void failMedia(const QString& code);
    void teardownMedia();
    void reset();
    void remoteMediaUpdate();
    void openCallPage();
    void set(const ActiveCallState::Changes& c) { setState(state().copyWith(c)); }

    bool enabled_;
    std::shared_ptr<ChatCallRepository> calls_;
    std::shared_ptr<ChatRepository> chats_;
    std::shared_ptr<ChatCallMediaSessionFactory> mediaFactory_;
    std::shared_ptr<ChatCallPermissions> permissions_;
    std::shared_ptr<ChatCallNavigator> navigator_;
    std::shared_ptr<ChatClock> clock_;
    ChatCallNotificationCanceler cancelNotification_;
    StreamSubscription incomingSub_;
    StreamSubscription updatedSub_;
    std::unique_ptr<ChatTimer> ringTimer_;
    std::unique_ptr<ChatTimer> finishTimer_;
    std::shared_ptr<ChatCallMediaSession> media_;
    StreamSubscription mediaSub_;
    bool mediaConnected_ = false;
    int generation_ = 0;
    bool disposed_ = false;
    // A new incoming call that arrived while the last one still showed its end.
    std::optional<ChatCall> pendingIncoming_;
};

std::shared_ptr<ChatCallController> buildChatCallController(di::Ref& ref);

extern const di::StateNotifierProvider<ChatCallController> chatCallControllerProvider;

// What the root keeps alive for the run while calls are enabled.
class ChatCallControllerService : public LongLivedService {
public:
    explicit ChatCallControllerService(std::shared_ptr<ChatCallController> c) : controller(std::move(c)) {}
    QString name() const override { return QStringLiteral("chatCallController"); }
    std::shared_ptr<ChatCallController> controller;
};
