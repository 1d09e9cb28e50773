/*
 * Covers a vault screen with a locked page until the vault is open, and asks for a fingerprint or
 * a PIN to open it. The lock settings and the shared unlocked state both lead to one rebuild,
 * which picks the loading, error, locked or child page of a stack. A successful check only changes
 * the shared state; the page follows through the binding. Lifecycle changes and presses on the
 * child go to the unlock controller, which measures the idle time. None of this starts before a
 * container is attached, by the constructor or on show.
 */
#include "app/features/vault/presentation/lock/vault_lock_gate.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/core/theme/app_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"

// Checks the length only, after trimming: " 1234 " gives "1234", while "123" gives nothing. That
// the characters are digits is the work of the field's validator in the dialog.
std::optional<QString> vaultPinAccepted(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() < 4 || t.size() > 6) return std::nullopt;
    return t;
}

// Shows the PIN dialog and suspends until it ends. The result is the trimmed PIN, or nullopt when
// the overlay ends without a value, as on Cancel. Nothing is verified here; the caller decides
// what the PIN is for.
QCoro::Task<std::optional<QString>> askVaultPin(QWidget* context, QString title, std::optional<QString> action) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("vaultPinDialog"));
    // Lets a plain QWidget paint the background and rounded corners that its style sheet gives it.
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // The dialog opens over the window, outside the chat page, so it takes the chat look
    // itself: its field, buttons and title in one look, following every change of it.
    followChatLook(panel, [panel] {
        applyAppTheme(panel, ChatAppColors::mode());
        panel->setAutoFillBackground(false);
        panel->setStyleSheet(panel->styleSheet() +
                             QStringLiteral("#vaultPinDialog{background:%1;border-radius:18px;}").arg(ChatAppColors::surface().name()));
    });
    panel->setMinimumWidth(300);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(20, 20, 20, 16);
    col->setSpacing(10);
    col->addWidget(vaultLabel(title, 18, 700, ChatAppColors::textPrimary(), true));
    auto* field = new QLineEdit(panel);
    field->setObjectName(QStringLiteral("vaultPinField"));
    field->setAccessibleName(title);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226; font-size: 22px;"));
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(6);
    // The pattern accepts short and empty input on purpose of Enter: QLineEdit emits returnPressed
    // only for acceptable text, so with a minimum of four digits here, Enter on "12" would do
    // nothing instead of showing the error line.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field));
    // The field keeps its height when the error line appears under it (it was squeezed to a line).
    field->setFixedHeight(qMax(48, field->sizeHint().height()));
    col->addWidget(field);
    auto* error = vaultLabel(QString(), 12, 500, ChatAppColors::negative());
    error->setObjectName(QStringLiteral("vaultPinError"));
    // The hidden label keeps its space, and the single blank gives it the height of a text line,
    // so the dialog does not jump when the error appears.
    QSizePolicy keep = error->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    error->setSizePolicy(keep);
    error->setText(QStringLiteral(" "));
    error->hide();
    col->addWidget(error);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPointer<ModalOverlay> o(overlay);
    auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), panel);
    cancel->setObjectName(QStringLiteral("vaultPinCancel"));
    cancel->setFlat(true);
    QObject::connect(cancel, &QPushButton::clicked, panel, [o] {
        if (o) o->dismiss();
    });
    auto* ok = new QPushButton(action.value_or(tr2(QStringLiteral("افتح"), QStringLiteral("Open"))), panel);
    ok->setObjectName(QStringLiteral("vaultPinOk"));
    // Shared by the OK button and Enter. An accepted PIN closes the overlay and becomes the result
    // of the coroutine; any other input leaves the dialog open with the error shown. The guarded
    // pointer covers a call that comes after the overlay is gone.
    auto confirm = [o, field, error] {
        if (!o) return;
        if (std::optional<QString> pin = vaultPinAccepted(field->text())) {
            o->close(*pin);
            return;
        }
        error->setText(tr2(QStringLiteral("اكتب من ٤ إلى ٦ أرقام"), QStringLiteral("Enter 4 to 6 digits")));
        error->show();
    };
    QObject::connect(ok, &QPushButton::clicked, panel, confirm);
    QObject::connect(field, &QLineEdit::returnPressed, panel, confirm);
    row->addWidget(cancel);
    row->addWidget(ok);
    col->addLayout(row);
    overlay->setPanel(panel);
    overlay->open();
    field->setFocus();
    std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!v) co_return std::nullopt;
    co_return v->toString();
}

