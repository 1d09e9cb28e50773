#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/platform/app_lifecycle.h"

class GoldCtaButton;
class QStackedLayout;

// Where the gate sends the user when leaving a money page.
struct WalletGateNavigator {
    std::function<bool()> canPop;
    std::function<void()> pop;
    std::function<void()> goHome;
};

// The default goes through the application's router.
WalletGateNavigator routerWalletGateNavigator(di::ProviderContainer& container);

extern const di::Provider<std::function<WalletGateNavigator(di::ProviderContainer&)>> walletGateNavigatorProvider;

// Keeps a wallet page behind the device check while the lock is enabled and the wallet is
// locked; locks it when the application goes to the background while shown.
class WalletLockGate : public QWidget {
    Q_OBJECT
public:
    WalletLockGate(di::ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
    // Finds its container when first shown (a routed page is built before it has a parent);
    // until then nothing of the child is drawn.
    explicit WalletLockGate(QWidget* child, QWidget* parent = nullptr);
    ~WalletLockGate() override;
    void attach(di::ProviderContainer& container);

    enum class Showing { child, lockCard, blank };
    Showing showing() const { return showing_; }
    QWidget* child() const { return child_; }
    GoldCtaButton* unlockButton() const { return unlockButton_; }

    // `automatic`: the gate's own check of a new locked period, which never opens the PIN
    // sheet by itself.
    QCoro::Task<> unlock(bool automatic = false);
    // The platform's back action: never pops the page directly.
    void leaveMoneySurface();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void onLifecycle(platform::AppLifecycleState state);
    void showAuthError(const QString& code);
    QCoro::Task<> unlockWithPin();

    di::ProviderContainer* container_ = nullptr;
    QPointer<QWidget> child_;
    QStackedLayout* stack_;
    QWidget* lockCard_;
    QWidget* blank_;
    GoldCtaButton* unlockButton_;
    Showing showing_ = Showing::blank;
    bool lockEnabled_ = false;
    bool unlocked_ = false;
    bool authenticating_ = false;
    bool autoPrompted_ = false;
    bool left_ = false;
};

// The text for a device-check error code (an empty code reads as unknown).
QString walletAuthErrorMessage(const QString& code);
