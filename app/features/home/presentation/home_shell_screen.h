#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"

class QVBoxLayout;
class HomeBlock;

enum class HomeBottomNavItem { zenvar, wallet, deals, contracts, account };

// The header: avatar, name, account number and verification, the workspace chip and the
// search, notifications and messages buttons.
class HomeHeader : public QWidget {
    Q_OBJECT
public:
    explicit HomeHeader(di::ProviderContainer& c, QWidget* parent = nullptr);
    QString shownName() const { return name_; }
    QString badgeText() const { return badge_; }

private:
    void rebuild();
    di::ProviderContainer* container_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QString name_;
    QString badge_;
    di::Bindings bindings_{this};
};

class HomeBottomNav : public QWidget {
    Q_OBJECT
public:
    explicit HomeBottomNav(di::ProviderContainer& c, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The signed-in user's home page.
class HomeShellScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeShellScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // Pull to refresh: only the reel sections reload.
    QCoro::Task<> pullToRefresh();
    // One lifecycle change; resumes refresh at most once every 30 s for the run.
    void onLifecycle(int state);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;

private:
    static QCoro::Task<> runPrompts(QPointer<HomeShellScreen> self);
    void rebuildSteps();
    di::ProviderContainer* container_;
    QVBoxLayout* stepsSlot_ = nullptr;
    bool promptsScheduled_ = false;
    std::optional<bool> verified_;
    di::Bindings bindings_{this};
};

// Where the route "/home" leads: the active workspace's home, else the personal home.
QWidget* buildWorkspaceHomeGate(di::ProviderContainer& c);
