#include "app/app_root.h"

#include "app/core/di/error_report.h"
#include "app/platform/platform_providers.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/bootstrap/start_timeline.h"
#include "app/core/desktop/ovalo_desktop_notifier.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/l10n/qt_translations.h"
#include "app/core/network/async_completion.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/desktop_shell.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/router_view.h"
#include "app/core/sharing/shared_link_store.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/program_fonts.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/window_title.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "app/features/app_update/presentation/app_update_views.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/profile/account/data/profile_providers.h"
#include "app/platform/incoming_share.h"
#include "app/features/notifications/data/notification_services.h"
#include "app/features/notifications/data/notifications_repository.h"
#include "app/features/notifications/presentation/widgets/notification_permission_gate.h"
#include "app/core/samples/sample_world.h"
#include "app/core/session/sign_in_status.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/platform_providers.h"
#include "app/features/terms/presentation/terms_gate.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/wallet/presentation/money_exit_prompt/money_exit_prompt.h"

StartArguments StartArguments::parse(const QStringList& arguments) {
    StartArguments out{AppWindow::fromArgs(arguments), AppBrand::fromArgs(arguments), std::nullopt};
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1String("https://")) || (a.startsWith(QLatin1Char('/')) && !a.startsWith(QLatin1String("//")))) {
            out.link = a;
            break;
        }
    return out;
}

StartArguments StartArguments::parse(const QStringList& arguments, AppEnv env) {
    StartArguments out = parse(arguments);
    if (env != AppEnv::dev) return out;
    static const std::pair<QLatin1String, AppWindow::Value> devWindows[] = {
        {QLatin1String("dev-window=main"), AppWindow::main},
        {QLatin1String("dev-window=zenvar"), AppWindow::zenvar},
        {QLatin1String("dev-window=chat"), AppWindow::chat},
        {QLatin1String("dev-window=dravel"), AppWindow::dravel},
    };
    for (const QString& a : arguments)
        for (const auto& [text, window] : devWindows)
            if (a == text) {
                out.window = window;
                return out;
            }
    return out;
}

std::vector<di::Override> rootOverrides(const AppConfig& config, const StartArguments& start,
                                        std::vector<di::Override> extra) {
    std::vector<di::Override> out = composeModules(config, appModules()).overrides;
    out.push_back(appConfigProvider.overrideWithValue(config));
    out.push_back(appWindowProvider.overrideWithValue(start.window));
    out.push_back(startLinkProvider.overrideWithValue(start.link));
    out.push_back(appBrandProvider.overrideWithValue(start.brand));
    // The root hands the protected store to the pending shared links.
    out.push_back(sharedLinkStoreProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<SharedLinkStore> {
        return std::make_shared<SecureSharedLinkStore>(ref.watch(protectedStoreProvider));
    }));
    // ... and to the "dev" vault, whose lock settings then outlast a restart as the server's would.
    out.push_back(vaultDevLockStoreProvider.overrideWith(
        [](di::Ref& ref) -> std::shared_ptr<ProtectedStore> { return ref.watch(protectedStoreProvider); }));
    // ... and to the "dev" chat, whose sent texts and new conversations then outlast a restart.
    out.push_back(chatDevKeepStoreProvider.overrideWith(
        [](di::Ref& ref) -> std::shared_ptr<ProtectedStore> { return ref.watch(protectedStoreProvider); }));
    // ... and to the "dev" profile, whose name edit then outlasts a restart.
    out.push_back(profileDevKeepStoreProvider.overrideWith(
        [](di::Ref& ref) -> std::shared_ptr<ProtectedStore> { return ref.watch(protectedStoreProvider); }));
    // ... and to the "dev" sample world, whose clip purchases then outlast a restart (the
    // creator market's window is a run of its own; the main window's wallet shows them).
    out.push_back(sampleWorldKeepStoreProvider.overrideWith(
        [](di::Ref& ref) -> std::shared_ptr<ProtectedStore> { return ref.watch(protectedStoreProvider); }));
    // ... and to the "dev" notification centre, whose read marks then outlast a restart.
    out.push_back(notificationsDevKeepStoreProvider.overrideWith(
        [](di::Ref& ref) -> std::shared_ptr<ProtectedStore> { return ref.watch(protectedStoreProvider); }));
    if (start.brand == AppBrand::ovalo)
        out.push_back(appUpdateRepositoryProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<AppUpdateRepository> { return std::make_shared<NoopAppUpdateRepository>(); }));
    for (di::Override& o : extra) out.push_back(std::move(o));
    return out;
}

