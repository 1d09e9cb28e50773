#pragma once

// The signed-in user's workspaces and the active one. The controller lives as long as the
// same user is signed in; a change of user makes a new one, and the old one's late replies
// never reach it.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/workspaces/data/workspace_repository.h"
#include "app/features/workspaces/domain/domain_workspace.h"

class WorkspaceController : public di::StateNotifier<WorkspaceState> {
public:
    WorkspaceController(std::shared_ptr<WorkspaceRepository> repository, std::shared_ptr<ActiveWorkspaceStore> store);

    // Reloads the list; keeps the active type only when the new list holds it. Never fails.
    QCoro::Task<> refresh();
    // Makes that workspace active (none: the personal interface); a type not held does nothing.
    QCoro::Task<> switchTo(std::optional<QString> domainType);
    // The start-up step: the stored type, then a refresh. Run once by the provider.
    QCoro::Task<> load();

private:
    static QCoro::Task<> runRefresh(WorkspaceController* self, std::weak_ptr<void> alive,
                                    std::shared_ptr<WorkspaceRepository> repository, std::shared_ptr<ActiveWorkspaceStore> store);
    static QCoro::Task<> runLoad(WorkspaceController* self, std::weak_ptr<void> alive,
                                 std::shared_ptr<WorkspaceRepository> repository, std::shared_ptr<ActiveWorkspaceStore> store);
    void publish(WorkspaceState next) { setState(std::move(next)); }

    std::shared_ptr<WorkspaceRepository> repository_;
    std::shared_ptr<ActiveWorkspaceStore> store_;
};

std::shared_ptr<WorkspaceController> buildWorkspaceController(di::Ref& ref);

extern const di::StateNotifierProvider<WorkspaceController> workspaceControllerProvider;

// The active workspace, or none in the personal interface.
extern const di::Provider<std::optional<DomainWorkspace>> activeWorkspaceProvider;

// Starts a refresh of the workspace list without waiting for it.
void refreshWorkspacesSoon(di::ProviderContainer& container);
