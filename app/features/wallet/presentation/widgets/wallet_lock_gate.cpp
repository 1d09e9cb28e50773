/*
 * Puts a child page behind a lock by switching a stack between three pages: the child, a lock card
 * and a blank. attach() binds the lock setting and the unlocked state from the container, and each
 * change runs rebuild(), which picks the page. unlock() tries the device check, or the PIN sheet
 * where that is not supported, and reports success to the unlocked provider instead of showing the
 * child itself. Going to the background locks the wallet, and coming back sends the user home. The
 * coroutines check a QPointer after waiting, since the gate may be destroyed meanwhile.
 */
#include "app/features/wallet/presentation/widgets/wallet_lock_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/money_exit_prompt/money_exit_prompt.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"

WalletGateNavigator routerWalletGateNavigator(di::ProviderContainer& container) {
    std::shared_ptr<AppRouter> router = container.read(goRouterProvider);
    // The callbacks hold the router weakly, so a kept navigator does not extend its life. Once the
    // router is gone canPop gives false and the other two do nothing.
    std::weak_ptr<AppRouter> weak = router;
    return WalletGateNavigator{
        [weak] {
            auto r = weak.lock();
            return r && r->canPop();
        },
        [weak] {
            if (auto r = weak.lock()) r->pop();
        },
        [weak] {
            if (auto r = weak.lock()) r->goNamed(QStringLiteral("home"));
        }};
}

// Codes are compared exactly, including case. One that matches none of the branches is shown
// inside the general message, so "Other" reads as "(code: Other)".
QString walletAuthErrorMessage(const QString& code) {
    if (code == QStringLiteral("NotAvailable"))
        return tr2(QStringLiteral("خدمة البصمة غير متاحة على الجهاز حاليًا — أعد المحاولة أو افتح بالرقم السري للجهاز."),
                   QStringLiteral("Biometric authentication is currently unavailable — try again or use your device passcode."));
    if (code == QStringLiteral("NotEnrolled"))
        return tr2(QStringLiteral("لا توجد بصمة أو رقم قفل مُسجّل على جهازك — أضِفه من إعدادات الجهاز ثم أعد المحاولة."),
                   QStringLiteral("No biometric or device lock is enrolled — add one in device settings, then try again."));
    if (code == QStringLiteral("PasscodeNotSet"))
        return tr2(QStringLiteral("لا يوجد رقم قفل مضبوط للجهاز — فعّله من إعدادات الجهاز لتفتح المحفظة."),
                   QStringLiteral("No device passcode is set — enable one in device settings to unlock the wallet."));
    if (code == QStringLiteral("LockedOut"))
        return tr2(QStringLiteral("أُقفلت البصمة مؤقتًا بعد محاولات كثيرة — انتظر قليلًا أو افتح الجهاز برقمه السري."),
                   QStringLiteral("Biometric authentication is temporarily locked after too many attempts — wait a moment "
                                  "or unlock your device with its passcode."));
    if (code == QStringLiteral("PermanentlyLockedOut"))
        return tr2(QStringLiteral("أُقفلت البصمة — افتح جهازك برقمه السري أولًا ثم أعد المحاولة."),
                   QStringLiteral("Biometric authentication is locked — unlock your device with its passcode first, then try again."));
    if (code == QStringLiteral("auth_in_progress"))
        return tr2(QStringLiteral("جارٍ التحقّق بالفعل — انتظر لحظة ثم أعد المحاولة."),
                   QStringLiteral("Authentication is already in progress — wait a moment, then try again."));
    const QString shown = code.isEmpty() ? tr2(QStringLiteral("غير معروف"), QStringLiteral("Unknown")) : code;
    return tr2(QStringLiteral("تعذّر فتح المحفظة بالبصمة (رمز: ") + shown + QStringLiteral(") — أعد المحاولة."),
               QStringLiteral("Could not unlock the wallet with biometrics (code: ") + shown + QStringLiteral(") — try again."));
}

// The other constructor runs first, so the stack and its pages exist before attach() can lead to a
// rebuild().
WalletLockGate::WalletLockGate(di::ProviderContainer& container, QWidget* child, QWidget* parent)
    : WalletLockGate(child, parent) {
    attach(container);
}

