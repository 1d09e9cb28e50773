/*
 * Wires push notifications into the provider container: a token registration that follows sign-in
 * and language, and a receiver that shows, clears and refreshes. Much of what the builders hand
 * over is lambdas that look a provider up when they run, so the container must outlive the
 * services built here. Each service owns its controller, while listeners and callbacks hold their
 * targets weakly and skip them once they are gone. A received push comes back through the alert or
 * the suppressed callback, and both end by refreshing the notification list and, if money is
 * concerned, the money views.
 */
#include "app/features/notifications/data/notification_services.h"

#include "app/core/config/app_config.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/network/money_views_refresher.h"
#include "app/core/network/network_providers.h"
#include "app/core/observability/client_platform.h"
#include "app/core/router/router_provider.h"
#include "app/features/app_update/presentation/app_update_controller.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/notifications/data/call_push_bridge.h"
#include "app/features/notifications/domain/app_family_notifications.h"
#include "app/features/notifications/domain/app_push_destination.h"
#include "app/features/notifications/presentation/controllers/notifications_controller.h"
#include "app/platform/platform_providers.h"

std::shared_ptr<ChatMessageNotifications> buildChatMessageNotifications(di::Ref& ref) {
    return std::make_shared<ChatMessageNotifications>(
        std::make_shared<ChatNotifHistoryStore>(ref.watch(protectedStoreProvider)), nullptr);
}

namespace {
// Any status besides the two settled ones becomes other, so an undecided sign-in state is not
// taken for a sign-out.
PushAuthPhase pushPhaseOf(const AuthState& s) {
    if (s.status == AuthStatus::authenticated) return PushAuthPhase::signedIn;
    if (s.status == AuthStatus::unauthenticated) return PushAuthPhase::signedOut;
    return PushAuthPhase::other;
}

// Name "1.4.0" with code 27 gives "1.4.0+27"; without a code the name stands alone, and without a
// source there is no version. The source is taken by value so that the coroutine's frame keeps it
// across the await.
QCoro::Task<std::optional<QString>> pushInstalledVersion(AppVersionSource source) {
    if (!source) co_return std::nullopt;
    AppVersion v = co_await source();
    QString out = v.versionName;
    if (v.versionCode) out += QStringLiteral("+") + QString::number(*v.versionCode);
    co_return out;
}

ChatPushNavigator pushNavigatorFor(di::ProviderContainer* c) {
    ChatPushNavigator n;
    // The router is read at each call, not kept, so a navigator made early still reaches the
    // current one.
    n.push = [c](const QString& location) { c->read(goRouterProvider)->push(location); };
    n.currentLocation = [c] { return c->read(goRouterProvider)->currentLocation(); };
    return n;
}
}  // namespace

std::shared_ptr<PushTokenRegistrationService> buildPushTokenRegistrationService(di::Ref& ref) {
    di::ProviderContainer* c = &ref.container();
    PushTokenRegistrationController::Deps deps;
    deps.client = ref.watch(dioProvider);
    deps.messaging = ref.watch(pushTokenMessagingProvider);
    AppVersionSource source = ref.read(appVersionSourceProvider);
    deps.versionLoader = [source] { return pushInstalledVersion(source); };
    deps.languageReader = [c] { return c->read(activeLocaleProvider); };
    deps.identityLoader = [] { return loadAppIdentity(); };
    deps.platform = clientPlatformName();
    std::shared_ptr<ChatMessageNotifications> chat = ref.read(chatMessageNotificationsProvider);
    // Dropping a QCoro task does not stop it: the clearing runs on by itself, and the caller
    // learns neither its end nor its failure.
    deps.clearChatHistory = [chat] {
        auto t = chat->clearAllHistory();
        Q_UNUSED(t);
    };
    auto service = std::make_shared<PushTokenRegistrationService>();
    service->controller = std::make_shared<PushTokenRegistrationController>(std::move(deps));
    // Taken after the controller exists and shared by the listeners and the dispose hook below; a
    // strong pointer there would let a subscription prolong the controller's life.
    std::weak_ptr<PushTokenRegistrationController> weak = service->controller;
    service->subscriptions.push_back(c->listen<AuthState>(
        currentAuthStateProvider,
        [weak](const AuthState* previous, const AuthState& next) {
            auto controller = weak.lock();
            if (!controller) return;
            const QString id = next.user ? next.user->userId : QString();
            // With no previous state the old phase is other, so a user already signed in when
            // first seen is reported as other to signedIn, with the user's id. Without a user the
            // id is empty.
            controller->onAuthChanged(previous ? pushPhaseOf(*previous) : PushAuthPhase::other, pushPhaseOf(next), id);
        },
        true));
    service->subscriptions.push_back(c->listen<QString>(activeLocaleProvider, [weak](const QString* previous, const QString& next) {
        auto controller = weak.lock();
        // A first value has no previous one and is not a change of language, so it is not
        // reported.
        if (controller && previous) controller->onLanguageChanged(*previous, next);
    }));
    ref.onDispose([weak] {
        if (auto controller = weak.lock()) controller->dispose();
    });
    return service;
}