// Asks twice and returns the PIN only when both entries match. Cancelling either dialog, losing
// the context widget or a mismatch (1234, then 1243) gives nullopt; only the mismatch shows a
// message. The caller has to start again from the first dialog.
QCoro::Task<std::optional<QString>> askNewVaultPin(QWidget* context) {
    // The widget can be destroyed while a dialog waits, so it is checked after each wait before it
    // is used again.
    QPointer<QWidget> ctx(context);
    const QString save = tr2(QStringLiteral("احفظ"), QStringLiteral("Save"));
    auto first = askVaultPin(context, tr2(QStringLiteral("اختر رقمًا للحافظة"), QStringLiteral("Choose a PIN for the vault")), save);
    std::optional<QString> a = co_await std::move(first);
    if (!a || !ctx) co_return std::nullopt;
    auto second = askVaultPin(ctx, tr2(QStringLiteral("اكتبه مرّة أخرى"), QStringLiteral("Enter it again")), save);
    std::optional<QString> b = co_await std::move(second);
    if (!b || !ctx) co_return std::nullopt;
    if (*a != *b) {
        showAppSnack(ctx, tr2(QStringLiteral("الرقمان مختلفان، حاول مرّة أخرى"), QStringLiteral("The two PINs differ — try again")));
        co_return std::nullopt;
    }
    co_return *a;
}

// Attaching here means that the later show event finds a container and does not look for one.
VaultLockGate::VaultLockGate(di::ProviderContainer& container, QWidget* child, QWidget* parent) : VaultLockGate(child, parent) {
    attach(container);
}

VaultLockGate::VaultLockGate(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("vaultLockGate"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    loading_ = vaultSpinner(this);
    stack_->addWidget(loading_);
    errorHost_ = new QWidget(this);
    new QVBoxLayout(errorHost_);
    stack_->addWidget(errorHost_);
    locked_ = buildLockedPage();
    stack_->addWidget(locked_);
    if (child) {
        // Not built into view until the vault has been open once.
        stack_->addWidget(child);
    }
    stack_->setCurrentWidget(loading_);
}

// The filter is installed only in attach; for a gate that was never attached this call does
// nothing.
VaultLockGate::~VaultLockGate() { qApp->removeEventFilter(this); }

QWidget* VaultLockGate::buildLockedPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("vaultLocked"));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(14);
    auto* bar = new VaultAppBar(page);
    // The page is built before a container is attached, so the button keeps the address of the
    // member and reads it on the click. The page is a child of the gate, so the member outlives
    // the button in normal use.
    di::ProviderContainer** c = &container_;
    bar->setLeading(QStringLiteral("back"), [c] {
        if (*c) vaultPop(**c);
    });
    col->addWidget(bar);
    col->addStretch(1);
    auto* badge = vaultLabel(QString(), 44, 400, QColor::fromRgba(0xFFAF8B3A));
    symbols::setGlyph(badge, u"lock", 44);
    badge->setAlignment(Qt::AlignCenter);
    col->addWidget(badge);
    auto* heading = vaultLabel(tr2(QStringLiteral("الحافظة مقفلة"), QStringLiteral("The vault is locked")), 20, 800,
                               ChatAppColors::textPrimary(), true);
    heading->setAlignment(Qt::AlignCenter);
    col->addWidget(heading);
    auto* line = vaultLabel(tr2(QStringLiteral("افتحها ببصمتك أو بالرقم السرّي"), QStringLiteral("Open it with your fingerprint or your PIN")),
                            14, 400, ChatAppColors::textSecondary(), true);
    line->setAlignment(Qt::AlignCenter);
    col->addWidget(line);
    // Kept, like the two buttons below, so that offerPinOnly can change the page in place.
    lockedLine_ = line;
    auto* finger = new GoldCtaButton(tr2(QStringLiteral("افتح بالبصمة"), QStringLiteral("Open with fingerprint")),
                                     [this] { fingerprint(); }, false, page);
    finger->setObjectName(QStringLiteral("vaultUnlockFingerprint"));
    col->addWidget(finger);
    fingerprintButton_ = finger;
    auto* pinButton = new QPushButton(tr2(QStringLiteral("افتح بالرقم السرّي"), QStringLiteral("Open with PIN")), page);
    pinButton->setObjectName(QStringLiteral("vaultUnlockPin"));
    pinButton->setMinimumHeight(44);
    connect(pinButton, &QPushButton::clicked, this, [this] { pin(); });
    col->addWidget(pinButton);
    pinButton_ = pinButton;
    col->addStretch(2);
    return page;
}