namespace {
template <class T>
di::Subscription keepRootService(di::ProviderContainer& c, const di::Provider<T>& p) {
    return c.listen<T>(p, [](const T*, const T&) {}, false);
}
}  // namespace

CorvelPayApp::CorvelPayApp(std::unique_ptr<di::ProviderContainer> container, QWidget* parent)
    : QWidget(parent), container_(std::move(container)), firstFrameLimit_(new QTimer(this)) {
    setObjectName(QStringLiteral("corvelPayApp"));
    di::ProviderScope::attach(this, container_.get());
    applyAppTheme(this, AppThemeMode::dark);
    start_timeline::mark("root: theme");
    followActiveLocale(this, *container_);
    start_timeline::mark("root: locale");

    std::shared_ptr<AppRouter> router = container_->read(goRouterProvider);
    std::shared_ptr<ScreenRegistry> screens = container_->read(screenRegistryProvider);
    const AppWindow window = container_->read(appWindowProvider);
    start_timeline::mark("root: router");
    auto* pages = new RouterView(router.get(), screens);
    auto* shell = new OvaloDesktopShell(router.get(), pages,
                                        OvaloDesktopShell::partsFrom(screens, [window] {
                                            return static_cast<QWidget*>(new WindowBrandMark(window, 72));
                                        }));
    start_timeline::mark("root: pages");
    shell->followSignIn(*container_);
    start_timeline::mark("root: shell");
    auto* permission = new NotificationPermissionGate(shell);
    auto* terms = new TermsGate(permission);
    auto* update = new ForcedUpdateGate(terms);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(update);
    start_timeline::mark("root: gates");

    // The push token is registered again on every return to the foreground.
    connect(container_->read(platform::appLifecycleProvider).get(), &platform::AppLifecycle::stateChanged, this,
            [this](platform::AppLifecycleState state) {
                // Before the first frame the service is not started yet; it registers on sign-in.
                if (state != platform::AppLifecycleState::resumed || !bootstrapped_) return;
                if (auto service = container_->read(pushTokenRegistrationControllerProvider)) {
                    auto t = service->controller->registerCurrentDevice();
                    Q_UNUSED(t);
                }
            });

    // A pending share opens the chat once the user is signed in.
    kept_.push_back(container_->listen<std::optional<IncomingSharePayload>>(
        incomingShareProvider,
        [this](const std::optional<IncomingSharePayload>* previous, const std::optional<IncomingSharePayload>& next) {
            if (next && !next->isEmpty() && (!previous || *previous != next)) openChatForShare();
        },
        true));
    kept_.push_back(container_->listen<AuthStatus>(signInStatusProvider, [this](const AuthStatus*, const AuthStatus& status) {
        if (status == AuthStatus::authenticated) openChatForShare();
    }));

    // The one money-exit authorizer of the process, for the root's lifetime.
    installWalletMoneyExitAuthorizer(*container_, this);

    retitle();
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { retitle(); });

    // The restore waits for the first frame, at most 2 s.
    firstFrameLimit_->setSingleShot(true);
    firstFrameLimit_->setInterval(kFirstFrameLimitMs);
    connect(firstFrameLimit_, &QTimer::timeout, this, &CorvelPayApp::startBootstrap);
    firstFrameLimit_->start();
}

