#pragma once

// "My account": the own profile, its details, reputation, settings, tools, help and the
// account actions. It changes nothing itself; every change goes through the pieces it opens.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/auth/domain/account_profile.h"

class QScrollArea;
class QVBoxLayout;
class ProfileRepository;

// The page for a loaded profile.
class AccountProfileView : public QWidget {
    Q_OBJECT
public:
    AccountProfileView(di::ProviderContainer& container, AccountProfile profile, QWidget* parent = nullptr);
    const AccountProfile& profile() const { return profile_; }

private:
    void addHeader(QVBoxLayout* col);
    void addPersonal(QVBoxLayout* col);
    void addAccountDetails(QVBoxLayout* col);
    void addReputation(QVBoxLayout* col);
    void addSettingsAndTools(QVBoxLayout* col);
    void addSupport(QVBoxLayout* col);
    void addActions(QVBoxLayout* col);
    void copyAccountNumber();

    di::ProviderContainer* container_;
    AccountProfile profile_;
};

class AccountProfileScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, skeleton, error, profile };

    explicit AccountProfileScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    Shown shown() const { return shown_; }
    // What the refresh control runs: reloads and waits for the result.
    void refresh();
    bool isRefreshing() const { return refreshing_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    static QCoro::Task<> refreshTask(QPointer<AccountProfileScreen> self, di::ProviderContainer* container);
    void rebuild();
    void setContent(QWidget* content, Shown shown);

    di::ProviderContainer* container_;
    QScrollArea* scroll_;
    Shown shown_ = Shown::nothing;
    // What the shown content came from; a new repository brings the skeleton back.
    std::weak_ptr<ProfileRepository> shownRepository_;
    bool refreshing_ = false;
    di::Bindings bindings_{this};
};

// The skeleton shown on a first load.
QWidget* buildAccountProfileSkeleton();