// Static with a guarded pointer, because the gate may be destroyed during the wait. An exception
// leaves supported at false, so a check that fails is treated like a device without one and the
// page falls back to the PIN.
QCoro::Task<> VaultLockGate::learnDeviceCheck(QPointer<VaultLockGate> self, std::shared_ptr<WalletLockService> service) {
    bool supported = false;
    try {
        auto t = service->isSupported();
        supported = co_await std::move(t);
    } catch (...) {
    }
    if (self && !supported) self->offerPinOnly();
}

void VaultLockGate::offerPinOnly() {
    // Makes the change happen once. From here on the automatic prompt in rebuild goes straight to
    // the PIN as well.
    if (!deviceCheck_) return;
    deviceCheck_ = false;
    auto* col = static_cast<QVBoxLayout*>(locked_->layout());
    // The position is read before the deletes, since a deleted widget leaves its layout. The
    // fingerprint button is at index 5, after the bar, stretch, badge, heading and line; once both
    // buttons are gone, 5 is the lower stretch, and the new button goes in just before it.
    const int at = col->indexOf(fingerprintButton_);
    delete fingerprintButton_;
    delete pinButton_;
    fingerprintButton_ = nullptr;
    auto* main = new GoldCtaButton(tr2(QStringLiteral("افتح بالرقم السرّي"), QStringLiteral("Open with PIN")), [this] { pin(); },
                                   false, locked_);
    main->setObjectName(QStringLiteral("vaultUnlockPin"));
    col->insertWidget(at, main);
    pinButton_ = main;
    static_cast<QLabel*>(lockedLine_)->setText(tr2(QStringLiteral("افتحها بالرقم السرّي"), QStringLiteral("Open it with your PIN")));
}

void VaultLockGate::attach(di::ProviderContainer& container) {
    // A gate attaches once. A second pass would add the bindings and the lifecycle connection
    // again.
    if (container_) return;
    // Set before the bindings, because rebuild does nothing while it is null.
    container_ = &container;
    di::bindTo<di::AsyncValue<VaultLock>>(this, container, vaultLockProvider, [this](const di::AsyncValue<VaultLock>&) { rebuild(); });
    di::bindTo<bool>(this, container, vaultUnlockedProvider, [this](const bool& v) {
        unlocked_ = v;
        rebuild();
    });
    if (auto lifecycle = container.read(platform::appLifecycleProvider))
        connect(lifecycle.get(), &platform::AppLifecycle::stateChanged, this, &VaultLockGate::onLifecycle);
    // Installed on the whole application because presses are delivered to the widgets inside the
    // child, not to the gate. eventFilter narrows them down again.
    qApp->installEventFilter(this);
    auto learn = learnDeviceCheck(QPointer<VaultLockGate>(this), container.read(walletLockServiceProvider));
    Q_UNUSED(learn);
    rebuild();
}

void VaultLockGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A gate built without a container looks for one each time it is shown, until it finds one.
    if (!container_)
        if (di::ProviderContainer* c = di::ProviderScope::of(this)) attach(*c);
}

void VaultLockGate::rebuild() {
    if (!container_) return;
    const di::AsyncValue<VaultLock> settings = container_->read(vaultLockProvider);
    // Data is tested before the error, so settings that still carry a value during a reload or
    // after a failed one go on to the choice below. The loading and error pages appear only when
    // there is no value at all.
    if (!settings.hasData()) {
        if (settings.hasError()) {
            // The error page is filled anew on each pass, so the old bar and message must go first
            // or they would pile up.
            vaultClearLayout(errorHost_->layout());
            auto* bar = new VaultAppBar(errorHost_);
            di::ProviderContainer* c = container_;
            bar->setLeading(QStringLiteral("back"), [c] { vaultPop(*c); });
            errorHost_->layout()->addWidget(bar);
            errorHost_->layout()->addWidget(vaultErrorView(settings.error(), [c] { c->read(vaultLockProvider.notifier)->reload(); }, errorHost_));
            showing_ = Showing::error;
            stack_->setCurrentWidget(errorHost_);
        } else {
            showing_ = Showing::loading;
            stack_->setCurrentWidget(loading_);
        }
        return;
    }
    // With the lock disabled the vault counts as open whatever the unlocked state says; with it
    // enabled, only an unlocked vault does.
    const bool open = !settings.data()->enabled || unlocked_;
    if (open) {
        everUnlocked_ = true;
        // Allows a new automatic prompt the next time the vault locks.
        autoPrompted_ = false;
        showing_ = Showing::child;
        if (child_) stack_->setCurrentWidget(child_);
        return;
    }
    if (!autoPrompted_) {
        autoPrompted_ = true;
        QPointer<VaultLockGate> self(this);
        // Runs from the event loop, after this pass has set showing_ and switched the page. By
        // then the vault may be open or the gate hidden, so everything is checked again before a
        // prompt appears.
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->isVisible() || self->unlocked_ || self->showing_ != Showing::locked) return;
            if (self->deviceCheck_) self->fingerprint();
            else self->pin();
        });
    }
    // The screen stays built (and keeps its state) under the locked page.
    showing_ = Showing::locked;
    stack_->setCurrentWidget(locked_);
}

