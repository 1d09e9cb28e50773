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
    QStringList sampleOfferIds;  // "dev" only: the samples' short offer ids links may name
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
extern const di::Provider<std::shared_ptr<SharedLinkStore>> sharedLinkStoreProvider;
// Where a push link's payload leads; the notifications feature fills it in. Without it a
// push link opens the window's home.
using PushDestinationResolver = std::function<std::optional<QString>(const QMap<QString, QString>&)>;
extern const di::Provider<PushDestinationResolver> pushDestinationResolverProvider;
// Remembers that an outside link opened a reel (the reels feature counts its first view
// as shared); nothing until that feature fills it in.
extern const di::Provider<std::function<void(const QString&)>> sharedReelMarkerProvider;
// The short offer ids of the "dev" samples, which outside links may name; empty elsewhere.
extern const di::Provider<QStringList> devSampleOfferIdsProvider;
// The screens features registered; pages without one open a placeholder.
extern const di::Provider<std::shared_ptr<ScreenRegistry>> screenRegistryProvider;

std::shared_ptr<AuthRefreshNotifier> buildAuthRefreshNotifier(di::Ref& ref);
std::shared_ptr<AppRouter> buildGoRouter(di::Ref& ref);

extern const di::Provider<std::shared_ptr<AuthRefreshNotifier>> authRefreshProvider;
// The application's one router.
extern const di::Provider<std::shared_ptr<AppRouter>> goRouterProvider;
