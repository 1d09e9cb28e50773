/*
 * Holds the conversation list as one state value and publishes a changed copy whenever something
 * happens. The visible load and the silent refresh both end in fetch, and the poll timer, a
 * language switch and the realtime events go through refresh, where overlapping calls collapse
 * into one request. Code that resumes after an await checks a weak alive token first, because the
 * controller may be gone by then. Typing marks and open threads are tracked beside the state and
 * folded into it, so a fresh server list does not undo them.
 */
#include "app/features/chat/presentation/home/chat_conversations_controller.h"
#include "app/core/l10n/runtime_localizations.h"

#include <QElapsedTimer>
#include <QTimer>

#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/chat_realtime_service.h"

ChatConversationsState ChatConversationsState::copyWith(Changes c) const {
    // Field by field, so a replaced list is never copied first.
    ChatConversationsState next;
    next.status = c.status.value_or(status);
    next.conversations = c.conversations ? std::move(*c.conversations) : conversations;
    next.typingConversationIds = c.typingConversationIds ? std::move(*c.typingConversationIds) : typingConversationIds;
    // An error code set by a failure stays through later copies; it goes when fetch succeeds,
    // because that path builds a new state instead of copying the old one.
    next.errorCode = c.errorCode ? std::move(c.errorCode) : errorCode;
    return next;
}

ChatConversationsController::ChatConversationsController(std::shared_ptr<ChatRepository> repository,
                                                         std::shared_ptr<ChatRealtimeService> realtime,
                                                         std::optional<QString> userId, ChatConversationsTiming timing)
    : di::StateNotifier<ChatConversationsState>(ChatConversationsState{}),
      repository_(std::move(repository)),
      realtime_(std::move(realtime)),
      userId_(std::move(userId)),
      timing_(std::move(timing)) {
    // Without a realtime service the list lives on polling alone. The listeners capture a bare
    // this, so dispose must cancel them before the object goes.
    if (realtime_) {
        realtimeSubs_.push_back(realtime_->messageNew.listen([this](const ChatRealtimeMessage&) { onRealtimeEvent(); }));
        realtimeSubs_.push_back(realtime_->readEvents.listen([this](const ChatRealtimeRead& e) {
            if (userId_ && !userId_->isEmpty() && *userId_ == e.userId) onRealtimeEvent();
        }));
        realtimeSubs_.push_back(realtime_->typingEvents.listen(
            [this](const ChatRealtimeTyping& e) { onTyping(e.conversationId, e.userId, e.isTyping); }));
        // A connection that comes up counts as an event, since messages may have arrived while it
        // was down.
        connectionSub_ = realtime_->connection.listen([this](const ChatRealtimeConnection& c) {
            if (c == ChatRealtimeConnection::connected) onRealtimeEvent();
        });
    }
    pollTimer_ = std::make_unique<QTimer>();
    pollTimer_->setInterval(timing_.pollMs);
    QObject::connect(pollTimer_.get(), &QTimer::timeout, [this] {
        // Polling pauses outside the loaded state, so after an error the list comes back through
        // load() or a direct refresh(), not by itself.
        if (disposed_ || state().status != ChatConversationsStatus::loaded) return;
        auto t = refresh();
        Q_UNUSED(t);
    });
    pollTimer_->start();
    // The rows are read again in the new language, so a deal row's words follow a switch at once.
    QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, pollTimer_.get(), [this] {
        // The poll timer is the connection's context object, so this connection to the app-wide
        // signal ends when the timer is destroyed with the controller.
        if (disposed_ || state().status != ChatConversationsStatus::loaded) return;
        auto t = refresh();
        Q_UNUSED(t);
    });
}

ChatConversationsController::~ChatConversationsController() { dispose(); }

