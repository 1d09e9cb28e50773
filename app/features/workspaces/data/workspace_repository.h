#pragma once

// Where the signed-in user's workspaces come from, and where the chosen one is remembered.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/protected_store.h"
#include "app/features/workspaces/domain/domain_workspace.h"

class HttpClient;

class WorkspaceRepository {
public:
    virtual ~WorkspaceRepository() = default;
    virtual QCoro::Task<std::vector<DomainWorkspace>> fetchMine() = 0;
};

// GET "/api/v1/user-domains/workspaces"; a 404 means no workspaces, other failures pass on.
class HttpWorkspaceRepository : public WorkspaceRepository {
public:
    explicit HttpWorkspaceRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<DomainWorkspace>> fetchMine() override;

private:
    std::shared_ptr<HttpClient> client_;
};

// A store and a cash point, answered at once.
class MockWorkspaceRepository : public WorkspaceRepository {
public:
    QCoro::Task<std::vector<DomainWorkspace>> fetchMine() override;
    static std::vector<DomainWorkspace> sample();
};

class ActiveWorkspaceStore {
public:
    virtual ~ActiveWorkspaceStore() = default;
    // None when absent, empty or unreadable.
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    // None or empty deletes the entry; failures are ignored.
    virtual QCoro::Task<> write(std::optional<QString> domainType) = 0;
};

inline constexpr const char* kActiveWorkspaceKey = "active_workspace_domain";

class SecureActiveWorkspaceStore : public ActiveWorkspaceStore {
public:
    explicit SecureActiveWorkspaceStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(std::optional<QString> domainType) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<WorkspaceRepository>> workspaceRepositoryProvider;

extern const di::Provider<std::shared_ptr<ActiveWorkspaceStore>> activeWorkspaceStoreProvider;