std::shared_ptr<ChatPushReceiverService> buildChatPushReceiverService(di::Ref& ref) {
    di::ProviderContainer* c = &ref.container();
    const bool calls = ref.watch(appConfigProvider).chatCallsEnabled();
    // Ringing belongs to the call controller, reached through the handler the calls feature
    // fills (read when the push comes). With calls off an incoming-call push is dropped.
    std::function<void(const PushPayload&)> hydrate = [calls, c](const PushPayload& payload) {
        if (!calls || !AppFamilyNotifications::isIncomingCall(payload)) return;
        const std::optional<ChatCall> call = AppFamilyNotifications::callFromData(payload);
        if (!call) return;
        // A handler that throws must not stop the alert callback, which still has the notification
        // to show and the views to refresh after this.
        try {
            if (const IncomingCallPushHandler handler = c->read(incomingCallPushHandlerProvider)) handler(*call);
        } catch (...) {
        }
    };
    auto service = std::make_shared<ChatPushReceiverService>();
    service->notifications = ref.read(pushLocalNotificationServiceProvider);
    service->local = std::make_shared<ChatLocalNotifications>(service->notifications, ref.read(chatMessageNotificationsProvider),
                                                              pushNavigatorFor(c), hydrate);
    std::weak_ptr<ChatLocalNotifications> local = service->local;
    // The list refresh is started and not awaited, so the callbacks return without waiting for it.
    // The money views follow only for a push that touches money, and only if a refresher exists.
    const auto refreshViews = [c](const PushMessage& m) {
        auto t = c->read(notificationsControllerProvider.notifier)->refresh();
        Q_UNUSED(t);
        if (AppPushDestination::touchesMoney(m.data))
            if (auto r = c->read(moneyViewsRefresherProvider)) r->refresh();
    };
    ChatPushReceiverController::Callbacks cb;
    cb.hydrateIncomingCall = hydrate;
    // The call is handed over before the notification is shown; for a push that is no incoming
    // call hydrate returns at once.
    cb.alert = [local, refreshViews, hydrate](const PushMessage& m) {
        hydrate(m.data);
        if (auto l = local.lock()) l->show(m);
        refreshViews(m);
    };
    cb.suppressed = [local, refreshViews](const PushMessage& m) {
        if (auto l = local.lock()) l->clearRichConversation(m);
        refreshViews(m);
    };
    cb.windowInFront = [c] { return !c->read(platform::appLifecycleProvider)->isAway(); };
    service->controller = std::make_shared<ChatPushReceiverController>(pushNavigatorFor(c), std::move(cb));
    return service;
}

// Reading the provider may build the receiver, so the read sits inside the try as well: ending a
// call must not fail over its notification. Without a notification service nothing is cancelled.
void cancelCallPushNotification(di::ProviderContainer& container, const QString& callId) {
    try {
        const std::shared_ptr<ChatPushReceiverService> receiver = container.read(chatPushReceiverProvider);
        if (receiver && receiver->notifications) AppFamilyNotifications::cancelCall(*receiver->notifications, callId);
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<ChatMessageNotifications>> chatMessageNotificationsProvider{
    "chatMessageNotificationsProvider", buildChatMessageNotifications};

const di::Provider<std::shared_ptr<PushTokenMessaging>> pushTokenMessagingProvider{
    "pushTokenMessagingProvider",
    [](di::Ref&) -> std::shared_ptr<PushTokenMessaging> { return std::make_shared<DesktopPushTokenMessaging>(); }};

const di::Provider<std::shared_ptr<PushTokenRegistrationService>> pushTokenRegistrationControllerProvider{
    "pushTokenRegistrationControllerProvider", buildPushTokenRegistrationService};

// The pointer is empty, so whoever reads this provider has to test it before use, as
// cancelCallPushNotification does.
const di::Provider<std::shared_ptr<LocalNotificationService>> pushLocalNotificationServiceProvider{
    "pushLocalNotificationServiceProvider", [](di::Ref&) { return std::shared_ptr<LocalNotificationService>(); }};

const di::Provider<std::shared_ptr<ChatPushReceiverService>> chatPushReceiverProvider{
    "chatPushReceiverProvider", buildChatPushReceiverService};
