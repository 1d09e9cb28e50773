/*
 * Builds the application's router and connects it to the sign-in status. buildGoRouter collects
 * configuration, window, links and callbacks into a RouterSetup, and makeAppRouter turns that into
 * a route table, a redirect and the router that uses both. Status changes travel from the
 * container through AuthRefreshNotifier to AppRouter::refresh, and the redirect reads the status
 * through a function. The providers at the end supply default values for the optional inputs.
 */
#include "app/core/router/router_provider.h"

#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/pending_links.h"
#include "app/core/session/sign_in_status.h"

std::shared_ptr<AppRouter> makeAppRouter(const RouterSetup& setup) {
    // The redirect and the router share one table, so both judge a location by the same routes.
    auto table = std::make_shared<const RouteTable>(appRouteList(routeGroupsFor(setup.config)));
    AppRedirect::Inputs in;
    in.window = setup.window;
    in.status = setup.status;
    in.canShowChatClubs = setup.canShowChatClubs;
    in.resolvePush = setup.resolvePush;
    in.markSharedReel = setup.markSharedReel;
    in.sharedLinks = setup.sharedLinks;
    in.pendingReel = setup.pendingReel;
    in.pendingChat = setup.pendingChat;
    in.table = table;
    if (setup.config.env() == AppEnv::dev) in.sampleOfferIds = setup.sampleOfferIds;
    auto redirect = std::make_shared<AppRedirect>(std::move(in));
    // An empty start route and a bare "/" both become /splash; anything else, such as /reels/5, is
    // kept as the first location.
    const QString start = setup.platformStartRoute.isEmpty() || setup.platformStartRoute == QStringLiteral("/")
                              ? QStringLiteral("/splash")
                              : setup.platformStartRoute;
    auto router = std::make_shared<AppRouter>(
        table, [redirect](const QUrl& uri) { return (*redirect)(uri); }, start);
    if (setup.reportScreen) router->setLocationListener(setup.reportScreen);
    // A sign-in that lands on a remembered page (the one open at sign-out, a shared link) puts
    // the window's home beneath it: the page gets its back arrow and the home its bottom bar.
    router->setRootBelow([status = setup.status, home = windowHome(setup.window)](const QString& landed) -> std::optional<QString> {
        // The status is asked for at the moment of landing, not when the router is made. Without a
        // status function no home is put beneath the page.
        if (!status || status() != AuthStatus::authenticated) return std::nullopt;
        // Only the path is compared, so a home location with a query still counts as home and is
        // not placed beneath itself.
        if (QUrl(landed).path() == home) return std::nullopt;
        return home;
    });
    return router;
}

void AuthRefreshNotifier::onStatus(const AuthStatus* previous, AuthStatus next) {
    // The first status has no previous value and does emit; a repeated equal status does not.
    if (!previous || *previous != next) Q_EMIT changed();
}

std::shared_ptr<AuthRefreshNotifier> buildAuthRefreshNotifier(di::Ref& ref) {
    auto notifier = std::make_shared<AuthRefreshNotifier>();
    // The notifier keeps the subscription, so a shared pointer in the callback could make the two
    // hold each other alive.
    std::weak_ptr<AuthRefreshNotifier> weak = notifier;
    notifier->keep(ref.container().listen<AuthStatus>(signInStatusProvider,
                                                      [weak](const AuthStatus* previous, const AuthStatus& next) {
                                                          if (auto n = weak.lock()) n->onStatus(previous, next);
                                                      }));
    return notifier;
}

std::shared_ptr<AppRouter> buildGoRouter(di::Ref& ref) {
    const auto& refresh = ref.watch(authRefreshProvider);
    const AppConfig& config = ref.watch(appConfigProvider);
    di::ProviderContainer* container = &ref.container();

    RouterSetup setup;
    setup.config = config;
    setup.window = ref.read(appWindowProvider);
    // Captures the container pointer, not ref, and reads the status anew at each call. The
    // container must outlive the router.
    setup.status = [container] { return container->read(signInStatusProvider); };
    // The "chat.clubs" feature flag follows this switch.
    const bool clubs = config.dealChatEnabled();
    // The switch is copied, so its value is fixed for this router.
    setup.canShowChatClubs = [clubs] { return clubs; };
    setup.sharedLinks = ref.read(sharedLinkStoreProvider);
    setup.pendingReel = ref.read(pendingReelLinkProvider);
    setup.pendingChat = ref.read(pendingChatLinkProvider);
    setup.resolvePush = ref.read(pushDestinationResolverProvider);
    setup.markSharedReel = ref.read(sharedReelMarkerProvider);
    if (config.env() == AppEnv::dev) setup.sampleOfferIds = ref.read(devSampleOfferIdsProvider);
    setup.reportScreen = [](const QString& path) { ClientErrorReporter::setScreen(path); };
    auto router = makeAppRouter(setup);
    // The connection does not own either object; Qt removes it when one of them is destroyed.
    QObject::connect(refresh.get(), &AuthRefreshNotifier::changed, router.get(), &AppRouter::refresh);
    return router;
}

// This default is a null pointer, so users of sharedLinks must test it first.
const di::Provider<std::shared_ptr<SharedLinkStore>> sharedLinkStoreProvider{
    "sharedLinkStoreProvider", [](di::Ref&) { return std::shared_ptr<SharedLinkStore>(); }};

// The default resolver is default-constructed, and the marker below it is an empty function, which
// throws if called untested.
const di::Provider<PushDestinationResolver> pushDestinationResolverProvider{
    "pushDestinationResolverProvider", [](di::Ref&) { return PushDestinationResolver(); }};

const di::Provider<std::function<void(const QString&)>> sharedReelMarkerProvider{
    "sharedReelMarkerProvider", [](di::Ref&) { return std::function<void(const QString&)>(); }};

const di::Provider<QStringList> devSampleOfferIdsProvider{"devSampleOfferIdsProvider", [](di::Ref&) { return QStringList(); }};

const di::Provider<std::shared_ptr<ScreenRegistry>> screenRegistryProvider{
    "screenRegistryProvider", [](di::Ref&) { return std::make_shared<ScreenRegistry>(); }};

const di::Provider<std::shared_ptr<AuthRefreshNotifier>> authRefreshProvider{"authRefreshProvider",
                                                                                    buildAuthRefreshNotifier};

const di::Provider<std::shared_ptr<AppRouter>> goRouterProvider{"goRouterProvider", buildGoRouter};
