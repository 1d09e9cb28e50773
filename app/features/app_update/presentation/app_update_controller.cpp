/*
 * Runs the update check and publishes its result as one AsyncValue that the widgets watch. The
 * provider creates the controller and calls build, which starts run: version first, then manifest,
 * then the stored dismissal if the update is optional. Each coroutine may outlive the controller,
 * so after every await it checks the alive token before touching members. dismissOptional later
 * replaces the published state with a dismissed copy.
 */
#include "app/features/app_update/presentation/app_update_controller.h"

#include <QCoreApplication>

QCoro::Task<AppVersion> readPlatformAppVersion() {
#ifdef APP_BUILD_NUMBER
    const QString fallbackBuild = QString::number(APP_BUILD_NUMBER);
#else
    // Left empty, this does not parse as a number, so a version without a plus part has an unknown
    // code and is never offered an update.
    const QString fallbackBuild;
#endif
    QString version = QCoreApplication::applicationVersion();
#ifdef APP_VERSION_NAME
    if (version.isEmpty()) version = QStringLiteral(APP_VERSION_NAME);
#endif
    co_return AppVersion::fromPlatform(version, fallbackBuild);
}

// The source is taken by value so that the callable stays in this coroutine's frame while its task
// runs; a coroutine lambda reads its captures from that object.
QCoro::Task<AppVersion> loadCurrentAppVersion(AppVersionSource source) {
    auto task = source();
    co_return co_await std::move(task);
}

AppUpdateController::AppUpdateController(AppVersionSource version, std::shared_ptr<AppUpdateRepository> repository,
                                         std::shared_ptr<UpdateDismissalStore> store)
    : di::StateNotifier<di::AsyncValue<AppUpdateState>>(di::AsyncValue<AppUpdateState>::loading()),
      version_(std::move(version)),
      repository_(std::move(repository)),
      store_(std::move(store)) {}

void AppUpdateController::build() {
    // QCoro tasks start at once and keep running when the handle is dropped, so nobody has to
    // await the check.
    auto task = run();
    Q_UNUSED(task);
}

QCoro::Task<> AppUpdateController::run() {
    std::weak_ptr<void> alive = aliveToken();
    // Local copies keep the repository and the store alive through the awaits even if the
    // controller is destroyed meanwhile.
    auto repository = repository_;
    auto store = store_;
    AppUpdateState s;
    try {
        auto versionTask = version_();
        s.current = co_await std::move(versionTask);
    } catch (const std::exception& e) {
        // Without a version there is nothing to compare, so the check ends in the error state and
        // no manifest is fetched.
        if (!alive.expired())
            setState(di::AsyncValue<AppUpdateState>::error(std::current_exception(), QString::fromUtf8(e.what())));
        co_return;
    }
    if (alive.expired()) co_return;
    auto fetch = repository->fetchManifest();
    const std::optional<AppUpdateManifest> manifest = co_await std::move(fetch);
    if (alive.expired()) co_return;
    const UpdateLevel level = manifest ? resolveUpdateLevel(s.current.versionCode, *manifest) : UpdateLevel::none;
    if (level != UpdateLevel::none) {
        s.level = level;
        s.manifest = manifest;
        // Only an optional update can be put off, so the store is not read for important or forced
        // ones.
        if (level == UpdateLevel::optional && store) {
            std::optional<qint64> dismissed;
            try {
                auto read = store->readDismissedVersionCode();
                dismissed = co_await std::move(read);
            } catch (...) {
            }
            if (alive.expired()) co_return;
            // Having put off 252 hides 252 and anything lower, while a manifest with 253 shows the
            // banner again. A failed read leaves the value empty, which counts as not dismissed.
            s.dismissed = dismissed && *dismissed >= manifest->latestVersionCode;
        }
    }
    setState(di::AsyncValue<AppUpdateState>::data(s));
}

QCoro::Task<> AppUpdateController::dismissOptional() {
    const AppUpdateState* current = state().valueOrNull();
    if (!current || !current->manifest || current->level != UpdateLevel::optional) co_return;
    // Copied before the await because the pointer refers into the notifier's state, which may be
    // replaced or destroyed while the write is pending.
    const AppUpdateState s = *current;
    std::weak_ptr<void> alive = aliveToken();
    auto store = store_;
    try {
        if (store) {
            auto write = store->writeDismissedVersionCode(s.manifest->latestVersionCode);
            co_await std::move(write);
        }
    } catch (...) {
        // Not stored: the banner still hides for this run.
    }
    if (alive.expired()) co_return;
    setState(di::AsyncValue<AppUpdateState>::data(s.asDismissed()));
}

const di::Provider<AppVersionSource> appVersionSourceProvider{
    "appVersionSourceProvider", [](di::Ref&) -> AppVersionSource { return &readPlatformAppVersion; }};

const di::FutureProvider<AppVersion> appCurrentVersionProvider{
    "appCurrentVersionProvider",
    [](di::Ref& ref) { return loadCurrentAppVersion(ref.watch(appVersionSourceProvider)); }};

const di::StateNotifierProvider<AppUpdateController> appUpdateControllerProvider{
    "appUpdateControllerProvider", [](di::Ref& ref) {
        auto c = std::make_shared<AppUpdateController>(ref.watch(appVersionSourceProvider),
                                                       ref.watch(appUpdateRepositoryProvider),
                                                       ref.watch(updateDismissalStoreProvider));
        // Started here so that no widget has to trigger the check.
        c->build();
        return c;
    }};