qint64 ChatConversationsController::now() const {
    if (timing_.nowMs) return timing_.nowMs();
    // Started at the first call and shared by all controllers; the values are good for
    // differences, not as a time of day.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// Goes past the in-flight guard of refresh(), so a retry by the user is not dropped because a
// background refresh is still waiting.
QCoro::Task<> ChatConversationsController::load() {
    auto t = fetch(true);
    co_await std::move(t);
}

QCoro::Task<> ChatConversationsController::refresh() {
    if (refreshInFlight_ || disposed_) co_return;
    refreshInFlight_ = true;
    // Taken before the await. If the controller is destroyed meanwhile, the flag below must not be
    // touched, as it would be a write to freed memory.
    std::weak_ptr<void> alive = aliveToken();
    try {
        auto t = fetch(false);
        co_await std::move(t);
    } catch (...) {
    }
    if (!alive.expired()) refreshInFlight_ = false;
}

QCoro::Task<> ChatConversationsController::fetch(bool showLoading) {
    std::weak_ptr<void> alive = aliveToken();
    if (showLoading) {
        ChatConversationsState::Changes c;
        c.status = ChatConversationsStatus::loading;
        setState(state().copyWith(std::move(c)));
    }
    // A local copy keeps the repository alive across the await, even if the controller goes away
    // first.
    std::shared_ptr<ChatRepository> repository = repository_;
    std::optional<QString> failureCode;
    bool failed = false;
    try {
        auto t = repository->fetchConversations();
        std::vector<ChatConversation> list = co_await std::move(t);
        if (alive.expired() || disposed_) co_return;
        ChatConversationsState next;
        next.status = ChatConversationsStatus::loaded;
        // The server may still count messages of a thread that is on screen, so its row is cleared
        // before the list is published; otherwise the unread badge would come back with a poll.
        for (ChatConversation& c : list)
            if (openThreads_.contains(c.id)) {
                c.unreadCount = 0;
                c.isMarkedUnread = false;
            }
        next.conversations = std::move(list);
        // Read after the await, so typing marks that changed during the request are kept.
        next.typingConversationIds = state().typingConversationIds;
        setState(std::move(next));
        co_return;
    } catch (const ChatReadException& e) {
        failed = true;
        failureCode = e.code();
    } catch (...) {
        failed = true;
        failureCode = QStringLiteral("chat_network_error");
    }
    if (!failed || alive.expired() || disposed_) co_return;
    // A background refresh that fails keeps the list without a word.
    if (!showLoading && state().status == ChatConversationsStatus::loaded) co_return;
    const bool unavailable = *failureCode == QStringLiteral("chat_unavailable");
    ChatConversationsState::Changes c;
    c.status = unavailable ? ChatConversationsStatus::unavailable : ChatConversationsStatus::error;
    c.errorCode = failureCode;
    setState(state().copyWith(std::move(c)));
}

bool ChatConversationsController::realtimeRefreshPending() const { return realtimeTimer_ && realtimeTimer_->isActive(); }

void ChatConversationsController::onRealtimeEvent() {
    if (disposed_ || state().status != ChatConversationsStatus::loaded || realtimeRefreshPending()) return;
    const qint64 t = now();
    // With the default window of 2000 ms and a refresh at 10000, an event at 10500 waits 2000 -
    // 500 = 1500 ms. Further events before 12000 return early because the timer is active, so a
    // burst costs one refresh. The first event has no earlier time and runs at once.
    const qint64 wait = lastRealtimeRefreshAt_ ? timing_.realtimeWindowMs - (t - *lastRealtimeRefreshAt_) : 0;
    if (wait > 0) {
        lastWaitMs_ = int(wait);
        if (!realtimeTimer_) {
            realtimeTimer_ = std::make_unique<QTimer>();
            realtimeTimer_->setSingleShot(true);
            QObject::connect(realtimeTimer_.get(), &QTimer::timeout, [this] {
                if (disposed_) return;
                // Stamped when the delayed refresh starts, so the next window is measured from
                // here and not from the event that set the timer.
                lastRealtimeRefreshAt_ = now();
                auto r = refresh();
                Q_UNUSED(r);
            });
        }
        realtimeTimer_->start(int(wait));
        return;
    }
    lastWaitMs_ = 0;
    lastRealtimeRefreshAt_ = t;
    auto r = refresh();
    Q_UNUSED(r);
}

void ChatConversationsController::onTyping(const QString& conversationId, const QString& userId, bool typing) {
    if (disposed_ || conversationId.isEmpty()) return;
    if (userId_ && !userId_->isEmpty() && *userId_ == userId) return;
    // Handled before the check for a direct conversation, so a stop also clears the mark of a
    // conversation that has since left the list.
    if (!typing) {
        clearTyping(conversationId);
        return;
    }
    const auto& list = state().conversations;
    const bool direct = std::any_of(list.begin(), list.end(), [&](const ChatConversation& c) {
        return c.id == conversationId && c.type == ChatConversationType::normalDirect;
    });
    if (!direct) return;
    QTimer* timer = typingTimers_.value(conversationId);
    if (!timer) {
        timer = new QTimer();
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [this, conversationId] { clearTyping(conversationId); });
        typingTimers_.insert(conversationId, timer);
    }
    // A repeated typing event restarts the expiry: events at 0 s and 4 s keep the mark until 10 s
    // by default, and a lost stop event cannot leave it standing.
    timer->start(timing_.typingExpiryMs);
    if (!state().typingConversationIds.contains(conversationId)) {
        QSet<QString> ids = state().typingConversationIds;
        ids.insert(conversationId);
        ChatConversationsState::Changes c;
        c.typingConversationIds = std::move(ids);
        setState(state().copyWith(std::move(c)));
    }
}