CorvelPayApp::~CorvelPayApp() {
    kept_.clear();
    // Pages hold subscriptions into the container: they go before it.
    const auto kids = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(kids);
}

void CorvelPayApp::openChatForShare() {
    QPointer<CorvelPayApp> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        const auto& share = self->container_->read(incomingShareProvider);
        if (!share || share->isEmpty()) return;
        if (self->container_->read(signInStatusProvider) != AuthStatus::authenticated) return;
        AppRouter* router = self->router();
        if (router->currentPath() != QLatin1String("/chat")) router->goNamed(QStringLiteral("chat"));
    });
}

AppRouter* CorvelPayApp::router() const { return container_->read(goRouterProvider).get(); }

QString CorvelPayApp::title() const {
    const AppWindow window = container_->read(appWindowProvider);
    if (window == AppWindow::main) return QStringLiteral("Corvel Pay");
    return ::windowTitle(window, container_->read(appBrandProvider));
}

void CorvelPayApp::retitle() {
    if (QWidget* top = window(); top && top != this) top->setWindowTitle(title());
    else setWindowTitle(title());
}

void CorvelPayApp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppTheme::of(this).palette.background));
    firstFrameDrawn();
}

void CorvelPayApp::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The pages cover the root, so its own paint may never come: the window's first
    // repaint is the first frame.
    if (!painted_ && !watchedWindow_) {
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
        // Lifecycle follows the window the user sees, not whichever window was active first.
        platform::watchLifecycleWindow(*container_->read(platform::appLifecycleProvider), watchedWindow_);
    }
}

bool CorvelPayApp::eventFilter(QObject* watched, QEvent* e) {
    if (watched == watchedWindow_ && (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint)) {
        // Each runs once the frame this request draws is done.
        if (!painted_) QTimer::singleShot(0, this, &CorvelPayApp::firstFrameDrawn);
        if (servicesAfterFrame_) {
            servicesAfterFrame_ = false;
            QTimer::singleShot(0, this, &CorvelPayApp::keepLongLivedServices);
        }
        watchedWindow_->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, e);
}

bool CorvelPayApp::event(QEvent* e) {
    // A root that is its own window sees its frames here, not through the filter.
    if (servicesAfterFrame_ && watchedWindow_ == this && (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint)) {
        servicesAfterFrame_ = false;
        QTimer::singleShot(0, this, &CorvelPayApp::keepLongLivedServices);
    }
    return QWidget::event(e);
}

void CorvelPayApp::keepServicesAfterNextFrame() {
    if (servicesKept_ || servicesAfterFrame_) return;
    QWidget* top = window();
    if (!top || !top->isVisible()) {
        QTimer::singleShot(0, this, &CorvelPayApp::keepLongLivedServices);
        return;
    }
    servicesAfterFrame_ = true;
    watchedWindow_ = top;
    if (top != this) top->installEventFilter(this);
    top->update();
    // A frame that never comes does not hold them back.
    QTimer::singleShot(kFirstFrameLimitMs, this, &CorvelPayApp::keepLongLivedServices);
}

void CorvelPayApp::firstFrameDrawn() {
    if (painted_) return;
    painted_ = true;
    retitle();
    QTimer::singleShot(0, this, &CorvelPayApp::startBootstrap);
}

