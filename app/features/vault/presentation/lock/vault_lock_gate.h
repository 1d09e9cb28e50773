#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/platform/app_lifecycle.h"

class QLineEdit;
class QStackedLayout;

// The PIN prompt: 4 to 6 digits, or none when cancelled.
QCoro::Task<std::optional<QString>> askVaultPin(QWidget* context, QString title, std::optional<QString> action = {});
// Asks twice; the PIN when both agree.
QCoro::Task<std::optional<QString>> askNewVaultPin(QWidget* context);

// The check of the PIN dialog: trimmed text of 4 to 6 characters, else none.
std::optional<QString> vaultPinAccepted(const QString& text);

// Covers a vault screen until the vault is open. The screen is built once; when the vault
// locks itself while the screen shows, the screen stays (with its state) under the locked
// page and comes back as it was.
class WalletLockService;

class VaultLockGate : public QWidget {
    Q_OBJECT
public:
    VaultLockGate(di::ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
    // Finds its container when first shown (routed pages are built before they have a parent).
    explicit VaultLockGate(QWidget* child, QWidget* parent = nullptr);
    ~VaultLockGate() override;
    void attach(di::ProviderContainer& container);

    enum class Showing { loading, error, locked, child };
    Showing showing() const { return showing_; }
    QWidget* child() const { return child_; }

    QCoro::Task<> fingerprint();
    QCoro::Task<> pin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void onLifecycle(platform::AppLifecycleState state);
    QWidget* buildLockedPage();
    // Where the device has no check of its own, the PIN is the page's main button.
    static QCoro::Task<> learnDeviceCheck(QPointer<VaultLockGate> self, std::shared_ptr<WalletLockService> service);
    void offerPinOnly();

    di::ProviderContainer* container_ = nullptr;
    QPointer<QWidget> child_;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* errorHost_;
    QWidget* locked_;
    QWidget* lockedLine_ = nullptr;
    QWidget* fingerprintButton_ = nullptr;
    QWidget* pinButton_ = nullptr;
    bool deviceCheck_ = true;
    Showing showing_ = Showing::loading;
    bool prompting_ = false;
    bool autoPrompted_ = false;
    bool everUnlocked_ = false;
    bool unlocked_ = false;
};