// Runs the device check, one at a time. Success opens the vault, an error moves on to the PIN
// dialog, and a failed attempt leaves the locked page with its buttons for another try. While
// prompting_ is set, onLifecycle also ignores the application being paused.
QCoro::Task<> VaultLockGate::fingerprint() {
    if (prompting_ || !container_) co_return;
    prompting_ = true;
    QPointer<VaultLockGate> self(this);
    std::shared_ptr<WalletLockService> service = container_->read(walletLockServiceProvider);
    auto check = service->authenticateDetailed(tr2(QStringLiteral("افتح الحافظة"), QStringLiteral("Open the vault")),
                                               tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")),
                                               tr2(QStringLiteral("قفل الحافظة"), QStringLiteral("Vault lock")));
    const WalletAuthResult result = co_await std::move(check);
    // The gate may have been destroyed while the prompt was open, so no member is touched before
    // this check.
    if (!self) co_return;
    prompting_ = false;
    switch (result.outcome) {
    case WalletAuthOutcome::success: container_->read(vaultUnlockedProvider.notifier)->unlock(); break;
    case WalletAuthOutcome::error: {
        auto t = pin();
        co_await std::move(t);
        break;
    }
    case WalletAuthOutcome::failed: break;
    }
}

QCoro::Task<> VaultLockGate::pin() {
    if (!container_) co_return;
    QPointer<VaultLockGate> self(this);
    const di::AsyncValue<VaultLock> settings = container_->read(vaultLockProvider);
    // Chooses the title only; the repository verifies a vault PIN and a wallet PIN through the
    // same call.
    const bool own = settings.hasData() && settings.data()->usesOwnPin();
    auto ask = askVaultPin(this, own ? tr2(QStringLiteral("اكتب رقم الحافظة"), QStringLiteral("Enter the vault PIN"))
                                     : tr2(QStringLiteral("اكتب رقم المحفظة"), QStringLiteral("Enter the wallet PIN")));
    std::optional<QString> entered = co_await std::move(ask);
    if (!entered || !self) co_return;
    // The exception is kept rather than handled in the catch block, so that one check of self
    // covers both outcomes before the gate is used. Verification has no result to look at: ending
    // without an exception is what opens the vault.
    std::exception_ptr failure;
    try {
        auto t = container_->read(vaultRepositoryProvider)->verifyLockPin(*entered);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        vaultFail(this, failure);
        co_return;
    }
    container_->read(vaultUnlockedProvider.notifier)->unlock();
}

void VaultLockGate::onLifecycle(platform::AppLifecycleState state) {
    if (!container_) return;
    auto unlock = container_->read(vaultUnlockedProvider.notifier);
    if (state == platform::AppLifecycleState::paused || state == platform::AppLifecycleState::hidden) {
        // A pause during the fingerprint prompt is not recorded as leaving, so the return from it
        // finds no away mark and leaves the idle timer as it was.
        if (!prompting_) unlock->wentAway();
    } else if (state == platform::AppLifecycleState::resumed) {
        prompting_ = false;
        unlock->cameBack();
        // Lets the next rebuild that finds the vault locked prompt by itself again.
        autoPrompted_ = false;
    }
}

// Reports presses as activity and passes the event on unchanged. Only mouse and key presses count,
// and only while the child page is showing, so using the locked page does not extend the time.
// Objects that are not widgets are ignored, and so are widgets in another window, because
// isAncestorOf looks only within the same one.
bool VaultLockGate::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::KeyPress) && container_ && showing_ == Showing::child && child_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == child_ || child_->isAncestorOf(w))) container_->read(vaultUnlockedProvider.notifier)->touch();
    }
    return QWidget::eventFilter(watched, event);
}
