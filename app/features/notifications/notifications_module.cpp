/*
 * Plugs the notification feature into the app: provider overrides for its services, the factories
 * of its two screens, and sample scenes that run on mock repositories. The module itself holds no
 * data; the overrides hand the container callbacks that find the services when they are needed.
 * Collecting the overrides also sets the identity route used by push destinations, so it has to
 * happen before pushes are resolved.
 */
#include "app/features/notifications/notifications_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/features/auth/presentation/session_prompts.h"
#include "app/features/notifications/data/call_push_bridge.h"
#include "app/features/notifications/data/notification_services.h"
#include "app/features/notifications/domain/app_push_destination.h"
#include "app/features/notifications/presentation/screens/notification_prefs_screen.h"
#include "app/features/notifications/presentation/screens/notifications_screen.h"

namespace {

// Builds its screen once it can see the container of the tree it was put into.
using NotificationsScopedPage = ContainerScopedPage;

// Sample notifications for the screenshots: a folded deal group, money, a rating.
std::vector<AppNotification> notificationsSceneItems() {
    // Taken once, so all sample ages count from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const auto make = [&](const char* id, const char* type, QString title, QString body, json::Object data, int minutesAgo,
                          bool read) {
        AppNotification n;
        n.id = QString::fromLatin1(id);
        n.eventType = QString::fromLatin1(type);
        n.title = std::move(title);
        n.body = std::move(body);
        n.data = std::move(data);
        // These records do not pass through fromJson, so the event has to be put into the data
        // here as well.
        n.data.insert(QStringLiteral("event"), n.eventType);
        // Ages are given in minutes: 3 becomes 180 seconds ago, and 60 * 24 * 9 is nine days ago.
        n.createdAt = now.addSecs(-60 * minutesAgo);
        n.isRead = read;
        return n;
    };
    // Shared by n1 and n2. Both have the type "SELLER_SHIPPED", so their fold key is the same,
    // "seller_shipped|tradeId:T-1001", and they show as one group with one unread item. n3 and n4
    // carry no id and stand alone.
    const json::Object deal{{QStringLiteral("tradeId"), QStringLiteral("T-1001")}};
    return {
        make("n1", "SELLER_SHIPPED", tr2(QStringLiteral("تم شحن طلبك"), QStringLiteral("Your order shipped")),
             tr2(QStringLiteral("البائع شحن صفقة الهاتف."), QStringLiteral("The seller shipped the phone deal.")), deal, 3, false),
        make("n2", "SELLER_SHIPPED", tr2(QStringLiteral("البائع التزم"), QStringLiteral("Seller committed")), QString(), deal,
             50, true),
        make("n3", "DEPOSIT_RECEIVED", tr2(QStringLiteral("وصل إيداع"), QStringLiteral("Deposit received")),
             tr2(QStringLiteral("أُضيف ") + moneyInText(MinorUnits(25000)) + QStringLiteral(" إلى محفظتك."),
                 moneyInText(MinorUnits(25000)) + QStringLiteral(" was added to your wallet.")),
             {}, 95, false),
        make("n4", "RATING_RECEIVED", tr2(QStringLiteral("تقييم جديد"), QStringLiteral("New rating")),
             tr2(QStringLiteral("حصلت على 5 نجوم."), QStringLiteral("You received 5 stars.")), {}, 60 * 24 * 9, true),
    };
}

class NotificationsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("notifications"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // This slot and the next expose the feature's services under the general LongLivedService
        // type, so code that handles the slots need not know the concrete classes.
        out.push_back(pushTokenRegistrationSlotProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<LongLivedService> {
            return ref.watch(pushTokenRegistrationControllerProvider);
        }));
        out.push_back(chatPushReceiverSlotProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<LongLivedService> {
            return ref.watch(chatPushReceiverProvider);
        }));
        out.push_back(pushTokenDeregistrationProvider.overrideWith([](di::Ref& ref) -> PushTokenDeregistration {
            // The weak pointer keeps the returned callback from extending the life of the service.
            // If the service is gone, the call does nothing; if it exists, the locked pointer
            // holds it until the awaited deregistration has finished.
            std::weak_ptr<PushTokenRegistrationService> weak = ref.read(pushTokenRegistrationControllerProvider);
            return [weak]() -> QCoro::Task<> {
                if (auto s = weak.lock()) co_await s->controller->deregisterCurrentDevice();
            };
        }));
        // A call's desktop notification goes once the call is answered, declined or over.
        out.push_back(chatCallNotificationCancelerProvider.overrideWith([](di::Ref& ref) -> ChatCallNotificationCanceler {
            // The callback outlives the Ref parameter, so it captures the container instead. That
            // is a plain pointer: the container must still exist whenever the callback runs.
            di::ProviderContainer* container = &ref.container();
            return [container](const QString& callId) { cancelCallPushNotification(*container, callId); };
        }));
        // Unlike the lines around it, this changes a process-wide value and not one container. A
        // later call with another configuration replaces the route for everyone.
        AppPushDestination::setIdentityLocation(config.env() == AppEnv::prod ? QStringLiteral("/kyc-documents") : QStringLiteral("/kyc"));
        // The resolver keeps nothing from the configuration; it reads the identity route each time
        // it runs, through AppPushDestination::resolve.
        out.push_back(pushDestinationResolverProvider.overrideWithValue(
            PushDestinationResolver([](const QMap<QString, QString>& params) {
                return AppPushDestination::resolve(push_payload::fromQuery(params));
            })));
    }

    // The page request is not used. Each factory returns a page that creates its screen later,
    // with the container found at its place in the widget tree, so overrides made there reach the
    // screen.
    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("NotificationsScreen"), [](const PageRequest&) -> QWidget* {
            return new NotificationsScopedPage(QStringLiteral("NotificationsPage"),
                                               [](di::ProviderContainer& c) { return new NotificationsScreen(c); });
        });
        screens.setScreen(QStringLiteral("NotificationPrefsScreen"), [](const PageRequest&) -> QWidget* {
            return new NotificationsScopedPage(QStringLiteral("NotificationPrefsPage"),
                                               [](di::ProviderContainer& c) { return new NotificationPrefsScreen(c); });
        });
    }

    // The container passed to each scene is ignored. A scene brings its own overrides, which
    // replace the repository with a mock, so the screen shows sample content.
    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back(ScreenScene{QStringLiteral("notification_centre"), 420, 640, [](di::ProviderContainer&) -> QWidget* {
            std::vector<di::Override> o;
            o.push_back(notificationsRepositoryProvider.overrideWithValue(
                std::make_shared<MockNotificationsRepository>(notificationsSceneItems())));
            return new ScenePage(std::move(o), [](di::ProviderContainer& c) { return new NotificationsScreen(c); });
        }});
        out.push_back(ScreenScene{QStringLiteral("notification_prefs"), 420, 900, [](di::ProviderContainer&) -> QWidget* {
            std::vector<di::Override> o;
            // Converts to the interface pointer before the value is handed to the provider
            // override.
            o.push_back(notificationPrefsRepositoryProvider.overrideWithValue(
                std::shared_ptr<NotificationPrefsRepository>(std::make_shared<MockNotificationPrefsRepository>())));
            return new ScenePage(std::move(o), [](di::ProviderContainer& c) { return new NotificationPrefsScreen(c); });
        }});
    }
};

}  // namespace

// One instance, built at the first call and kept until the program ends, so callers may hold on to
// the reference.
const FeatureModule& notificationsModule() {
    static const NotificationsModule module;
    return module;
}
