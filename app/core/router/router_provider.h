#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/router/app_redirect.h"
#include "app/core/router/app_router.h"
#include "app/core/router/screen_registry.h"

class SharedLinkStore;

// Everything the application's router is made from.
struct RouterSetup {
    AppConfig config = AppConfig::developmentDefault();
    AppWindow window = AppWindow::main;
    std::function<AuthStatus()> status;
    std::function<bool()> canShowChatClubs;
    std::function<std::optional<QString>(const QMap<QString, QString>&)> resolvePush;
    std::function<void(const QString&)> markSharedReel;
    std::shared_ptr<SharedLinkStore> sharedLinks;
    std::shared_ptr<PendingReelLink> pendingReel;
    std::shared_ptr<PendingChatLink> pendingChat;
    QString platformStartRoute;  // used instead of "/splash" unless empty or "/"
    std::function<void(const QString& path)> reportScreen;  // the error reporter's screen
};

// The route table of the configuration, the redirect, the first location and the
// location listener, put together.
std::shared_ptr<AppRouter> makeAppRouter(const RouterSetup& setup);

// Tells the router to re-run its redirect when the sign-in status changes; other
// changes of the sign-in state (submitting, errors, pending phone) say nothing.
class AuthRefreshNotifier : public QObject {
    Q_OBJECT
public:
    void onStatus(const AuthStatus* previous, AuthStatus next);
    void keep(di::Subscription s) { subscription_ = std::move(s); }

Q_SIGNALS:
    void changed();

private:
    di::Subscription subscription_;
};

// The store of pending shared links; none until the root provides the protected store.
inline const di::Provider<std::shared_ptr<SharedLinkStore>> sharedLinkStoreProvider{
    "sharedLinkStoreProvider", [](di::Ref&) { return std::shared_ptr<SharedLinkStore>(); }};
// Where a push link's payload leads; the notifications feature fills it in. Without it a
// push link opens the window's home.
using PushDestinationResolver = std::function<std::optional<QString>(const QMap<QString, QString>&)>;
inline const di::Provider<PushDestinationResolver> pushDestinationResolverProvider{
    "pushDestinationResolverProvider", [](di::Ref&) { return PushDestinationResolver(); }};
// Remembers that an outside link opened a reel (the reels feature counts its first view
// as shared); nothing until that feature fills it in.
inline const di::Provider<std::function<void(const QString&)>> sharedReelMarkerProvider{
    "sharedReelMarkerProvider", [](di::Ref&) { return std::function<void(const QString&)>(); }};
// The screens features registered; pages without one open a placeholder.
inline const di::Provider<std::shared_ptr<ScreenRegistry>> screenRegistryProvider{
    "screenRegistryProvider", [](di::Ref&) { return std::make_shared<ScreenRegistry>(); }};

std::shared_ptr<AuthRefreshNotifier> buildAuthRefreshNotifier(di::Ref& ref);
std::shared_ptr<AppRouter> buildGoRouter(di::Ref& ref);

inline const di::Provider<std::shared_ptr<AuthRefreshNotifier>> authRefreshProvider{"authRefreshProvider",
                                                                                    buildAuthRefreshNotifier};
// The application's one router.
inline const di::Provider<std::shared_ptr<AppRouter>> goRouterProvider{"goRouterProvider", buildGoRouter};
