#pragma once

// The main window's home: the active workspace's home page, else the personal home shell.
// A workspace home whose feature is not built yet shows the workspace frame around a short
// notice and its quick actions, so the switcher stays at hand.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/workspaces/domain/domain_workspace.h"

class QVBoxLayout;

class WorkspaceHomeGate : public QWidget {
    Q_OBJECT
public:
    WorkspaceHomeGate(di::ProviderContainer& c, std::function<QWidget*()> personalHome, QWidget* parent = nullptr);
    // "personal", or the workspace's domain type and its home page.
    QString showing() const { return showing_; }

private:
    void rebuild(const std::optional<DomainWorkspace>& active);
    di::ProviderContainer* container_;
    std::function<QWidget*()> personal_;
    QVBoxLayout* layout_;
    QWidget* current_ = nullptr;
    QString showing_;
    di::Bindings bindings_{this};
};

// The stand-in home of a workspace whose home page is not registered yet.
QWidget* buildPendingWorkspaceHome(di::ProviderContainer& c, const DomainWorkspace& workspace);
