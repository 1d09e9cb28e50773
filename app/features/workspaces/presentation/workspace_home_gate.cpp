/*
 * Fills the main window's home with one view at a time and swaps it when the active workspace
 * changes. The binding to activeWorkspaceProvider drives rebuild, which turns the workspace's home
 * key into a page name and then picks the personal home, the registered screen or a pending page.
 * The choice is kept as a string in showing_, and comparing it with the next one decides whether
 * the view is built again.
 */
#include "app/features/workspaces/presentation/workspace_home_gate.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_targets.h"

WorkspaceHomeGate::WorkspaceHomeGate(di::ProviderContainer& c, std::function<QWidget*()> personalHome, QWidget* parent)
    : QWidget(parent), container_(&c), personal_(std::move(personalHome)) {
    setObjectName(QStringLiteral("workspaceHomeGate"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // Comes last because rebuild puts its view into layout_.
    di::bindTo<std::optional<DomainWorkspace>>(bindings_, c, activeWorkspaceProvider,
                                               [this](const std::optional<DomainWorkspace>& w) { rebuild(w); });
}

void WorkspaceHomeGate::rebuild(const std::optional<DomainWorkspace>& active) {
    // Without a page the gate falls back to the personal home, both when no workspace is active
    // and when the active one has a home key that homeScreen does not know.
    const std::optional<QString> page = active ? WorkspaceTargets::homeScreen(active->homeTargetKey()) : std::nullopt;
    // Domain type "merchant" with home key "merchant.home" gives "merchant/MerchantHomeScreen".
    // The type is part of it so that two workspaces sharing a page still count as a change.
    const QString next = page ? active->domainType + QLatin1Char('/') + *page : QStringLiteral("personal");
    // Only a change of what is shown builds again; a refreshed list with the same choice keeps the page.
    if (current_ && next == showing_) return;
    showing_ = next;
    QWidget* view = nullptr;
    if (!page) {
        // An empty personalHome gives a blank widget, so there is a view to put in either way.
        view = personal_ ? personal_() : new QWidget;
    } else {
        std::shared_ptr<ScreenRegistry> screens = container_->read(screenRegistryProvider);
        // A known page name may still have no builder in the registry. A page is set only when a
        // workspace is active, so active can be dereferenced in the other branch.
        if (screens->hasScreen(*page)) {
            PageRequest request;
            request.page = *page;
            view = screens->build(request);
        } else {
            view = buildPendingWorkspaceHome(*container_, *active);
        }
    }
    workspace_ui::replaceIn(layout_, current_, view);
}

// Returns the workspace's scaffold around a scrolling column: subtitle if there is one, notice,
// then quick actions if the workspace has any.
QWidget* buildPendingWorkspaceHome(di::ProviderContainer& c, const DomainWorkspace& workspace) {
    QVBoxLayout* col = nullptr;
    QScrollArea* body = workspace_ui::scrollPage(&col);
    if (const std::optional<QString> subtitle = workspace.subtitle())
        col->addWidget(workspace_ui::text(*subtitle, 14, 400, 3, domain_look::textSecondary()));
    auto* notice = new DomainMessage(tr2(QStringLiteral("شاشات هذه الواجهة في الطريق إليك. تستطيع العودة إلى واجهتك الشخصية من زرّ الواجهة أعلاه."),
                                         QStringLiteral("This interface's screens are on their way. You can go back to your personal interface from the switcher above.")),
                                     {}, WorkspaceTargets::icon(workspace.icon));
    notice->setObjectName(QStringLiteral("workspacePendingHome"));
    col->addWidget(notice);
    if (!workspace.quickActions.empty()) col->addWidget(new WorkspaceQuickActions(c, workspace));
    // Takes up the spare height, so the notice and actions stay at the top.
    col->addStretch();
    WorkspaceScaffoldOptions o;
    o.title = workspace.title();
    o.body = body;
    o.currentKey = workspace.homeTargetKey();
    return new WorkspaceScaffold(c, std::move(o));
}