// Builds all pages without a container. A null child is allowed: it is simply not added to the
// stack.
WalletLockGate::WalletLockGate(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("walletLockGate"));
    // The gate must be able to take focus to receive Escape and Back in keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    if (child) stack_->addWidget(child);

    lockCard_ = new QWidget(this);
    lockCard_->setObjectName(QStringLiteral("walletLockCard"));
    auto* col = new QVBoxLayout(lockCard_);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(14);
    col->addStretch(1);
    col->addWidget(new AppIconView(appIcon(AppIcon::lock), 48, QColor::fromRgba(BrandColors::gold), lockCard_), 0, Qt::AlignHCenter);
    AppTextStyle hs;
    hs.size = 20;
    hs.weight = 800;
    auto* heading = new AppText(tr2(QStringLiteral("محفظتك مقفلة"), QStringLiteral("Your wallet is locked")), hs, lockCard_);
    heading->setObjectName(QStringLiteral("walletLockHeading"));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    col->addWidget(heading);
    AppTextStyle ls;
    ls.size = 14;
    auto* line = new AppText(tr2(QStringLiteral("افتحها ببصمتك أو رقمك السري"), QStringLiteral("Unlock it with biometrics or your device passcode")),
                             ls, lockCard_);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    line->setMaxLines(3);
    line->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(line);
    unlockButton_ = new GoldCtaButton(tr2(QStringLiteral("فتح المحفظة"), QStringLiteral("Unlock wallet")), [this] { unlock(); },
                                      false, lockCard_);
    unlockButton_->setObjectName(QStringLiteral("walletUnlockButton"));
    col->addWidget(unlockButton_);
    col->addStretch(2);
    stack_->addWidget(lockCard_);

    blank_ = new QWidget(this);
    blank_->setObjectName(QStringLiteral("walletLockBlank"));
    blank_->setAutoFillBackground(true);
    stack_->addWidget(blank_);
    // Matches the initial value of showing_. The child was added to the stack first and would
    // otherwise be its current page before the lock state is known.
    stack_->setCurrentWidget(blank_);
}

// Takes effect once; later calls return at once, so bindings and the event filter are not doubled.
// The container is kept as a pointer and must outlive the gate.
void WalletLockGate::attach(di::ProviderContainer& container) {
    if (container_) return;
    container_ = &container;
    di::bindTo<bool>(this, container, walletLockEnabledProvider, [this](const bool& v) {
        lockEnabled_ = v;
        rebuild();
    });
    di::bindTo<bool>(this, container, walletUnlockedProvider, [this](const bool& v) {
        unlocked_ = v;
        rebuild();
    });
    if (auto lifecycle = container.read(platform::appLifecycleProvider))
        connect(lifecycle.get(), &platform::AppLifecycle::stateChanged, this, &WalletLockGate::onLifecycle);
    // The filter sits on the application because presses go to the widgets inside the child and
    // not to the gate.
    qApp->installEventFilter(this);
}

// A gate that was never attached has no filter installed; Qt ignores the removal in that case.
WalletLockGate::~WalletLockGate() { qApp->removeEventFilter(this); }

void WalletLockGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!container_)
        if (di::ProviderContainer* c = di::ProviderScope::of(this)) attach(*c);
}

// Chooses the page from the lock flags. Enabled and not unlocked gives the lock card, or the blank
// page once the gate has been left for the background; every other combination gives the child.
// The blank case returns before the prompt is queued, because onLifecycle() is going to send the
// user home.
void WalletLockGate::rebuild() {
    if (!container_) return;
    if (lockEnabled_ && !unlocked_) {
        if (left_) {
            showing_ = Showing::blank;
            stack_->setCurrentWidget(blank_);
            return;
        }
        if (!autoPrompted_) {
            // Set before the timer is queued, so several rebuilds in one locked period lead to a
            // single automatic prompt.
            autoPrompted_ = true;
            QPointer<WalletLockGate> self(this);
            // Without a device check the user starts the PIN entry: no sheet pops up by itself.
            QTimer::singleShot(0, this, [self] {
                if (self && self->lockEnabled_ && !self->unlocked_) self->unlock(true);
            });
        }
        showing_ = Showing::lockCard;
        stack_->setCurrentWidget(lockCard_);
        return;
    }
    // Ends the locked period, so the next lock prompts by itself again.
    autoPrompted_ = false;
    showing_ = Showing::child;
    if (child_) stack_->setCurrentWidget(child_);
}

// Runs one attempt at a time: authenticating_ turns away a second call while the first is waiting,
// and it also tells onLifecycle() that a pause may come from the prompt itself.
QCoro::Task<> WalletLockGate::unlock(bool automatic) {
    if (authenticating_ || !container_) co_return;
    authenticating_ = true;
    QPointer<WalletLockGate> self(this);
    std::shared_ptr<WalletLockService> service = container_->read(walletLockServiceProvider);
    auto supported = service->isSupported();
    const bool canCheck = co_await std::move(supported);
    if (!self) co_return;
    if (!canCheck) {
        // An automatic attempt without a device check stops here and leaves the lock card up, and
        // the flag is cleared so that the button can start the PIN entry.
        if (automatic) {
            authenticating_ = false;
            co_return;
        }
        auto t = unlockWithPin();
        co_await std::move(t);
        if (self) authenticating_ = false;
        co_return;
    }
    auto check = service->authenticateDetailed(
        tr2(QStringLiteral("افتح محفظتك للاطّلاع على رصيدك ومعاملاتك"),
            QStringLiteral("Open your wallet to view your balance and transactions")),
        tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), tr2(QStringLiteral("تأكيد هويّتك"), QStringLiteral("Confirm it's you")));
    const WalletAuthResult result = co_await std::move(check);
    if (!self) co_return;
    authenticating_ = false;
    // Only success changes the wallet state. An error shows its message, while a plain failure
    // stays silent and leaves the card up for another try.
    switch (result.outcome) {
    case WalletAuthOutcome::success: container_->read(walletUnlockedProvider.notifier)->unlock(); break;
    case WalletAuthOutcome::error: showAuthError(result.errorCode); break;
    case WalletAuthOutcome::failed: break;
    }
}