void ChatConversationsController::clearTyping(const QString& conversationId) {
    // The timer's own timeout leads here, so it is deleted later: deleting it now would destroy
    // the sender in mid-signal, along with the captured id that conversationId refers to.
    if (QTimer* timer = typingTimers_.take(conversationId)) {
        timer->stop();
        timer->deleteLater();
    }
    if (disposed_ || !state().typingConversationIds.contains(conversationId)) return;
    QSet<QString> ids = state().typingConversationIds;
    ids.remove(conversationId);
    ChatConversationsState::Changes c;
        c.typingConversationIds = std::move(ids);
        setState(state().copyWith(std::move(c)));
}

// Changes the shown list without asking the server; the next successful fetch replaces the list
// with the server's answer.
void ChatConversationsController::removeLocally(const QString& conversationId) {
    std::vector<ChatConversation> list;
    for (const auto& c : state().conversations)
        if (c.id != conversationId) list.push_back(c);
    ChatConversationsState::Changes c;
    c.conversations = std::move(list);
    setState(state().copyWith(std::move(c)));
}

void ChatConversationsController::noteThreadOpen(const QString& conversationId, bool open) {
    // A count, not a flag: with the same thread open twice, closing one leaves 1 and the row still
    // reads as read. A close without an open stops at 0. After the remove below the reference is
    // dangling, so nothing may use it.
    int& count = openThreads_[conversationId];
    count = std::max(0, count + (open ? 1 : -1));
    if (count == 0) {
        openThreads_.remove(conversationId);
        return;
    }
    std::vector<ChatConversation> list = state().conversations;
    bool changed = false;
    for (ChatConversation& c : list)
        if (c.id == conversationId && (c.unreadCount > 0 || c.isMarkedUnread)) {
            c.unreadCount = 0;
            c.isMarkedUnread = false;
            changed = true;
        }
    // Nothing is published when the row was already read, which spares the listeners a rebuild.
    if (!changed) return;
    ChatConversationsState::Changes ch;
    ch.conversations = std::move(list);
    setState(state().copyWith(std::move(ch)));
}

void ChatConversationsController::dispose() {
    // The destructor calls this again after an explicit dispose, so a second call must do nothing.
    if (disposed_) return;
    disposed_ = true;
    connectionSub_.cancel();
    if (pollTimer_) pollTimer_->stop();
    for (auto& s : realtimeSubs_) s.cancel();
    realtimeSubs_.clear();
    // These timers have no parent; the hash owns them, and those still running are freed here.
    for (QTimer* t : std::as_const(typingTimers_)) {
        t->stop();
        delete t;
    }
    typingTimers_.clear();
    if (realtimeTimer_) realtimeTimer_->stop();
}

std::shared_ptr<ChatConversationsController> buildChatConversationsController(di::Ref& ref) {
    // A new signed-in user gets a list of their own.
    const std::optional<AuthUser>& user = ref.watch(currentUserProvider);
    // Stays empty when nobody is signed in; read events are then ignored, and typing events cannot
    // be recognised as the user's own.
    std::optional<QString> userId;
    if (user) userId = user->userId;
    return std::make_shared<ChatConversationsController>(ref.read(chatRepositoryProvider),
                                                         ref.read(chatRealtimeServiceProvider), userId,
                                                         ref.read(chatConversationsTimingProvider));
}

const di::Provider<ChatConversationsTiming> chatConversationsTimingProvider{
    "chatConversationsTimingProvider", [](di::Ref&) { return ChatConversationsTiming(); }};

const di::StateNotifierProvider<ChatConversationsController> chatConversationsControllerProvider{
    "chatConversationsControllerProvider", buildChatConversationsController, /*autoDispose=*/true};
