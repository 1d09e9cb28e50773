/*
 * Shows the stored vault lock settings and turns each click into a request to save. A click runs
 * save(), which asks for a new PIN where one is needed, hands the change to the notifier of
 * vaultLockProvider and then calls unlock(). The controls are no source of truth: rebuild() sets
 * them from the provider, so after a cancelled or failed save they fall back to what it holds. The
 * flag saving_ spans the whole save, PIN question included, so that one save runs at a time.
 */
#include "app/features/vault/presentation/lock/vault_lock_sheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"

namespace {
// save() compares the method in use with this value to decide whether a vault PIN is needed; the
// other one is its fallback while no settings are known.
const QString kVaultLockOwnPin = QStringLiteral("OWN_PIN");
const QString kVaultLockWalletPin = QStringLiteral("WALLET_PIN");
}  // namespace

VaultLockSheet::VaultLockSheet(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(&container), askNewPin_([](QWidget* c) { return askNewVaultPin(c); }) {
    setObjectName(QStringLiteral("vaultLockSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(10);
    col->addWidget(vaultLabel(tr2(QStringLiteral(u"قفل الحافظة"), QStringLiteral("Vault lock")), 17, 700, ChatAppColors::textPrimary()));
    enabled_ = new QCheckBox(tr2(QStringLiteral(u"اطلب الرقم السرّي لفتح الحافظة"), QStringLiteral("Ask for a PIN to open the vault")), this);
    enabled_->setObjectName(QStringLiteral("vaultLockEnabled"));
    col->addWidget(enabled_);
    col->addWidget(vaultLabel(tr2(QStringLiteral(u"أيّ رقم؟"), QStringLiteral("Which PIN?")), 13, 600, ChatAppColors::textSecondary()));
    wallet_ = new QRadioButton(tr2(QStringLiteral(u"رقم المحفظة"), QStringLiteral("My wallet PIN")), this);
    wallet_->setObjectName(QStringLiteral("vaultLockMethod-WALLET_PIN"));
    own_ = new QRadioButton(tr2(QStringLiteral(u"رقم خاصّ بالحافظة"), QStringLiteral("A PIN for the vault alone")), this);
    own_->setObjectName(QStringLiteral("vaultLockMethod-OWN_PIN"));
    auto* group = new QButtonGroup(this);
    group->addButton(wallet_);
    group->addButton(own_);
    col->addWidget(wallet_);
    col->addWidget(own_);
    changePin_ = new QPushButton(tr2(QStringLiteral(u"غيّر رقم الحافظة"), QStringLiteral("Change the vault PIN")), this);
    changePin_->setObjectName(QStringLiteral("vaultLockChangePin"));
    changePin_->setFlat(true);
    col->addWidget(changePin_);
    // The sheet's own colours, whatever the palette of the page below.
    for (QWidget* w : {static_cast<QWidget*>(enabled_), static_cast<QWidget*>(wallet_), static_cast<QWidget*>(own_)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, ChatAppColors::textPrimary());
        pal.setColor(QPalette::ButtonText, ChatAppColors::textPrimary());
        // Must follow the plain WindowText call: setColor() without a group writes the disabled
        // colour too and would overwrite the muted one.
        pal.setColor(QPalette::Disabled, QPalette::WindowText, ChatAppColors::textMuted());
        w->setPalette(pal);
    }
    vault_ui::styleLinkButton(changePin_);

    // Every control asks for a save; the shown state follows the stored settings only.
    connect(enabled_, &QCheckBox::clicked, this, [this](bool on) { save(on); });
    // setChecked() does not emit clicked, unlike toggled, so the calls in rebuild() start no save.
    connect(wallet_, &QRadioButton::clicked, this, [this] {
        const VaultLock* cur = container_->read(vaultLockProvider).valueOrNull();
        save(cur && cur->enabled, kVaultLockWalletPin);
    });
    connect(own_, &QRadioButton::clicked, this, [this] {
        const VaultLock* cur = container_->read(vaultLockProvider).valueOrNull();
        save(cur && cur->enabled, kVaultLockOwnPin);
    });
    connect(changePin_, &QPushButton::clicked, this, [this] {
        const VaultLock* cur = container_->read(vaultLockProvider).valueOrNull();
        // The last argument forces the PIN question although a vault PIN exists already; the on or
        // off state is carried over.
        save(cur && cur->enabled, kVaultLockOwnPin, true);
    });
    di::bindTo<di::AsyncValue<VaultLock>>(bindings_, container, vaultLockProvider,
                                          [this](const di::AsyncValue<VaultLock>&) { rebuild(); });
    rebuild();
}

void VaultLockSheet::rebuild() {
    const di::AsyncValue<VaultLock> settings = container_->read(vaultLockProvider);
    const VaultLock* cur = settings.valueOrNull();
    // Without a value to read, the sheet shows the lock off and the wallet PIN chosen, with all
    // three choices disabled.
    const bool known = cur != nullptr;
    enabled_->setChecked(known && cur->enabled);
    // An exclusive group ignores setChecked(false) on its checked button. Going from wallet to
    // own, this line changes nothing and the next one moves the mark; going back, this line moves
    // it.
    wallet_->setChecked(!known || !cur->usesOwnPin());
    own_->setChecked(known && cur->usesOwnPin());
    for (QWidget* w : {static_cast<QWidget*>(enabled_), static_cast<QWidget*>(wallet_), static_cast<QWidget*>(own_)})
        w->setEnabled(known && !saving_);
    changePin_->setVisible(known && cur->usesOwnPin() && cur->hasOwnPin);
    changePin_->setEnabled(!saving_);
}

QCoro::Task<> VaultLockSheet::save(bool enabled, std::optional<QString> method, bool newPin) {
    if (saving_) co_return;
    // The sheet can be destroyed during either co_await, so the guard is tested after each one
    // before a member is touched.
    QPointer<VaultLockSheet> self(this);
    const di::AsyncValue<VaultLock> settings = container_->read(vaultLockProvider);
    const VaultLock* cur = settings.valueOrNull();
    const QString use = method.value_or(cur ? cur->method : kVaultLockWalletPin);
    // Choosing the vault PIN while the lock is off asks nothing, as enabled is false. Ticking the
    // box later gives no method, so the current OWN_PIN counts, and with hasOwnPin false the
    // question comes then.
    const bool needPin = newPin || (enabled && use == kVaultLockOwnPin && (!cur || !cur->hasOwnPin));
    // Set before the first suspension, so a second call made while the PIN prompt is open returns
    // at the top. The rebuild disables the controls and undoes the mark the click made.
    saving_ = true;
    rebuild();
    std::optional<QString> pin;
    if (needPin) {
        auto ask = askNewPin_(this);
        pin = co_await std::move(ask);
        if (!self) co_return;
        if (!pin) {
            saving_ = false;
            rebuild();
            co_return;
        }
    }
    try {
        auto t = container_->read(vaultLockProvider.notifier)->save(enabled, method, pin);
        co_await std::move(t);
        if (!self) co_return;
        // Reached only when the save did not throw, whether the lock was turned on or off.
        container_->read(vaultUnlockedProvider.notifier)->unlock();
        if (pin) showAppSnack(this, tr2(QStringLiteral(u"حُفظ"), QStringLiteral("Saved")));
    } catch (...) {
        if (!self) co_return;
        vaultFail(this, std::current_exception());
    }
    // Success and failure both end here; after a failure the rebuild puts the controls back to the
    // provider's state.
    saving_ = false;
    rebuild();
}

// The builder and the sheet keep the container as a bare pointer, so it must outlive the sheet.
void showVaultLockSheet(QWidget* context, di::ProviderContainer& container) {
    di::ProviderContainer* c = &container;
    AppSheetBuilder builder = [c](ModalOverlay*) -> QWidget* { return new VaultLockSheet(*c); };
    showAppBottomSheet(context, builder);
}