void CorvelPayApp::keepLongLivedServices() {
    // Kept for the whole run, in this order; calls only while they are enabled. None of them
    // is on a page, so they start once the page the restore opens is drawn.
    if (servicesKept_) return;
    servicesKept_ = true;
    servicesAfterFrame_ = false;
    // First, so that a page opened after the restore's shapes its texts in the whole set.
    program_fonts::addSystemFonts();
    // The one same-payment question of the session's money intents: no page can press a payment
    // before the first one is drawn, and the intents' kept keys need not be read for that frame.
    installSamePaymentQuestion(container_->read(moneyIntentsProvider), this);
    kept_.push_back(keepRootService(*container_, freePlanPrefetchSlotProvider));
    kept_.push_back(keepRootService(*container_, pushTokenRegistrationSlotProvider));
    kept_.push_back(keepRootService(*container_, chatPushReceiverSlotProvider));
    kept_.push_back(keepRootService(*container_, chatRealtimeSlotProvider));
    kept_.push_back(keepRootService(*container_, ovaloDesktopNotifierProvider));
    if (container_->read(appConfigProvider).chatCallsEnabled())
        kept_.push_back(keepRootService(*container_, chatCallControllerSlotProvider));
    startHold_.release();
}

void CorvelPayApp::startBootstrap() {
    if (bootstrapped_) return;
    bootstrapped_ = true;
    firstFrameLimit_->stop();
    Q_EMIT firstFrameShown();
    kept_.push_back(container_->listen<AuthStatus>(
        signInStatusProvider,
        [this](const AuthStatus*, const AuthStatus& status) {
            if (status == AuthStatus::restoring) return;
            keepServicesAfterNextFrame();
            // The start link, once: through the redirect like any outside link.
            if (startLinkOpened_) return;
            startLinkOpened_ = true;
            if (const std::optional<QString> link = container_->read(startLinkProvider)) {
                QPointer<CorvelPayApp> self = this;
                QTimer::singleShot(0, this, [self, link] {
                    if (self) self->router()->push(*link);
                });
            }
        },
        false));
    auto controller = container_->read(authControllerProvider.notifier);
    startAuthStep(controller->bootstrap());
}

StartupFrame::StartupFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startupFrame"));
    setLayoutDirection(Qt::LeftToRight);
}

void StartupFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
    const QColor gold(0xD9, 0xA4, 0x41);
    const qreal total = 68 + 20 + 32 + 20 + 18 + 28 + 14 + 20 + 18;
    qreal y = (height() - total) / 2.0;
    const qreal cx = width() / 2.0;
    // Shield outline with a tick.
    QPainterPath shield;
    const QRectF s(cx - 26, y + 4, 52, 60);
    shield.moveTo(s.center().x(), s.top());
    shield.lineTo(s.right(), s.top() + 12);
    shield.cubicTo(s.right(), s.top() + 40, s.center().x() + 12, s.bottom() - 6, s.center().x(), s.bottom());
    shield.cubicTo(s.center().x() - 12, s.bottom() - 6, s.left(), s.top() + 40, s.left(), s.top() + 12);
    shield.closeSubpath();
    p.setPen(QPen(gold, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shield);
    p.drawPolyline(QPolygonF{QPointF(cx - 11, y + 34), QPointF(cx - 3, y + 42), QPointF(cx + 12, y + 26)});
    y += 68 + 20;
    auto line = [&](const QString& text, qreal px, int weight, const QColor& color, Qt::LayoutDirection dir) {
        QFont f = AppTextStyle{px, weight}.font(text);
        p.setFont(f);
        p.setPen(color);
        p.setLayoutDirection(dir);
        const qreal h = QFontMetricsF(f).height();
        p.drawText(QRectF(0, y, width(), h), Qt::AlignHCenter | Qt::AlignVCenter, text);
        y += h;
    };
    line(QStringLiteral("كورفل باي"), 24, 700, Qt::white, Qt::RightToLeft);
    line(QStringLiteral("CorvelPay"), 14, 400, QColor(0xB7, 0xBA, 0xC5), Qt::LeftToRight);
    y += 18;
    p.setPen(QPen(gold, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(cx - 14, y, 28, 28), 90 * 16, -270 * 16);
    y += 28 + 14;
    line(QStringLiteral("جارٍ تهيئة التطبيق…"), 14, 400, QColor(0xB7, 0xBA, 0xC5), Qt::RightToLeft);
    line(QStringLiteral("Starting…"), 12, 400, QColor(0x8E, 0x91, 0x9C), Qt::LeftToRight);
}

AppBootstrap::AppBootstrap(std::function<QCoro::Task<>()> initialise, std::function<QWidget*()> child, QWidget* parent)
    : QWidget(parent), makeChild_(std::move(child)) {
    setObjectName(QStringLiteral("appBootstrap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new StartupFrame(this);
    layout->addWidget(frame_);
    auto task = run(QPointer<AppBootstrap>(this), std::move(initialise));
    Q_UNUSED(task);
}

QCoro::Task<> AppBootstrap::run(QPointer<AppBootstrap> self, std::function<QCoro::Task<>()> initialise) {
    try {
        auto step = initialise();
        auto limited = net::awaitWithin(std::move(step), kTimeLimitMs);
        co_await std::move(limited);
    } catch (...) {
        // A failing step never holds the application back.
    }
    if (self) self->becomeReady();
}

void AppBootstrap::becomeReady() {
    if (ready_) return;
    ready_ = true;
    child_ = makeChild_();
    layout()->addWidget(child_);
    frame_->hide();
    frame_->deleteLater();
    frame_ = nullptr;
}

namespace {
// Push has no desktop implementation; the start-up step reads the stored chat look (at most
// 800 ms), so that the first chat frame already has its colours.
QCoro::Task<> startPushServicesAndReadChatLook(std::shared_ptr<ProtectedStore> store, std::shared_ptr<AppThemeMode> look) {
    auto read = initializeChatLook(std::make_shared<SecureChatLookPreferencesStore>(store));
    *look = co_await std::move(read);
}
}  // namespace

bool startApplication(QWidget* view, const QStringList& arguments) {
    // Before the start frame measures its first text.
    program_fonts::startWithShippedFaces();
    std::optional<AppConfig> config;
    try {
        config = AppConfig::resolve();
    } catch (const AppConfigError& e) {
        qCritical("configuration error: %s", qPrintable(e.message()));
        return false;
    }
    const StartArguments start = StartArguments::parse(arguments, config->env());
    const AppEnv env = config->env();
    auto reporting = ClientErrorReporter::init(config->apiBaseUrl(), env == AppEnv::staging || env == AppEnv::prod);
    Q_UNUSED(reporting);
    // What the container swallows (a throwing listener or clean-up step) still reaches the reporter.
    di::setErrorReportHook([](std::exception_ptr error, const QString& context) {
        ClientErrorReporter::report(error, context, ClientErrorReporter::Kind::Framework);
    });
    // The app's look from the very first frame, the start frame included.
    applyApplicationPalette(AppThemeMode::dark);
    applyAppTheme(view, AppThemeMode::dark);
    // Qt's own dialogs and calendars speak the runtime language too.
    qt_translations::follow();
    view->setAutoFillBackground(true);
    auto* layout = view->layout() ? view->layout() : new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppConfig resolved = *config;
    // One protected store for the run: the look is read from the store the root then uses.
    std::shared_ptr<ProtectedStore> store = createProtectedStore();
    auto look = std::make_shared<AppThemeMode>(AppThemeMode::light);
    layout->addWidget(new AppBootstrap([store, look] { return startPushServicesAndReadChatLook(store, look); },
                                       [resolved, start, store, look]() -> QWidget* {
                                           std::vector<di::Override> extra;
                                           extra.push_back(protectedStoreProvider.overrideWithValue(store));
                                           extra.push_back(initialChatLookProvider.overrideWithValue(*look));
                                           return new CorvelPayApp(std::make_unique<di::ProviderContainer>(
                                               rootOverrides(resolved, start, std::move(extra))));
                                       }));
    return true;
}

const di::Provider<std::optional<QString>> startLinkProvider{"startLinkProvider",
                                                                     [](di::Ref&) { return std::optional<QString>(); }};
