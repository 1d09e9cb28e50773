#pragma once

// The signed-in user's conversation list for the chat home, its archived page and the
// options sheet: loaded from the chat API, refreshed from realtime events (at most once per
// 2 s), polled every 3 s while loaded, with the set of direct conversations where the other
// person is typing. It keeps the server's order and derives nothing.

#include <QHash>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/data/chat_streams.h"
#include "app/features/chat/domain/chat_conversation.h"

class ChatRealtimeService;
class QTimer;

enum class ChatConversationsStatus { initial, loading, loaded, error, unavailable };

struct ChatConversationsState {
    ChatConversationsStatus status = ChatConversationsStatus::initial;
    std::vector<ChatConversation> conversations;
    QSet<QString> typingConversationIds;
    std::optional<QString> errorCode;

    struct Changes {
        std::optional<ChatConversationsStatus> status;
        std::optional<std::vector<ChatConversation>> conversations;
        std::optional<QSet<QString>> typingConversationIds;
        std::optional<QString> errorCode;
    };
    // Given fields replace; never clears the error code.
    ChatConversationsState copyWith(Changes c) const;
};

// The controller's clocks, replaceable in tests.
struct ChatConversationsTiming {
    int pollMs = 3000;
    int realtimeWindowMs = 2000;
    int typingExpiryMs = 6000;
    std::function<qint64()> nowMs;  // monotonic; the steady clock when empty
};

extern const di::Provider<ChatConversationsTiming> chatConversationsTimingProvider;

class ChatConversationsController : public di::StateNotifier<ChatConversationsState> {
public:
    ChatConversationsController(std::shared_ptr<ChatRepository> repository, std::shared_ptr<ChatRealtimeService> realtime,
                                std::optional<QString> userId, ChatConversationsTiming timing = {});
    ~ChatConversationsController() override;

    QCoro::Task<> load();
    // A second call while one runs returns at once.
    QCoro::Task<> refresh();
    void removeLocally(const QString& conversationId);
    // A conversation whose thread is open on screen reads as read: what arrives there is
    // seen, so its row shows no unread count while it stays open.
    void noteThreadOpen(const QString& conversationId, bool open);
    void dispose();

    // For tests: whether a realtime refresh waits, and how long it was set to wait.
    bool realtimeRefreshPending() const;
    int realtimeRefreshWaitMs() const { return lastWaitMs_; }

private:
    QCoro::Task<> fetch(bool showLoading);
    void onRealtimeEvent();
    void onTyping(const QString& conversationId, const QString& userId, bool typing);
    void clearTyping(const QString& conversationId);
    qint64 now() const;

    std::shared_ptr<ChatRepository> repository_;
    std::shared_ptr<ChatRealtimeService> realtime_;
    std::optional<QString> userId_;
    ChatConversationsTiming timing_;
    std::vector<StreamSubscription> realtimeSubs_;
    StreamSubscription connectionSub_;
    std::unique_ptr<QTimer> pollTimer_;
    std::unique_ptr<QTimer> realtimeTimer_;
    std::optional<qint64> lastRealtimeRefreshAt_;
    int lastWaitMs_ = 0;
    bool refreshInFlight_ = false;
    bool disposed_ = false;
    QHash<QString, QTimer*> typingTimers_;
    QHash<QString, int> openThreads_;
};

std::shared_ptr<ChatConversationsController> buildChatConversationsController(di::Ref& ref);

extern const di::StateNotifierProvider<ChatConversationsController> chatConversationsControllerProvider;
