#pragma once

// "Phones you signed in on": every device of the account, this one first, and signing the
// others out.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/profile/account/data/login_devices_repository.h"

class QScrollArea;

// This device first, then the others in the reply's order; no device counts as this one
// while its id is unknown.
std::vector<LoginDevice> orderLoginDevices(std::vector<LoginDevice> devices, const std::optional<QString>& thisDeviceId);
QString loginDeviceKey(const QString& prefix, const QString& id);

class AccountSessionsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AccountSessionsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    void confirmSignOut(const LoginDevice& device);
    // Loads the list again (the refresh button and F5).
    void refresh();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static QCoro::Task<> signOutTask(QPointer<AccountSessionsScreen> self, di::ProviderContainer* container, QString id);
    void rebuild();
    QWidget* deviceTile(const LoginDevice& device, bool thisDevice);

    di::ProviderContainer* container_;
    QScrollArea* scroll_;
    di::Bindings bindings_{this};
};