// Asks for the PIN and unlocks only if the backend call finishes without an exception. If the
// sheet returns no PIN, the attempt ends without a message.
QCoro::Task<> WalletLockGate::unlockWithPin() {
    QPointer<WalletLockGate> self(this);
    auto ask = showWalletPinSheet(this, WalletPinMode::enter, std::nullopt,
                                  tr2(QStringLiteral("افتح محفظتك للاطّلاع على رصيدك ومعاملاتك"),
                                      QStringLiteral("Open your wallet to view your balance and transactions")));
    std::optional<QString> pin = co_await std::move(ask);
    if (!pin || !self) co_return;
    // The backend checks the PIN by issuing a one-use transfer authorization of one piastre
    // that is never spent: nothing moves, and wrong attempts count towards the PIN lock.
    std::optional<QString> refused;
    bool failed = false;
    // Everything thrown is caught here. An exception that escaped into unlock() would skip the
    // line that clears authenticating_, and further attempts would then be turned away.
    try {
        auto t = container_->read(walletAuthRepositoryProvider)->issueTransferAuthorization(MinorUnits(1), std::move(*pin));
        co_await std::move(t);
    } catch (const WalletAuthException& e) {
        refused = e.code();
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    // A refusal carries its own code into the message; any other failure passes an empty code.
    if (refused || failed) {
        showAppSnack(this, walletAuthMessageFor(refused.value_or(QString())));
        co_return;
    }
    container_->read(walletUnlockedProvider.notifier)->unlock();
}

void WalletLockGate::showAuthError(const QString& code) { showAppSnack(this, walletAuthErrorMessage(code)); }

// Pops when the navigator says it can and goes home otherwise. Each callback is tested first,
// since a navigator may leave some of them unset.
void WalletLockGate::leaveMoneySurface() {
    if (!container_) return;
    const WalletGateNavigator nav = container_->read(walletGateNavigatorProvider)(*container_);
    if (nav.canPop && nav.canPop()) {
        if (nav.pop) nav.pop();
    } else if (nav.goHome) {
        nav.goHome();
    }
}

void WalletLockGate::onLifecycle(platform::AppLifecycleState state) {
    if (state == platform::AppLifecycleState::paused || state == platform::AppLifecycleState::hidden) {
        // The gate's own device prompt may pause the application: that does not lock.
        if (authenticating_ || !lockEnabled_) return;
        // Set before lock(), which can lead back to rebuild() through the binding. With left_
        // already true that rebuild shows the blank page; in the reverse order it could show the
        // lock card and queue a prompt.
        left_ = true;
        autoPrompted_ = false;
        container_->read(walletUnlockedProvider.notifier)->lock();
        rebuild();
        return;
    }
    if (state == platform::AppLifecycleState::resumed) {
        authenticating_ = false;
        if (!left_) return;
        QPointer<WalletLockGate> self(this);
        // Navigation is put off to the next turn of the event loop, with the gate checked again
        // because it may be gone by then.
        QTimer::singleShot(0, this, [self] {
            if (!self) return;
            const WalletGateNavigator nav = self->container_->read(walletGateNavigatorProvider)(*self->container_);
            if (nav.goHome) nav.goHome();
        });
    }
}

// Reports presses inside the visible child to the unlocked provider through touch(). It only
// watches: the event goes on to its target. Presses in another window, such as a dialog, do not
// count, because isAncestorOf() stays within one window.
bool WalletLockGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && container_ && showing_ == Showing::child && child_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == child_ || child_->isAncestorOf(w))) container_->read(walletUnlockedProvider.notifier)->touch();
    }
    return QWidget::eventFilter(watched, event);
}

// Escape and Back are consumed here, so they do not travel on to a parent widget; other keys get
// the default handling.
void WalletLockGate::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        leaveMoneySurface();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Provides a function and not a finished navigator, so each use builds one for the container it
// passes in.
const di::Provider<std::function<WalletGateNavigator(di::ProviderContainer&)>> walletGateNavigatorProvider{
    "walletGateNavigatorProvider",
    [](di::Ref&) { return std::function<WalletGateNavigator(di::ProviderContainer&)>(routerWalletGateNavigator); }};
