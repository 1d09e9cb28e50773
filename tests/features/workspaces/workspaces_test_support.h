/*
 * A held fetch suspends on a timer of its own until the test opens that gate, so a test can finish
 * overlapping calls in any order. The script for a call is taken when the call starts, not when
 * its gate opens. The fixture keeps shared pointers to the same objects its overrides hand to the
 * container, so a test can still script replies and read the recorded writes after the container
 * is built.
 */
#pragma once

// Fakes the workspace tests share: a repository whose replies come when the test says, a
// store that records what it was asked, and a container wired with them.

#include <QTimer>

#include <QCoro/QCoroSignal>

#include <deque>
#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/workspaces/data/workspace_repository.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/platform_providers.h"

// Opens on the next turn of the event loop after `open()`.
class WsReplyGate : public QTimer {
public:
    WsReplyGate() {
        setSingleShot(true);
        setInterval(0);
    }
    void open() { start(); }
};

// Each call takes the next scripted reply; with `hold` a call waits for its gate.
class ScriptedWorkspaceRepository : public WorkspaceRepository {
public:
    struct Reply {
        std::vector<DomainWorkspace> list;
        std::exception_ptr error;
    };
    std::deque<Reply> replies;
    bool hold = false;
    std::vector<std::unique_ptr<WsReplyGate>> gates;
    int calls = 0;

    QCoro::Task<std::vector<DomainWorkspace>> fetchMine() override {
        ++calls;
        // The reply is taken before any wait, so it belongs to the order of the calls: with
        // replies A and B held, opening the second gate first finishes the second call with B. An
        // empty script gives an empty list and no error.
        Reply r = replies.empty() ? Reply{} : replies.front();
        if (!replies.empty()) replies.pop_front();
        if (hold) {
            gates.push_back(std::make_unique<WsReplyGate>());
            // The vector may grow while earlier calls wait. That moves only the owning pointers,
            // so the timer's address stays good across the suspension.
            WsReplyGate* gate = gates.back().get();
            co_await qCoro(static_cast<QTimer*>(gate), &QTimer::timeout);
        }
        // Checked after the gate, so a failure can be held back like a list. The exception reaches
        // whoever awaits the task.
        if (r.error) std::rethrow_exception(r.error);
        co_return r.list;
    }
};

class RecordingWorkspaceStore : public ActiveWorkspaceStore {
public:
    std::optional<QString> value;
    std::vector<std::optional<QString>> writes;
    QCoro::Task<std::optional<QString>> read() override { co_return std::optional<QString>(value); }
    QCoro::Task<> write(std::optional<QString> type) override {
        writes.push_back(type);
        // An empty string counts as no value: after writing "" the list of writes holds "", but
        // read() gives nullopt.
        value = type && !type->isEmpty() ? type : std::nullopt;
        co_return;
    }
};

inline DomainWorkspace wsSample(const char* type, std::vector<DomainWorkspaceItem> nav = {}) {
    DomainWorkspace w;
    w.domainType = QString::fromLatin1(type);
    // The Arabic letter in front keeps the two titles apart, so a test can tell which language was
    // shown.
    w.titleAr = QStringLiteral("ع") + w.domainType;
    w.titleEn = w.domainType;
    w.accentColor = QStringLiteral("#4DD2B5");
    w.nav = std::move(nav);
    return w;
}

inline DomainWorkspaceItem wsItem(const char* key) {
    return DomainWorkspaceItem{QString::fromLatin1(key), QStringLiteral("ع"), QString::fromLatin1(key), QStringLiteral("wallet")};
}

struct WorkspacesFixture {
    std::shared_ptr<ScriptedWorkspaceRepository> repo = std::make_shared<ScriptedWorkspaceRepository>();
    std::shared_ptr<RecordingWorkspaceStore> store = std::make_shared<RecordingWorkspaceStore>();
    std::shared_ptr<WalletUserIdNotifier> user = std::make_shared<WalletUserIdNotifier>(QStringLiteral("u-1"));
    std::shared_ptr<platform::AppLifecycle> lifecycle = std::make_shared<platform::AppLifecycle>();

    // The lambdas hold their own shared pointers, so the fakes live as long as the overrides do.
    // Containers built from one fixture share the same fakes.
    std::vector<di::Override> overrides(std::vector<di::Override> more = {}) const {
        auto r = repo;
        auto s = store;
        auto u = user;
        more.push_back(workspaceRepositoryProvider.overrideWith([r](di::Ref&) -> std::shared_ptr<WorkspaceRepository> { return r; }));
        more.push_back(activeWorkspaceStoreProvider.overrideWith([s](di::Ref&) -> std::shared_ptr<ActiveWorkspaceStore> { return s; }));
        more.push_back(walletUserIdProvider.overrideWithNotifier([u](di::Ref&) { return u; }));
        more.push_back(platform::appLifecycleProvider.overrideWithValue(lifecycle));
        return more;
    }
};
