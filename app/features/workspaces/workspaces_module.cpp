/*
 * Plugs the workspaces feature into the application as one FeatureModule. Its overrides fill slots
 * that the account and home features declare, so workspace widgets appear on their pages, while
 * its own pages and scenes come from the functions in workspaces_scenes. At sign-out it clears the
 * remembered workspace through the same store provider that the scenes replace.
 */
#include "app/features/workspaces/workspaces_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/account/presentation/account_page_slots.h"
#include "app/features/workspaces/presentation/screens/domains_screens.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"
#include "app/features/workspaces/presentation/workspace_home_gate.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// The store is taken by value, so the coroutine's frame shares ownership of it until the write
// ends, even if the container drops its own reference meanwhile.
QCoro::Task<> workspacesForgetActive(std::shared_ptr<ActiveWorkspaceStore> store) {
    auto t = store->write(std::nullopt);
    co_await std::move(t);
}

class WorkspacesModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("workspaces"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // The account page's "My Domains" tile counts the workspaces held.
        out.push_back(accountDomainsTileProvider.overrideWithValue(
            AccountDomainsTile{[](di::ProviderContainer& c, QWidget* parent) -> QWidget* { return new MyDomainsTile(c, parent); }}));
        // The personal home's header carries the prominent chip.
        out.push_back(homeWorkspaceChipProvider.overrideWith([](di::Ref& ref) -> HomeWorkspaceChip {
            // Only the container's address is kept, since the returned closure runs after this
            // factory is done with `ref`; the closure must not outlive the container.
            di::ProviderContainer* c = &ref.container();
            return [c]() -> QWidget* { return new WorkspaceSwitcherChip(*c, false, true); };
        }));
        out.push_back(homeGateProvider.overrideWith([](di::Ref&) -> HomeGate {
            return [](di::ProviderContainer& c, std::function<QWidget*()> personal) -> QWidget* {
                return new WorkspaceHomeGate(c, std::move(personal));
            };
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override { registerWorkspacesScreens(screens); }

    // The next account must not start in this one's workspace.
    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        // The store is looked up when the step runs, not when the list is built, so it comes from
        // the container that is signing out.
        steps.push_back({QStringLiteral("active workspace"),
                         [](di::ProviderContainer& c) { return workspacesForgetActive(c.read(activeWorkspaceStoreProvider)); }});
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addWorkspacesScenes(out); }
};

}  // namespace

const FeatureModule& workspacesModule() {
    static const WorkspacesModule module;
    return module;
}
