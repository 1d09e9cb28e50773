/*
 * Keeps the user's workspace list and the active domain type in one observable state. Building the
 * controller starts the load, which publishes the stored type and then hands over to the refresh;
 * the refresh replaces the list and drops a type that it does not hold, both in the state and in
 * the store. Switching changes the same two places, the state first. While a user is signed in,
 * the app's return to the foreground runs the refresh again.
 */
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"

#include <QObject>

#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/platform_providers.h"

WorkspaceController::WorkspaceController(std::shared_ptr<WorkspaceRepository> repository,
                                         std::shared_ptr<ActiveWorkspaceStore> store)
    : di::StateNotifier<WorkspaceState>(WorkspaceState{}), repository_(std::move(repository)), store_(std::move(store)) {}

QCoro::Task<> WorkspaceController::refresh() { return runRefresh(this, aliveToken(), repository_, store_); }

QCoro::Task<> WorkspaceController::load() { return runLoad(this, aliveToken(), repository_, store_); }

// Static, with its own shared pointers: the controller may be destroyed while the coroutine waits,
// so self may be used only after the alive token has been checked. A store that cannot be read
// counts as no stored type.
QCoro::Task<> WorkspaceController::runLoad(WorkspaceController* self, std::weak_ptr<void> alive,
                                           std::shared_ptr<WorkspaceRepository> repository,
                                           std::shared_ptr<ActiveWorkspaceStore> store) {
    std::optional<QString> stored;
    try {
        auto t = store->read();
        stored = co_await std::move(t);
    } catch (...) {
    }
    if (alive.expired()) co_return;
    self->publish(self->state().copyWith(stored));
    auto t = runRefresh(self, alive, repository, store);
    co_await std::move(t);
}

QCoro::Task<> WorkspaceController::runRefresh(WorkspaceController* self, std::weak_ptr<void> alive,
                                              std::shared_ptr<WorkspaceRepository> repository,
                                              std::shared_ptr<ActiveWorkspaceStore> store) {
    try {
        auto t = repository->fetchMine();
        std::vector<DomainWorkspace> fetched = co_await std::move(t);
        if (alive.expired()) co_return;
        // A switch may have run during the fetch: the type chosen now is the one kept or dropped.
        WorkspaceState next;
        next.workspaces = std::move(fetched);
        const std::optional<QString> current = self->state().activeDomainType;
        if (current && next.holds(*current)) next.activeDomainType = current;
        const bool kept = next.activeDomainType.has_value();
        self->publish(std::move(next));
        // Also reached when no type was active. With "a" active and a new list holding just "b",
        // the state is published without an active type and the stored "a" is erased, so the next
        // start does not bring it back.
        if (!kept) {
            auto w = store->write(std::nullopt);
            co_await std::move(w);
        }
    } catch (...) {
        // The previous list and choice stand.
    }
}

// The check comes before any change, so an unknown type touches neither state nor store. The state
// changes before the write, and a failed write reaches the caller with the switch already made.
QCoro::Task<> WorkspaceController::switchTo(std::optional<QString> domainType) {
    if (domainType && !state().holds(*domainType)) co_return;
    publish(domainType ? state().copyWith(domainType) : state().copyWith(std::nullopt, true));
    std::shared_ptr<ActiveWorkspaceStore> store = store_;
    auto t = store->write(std::move(domainType));
    co_await std::move(t);
}

std::shared_ptr<WorkspaceController> buildWorkspaceController(di::Ref& ref) {
    // Watching the user id is what rebuilds the controller when another user signs in.
    const std::optional<QString> userId = ref.watch(walletUserIdProvider);
    auto controller = std::make_shared<WorkspaceController>(ref.watch(workspaceRepositoryProvider),
                                                            ref.watch(activeWorkspaceStoreProvider));
    {
        auto start = controller->load();
        Q_UNUSED(start);
    }
    if (userId) {
        if (std::shared_ptr<platform::AppLifecycle> lifecycle = ref.read(platform::appLifecycleProvider)) {
            std::weak_ptr<WorkspaceController> weak = controller;
            // The lifecycle object is the connection's context and outlives the controller, so
            // without the disconnect on disposal each rebuild would leave one more handler behind.
            auto connection = std::make_shared<QMetaObject::Connection>(QObject::connect(
                lifecycle.get(), &platform::AppLifecycle::stateChanged, lifecycle.get(), [weak](platform::AppLifecycleState s) {
                    if (s != platform::AppLifecycleState::resumed) return;
                    if (auto c = weak.lock()) {
                        auto t = c->refresh();
                        Q_UNUSED(t);
                    }
                }));
            ref.onDispose([connection] { QObject::disconnect(*connection); });
        }
    }
    return controller;
}

void refreshWorkspacesSoon(di::ProviderContainer& container) {
    auto t = container.read(workspaceControllerProvider.notifier)->refresh();
    Q_UNUSED(t);
}

const di::StateNotifierProvider<WorkspaceController> workspaceControllerProvider{"workspaceControllerProvider",
                                                                                       buildWorkspaceController};

const di::Provider<std::optional<DomainWorkspace>> activeWorkspaceProvider{
    "activeWorkspaceProvider", [](di::Ref& ref) -> std::optional<DomainWorkspace> {
        const WorkspaceState& s = ref.watch(workspaceControllerProvider);
        if (const DomainWorkspace* w = s.active()) return *w;
        return std::nullopt;
    }};
