#pragma once

// The frame of every workspace screen: an app bar with the title, a thin accent line, the
// bell, the messages button and the switcher; a strip of shortcuts over the content that
// slides away while the user scrolls down; and the workspace's bottom navigation. All of it
// follows the active workspace, and entries open only through WorkspaceTargets.
//
//   auto* page = new WorkspaceScaffold(c, {.title = tr2(...), .body = body, .currentKey = "company.deals"});
//
// Workspace homes also place WorkspaceQuickActions in their content (when the workspace has
// quick actions at all).

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/workspaces/domain/domain_workspace.h"

class QAbstractScrollArea;
class QPropertyAnimation;
class QVBoxLayout;

// The bell's badge: none at 0, the number up to 99, "99+" above.
std::optional<QString> workspaceBadgeText(int unread);

// The collapse rule of the top strip, fed with the scroll position of every vertical scroll
// region of the body. Returns true when the visibility changed.
class TopStripCollapseRule {
public:
    bool onVerticalScroll(qreal offset);
    bool visible() const { return visible_; }
    qreal lastOffset() const { return lastOffset_; }

private:
    bool visible_ = true;
    qreal lastOffset_ = 0;
};

// The entries of a list that this build can open, in order.
std::vector<DomainWorkspaceItem> openableEntries(di::ProviderContainer& c, const std::vector<DomainWorkspaceItem>& items);

struct WorkspaceScaffoldOptions {
    QString title;
    QWidget* body = nullptr;
    std::vector<QWidget*> actions{};
    QWidget* floatingActionButton = nullptr;
    std::optional<QString> currentKey;
};

class WorkspaceScaffold : public QWidget {
    Q_OBJECT
public:
    WorkspaceScaffold(di::ProviderContainer& c, WorkspaceScaffoldOptions options, QWidget* parent = nullptr);
    QColor accent() const { return accent_; }
    bool stripVisible() const { return rule_.visible(); }
    // Feeds one vertical scroll position into the strip's rule (the body's scroll areas do).
    void onBodyScrolled(qreal offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild(const std::optional<DomainWorkspace>& active);
    bool pageCanGoBack() const;
    void followScrollAreas();
    void applyStripHeight(bool animate);

    di::ProviderContainer* container_;
    WorkspaceScaffoldOptions options_;
    QColor accent_;
    TopStripCollapseRule rule_;
    bool backShown_ = false;
    QWidget* appBar_ = nullptr;
    QWidget* accentLine_ = nullptr;
    QWidget* strip_ = nullptr;
    QWidget* stripHolder_ = nullptr;
    QWidget* bottom_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPropertyAnimation* stripAnimation_ = nullptr;
    // Guarded: an area goes with the body, after this frame's own members are gone.
    std::vector<QPointer<QAbstractScrollArea>> followed_;
    di::Bindings bindings_{this};
};

// The workspace's bottom navigation; takes no space without an openable entry.
class WorkspaceBottomNav : public QWidget {
    Q_OBJECT
public:
    WorkspaceBottomNav(di::ProviderContainer& c, DomainWorkspace workspace, std::optional<QString> currentKey,
                       QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DomainWorkspace workspace_;
};

// Home entry: back to the first page; any other key: open it.
void workspaceNavGo(di::ProviderContainer& c, QWidget* context, const DomainWorkspace& workspace, const QString& targetKey);

// "Quick actions" and one chip per openable quick action.
class WorkspaceQuickActions : public QWidget {
    Q_OBJECT
public:
    WorkspaceQuickActions(di::ProviderContainer& c, const DomainWorkspace& workspace, QWidget* parent = nullptr);
    // The active workspace's, with `topGap` above them; none when it has none this person can
    // open. A home makes them once, beside the content it replaces on each reload.
    static WorkspaceQuickActions* ofActive(di::ProviderContainer& c, int topGap = 0);
};
