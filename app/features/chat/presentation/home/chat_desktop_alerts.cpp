/*
 * Connects the realtime message stream to the desktop notifier and gives the notifier callbacks
 * for the facts it needs from the app. Each callback reads the container when it is called, so a
 * later sign-in or route change is seen without wiring again. The stream side holds the notifier
 * weakly, and the subscription ends when the provider is disposed.
 */
#include "app/features/chat/presentation/home/chat_desktop_alerts.h"

#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_conversations_controller.h"
#include "app/features/chat/presentation/home/chat_home_model.h"

namespace {
// A free coroutine with by-value parameters, so the message and the pointer live in its own frame
// after the listener returns. The locked pointer keeps the notifier alive until onMessage has
// finished; if it is already gone, the message is dropped.
QCoro::Task<> chatAlertDeliver(std::weak_ptr<OvaloDesktopNotifier> weak, DesktopChatMessage message) {
    auto notifier = weak.lock();
    if (!notifier) co_return;
    auto t = notifier->onMessage(std::move(message));
    co_await std::move(t);
}
}  // namespace

void wireChatDesktopNotifier(di::Ref& ref, const std::shared_ptr<OvaloDesktopNotifier>& notifier) {
    // The callbacks outlive this call, so they capture the container's address and not ref; the
    // container must outlive them.
    di::ProviderContainer* container = &ref.container();
    DesktopAlertContext context;
    context.signedInUserId = [container]() -> std::optional<QString> {
        const std::optional<AuthUser>& user = container->read(currentUserProvider);
        if (!user) return std::nullopt;
        return user->userId;
    };
    context.currentLocation = [container]() -> QString {
        auto router = container->read(goRouterProvider);
        return router ? router->currentPath() : QString();
    };
    context.pushRoute = [container](const QString& path) {
        if (auto router = container->read(goRouterProvider)) router->push(path);
    };
    // Only a list that is already live is asked; the alert never loads one.
    context.conversationTitle = [container](const QString& id) -> QString {
        if (!container->exists(chatConversationsControllerProvider.notifier)) return QString();
        for (const ChatConversation& c : container->read(chatConversationsControllerProvider.notifier)->state().conversations) {
            if (c.id != id) continue;
            // The first name that isn't blank wins, trimmed: a title of spaces with the display
            // name "Sara " gives "Sara". With no usable name the result is an empty string, as for
            // an unknown id.
            for (const auto* v : {&c.title, &c.displayName, &c.phone, &c.publicAccountId})
                if (*v && !(*v)->trimmed().isEmpty()) return (*v)->trimmed();
        }
        return QString();
    };
    notifier->setContext(std::move(context));

    std::shared_ptr<ChatRealtimeService> realtime = ref.read(chatRealtimeServiceProvider);
    std::weak_ptr<OvaloDesktopNotifier> weak = notifier;
    auto subscription = std::make_shared<StreamSubscription>(realtime->messageNew.listen([weak](const ChatRealtimeMessage& e) {
        // The event's own conversation id comes first; the one inside the message is used only
        // when that is empty.
        DesktopChatMessage m{e.conversationId.isEmpty() ? e.message.conversationId : e.conversationId, e.message.senderId,
                             e.message.body};
        // Dropping the task doesn't cancel it: a QCoro task starts at once and runs on without its
        // handle.
        auto t = chatAlertDeliver(weak, std::move(m));
        Q_UNUSED(t);
    }));
    // This callback holds the last share of the subscription once the function returns, so it both
    // keeps the listener going and ends it.
    ref.onDispose([subscription] { subscription->cancel(); });
}

std::shared_ptr<OvaloDesktopNotifier> buildChatDesktopNotifier(di::Ref& ref) {
    auto notifier = std::make_shared<OvaloDesktopNotifier>(std::make_shared<DBusNotificationService>());
    notifier->start();
    std::weak_ptr<OvaloDesktopNotifier> weak = notifier;
    ref.onDispose([weak]() {
        if (auto n = weak.lock()) n->dispose();
    });
    wireChatDesktopNotifier(ref, notifier);
    return notifier;
}
